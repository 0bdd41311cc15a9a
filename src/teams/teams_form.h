// The teams window: adds, changes and deletes the league's teams (the Team table). A team
// is chosen by typing its number (1 to 100) into the number box and leaving it, or by
// clicking its name in the list. Not modal.
#pragma once
#include <cstdint>
#include <optional>

#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

class TeamsForm : public ui::Form {
public:
    TeamsForm(ui::Runtime& rt, db::League& league);

    ui::Label& Label1;
    ui::TextBox& txtTeamID;
    ui::Label& Label2;
    ui::TextBox& txtName;
    ui::Label& Label3;
    ui::TextBox& TxtPoints;
    ui::ListBox& LstTeams;
    ui::CommandButton& CmdUpdate;
    ui::CommandButton& CmdAdd;
    ui::CommandButton& CmdDelete;
    ui::CommandButton& CmdExit;  // leaving the number box towards it skips the number check

    void Form_Load() override;

    // Refills the list with every team's Name (all 30 characters) in team-number order.
    void FillTeamList();
    // After the records changed behind the window (an undo or redo): the window as newly
    // opened, every team listed, the boxes empty and the buttons off.
    void Refill();

    // Not towards Exit: a number 0 < v <= 100 looks team v (rounded) up: found, it is
    // shown and Update/Delete are on; not found, name and points are cleared and Add is
    // on. Any other text but an empty one is refused with a message and keeps the focus.
    void txtTeamID_LostFocus();
    void txtTeamID_KeyPress(int& ch);  // Enter: to the name box
    void LstTeams_KeyPress(int& ch);   // Enter: to the name box
    // Shows the lowest-numbered team whose name equals the item, trailing blanks aside.
    void LstTeams_Click();
    // Inserts a new team (week fields 0) unless its number is taken. Refused, with nothing
    // written: a name sorting before "A", a number outside 1 to 100.
    void CmdAdd_Click();
    // Stores the name and points of the team with the box's number; nothing else changes.
    void CmdUpdate_Click();
    // After a Yes to the question, deletes the team with the box's number. Players who
    // name the team keep their team number.
    void CmdDelete_Click();
    void CmdExit_Click();

private:
    // The Team buffer's ID, name and points shown in the boxes; Update and Delete on.
    void showTeam();
    void teamMissing();  // says so and empties the name and points boxes
    // The name check of Add and Update, with its message and focus; false when it failed.
    bool nameIsDescriptive();
    // The number box as the team number for Add, Update and Delete (teamNumberOf). Refused:
    // the range message (unless leaving the box has just shown it) and the focus to the box.
    std::optional<int16_t> teamNumber();
    void setButtons(bool add, bool update, bool remove);

    db::League& league_;
    bool numberRefused_ = false;  // the last time the number box was left, it was refused
};

}  // namespace ludrix
