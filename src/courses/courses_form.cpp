/*
 * Runs the window where league courses are added, changed and deleted; the values being edited
 * exist only as text in the name box and the hole boxes. Leaving the name box looks the text up,
 * and the result switches the buttons: Add for an unknown name, Update and Delete for a stored
 * one. Add and Update first pass the boxes through the checks, then write through the shared
 * Course buffer inside an undo step, as Delete does. Lookups and list fills overwrite that buffer,
 * so the order of these calls matters.
 */
#include "courses/courses_form.h"

#include "common/numbers.h"
#include "courses/course_records.h"
#include "rules/course_check.h"
#include "undo/steps.h"

namespace ludrix {

namespace {

constexpr int kFirstParTab = 1;        // TxtPar(1..9): tab order 1 to 9
constexpr int kFirstHandicapTab = 13;  // TxtHandicap(1..9): 13 to 21

// Boxes are 4 wide and 5 apart, so one column stays free between them: hole 1 starts at 2 + 5 * 1
// = 7 and hole 9 at 47, each under its digit in Label1.
int holeColumn(int hole) {
    return 2 + 5 * hole;
}

std::string holeField(const char* what, int hole) {
    return std::string(what) + " of hole " + std::to_string(hole);
}

}  // namespace

// Binds each control reference to the control that add creates. The numbers after a control's name
// are top, left, height and width; the one after its caption or text is the tab index.
CoursesForm::CoursesForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Courses", "Courses", 6, 20, 16, 57),
      Label4(add<ui::Label>({"Label4", 2, 2, 1, 13, "Course Name:", 10})),
      CmbName(add<ui::ComboBox>({"CmbName", 2, 14, 1, 28, {}, 0},
                                {.onClick = [this] { CmbName_Click(); },
                                 .onDblClick = [this] { CmbName_DblClick(); },
                                 .onGotFocus = [this] { CmbName_GotFocus(); },
                                 .onLostFocus = [this] { CmbName_LostFocus(); },
                                 .onKeyPress = [this](int& ch) { CmbName_KeyPress(ch); }})),
      Label1(add<ui::Label>(
          {"Label1", 4, 0, 1, 51, "Hole:    1    2    3    4    5    6    7    8    9   ", 11})),
      Label2(add<ui::Label>({"Label2", 6, 0, 1, 5, "Par :", 12})),
      Label3(add<ui::Label>({"Label3", 8, 0, 1, 6, "Hcap:", 22})),
      CmdAdd(add<ui::CommandButton>({"CmdAdd", 10, 2, 3, 10, "&Add", 23},
                                    {.onClick = [this] { CmdAdd_Click(); }})),
      CmdUpdate(add<ui::CommandButton>({"CmdUpdate", 10, 15, 3, 10, "&Update", 24},
                                       {.onClick = [this] { CmdUpdate_Click(); }})),
      CmdDelete(add<ui::CommandButton>({"CmdDelete", 10, 28, 3, 10, "&Delete", 25},
                                       {.onClick = [this] { CmdDelete_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 10, 41, 3, 10, "E&xit", 26},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league) {
    CmbName.style = ui::ComboBox::Style::DropDownCombo;
    for (int hole = 1; hole <= 9; ++hole) {
        // Each handler captures its own copy of hole, since the loop variable is gone by the time
        // a key is pressed. Entry 0 of the array stays null.
        TxtPar[hole] = &add<ui::TextBox>(
            {"TxtPar", 6, holeColumn(hole), 1, 4, {}, kFirstParTab + hole - 1, hole},
            {.onKeyPress = [this, hole](int& ch) { TxtPar_KeyPress(hole, ch); }});
    }
    for (int hole = 1; hole <= 9; ++hole) {
        TxtHandicap[hole] = &add<ui::TextBox>(
            {"TxtHandicap", 8, holeColumn(hole), 1, 4, {}, kFirstHandicapTab + hole - 1, hole},
            {.onKeyPress = [this, hole](int& ch) { TxtHandicap_KeyPress(hole, ch); }});
    }
}

void CoursesForm::Form_Load() {
    FillCourseList();
}

void CoursesForm::Refill() {
    CmbName.setText("");
    emptyHoleBoxes();
    FillCourseList();
}

void CoursesForm::FillCourseList() {
    CmbName.clear();
    for (const std::string& name : courseNamesById(league_)) CmbName.addItem(name);
    // The walk has left the last course in the shared buffer, so a name must be looked up again
    // before a button may act.
    setButtons(false, false, false);
}

bool CoursesForm::FindCourseByName() {
    return findCourseNamed(league_, CmbName.text());
}

void CoursesForm::CmbName_GotFocus() {
    setButtons(false, false, false);
    CmbName.setText("");
    emptyHoleBoxes();
}

// Only empties the boxes, so that figures of an earlier course don't stand beside the new name;
// the lookup waits until the focus leaves the box.
void CoursesForm::CmbName_Click() {
    emptyHoleBoxes();
}

void CoursesForm::CmbName_DblClick() {
    // Moving the focus makes the combo box lose it, and CmbName_LostFocus then does the lookup.
    TxtPar[1]->setFocus();
}

void CoursesForm::CmbName_KeyPress(int& ch) {
    if (ch == ui::key::Return) TxtPar[1]->setFocus();
}

void CoursesForm::CmbName_LostFocus() {
    if (FindCourseByName()) {
        const auto& c = league_.course.buf;
        CmbName.setText(c.Name.str());
        for (int hole = 1; hole <= 9; ++hole) {
            // The record's arrays count from 0 and the boxes from 1. str puts a blank in the
            // sign's place, so 4 shows as " 4", which val reads back as 4.
            TxtHandicap[hole]->setText(str(c.Handicap[hole - 1]));
            TxtPar[hole]->setText(str(c.Par[hole - 1]));
        }
        setButtons(false, true, true);
    } else {
        emptyHoleBoxes();
        setButtons(true, false, false);
    }
}

// A hole box holds one character: whatever was in it goes before the key is typed, so
// Enter or Backspace in a filled box empties it.
void CoursesForm::TxtPar_KeyPress(int index, int& /*ch*/) {
    if (!TxtPar[index]->text().empty()) TxtPar[index]->setText("");
}

void CoursesForm::TxtHandicap_KeyPress(int index, int& /*ch*/) {
    if (!TxtHandicap[index]->text().empty()) TxtHandicap[index]->setText("");
}

void CoursesForm::CmdAdd_Click() {
    if (!courseCheckPasses()) return;
    auto values = readHoleBoxes();
    if (!values) return;

    // Must come before the buffer is filled, since it reads the highest-numbered course into that
    // same buffer. With IDs 3 and 8 stored it gives 9; gaps are not filled.
    const std::optional<int16_t> newId = nextCourseId(league_);
    if (!newId) {
        runtime().msgBox("No more courses can be added: 32767 is the highest course ID.");
        return;
    }

    auto& course = league_.course;
    course.buf.ID = *newId;
    course.buf.Name = CmbName.text();
    course.buf.Handicap = values->handicap;
    course.buf.Par = values->par;

    if (undo::asStep(league_, undo::caption("Add course", CmbName.text()),
                     [&] { return insertCourse(league_); })) {
        runtime().notify("Course " + course.buf.Name.trimmed() + " added");
    } else {
        runtime().msgBox("This Course ID Already Exists", ui::kOkOnly, "Course Exists");
    }

    setButtons(false, true, true);
    TxtPar[1]->setFocus();
    // Comes after the notice, which still needs the new course in the buffer.
    FillCourseList();
}

void CoursesForm::CmdUpdate_Click() {
    if (!courseCheckPasses()) return;
    auto values = readHoleBoxes();
    if (!values) return;
    // Makes the stored record current and reads it into the buffer, so that replacing the two
    // arrays leaves its ID and name as they were.
    if (FindCourseByName()) {
        league_.course.buf.Handicap = values->handicap;
        league_.course.buf.Par = values->par;
        undo::asStep(league_, undo::caption("Update course", CmbName.text()),
                     [&] { league_.course.update(); });
        runtime().notify("Course " + league_.course.buf.Name.trimmed() + " updated");
    } else {
        // No message box stops the user here; the notice keeps it from passing unseen.
        runtime().notify("Course not updated: no course is stored under that name");
    }
    TxtPar[1]->setFocus();
}

void CoursesForm::CmdDelete_Click() {
    int answer = runtime().msgBox("Do you Really Want To Delete This Course?",
                                  ui::kYesNo | ui::kDefaultButton2, "Double Check");
    if (answer != ui::kYes) return;
    // Looks the course up afresh by the text in the box, as the shared table may have moved on
    // since the course was shown.
    if (undo::asStep(league_, undo::caption("Delete course", CmbName.text()),
                     [&] { return deleteCourseNamed(league_, CmbName.text()); })) {
        runtime().notify("Course " + league_.course.buf.Name.trimmed() + " deleted");
        CmbName.setText("");
        emptyHoleBoxes();
        CmbName.setFocus();
    } else {
        runtime().msgBox("This Course Doesn't Exist");
        emptyHoleBoxes();
        CmbName.setFocus();
    }
    FillCourseList();
}

void CoursesForm::CmdExit_Click() {
    unload();
}

bool CoursesForm::courseCheckPasses() {
    std::array<std::string_view, 9> handicaps;
    // The views keep no copy of the text, so no box may change before the check has run.
    for (int hole = 1; hole <= 9; ++hole) handicaps[hole - 1] = TxtHandicap[hole]->text();
    switch (checkCourse(CmbName.text(), handicaps)) {
        case CourseFault::None:
            return true;
        case CourseFault::Name:
            runtime().msgBox("Course Name Should Be More Descriptive");
            CmbName.setFocus();
            return false;
        case CourseFault::Handicaps:
            runtime().msgBox("Handicap Must Consist of all Integers From 1 through 9.");
            TxtHandicap[1]->setFocus();
            return false;
    }
    return false;
}

std::optional<CoursesForm::HoleValues> CoursesForm::readHoleBoxes() {
    HoleValues v;
    // Follows the box being converted, so that the catch block can give the focus to the one that
    // overflowed. The first such box ends the reading, pars before handicaps.
    ui::TextBox* box = nullptr;
    try {
        for (int hole = 1; hole <= 9; ++hole) {
            box = TxtPar[hole];
            // val gives 0 for an empty box or one holding "x", so a par can be stored as 0; 40000
            // is beyond 32767 and makes toInt16 throw.
            v.par[hole - 1] = toInt16(val(box->text()), holeField("Par", hole));
        }
        for (int hole = 1; hole <= 9; ++hole) {
            box = TxtHandicap[hole];
            v.handicap[hole - 1] = toInt16(val(box->text()), holeField("Hcap", hole));
        }
    } catch (const FieldOverflow& e) {
        runtime().msgBox(e.what());
        box->setFocus();
        return std::nullopt;
    }
    return v;
}

void CoursesForm::emptyHoleBoxes() {
    for (int hole = 1; hole <= 9; ++hole) {
        TxtPar[hole]->setText("");
        TxtHandicap[hole]->setText("");
    }
}

void CoursesForm::setButtons(bool add, bool update, bool remove) {
    CmdAdd.setEnabled(add);
    CmdUpdate.setEnabled(update);
    CmdDelete.setEnabled(remove);
}

}  // namespace ludrix
