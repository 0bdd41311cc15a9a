// The windows of Correct a Past Week (Rounds menu): the processed weeks that can still be
// replayed, newest first; the chosen week's cards in Round Entry's own form, on a scratch
// league holding that week's set (the same fields, keys, quick score, checks and messages:
// a card changed, a forgotten match added in New mode, a wrong one deleted), with Preview,
// Apply and Cancel; and the preview, week by week. The work is correction/correction.h's.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "correction/correction.h"
#include "database/league.h"
#include "platform/ui.h"
#include "round_entry/round_entry_form.h"

namespace ludrix {

// Opens the list of weeks modally on the league; true when a correction was applied (the
// league's records changed: the caller's windows show them anew).
bool correctPastWeek(ui::Runtime& rt, db::League& league);

// The list of the weeks that can be corrected.
class CorrectWeeksForm : public ui::Form {
public:
    CorrectWeeksForm(ui::Runtime& rt, db::League& league);

    ui::Label& Label1;  // "&Weeks, newest first:"
    ui::ListBox& LstWeeks;
    ui::Label& LblNotOffered;  // the weeks whose sets are gone, and why
    ui::CommandButton& CmdOpen;
    ui::CommandButton& CmdExit;

    // Lists the weeks that can be corrected; says why the others are not offered.
    void Form_Load() override;
    // The chosen week's cards in the correction window, modally; after a correction is
    // applied this window closes too.
    void CmdOpen_Click();
    void CmdExit_Click();
    bool applied() const { return applied_; }

private:
    db::League& league_;
    std::vector<correction::Week> weeks_;  // those listed, in list order
    bool applied_ = false;
};

// What the correction window needs before Round Entry's form is made on it: the week, and
// the scratch league in memory holding its set.
struct CorrectionCards {
    CorrectionCards(db::League& league, const correction::Week& week);  // CorrectionError
    db::League& league;
    correction::Week week;
    db::League scratch;
    RoundEntryState state;
};

// A week's cards in Round Entry's form ("Correct Week 4 of season 1 (03-22-2026)"), opened
// in Old mode, with its commands in one row: Add, Update, Delete, Clear, Preview, Apply and
// Cancel (Round Entry's Exit).
class CorrectionForm : private CorrectionCards, public RoundEntryForm {
public:
    CorrectionForm(ui::Runtime& rt, db::League& league, const correction::Week& week);

    ui::CommandButton& CmdPreview;
    ui::CommandButton& CmdApply;

    void Form_Load() override;
    // Replays the week with the cards as they stand and every later week, with a progress
    // line, writes Correction.prt and shows the changes.
    void CmdPreview_Click();
    // The preview of the cards as they stand (made first if needed), then the question;
    // Yes stores the correction and closes the window.
    void CmdApply_Click();
    bool applied() const { return applied_; }

private:
    // The preview of the cards as they stand, made when there is none for them;
    // nullptr when it cannot be made (its message shown).
    const correction::Preview* currentPreview();
    int ask(std::string_view text, int buttons = ui::kOkOnly, std::string_view title = {});

    std::optional<correction::Preview> preview_;
    std::vector<db::RoundRecord> previewed_;  // the cards the preview was made of
    bool applied_ = false;
};

// The changes of a preview, scrolling, with the name of the report that holds them.
class CorrectionPreviewForm : public ui::Form {
public:
    CorrectionPreviewForm(ui::Runtime& rt, const std::string& title,
                          const std::vector<std::string>& lines, const std::string& written);

    ui::ListBox& LstChanges;
    ui::Label& LblReport;
    ui::CommandButton& CmdClose;
};

}  // namespace ludrix
