/*
 * Lists the teams and turns the item picked into a team number kept in chosen_. The Player buffer
 * must be loaded before the form is shown, as Form_Load takes the name from it. Double click and
 * Enter both lead to chooseTeam, Esc to a plain unload.
 */
#include "substitutes/substitute_team_form.h"

#include <string>
#include <vector>

#include "substitutes/substitute_records.h"
#include "teams/team_records.h"

namespace ludrix {

SubstituteTeamForm::SubstituteTeamForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Subteams", "Sub Team Entry", 8, 25, 16, 32),
      // There is no cancel button: Esc closes the window without a choice.
      TxtPlayer(add<ui::TextBox>(
          {"TxtPlayer", 0, 4, 1, 24, {}, 1},
          {.onKeyDown = [this](int keyCode, int shift) { closeOnEscape(keyCode, shift); }})),
      LstTeams(add<ui::ListBox>(
          {"LstTeams", 1, 3, 13, 25, {}, 0},
          {.onDblClick = [this] { LstTeams_DblClick(); },
           .onKeyPress = [this](int& ch) { LstTeams_KeyPress(ch); },
           .onKeyDown = [this](int keyCode, int shift) { closeOnEscape(keyCode, shift); }})),
      league_(league) {}

void SubstituteTeamForm::Form_Load() {
    LstTeams.setItems(teamNamesByNumber(league_));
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
    // The items carry no numbers, so the team is sought by its whole name. If none matches,
    // chosen_ stays empty and the window closes as without a choice.
    if (const auto id = findSubstituteTeam(league_, item)) {
        chosen_ = id;
        const std::string name = league_.player.buf.Name.trimmed();
        // A blank Name is left out together with its space, giving "Substitute plays for" and the
        // team.
        runtime().notify("Substitute " + (name.empty() ? "" : name + " ") + "plays for " +
                         teamNotice(league_.team.buf));
    }
    unload();
}

void SubstituteTeamForm::closeOnEscape(int keyCode, int shift) {
    // Esc counts only without a shift key held.
    if (keyCode == ui::key::Escape && shift == 0) unload();
}

}  // namespace ludrix
