/*
 * Lets the user look up, add, change and delete teams through one window. Leaving the number box
 * or clicking a name loads a team into the shared Team buffer, from which the boxes are filled,
 * and the outcome decides which buttons are on. Add, Update and Delete check their input again,
 * write inside an undo step, report the result, and then refill the list. That order matters,
 * because refilling walks the table and replaces the buffer that the notice is built from.
 */
#include "teams/teams_form.h"

#include <string>
#include <vector>

#include "common/numbers.h"
#include "rules/team_checks.h"
#include "teams/team_records.h"
#include "undo/steps.h"

namespace ludrix {

// The numbers after a control's name are top, left, height and width, and the one after its text
// is the tab index: the three boxes come first (0 to 2), then Update, Add, Delete and Exit (3 to
// 6), with the list at 8.
TeamsForm::TeamsForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Teams", "Teams", 3, 13, 17, 65),
      Label1(add<ui::Label>({"Label1", 2, 2, 1, 6, "Team:", 7})),
      txtTeamID(add<ui::TextBox>({"txtTeamID", 2, 8, 1, 8, {}, 0},
                                 {.onLostFocus = [this] { txtTeamID_LostFocus(); },
                                  .onKeyPress = [this](int& ch) { txtTeamID_KeyPress(ch); }})),
      Label2(add<ui::Label>({"Label2", 4, 2, 1, 6, "Name:", 9})),
      txtName(add<ui::TextBox>({"txtName", 4, 8, 1, 24, {}, 1})),
      Label3(add<ui::Label>({"Label3", 6, 0, 1, 7, "Points:", 10})),
      TxtPoints(add<ui::TextBox>({"TxtPoints", 6, 8, 1, 8, {}, 2})),
      LstTeams(add<ui::ListBox>({"LstTeams", 1, 33, 10, 30, {}, 8},
                                {.onClick = [this] { LstTeams_Click(); },
                                 .onKeyPress = [this](int& ch) { LstTeams_KeyPress(ch); }})),
      CmdUpdate(add<ui::CommandButton>({"CmdUpdate", 12, 3, 3, 12, "&Update", 3},
                                       {.onClick = [this] { CmdUpdate_Click(); }})),
      CmdAdd(add<ui::CommandButton>({"CmdAdd", 12, 17, 3, 12, "&Add", 4},
                                    {.onClick = [this] { CmdAdd_Click(); }})),
      CmdDelete(add<ui::CommandButton>({"CmdDelete", 12, 31, 3, 12, "&Delete", 5},
                                       {.onClick = [this] { CmdDelete_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 12, 45, 3, 12, "E&xit", 6},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league) {
    CmdExit.tag = "CmdExit";
}

void TeamsForm::Form_Load() {
    FillTeamList();
    setButtons(false, false, false);
}

void TeamsForm::Refill() {
    txtTeamID.setText("");
    txtName.setText("");
    TxtPoints.setText("");
    FillTeamList();
    setButtons(false, false, false);
}

void TeamsForm::FillTeamList() {
    LstTeams.setItems(teamNamesByNumber(league_));
}

void TeamsForm::txtTeamID_LostFocus() {
    // Leaving towards Exit must not hold the user in the window with a message.
    if (runtime().activeControl() == &CmdExit) return;

    // Cleared on each check, so that a refusal counts only until the box is next left with an
    // accepted or empty number.
    numberRefused_ = false;
    double v = val(txtTeamID.text());
    // The rule sees the number as typed and the lookup sees it rounded: 100.1 is refused although
    // it would round to 100, 99.5 finds team 100, and 0.4 passes but looks for team 0.
    if (passesTeamNumberRule(v)) {
        if (findTeam(league_, static_cast<int16_t>(roundHalfEven(v)))) {
            showTeam();
        } else {
            txtName.setText("");
            TxtPoints.setText("");
            setButtons(true, false, false);
        }
    } else if (!txtTeamID.text().empty()) {
        runtime().msgBox(kTeamNumberRange);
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
    // Without a selected item there is no name to look for.
    if (LstTeams.listIndex() < 0) return;
    if (findTeamNamed(league_, LstTeams.text())) showTeam();
}

void TeamsForm::CmdAdd_Click() {
    if (!nameIsDescriptive()) return;
    auto id = teamNumber();
    if (!id) return;

    auto& buf = league_.team.buf;
    // The buffer may still hold the team last read, so the fields are set here one by one;
    // otherwise that team's week figures would be stored with the new one. insertTeam fills in the
    // record type.
    buf.ID = *id;
    buf.Name = txtName.text();
    buf.TotalPoints = val(TxtPoints.text());
    buf.WeekPoints = 0;
    buf.Player1 = buf.Player2 = buf.Opponent = buf.Net = 0;
    // The step hands back what insertTeam returned, so false here means that the number is taken.
    if (undo::asStep(league_, undo::caption("Add team", txtName.text()),
                     [&] { return insertTeam(league_); })) {
        runtime().notify(teamNotice(buf) + " added");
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

    // Retrieves the whole record first, so that update() writes the fields not set below back as
    // they were.
    if (findTeam(league_, *id)) {
        auto& team = league_.team;
        team.buf.Name = txtName.text();
        team.buf.TotalPoints = val(TxtPoints.text());
        undo::asStep(league_, undo::caption("Update team", txtName.text()), [&] { team.update(); });
        runtime().notify(teamNotice(team.buf) + " updated");
    } else {
        teamMissing();
    }
    FillTeamList();
    txtTeamID.setFocus();
}

void TeamsForm::CmdDelete_Click() {
    // The number is checked before the question is asked, so a refused one never gets as far as
    // the Yes or No.
    auto id = teamNumber();
    if (!id) return;
    int answer = runtime().msgBox("Do you Really Want To Delete This Team?",
                                  ui::kYesNo | ui::kDefaultButton2, "Double Check");
    if (answer != ui::kYes) return;

    if (undo::asStep(league_, undo::caption("Delete team", txtName.text()),
                     [&] { return deleteTeam(league_, *id); })) {
        // deleteTeam retrieved the record before removing it, so the buffer can still name the
        // team that is gone.
        runtime().notify(teamNotice(league_.team.buf) + " deleted");
        txtTeamID.setText("");
        txtName.setText("");
        TxtPoints.setText("");
    } else {
        teamMissing();
    }
    FillTeamList();
    txtTeamID.setFocus();
}

void TeamsForm::teamMissing() {
    runtime().msgBox("This Team Doesn't Exist");
    txtName.setText("");
    TxtPoints.setText("");
}

void TeamsForm::CmdExit_Click() {
    unload();
}

void TeamsForm::showTeam() {
    const auto& t = league_.team.buf;
    // str puts a blank in front of a positive number, so team 9 shows as " 9"; val reads that back
    // as 9.
    txtTeamID.setText(str(t.ID));
    txtName.setText(t.Name.str());
    txtName.setSelStart(0);  // the stored name fills 30 cells of the 24 shown: show its start
    TxtPoints.setText(str(t.TotalPoints));
    setButtons(false, true, true);
}

bool TeamsForm::nameIsDescriptive() {
    const std::string fault = checkTeamName(txtName.text());
    if (fault.empty()) return true;
    runtime().msgBox(fault);
    txtName.setFocus();
    return false;
}

std::optional<int16_t> TeamsForm::teamNumber() {
    // Checked again although the box has its own rule: that rule lets 0.4 and an empty box pass,
    // and neither is a team number to write.
    if (auto id = teamNumberOf(val(txtTeamID.text()))) return id;
    // The click that moved the focus out of a refused box still arrives: say it once.
    if (!numberRefused_) runtime().msgBox(kTeamNumberRange);
    txtTeamID.setFocus();
    return std::nullopt;
}

void TeamsForm::setButtons(bool add, bool update, bool remove) {
    CmdAdd.setEnabled(add);
    CmdUpdate.setEnabled(update);
    CmdDelete.setEnabled(remove);
}

}  // namespace ludrix
