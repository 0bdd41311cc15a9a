// The courses window: adds, changes and deletes the league's courses (the Course table),
// each with a name and the par and hole handicap of its nine holes. A course is chosen by
// its name in the combo box; the name must match the stored 20-character value exactly,
// trailing blanks included, so a name chosen from the list finds its course while the same
// name typed without its blanks is taken as a new one. Not modal.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

class CoursesForm : public ui::Form {
public:
    CoursesForm(ui::Runtime& rt, db::League& league);

    // Controls. The hole box arrays are indexed by hole number 1 to 9 (entry 0 unused).
    ui::Label& Label4;
    ui::ComboBox& CmbName;
    ui::Label& Label1;
    ui::Label& Label2;
    std::array<ui::TextBox*, 10> TxtPar{};
    ui::Label& Label3;
    std::array<ui::TextBox*, 10> TxtHandicap{};
    ui::CommandButton& CmdAdd;
    ui::CommandButton& CmdUpdate;
    ui::CommandButton& CmdDelete;
    ui::CommandButton& CmdExit;

    void Form_Load() override;

    // Refills the combo box's list with every stored name (all 20 characters) in ID
    // order, leaving its text alone, and disables Add, Update and Delete.
    void FillCourseList();
    // After the records changed behind the window (an undo or redo): the window as newly
    // opened, every course listed, the boxes empty and the buttons off.
    void Refill();
    // Walks the courses in ID order for the first whose stored 20-character Name equals
    // the combo box text exactly. Found: that course is current and in the Course buffer.
    bool FindCourseByName();

    // Starts a new choice: buttons off, name and hole boxes emptied.
    void CmbName_GotFocus();
    void CmbName_Click();            // an item chosen: the hole boxes are emptied
    void CmbName_DblClick();         // to hole 1's par
    void CmbName_KeyPress(int& ch);  // Enter: to hole 1's par
    // Looks the name up: found, the course is shown and Update/Delete are on; not found,
    // the hole boxes are emptied and Add is on.
    void CmbName_LostFocus();
    // A hole box keeps only the key just typed (Enter or Backspace leave it empty).
    void TxtPar_KeyPress(int index, int& ch);
    void TxtHandicap_KeyPress(int index, int& ch);
    // After the course check, inserts the course under the highest ID + 1 (1 for the
    // first); refused with a message when 32767 is taken. Buttons end up off.
    void CmdAdd_Click();
    // After the course check, writes the eighteen hole values of the course found by
    // name (ID and name unchanged); a name no course has writes nothing.
    void CmdUpdate_Click();
    // After a Yes to the question, deletes the course found by name.
    void CmdDelete_Click();
    void CmdExit_Click();

private:
    struct HoleValues {
        std::array<int16_t, 9> handicap{};
        std::array<int16_t, 9> par{};
    };
    // The course check with its message and focus; false when it failed.
    bool courseCheckPasses();
    // The eighteen hole boxes as 16-bit numbers. A value that does not fit is refused
    // with a message naming the box, which gets the focus; nothing is read then.
    std::optional<HoleValues> readHoleBoxes();
    void emptyHoleBoxes();
    void setButtons(bool add, bool update, bool remove);

    db::League& league_;
};

}  // namespace ludrix
