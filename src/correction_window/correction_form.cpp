/*
 * Carries a correction from the choice of a week to its storage. The list form passes the chosen
 * week to the cards form, which loads that week's set into a scratch league and lets the cards be
 * edited there. Preview and Apply both go through currentPreview, so what is applied is a replay
 * of exactly the cards on the form. The real league is handed to correction::apply only after a
 * Yes. Success then travels back as applied_, from the cards form to the list form and out through
 * correctPastWeek.
 */
#include "correction_window/correction_form.h"

#include <exception>

#include "correction/changes.h"
#include "history/ledger_audit.h"

namespace ludrix {

// The form object outlives its window, so applied() can still be read after showModal returns;
// leaving by Exit gives false.
bool correctPastWeek(ui::Runtime& rt, db::League& league) {
    CorrectWeeksForm weeks(rt, league);
    weeks.showModal();
    return weeks.applied();
}

// ---- the list of weeks ---------------------------------------------------------------------

CorrectWeeksForm::CorrectWeeksForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "FrmCorrectWeeks", "Correct a Past Week", 3, 4, 17, 72),
      Label1(add<ui::Label>({"Label1", 1, 2, 1, 40, "&Weeks, newest first:", 0})),
      LstWeeks(add<ui::ListBox>({"LstWeeks", 2, 2, 8, 66, {}, 1},
                                {.onDblClick = [this] { CmdOpen_Click(); },
                                 .onKeyPress =
                                     [this](int& ch) {
                                         if (ch == ui::key::Return) {
                                             ch = 0;
                                             CmdOpen_Click();
                                         }
                                     }})),
      LblNotOffered(add<ui::Label>({"LblNotOffered", 10, 2, 2, 66, {}, 2})),
      CmdOpen(add<ui::CommandButton>({"CmdOpen", 12, 16, 3, 12, "&Open", 3},
                                     {.onClick = [this] { CmdOpen_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 12, 42, 3, 12, "E&xit", 4},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league) {
    CmdOpen.setDefault(true);
    CmdExit.setCancel(true);
}

// Fills weeks_ and the list box in step, so that a list index is also an index into weeks_;
// CmdOpen_Click relies on this.
void CorrectWeeksForm::Form_Load() {
    std::vector<correction::Week> all;
    try {
        all = correction::pastWeeks(league_);
    } catch (const std::exception& e) {
        runtime().msgBox(std::string("The season's ledger cannot be read: ") + e.what() + ".");
    }
    std::vector<std::string> lines;
    for (const correction::Week& w : all) {
        // A refused week enters neither list but stays in all, from which the note on the weeks
        // not offered is made.
        if (!w.refusal.empty()) continue;
        weeks_.push_back(w);
        lines.push_back(correction::weekLine(w));
    }
    LstWeeks.setItems(std::move(lines));
    if (!weeks_.empty()) LstWeeks.setListIndex(0);
    std::string note = correction::notOfferedText(all);
    // Replaces the note only when there are no weeks at all. If there are weeks and each is
    // refused, the text from notOfferedText stands and Open is disabled.
    if (all.empty()) {
        note = history::ledgerMissing(league_)
                   ? "The season's ledger is missing: \"ludrix history --rebuild\" makes it "
                     "from the backup sets."
                   : "The season's ledger holds no processed week.";
    }
    LblNotOffered.setCaption(note);
    CmdOpen.setEnabled(!weeks_.empty());
}

void CorrectWeeksForm::CmdOpen_Click() {
    const int i = LstWeeks.listIndex();
    // Tested while i is still signed: a negative index cast to size_t would become a huge
    // subscript.
    if (i < 0 || i >= static_cast<int>(weeks_.size())) {
        runtime().msgBox("Choose the week to correct.");
        return;
    }
    // The optional lets the form be built inside the try, where loading the week's set may throw,
    // and yet live on after it, so that it can be shown and then asked for applied().
    std::optional<CorrectionForm> cards;
    try {
        cards.emplace(runtime(), league_, weeks_[static_cast<std::size_t>(i)]);
    } catch (const std::exception& e) {
        runtime().msgBox(e.what());
        return;
    }
    cards->showModal();
    if (cards->applied()) {
        // The list was read once, in Form_Load, and is not read again after a correction; closing
        // keeps weeks_ from being used against a changed league.
        applied_ = true;
        unload();
    }
}

void CorrectWeeksForm::CmdExit_Click() {
    unload();
}

// ---- the cards ------------------------------------------------------------------------------

CorrectionCards::CorrectionCards(db::League& league, const correction::Week& week)
    : league(league), week(week) {
    // ":memory:" is SQLite's name for a database without a file, so card edits stay off the disk
    // and vanish with this object.
    scratch.openFile(":memory:");
    correction::loadWeek(scratch, correction::weekSet(league, week));
}

namespace {

// The commands in one row of seven: Round Entry's five made narrower, then Preview, Apply
// and Cancel (Round Entry's Exit, which closes the window without storing anything).
constexpr int kCommandRow = 18, kCommandWidth = 10;
// Left column of command i, with one blank between buttons: command 0 starts at 1, command 6 at 1
// + 6 * 11 = 67 and ends in column 76.
constexpr int commandColumn(int i) {
    return 1 + i * (kCommandWidth + 1);
}

}  // namespace

// CorrectionCards must stay the first base: bases are built in declaration order, and
// RoundEntryForm is given scratch and state, which have to exist and hold the week by then.
CorrectionForm::CorrectionForm(ui::Runtime& rt, db::League& league, const correction::Week& week)
    : CorrectionCards(league, week),
      RoundEntryForm(rt, scratch, state),
      // Like Reset, not tab stops: the tab order of Round Entry's boxes stays as it is.
      CmdPreview(add<ui::CommandButton>(
          {"CmdPreview", kCommandRow, commandColumn(4), 3, kCommandWidth, "&Preview", 48},
          {.onClick = [this] { CmdPreview_Click(); }})),
      CmdApply(add<ui::CommandButton>(
          {"CmdApply", kCommandRow, commandColumn(5), 3, kCommandWidth, "Appl&y", 49},
          {.onClick = [this] { CmdApply_Click(); }})) {
    setCaption("Correct " + correction::weekHeading(week.run));
    int i = 0;
    // These take places 0 to 3; Preview, Apply and Cancel are fixed at 4, 5 and 6, so the order
    // here is the order on screen.
    for (ui::CommandButton* b : {&CmdAdd, &CmdUpdate, &CmdDelete, &CmdClear}) {
        b->move(kCommandRow, commandColumn(i++), 3, kCommandWidth);
    }
    CmdExit.move(kCommandRow, commandColumn(6), 3, kCommandWidth);
    CmdExit.setCaption("Cance&l");
    CmdPreview.setTabStop(false);
    CmdApply.setTabStop(false);
}

// The base form loads first, so that the choice of Old mode is made last and stands.
void CorrectionForm::Form_Load() {
    RoundEntryForm::Form_Load();
    OptUpdate.setValue(true);  // the week's cards are there to be changed
}

// Puts up the messages of currentPreview and CmdApply_Click, calling beforeWait on the scratch
// league before the box holds the program for an answer.
int CorrectionForm::ask(std::string_view text, int buttons, std::string_view title) {
    scratch.beforeWait();
    return runtime().msgBox(text, buttons, title);
}

// Compares the scratch league's rounds with those last previewed: Preview followed by Apply on
// unchanged cards replays once, while a single changed card forces a new replay. The pointer
// returned leads into preview_ and is good only until the next reset.
const correction::Preview* CorrectionForm::currentPreview() {
    const std::vector<db::RoundRecord> cards = correction::roundsOf(scratch);
    if (preview_ && previewed_ == cards) return &*preview_;
    // Dropped before the replay, so that a failure leaves no old preview behind for later cards to
    // match.
    preview_.reset();
    ui::Runtime& rt = runtime();
    try {
        preview_ = correction::preview(league, week, cards, [&rt](int w, int weeks) {
            rt.replaceNotice("Replaying week " + std::to_string(w) + " of " +
                             std::to_string(weeks) + "...");
            // The replay runs inside the click handler, so each progress line is drawn here rather
            // than after the handler returns.
            rt.refresh();
        });
    } catch (const std::exception& e) {
        rt.replaceNotice("");
        ask(std::string("Correction Not Previewed: ") + e.what() + ". Nothing was changed.");
        return nullptr;
    }
    previewed_ = cards;
    rt.replaceNotice("");
    return &*preview_;
}

void CorrectionForm::CmdPreview_Click() {
    const correction::Preview* p = currentPreview();
    if (!p) return;
    // Assumes success; the catch below replaces the text, and the changes are shown even when the
    // report could not be written.
    std::string written = "Written to " + std::string(correction::kCorrectionReport) +
                          ", which Edit/Print Reports prints.";
    try {
        correction::writeCorrectionReport(*p, league.config.buf);
    } catch (const std::exception& e) {
        written = std::string(correction::kCorrectionReport) + " is not written: " + e.what() + ".";
    }
    scratch.beforeWait();
    CorrectionPreviewForm view(runtime(), "Correction of " + correction::weekName(week.run),
                               correction::previewLines(*p), written);
    view.showModal();
}

void CorrectionForm::CmdApply_Click() {
    const correction::Preview* p = currentPreview();
    if (!p) return;
    const std::string name = correction::weekName(week.run);
    if (!p->changesAnything()) {
        ask("The cards are the week's own: the correction changes nothing.");
        return;
    }
    // No is the default button, and any answer but Yes leaves the form open with its cards.
    if (ask("Apply the correction of " + name +
                "?  A backup set of the league as it stands is written first: Restore Files "
                "takes the correction back.",
            ui::kYesNo | ui::kDefaultButton2, "Double Check") != ui::kYes) {
        return;
    }
    correction::Applied done;
    try {
        done = correction::apply(league, *p);
    } catch (const std::exception& e) {
        ask(std::string("Correction Not Applied: ") + e.what() +
            ". The league is as it was before.");
        return;
    }
    // Short enough for the notice line: "Week 4 of season 1 (03-22-2026) corrected; ..."
    runtime().notify(correction::weekHeading(week.run) + " corrected; Restore Files, set " +
                     std::to_string(done.backupSet) + ", takes it back");
    // A problem reported here comes from an apply that did not throw, so it is shown and the
    // correction still counts as applied.
    if (!done.problem.empty()) ask(done.problem);
    applied_ = true;
    unload();
}

// ---- the preview ----------------------------------------------------------------------------

namespace {

constexpr int kPreviewWidth = 78;  // the preview's lines (76 columns), a blank, the scroll bar

}  // namespace

CorrectionPreviewForm::CorrectionPreviewForm(ui::Runtime& rt, const std::string& title,
                                             const std::vector<std::string>& lines,
                                             const std::string& written)
    : ui::Form(rt, "FrmCorrectionPreview", title, 1, 0, 22, 80),
      LstChanges(add<ui::ListBox>({"LstChanges", 0, 0, 15, kPreviewWidth, {}, 0})),
      LblReport(add<ui::Label>({"LblReport", 15, 1, 1, kPreviewWidth - 2, {}, 1})),
      CmdClose(add<ui::CommandButton>({"CmdClose", 17, 33, 3, 12, "&Close", 2},
                                      {.onClick = [this] { unload(); }})) {
    LstChanges.setItems(lines);
    LstChanges.setListIndex(0);  // so that the keys move through the lines from the top
    LblReport.setCaption(written);
    // Close is both default and cancel button, as the window offers nothing else to decide.
    CmdClose.setDefault(true);
    CmdClose.setCancel(true);
}

}  // namespace ludrix
