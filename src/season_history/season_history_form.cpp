/*
 * Fills a list of names and, for the one chosen, a list of weeks, from which the explanation and
 * the report are made. The view buttons, the name box and Refill all go through FillNames, which
 * replaces the names and their numbers and empties the weeks. LstNames_Click then loads
 * playerWeeks_ or teamWeeks_, as the view asks, and CmdHow_Click and CmdReport_Click work from the
 * weeks kept there. Where the window waits for the user in a message or over the modal window,
 * beforeWait comes first.
 */
#include "season_history/season_history_form.h"

#include <exception>

#include "common/files.h"
#include "history/history_report.h"
#include "history/ledger_audit.h"
#include "season_history/how_form.h"
#include "season_history/season_history_records.h"

namespace ludrix {

namespace {

bool isAsciiLetter(int ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

SeasonHistoryForm::SeasonHistoryForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "FrmHistory", "Season History", 2, 0, 21, 80),
      OptPlayers(add<ui::OptionButton>({"OptPlayers", 0, 2, 1, 12, "&Players", 0},
                                       {.onClick = [this] { OptPlayers_Click(); }})),
      OptTeams(add<ui::OptionButton>({"OptTeams", 0, 16, 1, 10, "&Teams", 1},
                                     {.onClick = [this] { OptTeams_Click(); }})),
      Label1(add<ui::Label>({"Label1", 2, 1, 1, 6, "&Name:", 2})),
      TxtName(add<ui::TextBox>({"TxtName", 2, 7, 1, 15, {}, 3},
                               {.onGotFocus = [this] { TxtName_GotFocus(); },
                                .onKeyPress = [this](int& ch) { TxtName_KeyPress(ch); }})),
      LstNames(add<ui::ListBox>({"LstNames", 4, 1, 12, 21, {}, 4},
                                {.onClick = [this] { LstNames_Click(); },
                                 .onDblClick = [this] { LstWeeks.setFocus(); },
                                 .onKeyPress = [this](int& ch) { LstNames_KeyPress(ch); }})),
      LblColumns(add<ui::Label>({"LblColumns", 1, 23, 1, 55, {}, 5})),
      LstWeeks(add<ui::ListBox>({"LstWeeks", 2, 23, 14, 55, {}, 6},
                                {.onDblClick = [this] { LstWeeks_DblClick(); },
                                 .onKeyPress = [this](int& ch) { LstWeeks_KeyPress(ch); }})),
      CmdHow(add<ui::CommandButton>({"CmdHow", 16, 23, 3, 12, "Ho&w", 7},
                                    {.onClick = [this] { CmdHow_Click(); }})),
      CmdReport(add<ui::CommandButton>({"CmdReport", 16, 40, 3, 12, "&Report", 8},
                                       {.onClick = [this] { CmdReport_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 16, 60, 3, 11, "E&xit", 9},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league) {
    wrapEvents(league_.eachEventReads());  // each event's lookups in one read of the file
}

// The window's message boxes go through here; CmdHow_Click, which shows a form instead, calls
// beforeWait itself.
int SeasonHistoryForm::ask(std::string_view text, int buttons, std::string_view title) {
    league_.beforeWait();  // no read of the league file is held while the user decides
    return runtime().msgBox(text, buttons, title);
}

void SeasonHistoryForm::Form_Load() {
    // The offer stands outside the read taken below, since it waits for an answer and may write
    // the ledger.
    offerRebuild();
    {
        const auto read = league_.reading();
        courses_ = history::CourseNames(league_);
    }
    // Selecting the option runs OptPlayers_Click, which sets the column heading and fills the
    // first list; nothing else here does.
    OptPlayers.setValue(true);
}

void SeasonHistoryForm::offerRebuild() {
    if (!history::ledgerMissing(league_)) return;
    if (ask("The season's ledger is missing: the league has backup sets from before it. "
            "Rebuild the ledger from them now?",
            ui::kYesNo | ui::kDefaultButton1, "Season History") != ui::kYes) {
        return;
    }
    try {
        const history::RebuildResult r = history::rebuildLedger(league_);
        ask(r.completeness, ui::kOkOnly, "Season History");
        // After the message, whose answer would take the notice away.
        runtime().notify("Ledger rebuilt: " + std::to_string(r.replayed) + " runs replayed");
    } catch (const std::exception& e) {
        // A failed rebuild ends in a message and is not thrown on, so Form_Load continues and the
        // window still opens.
        ask(std::string("The ledger was not rebuilt: ") + e.what());
    }
}

// The box has no change handler, so clearing it does not refresh the list; FillNames has to be
// called as well.
void SeasonHistoryForm::Refill() {
    TxtName.setText("");
    FillNames("");
}

void SeasonHistoryForm::FillNames(const std::string& prefix) {
    const auto read = league_.reading();
    NamedList list = teamView() ? teamsByNumber(league_) : playersBeginning(league_, prefix);
    // ids_ and the items come from one NamedList and are replaced together, so the index of an
    // item also finds its number. The prefix counts only in the player view.
    ids_ = std::move(list.ids);
    LstNames.setItems(std::move(list.items));
    clearWeeks();
}

// With chosen_ empty and no weeks kept, CmdReport_Click and chosenWeek turn back by themselves,
// which matters for Enter on the empty list: it reaches CmdHow_Click without the button.
void SeasonHistoryForm::clearWeeks() {
    LstWeeks.clear();
    playerWeeks_.clear();
    teamWeeks_.clear();
    chosen_.clear();
    CmdHow.setEnabled(false);
    CmdReport.setEnabled(false);
}

void SeasonHistoryForm::OptPlayers_Click() {
    Label1.setEnabled(true);
    TxtName.setEnabled(true);
    LblColumns.setCaption(history::playerWeekHeading());
    // The team view leaves the box's text alone, so coming back to the players lists them by the
    // same letters.
    FillNames(TxtName.text());
}

void SeasonHistoryForm::OptTeams_Click() {
    Label1.setEnabled(false);
    TxtName.setEnabled(false);  // the teams are few: all of them are listed
    LblColumns.setCaption(history::teamWeekHeading());
    FillNames("");
}

// Returning to the box starts a new search, which also drops the chosen name and its weeks.
void SeasonHistoryForm::TxtName_GotFocus() {
    TxtName.setText("");
    FillNames("");
}

void SeasonHistoryForm::TxtName_KeyPress(int& ch) {
    // The key has not reached the box yet: only a letter narrows the list.
    std::string prefix = TxtName.text();
    if (isAsciiLetter(ch)) prefix += static_cast<char>(ch);
    FillNames(prefix);
}

void SeasonHistoryForm::LstNames_Click() {
    const int i = LstNames.listIndex();
    if (i < 0) return;
    // Emptied before the new weeks are read, so that a read that throws does not leave the former
    // name's weeks on show.
    clearWeeks();
    store::Database& db = league_.database();
    std::vector<std::string> lines;
    if (teamView()) {
        teamWeeks_ = ledger::teamWeeks(db, ids_[i]);
        lines = history::teamWeekLines(teamWeeks_);
        // A team's item starts with its number in three columns and two blanks, which substr(5)
        // skips: "  3  Team 3" gives "Team 3: Team 3".
        chosen_ = "Team " + std::to_string(ids_[i]) + ": " + LstNames.text().substr(5);
    } else {
        playerWeeks_ = ledger::playerRounds(db, ids_[i]);
        lines = history::playerWeekLines(playerWeeks_, courses_);
        chosen_ = db::Text<30>(LstNames.text()).trimmed();
    }
    // Taken before the placeholder line goes in, which would otherwise count as a week and enable
    // How. Report stays possible without weeks, as chosen_ is set.
    const bool any = !lines.empty();
    if (!any) lines.push_back("No week of the season's ledger.");
    LstWeeks.setItems(std::move(lines));
    LstWeeks.setListIndex(0);
    CmdHow.setEnabled(any);
    CmdReport.setEnabled(true);
}

void SeasonHistoryForm::LstNames_KeyPress(int& ch) {
    if (ch == ui::key::Return) LstWeeks.setFocus();
}

void SeasonHistoryForm::LstWeeks_DblClick() {
    CmdHow_Click();
}

void SeasonHistoryForm::LstWeeks_KeyPress(int& ch) {
    if (ch == ui::key::Return) CmdHow_Click();
}

int SeasonHistoryForm::chosenWeek() const {
    const int shown = LstWeeks.listIndex();
    const int n = static_cast<int>(teamView() ? teamWeeks_.size() : playerWeeks_.size());
    if (shown < 0 || shown >= n) return -1;
    // Turns the row round: of 3 weeks, row 0 is index 2, the newest, and row 2 is index 0. Under
    // the placeholder line n is 0, so row 0 already gave -1 above.
    return n - 1 - shown;
}

void SeasonHistoryForm::CmdHow_Click() {
    const int week = chosenWeek();
    if (week < 0) return;
    std::string text;
    if (teamView()) {
        text = history::teamHowText(teamWeeks_[week]);
    } else {
        const ledger::PlayerWeek& w = playerWeeks_[week];
        text = history::howText(w, history::opponentRound(league_.database(), w), courses_);
    }
    // The text is complete by now, the opponent's round included, so the modal window needs no
    // read while it is open.
    league_.beforeWait();
    HowForm how(runtime(), text);
    how.showModal();
    // Reached once the window has closed; the focus goes to the weeks even when the How button was
    // used.
    LstWeeks.setFocus();
}

void SeasonHistoryForm::CmdReport_Click() {
    if (chosen_.empty()) return;
    try {
        if (teamView()) {
            history::writeHistoryReport(league_, chosen_, teamWeeks_);
        } else {
            history::writeHistoryReport(league_, chosen_, playerWeeks_, courses_);
        }
    } catch (const FileError& e) {
        // Returning here keeps the notice below for a report that was really written.
        ask(e.what());
        return;
    }
    runtime().notify(std::string(history::kHistoryReport) + " written: the season history of " +
                     chosen_);
}

void SeasonHistoryForm::CmdExit_Click() {
    unload();
}

}  // namespace ludrix
