#include "teams/teams_form.h"

#include <string>

#include "common/names.h"
#include "common/numbers.h"

namespace ludrix {

namespace {

const char* const kNumberMessage = "Team ID Must Be Integer From 1 through 100.";

// The rule applied when the number box is left: 0 < v <= 100, before rounding.
bool passesNumberRule(double v) {
    return v > 0 && v <= 100;
}

std::string withoutTrailingBlanks(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

TeamsForm::TeamsForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Teams", "Teams", 3, 13, 17, 65),
      Label1(add<ui::Label>("Label1", 2, 2, 1, 6)),
      txtTeamID(add<ui::TextBox>("txtTeamID", 2, 8, 1, 8)),
      Label2(add<ui::Label>("Label2", 4, 2, 1, 6)),
      txtName(add<ui::TextBox>("txtName", 4, 8, 1, 24)),
      Label3(add<ui::Label>("Label3", 6, 0, 1, 7)),
      TxtPoints(add<ui::TextBox>("TxtPoints", 6, 8, 1, 8)),
      LstTeams(add<ui::ListBox>("LstTeams", 1, 33, 10, 30)),
      CmdUpdate(add<ui::CommandButton>("CmdUpdate", 12, 3, 3, 12)),
      CmdAdd(add<ui::CommandButton>("CmdAdd", 12, 17, 3, 12)),
      CmdDelete(add<ui::CommandButton>("CmdDelete", 12, 31, 3, 12)),
      CmdExit(add<ui::CommandButton>("CmdExit", 12, 45, 3, 12)),
      league_(league) {
    Label1.setCaption("Team:");
    Label2.setCaption("Name:");
    Label3.setCaption("Points:");
    CmdUpdate.setCaption("&Update");
    CmdAdd.setCaption("&Add");
    CmdDelete.setCaption("&Delete");
    CmdExit.setCaption("E&xit");
    CmdExit.tag = "CmdExit";

    txtTeamID.setTabIndex(0);
    txtName.setTabIndex(1);
    TxtPoints.setTabIndex(2);
    CmdUpdate.setTabIndex(3);
    CmdAdd.setTabIndex(4);
    CmdDelete.setTabIndex(5);
    CmdExit.setTabIndex(6);
    LstTeams.setTabIndex(8);

    txtTeamID.onLostFocus = [this] { txtTeamID_LostFocus(); };
    txtTeamID.onKeyPress = [this](int& ch) { txtTeamID_KeyPress(ch); };
    LstTeams.onKeyPress = [this](int& ch) { LstTeams_KeyPress(ch); };
    LstTeams.onClick = [this] { LstTeams_Click(); };
    CmdAdd.onClick = [this] { CmdAdd_Click(); };
    CmdUpdate.onClick = [this] { CmdUpdate_Click(); };
    CmdDelete.onClick = [this] { CmdDelete_Click(); };
    CmdExit.onClick = [this] { CmdExit_Click(); };
}

void TeamsForm::Form_Load() {
    FillTeamList();
    setButtons(false, false, false);
}

void TeamsForm::FillTeamList() {
    auto& team = league_.team;
    team.setIndex("IdIndex");
    team.moveFirst();
    LstTeams.clear();
    while (!team.eof()) {
        team.retrieve();
        LstTeams.addItem(team.buf.Name.str());
        team.moveNext();
    }
}

void TeamsForm::txtTeamID_LostFocus() {
    // Leaving towards Exit must not hold the user in the window with a message.
    if (runtime().activeControl() == &CmdExit) return;

    numberRefused_ = false;
    double v = val(txtTeamID.text());
    if (passesNumberRule(v)) {
        if (seekTeam(static_cast<int16_t>(roundHalfEven(v)))) {
            league_.team.retrieve();
            showTeam();
        } else {
            txtName.setText("");
            TxtPoints.setText("");
            setButtons(true, false, false);
        }
    } else if (!txtTeamID.text().empty()) {
        runtime().msgBox(kNumberMessage);
        numberRefused_ = true;
        txtTeamID.setFocus();
    }
}

void TeamsForm::txtTeamID_KeyPress(int& ch) {
    if (ch == ui::key::Return) txtName.setFocus();
}

void TeamsForm::LstTeams_KeyPress(int& ch) {
    if (ch == ui::key::Return) txtName.setFocus();
}

void TeamsForm::LstTeams_Click() {
    if (LstTeams.listIndex() < 0) return;
    const std::string chosen = withoutTrailingBlanks(LstTeams.text());
    auto& team = league_.team;
    team.setIndex("IdIndex");
    team.moveFirst();
    while (!team.eof()) {
        team.retrieve();
        if (withoutTrailingBlanks(team.buf.Name.str()) == chosen) {
            showTeam();
            return;
        }
        team.moveNext();
    }
}

void TeamsForm::CmdAdd_Click() {
    if (!nameIsDescriptive()) return;
    auto id = teamNumber();
    if (!id) return;

    auto& buf = league_.team.buf;
    buf.ID = *id;
    buf.Name = txtName.text();
    buf.TotalPoints = val(TxtPoints.text());
    buf.WeekPoints = 0;
    buf.Player1 = buf.Player2 = buf.Opponent = buf.Net = 0;
    if (!seekTeam(*id)) {
        buf.RcdType = "T";
        league_.team.insert();
    } else {
        runtime().msgBox("This Team Already Exists", ui::kOkOnly, "Team Exists");
    }
    FillTeamList();
    txtTeamID.setFocus();
}

void TeamsForm::CmdUpdate_Click() {
    if (!nameIsDescriptive()) return;
    auto id = teamNumber();
    if (!id) return;

    if (seekTeam(*id)) {
        auto& team = league_.team;
        team.retrieve();
        team.buf.Name = txtName.text();
        team.buf.TotalPoints = val(TxtPoints.text());
        team.update();
    } else {
        runtime().msgBox("This Team Doesn't Exist");
        txtName.setText("");
        TxtPoints.setText("");
    }
    FillTeamList();
    txtTeamID.setFocus();
}

void TeamsForm::CmdDelete_Click() {
    auto id = teamNumber();
    if (!id) return;
    int answer = runtime().msgBox("Do you Really Want To Delete This Team?",
                                  ui::kYesNo | ui::kDefaultButton2, "Double Check");
    if (answer != ui::kYes) return;

    if (seekTeam(*id)) {
        league_.team.retrieve();
        league_.team.remove();
        txtTeamID.setText("");
        txtName.setText("");
        TxtPoints.setText("");
    } else {
        runtime().msgBox("This Team Doesn't Exist");
        txtName.setText("");
        TxtPoints.setText("");
    }
    FillTeamList();
    txtTeamID.setFocus();
}

void TeamsForm::CmdExit_Click() {
    unload();
}

void TeamsForm::showTeam() {
    const auto& t = league_.team.buf;
    txtTeamID.setText(str(t.ID));
    txtName.setText(t.Name.str());
    txtName.setSelStart(0);  // the stored name fills 30 cells of the 24 shown: show its start
    TxtPoints.setText(str(t.TotalPoints));
    setButtons(false, true, true);
}

bool TeamsForm::nameIsDescriptive() {
    if (!sortsBeforeA(txtName.text())) return true;
    runtime().msgBox("Team Name Should Be More Descriptive");
    txtName.setFocus();
    return false;
}

std::optional<int16_t> TeamsForm::teamNumber() {
    double v = val(txtTeamID.text());
    if (passesNumberRule(v) && roundHalfEven(v) >= 1) return static_cast<int16_t>(roundHalfEven(v));
    // The click that moved the focus out of a refused box still arrives: say it once.
    if (!numberRefused_) runtime().msgBox(kNumberMessage);
    txtTeamID.setFocus();
    return std::nullopt;
}

bool TeamsForm::seekTeam(int16_t id) {
    league_.team.setIndex("IdIndex");
    league_.team.seekEqual({static_cast<long long>(id)});
    return !league_.team.eof();
}

void TeamsForm::setButtons(bool add, bool update, bool remove) {
    CmdAdd.setEnabled(add);
    CmdUpdate.setEnabled(update);
    CmdDelete.setEnabled(remove);
}

}  // namespace ludrix
