#include "substitutes/substitute_team_form.h"

#include <string>

namespace ludrix {

SubstituteTeamForm::SubstituteTeamForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Subteams", "Sub Team Entry", 8, 25, 16, 32),
      TxtPlayer(add<ui::TextBox>("TxtPlayer", 0, 4, 1, 24)),
      LstTeams(add<ui::ListBox>("LstTeams", 1, 3, 13, 25)),
      league_(league) {
    LstTeams.setTabIndex(0);
    TxtPlayer.setTabIndex(1);

    LstTeams.onDblClick = [this] { LstTeams_DblClick(); };
    LstTeams.onKeyPress = [this](int& ch) { LstTeams_KeyPress(ch); };
    // There is no cancel button: Esc closes the window without a choice.
    LstTeams.onKeyDown = [this](int keyCode, int shift) { closeOnEscape(keyCode, shift); };
    TxtPlayer.onKeyDown = [this](int keyCode, int shift) { closeOnEscape(keyCode, shift); };
}

void SubstituteTeamForm::Form_Load() {
    auto& team = league_.team;
    team.setIndex("IdIndex");
    team.moveFirst();
    LstTeams.clear();
    while (!team.eof()) {
        team.retrieve();
        LstTeams.addItem(team.buf.Name.str());
        team.moveNext();
    }
    TxtPlayer.setText(league_.player.buf.Name.str());
    TxtPlayer.setSelStart(0);  // the name fills 30 cells of the 24 shown: show its start
}

void SubstituteTeamForm::LstTeams_DblClick() {
    chooseTeam();
}

void SubstituteTeamForm::LstTeams_KeyPress(int& ch) {
    if (ch == ui::key::Return) chooseTeam();
}

void SubstituteTeamForm::chooseTeam() {
    const std::string item = LstTeams.text();
    if (item.empty()) {
        runtime().msgBox("You must select a Team");
        return;
    }
    auto& team = league_.team;
    team.setIndex("IdIndex");
    team.moveFirst();
    while (!team.eof()) {
        team.retrieve();
        if (team.buf.Name.str() == item) {
            chosen_ = team.buf.ID;
            break;
        }
        team.moveNext();
    }
    unload();
}

void SubstituteTeamForm::closeOnEscape(int keyCode, int shift) {
    if (keyCode == ui::key::Escape && shift == 0) unload();
}

}  // namespace ludrix
