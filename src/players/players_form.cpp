/*
 * Runs the players window: its events look a player up by name, copy the shared Player buffer into
 * the boxes, and copy the boxes back when a button stores them. Add and Update check the boxes and
 * settle the handicap with the user before they write inside an undo step. Refilling the list
 * walks the table through the same buffer, so whatever is still needed from a record has to be
 * used before that. Which buttons are on follows from whether the name in the box was found.
 */
#include "players/players_form.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "common/files.h"
#include "common/numbers.h"
#include "players/player_records.h"
#include "players/player_stats.h"
#include "rules/player_checks.h"
#include "undo/steps.h"

namespace ludrix {

namespace {

bool isAsciiLetter(int ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool isBlank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// An answer to the rounds question is acceptable when it gives 1 to 20 rounds (its value
// above 0 and, rounded, at most 20), or is "0" or "ZERO" in any letter case. Values above
// 20.5 and below 21 would round to a 21st entry the history does not have.
std::optional<int> roundsAnswer(const std::string& answer) {
    // These two are matched as text because the value alone cannot tell a zero from an answer
    // without a number: "many" or an empty answer has to be asked again.
    if (answer == "0" || ascii::upper(answer) == "ZERO") return 0;
    const double v = val(answer);
    // 20.5 rounds half to even to 20 and passes; 20.7 gives 21 and is refused. A value such as 0.3
    // passes too and rounds to 0, which the caller treats as no rounds.
    if (v > 0 && v < 21 && roundHalfEven(v) <= 20) return static_cast<int>(roundHalfEven(v));
    return std::nullopt;
}

}  // namespace

// The numbers of a control are top, left, height and width, then its tab index after the caption:
// boxes take 0 to 8, buttons 9 to 13, the list 14 and the labels what follows. The members are
// references to what `add` returns. Boxes other than TxtName have no handlers; their text is read
// when a button needs it.
PlayersForm::PlayersForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Players", "Players", 3, 3, 21, 74),
      Label1(add<ui::Label>({"Label1", 2, 6, 1, 6, "Name:", 15})),
      TxtName(add<ui::TextBox>({"TxtName", 2, 12, 1, 25, {}, 0},
                               {.onGotFocus = [this] { TxtName_GotFocus(); },
                                .onLostFocus = [this] { TxtName_LostFocus(); },
                                .onKeyPress = [this](int& ch) { TxtName_KeyPress(ch); }})),
      Label6(add<ui::Label>({"Label6", 4, 1, 1, 10, "Address 1:", 16})),
      TxtAddress1(add<ui::TextBox>({"TxtAddress1", 4, 12, 1, 32, {}, 1})),
      Label7(add<ui::Label>({"Label7", 6, 1, 1, 11, "Address 2:", 17})),
      TxtAddress2(add<ui::TextBox>({"TxtAddress2", 6, 12, 1, 32, {}, 2})),
      Label8(add<ui::Label>({"Label8", 8, 6, 1, 6, "City:", 18})),
      TxtCity(add<ui::TextBox>({"TxtCity", 8, 12, 1, 22, {}, 3})),
      Label9(add<ui::Label>({"Label9", 10, 5, 1, 6, "State:", 19})),
      TxtState(add<ui::TextBox>({"TxtState", 10, 12, 1, 4, {}, 4})),
      Label10(add<ui::Label>({"Label10", 12, 3, 1, 8, "ZipCode:", 20})),
      TxtZipCode(add<ui::TextBox>({"TxtZipCode", 12, 12, 1, 11, {}, 5})),
      Label2(add<ui::Label>({"Label2", 14, 5, 1, 7, "Phone:", 21})),
      txtPhone(add<ui::TextBox>({"txtPhone", 14, 12, 1, 19, {}, 6})),
      Label3(add<ui::Label>({"Label3", 12, 41, 1, 10, "Handicap:", 22})),
      txtHandicap(add<ui::TextBox>({"txtHandicap", 12, 51, 1, 8, {}, 7})),
      Label4(add<ui::Label>({"Label4", 14, 45, 1, 6, "Team:", 23})),
      TxtTeam(add<ui::TextBox>({"TxtTeam", 14, 51, 1, 6, {}, 8})),
      Label5(add<ui::Label>({"Label5", 1, 51, 1, 16, "   Player List", 24})),
      LstPlayers(add<ui::ListBox>({"LstPlayers", 2, 47, 9, 24, {}, 14},
                                  {.onClick = [this] { LstPlayers_Click(); },
                                   .onDblClick = [this] { LstPlayers_DblClick(); },
                                   .onKeyPress = [this](int& ch) { LstPlayers_KeyPress(ch); }})),
      CmdUpdate(add<ui::CommandButton>({"CmdUpdate", 16, 3, 3, 10, "&Update", 9},
                                       {.onClick = [this] { CmdUpdate_Click(); }})),
      CmdAdd(add<ui::CommandButton>({"CmdAdd", 16, 16, 3, 12, "&Add", 10},
                                    {.onClick = [this] { CmdAdd_Click(); }})),
      CmdDelete(add<ui::CommandButton>({"CmdDelete", 16, 31, 3, 12, "&Delete", 11},
                                       {.onClick = [this] { CmdDelete_Click(); }})),
      CmdStats(add<ui::CommandButton>({"CmdStats", 16, 46, 3, 12, "&Stats", 12},
                                      {.onClick = [this] { CmdStats_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 16, 60, 3, 11, "E&xit", 13},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league) {
    wrapEvents(league_.eachEventReads());  // each event's lookups in one read of the file
}

int PlayersForm::ask(std::string_view text, int buttons, std::string_view title) {
    league_.beforeWait();  // no read of the league file is held while the user decides
    return runtime().msgBox(text, buttons, title);
}

std::string PlayersForm::askText(std::string_view prompt) {
    league_.beforeWait();
    return runtime().inputBox(prompt);
}

void PlayersForm::Form_Load() {
    const auto read = league_.reading();
    league_.player.setIndex("NameIndex");
    FilterPlayerList(TxtName.text());
    // The file collects the tables chosen while this window is open.
    if (files::exists(kStatisticsFile) && !files::remove(kStatisticsFile)) {
        ask(std::string("Cannot delete ") + kStatisticsFile +
                         ": new statistics will follow the old ones.");
    }
    setButtons(false, false, false, false);
}

void PlayersForm::Refill() {
    TxtName.setText("");
    clearPlayerBoxes();
    FilterPlayerList("");
    setButtons(false, false, false, false);
}

void PlayersForm::FilterPlayerList(const std::string& prefix) {
    // Reads may nest: Form_Load already holds one when it calls this, while Refill takes none
    // itself.
    const auto read = league_.reading();
    LstPlayers.setItems(playerNamesBeginning(league_, prefix));
}

void PlayersForm::TxtName_GotFocus() {
    // Entering the name box starts a new search, so the name goes too. Code that moves the focus
    // here after a refusal or a delete therefore also empties the form.
    clearPlayerBoxes();
    FilterPlayerList("");
    setButtons(false, false, false, false);
}

void PlayersForm::TxtName_KeyPress(int& ch) {
    // The key has not reached the box yet: only a letter narrows the list.
    std::string prefix = TxtName.text();
    // Backspace is not a letter, so it filters on the text it is about to shorten.
    if (isAsciiLetter(ch)) prefix += static_cast<char>(ch);
    FilterPlayerList(prefix);
    if (LstPlayers.listCount() == 0) {
        txtPhone.setText("");
        TxtTeam.setText("");
    }
}

void PlayersForm::TxtName_LostFocus() {
    if (isBlank(TxtName.text())) {
        // A blank name sends the user to the player list rather than into the address.
        const ui::Control* next = runtime().activeControl();
        // The focus has already moved when this runs, so the active control is the one being
        // entered. A button or the list may keep the focus.
        if (next && next->kind() == ui::Kind::TextBox) LstPlayers.setFocus();
        return;
    }
    // Letter case does not count, so "smith ann" finds "Smith Ann" and the box then takes the
    // stored spelling.
    if (findPlayerNamed(league_, TxtName.text())) {
        auto& player = league_.player;
        showName(player.buf.Name.str());
        showAddress(player.buf);
        txtPhone.setText(player.buf.Phone.str());
        TxtTeam.setText(str(player.buf.Team));
        // A player without a handicap shows as "-999" here but as an empty box after a list click;
        // CmdUpdate_Click takes both as unchanged.
        txtHandicap.setText(str(player.buf.Handicap));
        setButtons(false, true, true, true);
    } else {
        // A name not found is a candidate for Add. The address boxes keep what was typed; the
        // other three are emptied.
        setButtons(true, false, false, false);
        txtPhone.setText("");
        TxtTeam.setText("");
        txtHandicap.setText("");
    }
}

void PlayersForm::LstPlayers_Click() {
    if (LstPlayers.listIndex() < 0) return;  // no item chosen: nothing to show
    showName(LstPlayers.text());
    if (findPlayerNamed(league_, TxtName.text())) {
        const auto& p = league_.player.buf;
        showAddress(p);
        txtPhone.setText(p.Phone.str());
        TxtTeam.setText(str(p.Team));
        txtHandicap.setText(p.Handicap == db::kNoValue ? std::string() : str(p.Handicap));
    } else {
        for (ui::TextBox* box : {&TxtAddress1, &TxtAddress2, &TxtCity, &TxtState, &TxtZipCode,
                                 &txtPhone, &TxtTeam, &txtHandicap}) {
            box->setText("");
        }
    }
    // Also reached when the record is gone; Update, Delete and Stats look the name up again and
    // report it.
    setButtons(false, true, true, true);
}

void PlayersForm::LstPlayers_DblClick() {
    // Fills the form first, so that Enter, which comes here from LstPlayers_KeyPress, needs no
    // click before it.
    LstPlayers_Click();
    TxtAddress1.setFocus();
}

void PlayersForm::LstPlayers_KeyPress(int& ch) {
    if (ch == ui::key::Return) LstPlayers_DblClick();
}

void PlayersForm::CmdAdd_Click() {
    if (!nameIsDescriptive()) return;
    const auto team = teamNumber();
    if (!team || !handicapIsFinite()) return;
    // Must come before the boxes are copied, as it reads the highest-numbered player into the same
    // buffer. What that player left there is then overwritten from the boxes or reset by
    // clearNewPlayerFields.
    if (!NextPlayerId()) return;

    auto& player = league_.player;
    auto& p = player.buf;
    p.Name = TxtName.text();
    takeBoxes(p, *team);
    clearNewPlayerFields(p);

    // A seek without a retrieve: retrieving would replace the new record being built in the
    // buffer.
    if (!seekPlayerName(league_, TxtName.text())) {
        // The questions are answered before the step starts, so no dialog waits inside it. For a
        // new player, 0 rounds means no handicap.
        SetHandicapHistory(db::kNoValue);
        undo::asStep(league_, undo::caption("Add player", TxtName.text()),
                     [&] { insertPlayer(league_); });
        runtime().notify("Player " + p.Name.trimmed() + " added");
    } else {
        ask(kPlayerExists);
    }

    // Walks the table through the buffer, so it has to follow the insert and the notice, which
    // read `p`.
    FilterPlayerList(TxtName.text());
    // The name now belongs to a stored player, whether just added or already there, so the buttons
    // are as after a successful lookup.
    CmdUpdate.setEnabled(true);
    CmdDelete.setEnabled(true);
    CmdStats.setEnabled(true);
    CmdAdd.setEnabled(false);
    TxtAddress1.setFocus();
}

// The address, phone and team boxes into the record (the name and handicap have rules of
// their own).
void PlayersForm::takeBoxes(db::PlayerRecord& p, int16_t team) const {
    p.Address1 = TxtAddress1.text();
    p.Address2 = TxtAddress2.text();
    p.City = TxtCity.text();
    p.State = TxtState.text();
    p.ZipCode = TxtZipCode.text();
    p.Phone = txtPhone.text();
    p.Team = team;
}

void PlayersForm::CmdUpdate_Click() {
    if (!nameIsDescriptive()) return;
    // Retrieves the whole record, so what has no box, such as the number and the scoring counters,
    // is written back unchanged, and the name keeps its stored spelling.
    if (!findPlayerNamed(league_, TxtName.text())) {
        ask("This Player Doesn't Exist");
    } else {
        auto& player = league_.player;
        const auto team = teamNumber();
        if (!team || !handicapIsFinite()) return;
        auto& p = player.buf;
        // With 10 stored, "12" or an emptied box counts as a change. With no handicap stored,
        // "-999" and an empty box both mean it was left alone: no question is asked and the
        // history stays.
        const bool handicapChanged = val(txtHandicap.text()) != p.Handicap &&
                                     !(p.Handicap == db::kNoValue && txtHandicap.text().empty());
        // For an existing player, 0 rounds sets the handicap to 0 rather than to no value.
        if (handicapChanged) SetHandicapHistory(0);
        takeBoxes(p, *team);
        undo::asStep(league_, undo::caption("Update player", TxtName.text()),
                     [&] { player.update(); });
        runtime().notify("Player " + p.Name.trimmed() + " updated");
    }
    FilterPlayerList(TxtName.text());
    TxtAddress1.setFocus();
}

void PlayersForm::CmdDelete_Click() {
    const int answer = ask("Do you Really Want To Delete This Player?",
                                        ui::kYesNo | ui::kDefaultButton2, "Double Check");
    if (answer != ui::kYes) {
        LstPlayers.setFocus();
        return;
    }
    if (undo::asStep(league_, undo::caption("Delete player", TxtName.text()),
                     [&] { return deletePlayerNamed(league_, TxtName.text()); })) {
        // The deleted record is still in the buffer, which gives the notice the stored spelling;
        // the list walk below replaces it.
        runtime().notify("Player " + league_.player.buf.Name.trimmed() + " deleted");
        TxtName.setText("");
        txtPhone.setText("");
        TxtTeam.setText("");
        FilterPlayerList("");
        TxtName.setFocus();  // its GotFocus clears the other boxes and turns the buttons off
    } else {
        ask("This Player Doesn't Exist");
        txtPhone.setText("");
        txtHandicap.setText("");
        TxtTeam.setText("");
        txtPhone.setFocus();
    }
}

void PlayersForm::CmdStats_Click() {
    if (!findPlayerNamed(league_, TxtName.text())) {
        ask("Invalid Player Selected");
        return;
    }
    // A copy, because the shared buffer can change while the question waits; the page written
    // afterwards then matches the table shown.
    const db::PlayerRecord p = league_.player.buf;
    if (!hasStatistics(p)) {
        ask("Insufficient Data For Statistics On This Player");
        return;
    }
    const int answer = ask(statisticsText(p), ui::kYesNo | ui::kDefaultButton2,
                                        p.Name.trimmed() + " Statistics");
    // Set before the answer is looked at, so Yes and No leave the focus in the same place.
    TxtAddress1.setFocus();
    if (answer != ui::kYes) return;
    try {
        appendStatisticsPage(p);
    } catch (const FileError& e) {
        ask(e.what());
    }
}

void PlayersForm::CmdExit_Click() {
    unload();
}

bool PlayersForm::NextPlayerId() {
    if (nextPlayerId(league_)) return true;
    ask(kNoPlayerNumberLeft);
    return false;
}

void PlayersForm::SetHandicapHistory(double zeroRounds) {
    auto& p = league_.player.buf;
    // Stays true for an empty box, whose history is then filled with no value without a question.
    bool established = true;
    if (!txtHandicap.text().empty()) {
        p.Handicap = val(txtHandicap.text());
        established =
            ask("Is this Player's handicap Established?",
                             ui::kYesNo | ui::kDefaultButton1, "Established Handicap") == ui::kYes;
    } else {
        p.Handicap = db::kNoValue;
    }
    if (established) {
        seedHandicapHistory(p, p.Handicap, static_cast<int>(p.history.size()));
        return;
    }
    std::optional<int> rounds;
    // A cancelled input box gives no acceptable answer either, so the loop ends only with a valid
    // number of rounds.
    while (!rounds) {
        rounds = roundsAnswer(askText("Number of Rounds Handicap Is Based On (0 - 20)"));
    }
    // For example, 12.4 on 5 rounds puts 12.4 into the first 5 entries and no value into the other
    // 15. With 0 rounds the typed handicap gives way to zeroRounds.
    seedHandicapHistory(p, *rounds == 0 ? zeroRounds : p.Handicap, *rounds);
}

// A refusal from a box's check is said and the box gets the focus; true when there is none.
bool PlayersForm::accepted(const std::string& refusal, ui::TextBox& box) {
    if (refusal.empty()) return true;
    ask(refusal);
    box.setFocus();
    return false;
}

bool PlayersForm::nameIsDescriptive() {
    return accepted(checkPlayerName(TxtName.text()), TxtName);
}

std::optional<int16_t> PlayersForm::teamNumber() {
    int16_t team = 0;
    // The check writes the rounded number into `team`, which is returned only when there was no
    // refusal.
    if (!accepted(checkTeamNumber(TxtTeam.text(), team), TxtTeam)) return std::nullopt;
    return team;
}

bool PlayersForm::handicapIsFinite() {
    return accepted(checkHandicap(txtHandicap.text()), txtHandicap);
}

void PlayersForm::showName(const std::string& name) {
    TxtName.setText(name);
    TxtName.setSelStart(0);  // a stored name fills 30 cells of the 25 shown: show its start
}

void PlayersForm::showAddress(const db::PlayerRecord& p) {
    TxtAddress1.setText(p.Address1.str());
    TxtAddress2.setText(p.Address2.str());
    TxtCity.setText(p.City.str());
    TxtState.setText(p.State.str());
    TxtZipCode.setText(p.ZipCode.str());
}

void PlayersForm::clearPlayerBoxes() {
    for (ui::TextBox* box : {&TxtName, &TxtAddress1, &TxtAddress2, &TxtCity, &TxtState, &TxtZipCode,
                             &txtPhone, &txtHandicap, &TxtTeam}) {
        box->setText("");
    }
}

void PlayersForm::setButtons(bool add, bool update, bool remove, bool stats) {
    CmdAdd.setEnabled(add);
    CmdUpdate.setEnabled(update);
    CmdDelete.setEnabled(remove);
    CmdStats.setEnabled(stats);
}

}  // namespace ludrix
