#include "players/players_form.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "common/files.h"
#include "common/names.h"
#include "common/numbers.h"
#include "database/name_walk.h"
#include "players/player_stats.h"

namespace ludrix {

namespace {

// Letter case folded as the store folds it for its name keys (ASCII letters only).
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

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
    if (answer == "0" || upper(answer) == "ZERO") return 0;
    const double v = val(answer);
    if (v > 0 && v < 21 && roundHalfEven(v) <= 20) return static_cast<int>(roundHalfEven(v));
    return std::nullopt;
}

}  // namespace

PlayersForm::PlayersForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Players", "Players", 3, 3, 21, 74),
      Label1(add<ui::Label>("Label1", 2, 6, 1, 6)),
      TxtName(add<ui::TextBox>("TxtName", 2, 12, 1, 25)),
      Label6(add<ui::Label>("Label6", 4, 1, 1, 10)),
      TxtAddress1(add<ui::TextBox>("TxtAddress1", 4, 12, 1, 32)),
      Label7(add<ui::Label>("Label7", 6, 1, 1, 11)),
      TxtAddress2(add<ui::TextBox>("TxtAddress2", 6, 12, 1, 32)),
      Label8(add<ui::Label>("Label8", 8, 6, 1, 6)),
      TxtCity(add<ui::TextBox>("TxtCity", 8, 12, 1, 22)),
      Label9(add<ui::Label>("Label9", 10, 5, 1, 6)),
      TxtState(add<ui::TextBox>("TxtState", 10, 12, 1, 4)),
      Label10(add<ui::Label>("Label10", 12, 3, 1, 8)),
      TxtZipCode(add<ui::TextBox>("TxtZipCode", 12, 12, 1, 11)),
      Label2(add<ui::Label>("Label2", 14, 5, 1, 7)),
      txtPhone(add<ui::TextBox>("txtPhone", 14, 12, 1, 19)),
      Label3(add<ui::Label>("Label3", 12, 41, 1, 10)),
      txtHandicap(add<ui::TextBox>("txtHandicap", 12, 51, 1, 8)),
      Label4(add<ui::Label>("Label4", 14, 45, 1, 6)),
      TxtTeam(add<ui::TextBox>("TxtTeam", 14, 51, 1, 6)),
      Label5(add<ui::Label>("Label5", 1, 51, 1, 16)),
      LstPlayers(add<ui::ListBox>("LstPlayers", 2, 47, 9, 24)),
      CmdUpdate(add<ui::CommandButton>("CmdUpdate", 16, 3, 3, 10)),
      CmdAdd(add<ui::CommandButton>("CmdAdd", 16, 16, 3, 12)),
      CmdDelete(add<ui::CommandButton>("CmdDelete", 16, 31, 3, 12)),
      CmdStats(add<ui::CommandButton>("CmdStats", 16, 46, 3, 12)),
      CmdExit(add<ui::CommandButton>("CmdExit", 16, 60, 3, 11)),
      league_(league) {
    Label1.setCaption("Name:");
    Label6.setCaption("Address 1:");
    Label7.setCaption("Address 2:");
    Label8.setCaption("City:");
    Label9.setCaption("State:");
    Label10.setCaption("ZipCode:");
    Label2.setCaption("Phone:");
    Label3.setCaption("Handicap:");
    Label4.setCaption("Team:");
    Label5.setCaption("   Player List");
    CmdUpdate.setCaption("&Update");
    CmdAdd.setCaption("&Add");
    CmdDelete.setCaption("&Delete");
    CmdStats.setCaption("&Stats");
    CmdExit.setCaption("E&xit");

    ui::Control* order[] = {&TxtName,    &TxtAddress1, &TxtAddress2, &TxtCity, &TxtState,
                            &TxtZipCode, &txtPhone,    &txtHandicap, &TxtTeam, &CmdUpdate,
                            &CmdAdd,     &CmdDelete,   &CmdStats,    &CmdExit, &LstPlayers};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i) order[i]->setTabIndex(i);

    TxtName.onGotFocus = [this] { TxtName_GotFocus(); };
    TxtName.onKeyPress = [this](int& ch) { TxtName_KeyPress(ch); };
    TxtName.onLostFocus = [this] { TxtName_LostFocus(); };
    LstPlayers.onClick = [this] { LstPlayers_Click(); };
    LstPlayers.onDblClick = [this] { LstPlayers_DblClick(); };
    LstPlayers.onKeyPress = [this](int& ch) { LstPlayers_KeyPress(ch); };
    CmdAdd.onClick = [this] { CmdAdd_Click(); };
    CmdUpdate.onClick = [this] { CmdUpdate_Click(); };
    CmdDelete.onClick = [this] { CmdDelete_Click(); };
    CmdStats.onClick = [this] { CmdStats_Click(); };
    CmdExit.onClick = [this] { CmdExit_Click(); };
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

void PlayersForm::FilterPlayerList(const std::string& prefix) {
    auto& player = league_.player;
    const std::string key = upper(prefix);
    const std::size_t n = prefix.size();
    const auto read = league_.reading();
    player.buf.Name = "";
    LstPlayers.clear();
    // The list ends once the first name beyond the prefix has been read.
    db::walkPlayerNames(league_, key, {}, [&] {
        const std::string start = upper(player.buf.Name.view().substr(0, n));
        if (n > 0 && start > key) return false;
        if (n == 0 || start == key) LstPlayers.addItem(player.buf.Name.str());
        return true;
    });
}

void PlayersForm::TxtName_GotFocus() {
    clearPlayerBoxes();
    FilterPlayerList("");
    setButtons(false, false, false, false);
}

void PlayersForm::TxtName_KeyPress(int& ch) {
    // The key has not reached the box yet: only a letter narrows the list.
    std::string prefix = TxtName.text();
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
        if (next && next->kind() == ui::Kind::TextBox) LstPlayers.setFocus();
        return;
    }
    if (seekName()) {
        auto& player = league_.player;
        player.retrieve();
        showName(player.buf.Name.str());
        showAddress(player.buf);
        txtPhone.setText(player.buf.Phone.str());
        TxtTeam.setText(str(player.buf.Team));
        txtHandicap.setText(str(player.buf.Handicap));
        setButtons(false, true, true, true);
    } else {
        setButtons(true, false, false, false);
        txtPhone.setText("");
        TxtTeam.setText("");
        txtHandicap.setText("");
    }
}

void PlayersForm::LstPlayers_Click() {
    if (LstPlayers.listIndex() < 0) return;  // no item chosen: nothing to show
    showName(LstPlayers.text());
    auto& player = league_.player;
    if (seekName()) {
        player.retrieve();
        const auto& p = player.buf;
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
    setButtons(false, true, true, true);
}

void PlayersForm::LstPlayers_DblClick() {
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
    if (!NextPlayerId()) return;

    auto& player = league_.player;
    auto& p = player.buf;
    p.Name = TxtName.text();
    p.Address1 = TxtAddress1.text();
    p.Address2 = TxtAddress2.text();
    p.City = TxtCity.text();
    p.State = TxtState.text();
    p.ZipCode = TxtZipCode.text();
    p.Phone = txtPhone.text();
    p.Team = *team;
    p.OldHcap = 0;
    p.OldGross = 0;
    p.Eagle = p.Birdie = p.Par = p.Bogie = p.DblBogie = p.Other = {0, 0, 0};

    player.setIndex("NameIndex");
    player.seekEqual({p.Name.str()});
    if (player.eof()) {
        SetHandicapHistory(db::kNoValue);
        p.RcdType = "P";
        player.insert();
    } else {
        ask("This Player Already Exists!");
    }

    FilterPlayerList(TxtName.text());
    CmdUpdate.setEnabled(true);
    CmdDelete.setEnabled(true);
    CmdStats.setEnabled(true);
    CmdAdd.setEnabled(false);
    TxtAddress1.setFocus();
}

void PlayersForm::CmdUpdate_Click() {
    if (!nameIsDescriptive()) return;
    if (!seekName()) {
        ask("This Player Doesn't Exist");
    } else {
        auto& player = league_.player;
        player.retrieve();
        const auto team = teamNumber();
        if (!team || !handicapIsFinite()) return;
        auto& p = player.buf;
        const bool handicapChanged = val(txtHandicap.text()) != p.Handicap &&
                                     !(p.Handicap == db::kNoValue && txtHandicap.text().empty());
        if (handicapChanged) SetHandicapHistory(0);
        p.Address1 = TxtAddress1.text();
        p.Address2 = TxtAddress2.text();
        p.City = TxtCity.text();
        p.State = TxtState.text();
        p.ZipCode = TxtZipCode.text();
        p.Phone = txtPhone.text();
        p.Team = *team;
        player.update();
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
    if (seekName()) {
        league_.player.retrieve();
        league_.player.remove();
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
    if (!seekName()) {
        ask("Invalid Player Selected");
        return;
    }
    auto& player = league_.player;
    player.retrieve();
    const db::PlayerRecord p = player.buf;
    if (!hasStatistics(p)) {
        ask("Insufficient Data For Statistics On This Player");
        return;
    }
    const int answer = ask(statisticsText(p), ui::kYesNo | ui::kDefaultButton2,
                                        p.Name.trimmed() + " Statistics");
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
    auto& player = league_.player;
    player.setIndex("IdIndex");
    player.moveLast();
    if (player.eof()) {
        player.buf.ID = 1;
        return true;
    }
    player.retrieve();
    if (player.buf.ID == std::numeric_limits<int16_t>::max()) {
        ask(
            "No Player Can Be Added: Player Number 32767, The Highest There Can Be, "
            "Is In Use.");
        return false;
    }
    ++player.buf.ID;
    return true;
}

void PlayersForm::SetHandicapHistory(double zeroRounds) {
    auto& p = league_.player.buf;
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
        p.history.fill(p.Handicap);
        return;
    }
    std::optional<int> rounds;
    while (!rounds) {
        rounds = roundsAnswer(askText("Number of Rounds Handicap Is Based On (0 - 20)"));
    }
    if (*rounds == 0) p.Handicap = zeroRounds;
    for (int i = 0; i < static_cast<int>(p.history.size()); ++i) {
        p.history[i] = i < *rounds ? p.Handicap : db::kNoValue;
    }
}

bool PlayersForm::nameIsDescriptive() {
    if (!sortsBeforeA(TxtName.text())) return true;
    ask("Player's Name Should Be More Descriptive");
    TxtName.setFocus();
    return false;
}

std::optional<int16_t> PlayersForm::teamNumber() {
    try {
        return toInt16(val(TxtTeam.text()), "Team");
    } catch (const FieldOverflow& e) {
        ask(e.what());
        TxtTeam.setFocus();
        return std::nullopt;
    }
}

bool PlayersForm::handicapIsFinite() {
    if (std::isfinite(val(txtHandicap.text()))) return true;
    ask("Handicap: the number is too large to be stored");
    txtHandicap.setFocus();
    return false;
}

bool PlayersForm::seekName() {
    auto& player = league_.player;
    player.setIndex("NameIndex");
    player.buf.Name = TxtName.text();
    player.seekEqual({player.buf.Name.str()});
    return !player.eof();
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
