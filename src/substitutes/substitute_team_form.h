// The substitute team window: asks for which team a player without a team plays in the
// round being entered. It shows the name in the Player buffer and the teams in number
// order; a double click or Enter on a team chooses it and closes the window. Shown
// modally; it writes nothing to the database. After a choice the Team buffer holds the
// chosen team's record and chosenTeam() its number; closed without a choice (Esc, the
// close box) chosenTeam() is empty.
#pragma once
#include <cstdint>
#include <optional>

#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

class SubstituteTeamForm : public ui::Form {
public:
    SubstituteTeamForm(ui::Runtime& rt, db::League& league);

    ui::TextBox& TxtPlayer;  // for display only
    ui::ListBox& LstTeams;

    // Lists every team's Name (all 30 characters) in team-number order and shows the
    // Player buffer's Name.
    void Form_Load() override;

    void LstTeams_DblClick();
    void LstTeams_KeyPress(int& ch);

    // The number of the team chosen, or nullopt when the window closed without a choice.
    std::optional<int16_t> chosenTeam() const { return chosen_; }

private:
    // The chosen item's team into the Team buffer (the lowest number among equal names),
    // then the window closes. Without a selection: a message, and the window stays open.
    void chooseTeam();
    void closeOnEscape(int keyCode, int shift);

    db::League& league_;
    std::optional<int16_t> chosen_;
};

}  // namespace ludrix
