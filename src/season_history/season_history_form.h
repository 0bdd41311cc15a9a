// The Season History window: the weeks of the season's ledger for a player or a team. The
// player list follows the Players window's rule (the name box narrows it letter by letter,
// a letter typed in the list jumps to the next name with it); the chosen player's weeks
// are listed newest first, one line each, and Enter, a double click or "How" on a week
// shows how its figures came about. The team view lists each team's weeks with its points
// and place. "Report" writes the chosen history as History.prt. A league whose ledger is
// missing (backup sets from before it) is offered a rebuild when the window opens. Not
// modal.
#pragma once
#include <string>
#include <vector>

#include "database/league.h"
#include "history/week_lines.h"
#include "ledger/ledger.h"
#include "platform/ui.h"

namespace ludrix {

class SeasonHistoryForm : public ui::Form {
public:
    SeasonHistoryForm(ui::Runtime& rt, db::League& league);

    ui::OptionButton& OptPlayers;
    ui::OptionButton& OptTeams;
    ui::Label& Label1;
    ui::TextBox& TxtName;
    ui::ListBox& LstNames;
    ui::Label& LblColumns;
    ui::ListBox& LstWeeks;
    ui::CommandButton& CmdHow;
    ui::CommandButton& CmdReport;
    ui::CommandButton& CmdExit;

    // Offers the rebuild of a missing ledger, then lists the players.
    void Form_Load() override;
    // After the records changed behind the window (an undo or redo): the list anew, nobody
    // chosen.
    void Refill();

    void OptPlayers_Click();
    void OptTeams_Click();
    void TxtName_GotFocus();
    void TxtName_KeyPress(int& ch);
    void LstNames_Click();
    void LstNames_KeyPress(int& ch);
    void LstWeeks_DblClick();
    void LstWeeks_KeyPress(int& ch);
    void CmdHow_Click();
    void CmdReport_Click();
    void CmdExit_Click();

private:
    bool teamView() const { return OptTeams.value(); }
    // The players beginning with the prefix, or every team; nobody chosen.
    void FillNames(const std::string& prefix);
    void clearWeeks();
    void offerRebuild();
    // The chosen week, oldest first in the weeks kept (the list shows them newest first);
    // -1 for none.
    int chosenWeek() const;
    int ask(std::string_view text, int buttons = ui::kOkOnly, std::string_view title = {});

    db::League& league_;
    history::CourseNames courses_;
    std::vector<int> ids_;  // the number of each listed player or team
    std::string chosen_;    // whose weeks are listed, as History.prt names him
    std::vector<ledger::PlayerWeek> playerWeeks_;
    std::vector<ledger::TeamPlace> teamWeeks_;
};

}  // namespace ludrix
