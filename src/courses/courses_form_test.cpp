/*
 * Tests the courses window by driving it as a user would, with keys, clicks and answers to message
 * boxes through a headless harness, then comparing the window and the stored Course records with
 * what is expected. A test usually stores courses directly, opens the window, names a course,
 * fills the hole boxes and clicks a button. That order matters: a course stored after the window
 * opened is not in its list until a refill, and the buttons depend on the lookup that runs when
 * the name box is left. The helpers run the harness until idle, so that focus handlers have
 * finished before the checks.
 */
#include "courses/courses_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "testing/temp_dir.h"
#include "testing/test_league.h"
#include "undo/steps.h"

namespace ludrix {
namespace {

using db::CourseRecord;
using Nine = std::array<int16_t, 9>;

// Each number from 1 to 9 occurs once, as the course check demands, and the order is mixed so that
// a handicap stored under the wrong hole shows.
const Nine kHcaps{5, 1, 9, 2, 7, 3, 8, 4, 6};
const Nine kPars{4, 3, 5, 4, 4, 3, 5, 4, 4};

// Gives a name the form it has when stored: "Oak Hills" has 9 characters and comes back with 11
// blanks after it.
std::string padded(std::string_view name) {
    return db::Text<20>(name).str();
}

// Gives each test its own league, harness and window, with helpers that act on the window through
// its controls. The window exists only once open has run, so helpers that use form need that call
// first.
class CoursesWindow : public ::testing::Test {
protected:
    CoursesWindow() { league.openOrCreate(); }

    // Stores a course behind the window's back.
    void store(int16_t id, std::string_view name, Nine hcaps = kHcaps, Nine pars = kPars) {
        // Inserts straight into the table, so no undo step arises and a window already open does
        // not list the course. The shared Course buffer is overwritten on the way.
        CourseRecord r;
        r.ID = id;
        r.Name = name;
        r.Handicap = hcaps;
        r.Par = pars;
        league.course.buf = r;
        league.course.insert();
    }

    // The Course table as stored, in ID order (read without touching the shared buffer).
    std::vector<CourseRecord> stored() { return testing::storedRecords(league.course); }

    void open() {
        form = std::make_unique<CoursesForm>(h.rt, league);
        form->show();
        h.runUntilIdle();
    }

    // Gives the combo box the focus, types a name and leaves the box to hole 1's par.
    void typeName(std::string_view name) {
        // Taking the focus empties the box, so the name is not added to an old one; the Tab then
        // triggers the lookup that sets the buttons.
        form->CmbName.setFocus();
        h.type(name);
        h.press(ui::key::Tab);
        h.runUntilIdle();
    }

    // Chooses a list item with the keyboard and leaves the box (Tab).
    void chooseItem(int item) {
        form->CmbName.setFocus();
        // From an emptied box the first Down lands on item 0, so item + 1 presses are needed: two
        // for item 1.
        for (int i = 0; i <= item; ++i) h.press(ui::key::Down);
        h.press(ui::key::Tab);
        h.runUntilIdle();
    }

    // Types one key into each hole box ("" leaves a box as it is).
    void typeHoles(const std::array<std::string, 9>& pars,
                   const std::array<std::string, 9>& hcaps) {
        for (int hole = 1; hole <= 9; ++hole) {
            // The click only gives the box the focus. A box keeps one key, so an entry longer than
            // one character would leave just its last.
            h.click(*form->TxtPar[hole]);
            h.type(pars[hole - 1]);
        }
        for (int hole = 1; hole <= 9; ++hole) {
            h.click(*form->TxtHandicap[hole]);
            h.type(hcaps[hole - 1]);
        }
        h.runUntilIdle();
    }
    void typeHoles(Nine pars, Nine hcaps) {
        std::array<std::string, 9> p, c;
        for (int i = 0; i < 9; ++i) {
            p[i] = std::to_string(pars[i]);
            c[i] = std::to_string(hcaps[i]);
        }
        typeHoles(p, c);
    }

    // Clicks a control, then answers the message boxes it is expected to bring up.
    void click(const ui::Control& c, std::initializer_list<int> answers = {}) {
        // Answers are given in the order the boxes appear: deleting a course that is gone needs
        // Yes for the question, then OK for the message.
        h.click(c);
        for (int a : answers) h.answer(a);
        h.runUntilIdle();
    }

    struct Buttons {
        bool add, update, remove;
        bool operator==(const Buttons&) const = default;
    };
    Buttons buttons() const {
        return {form->CmdAdd.enabled(), form->CmdUpdate.enabled(), form->CmdDelete.enabled()};
    }
    std::vector<std::string> holeTexts(const std::array<ui::TextBox*, 10>& boxes) const {
        std::vector<std::string> out;
        for (int hole = 1; hole <= 9; ++hole) out.push_back(boxes[hole]->text());
        return out;
    }
    std::vector<std::string> items() const { return form->CmbName.items(); }
    const ui::Control* focused() const { return form->activeControl(); }
    std::string lastMessage() const {
        auto m = h.messages();
        return m.empty() ? "" : m.back();
    }

    // Members are destroyed in reverse order: the window goes before the harness and the league it
    // refers to, and the directory goes last.
    testing::TempDir dir;
    db::League league;
    ui::Harness h;
    std::unique_ptr<CoursesForm> form;
};

const std::vector<std::string> kNoText(9, "");

TEST_F(CoursesWindow, LayoutAndTabOrder) {
    open();
    EXPECT_EQ(form->caption(), "Courses");
    EXPECT_EQ((std::array{form->top(), form->left(), form->height(), form->width()}),
              (std::array{6, 20, 16, 57}));
    // The first and last box of each row stand for the nine, as the columns follow from 2 + 5 *
    // hole: 7 for hole 1 and 47 for hole 9.
    struct Place {
        const ui::Control* c;
        int top, left, height, width;
    } places[] = {
        {&form->Label4, 2, 2, 1, 13},        {&form->CmbName, 2, 14, 1, 28},
        {&form->Label1, 4, 0, 1, 51},        {&form->Label2, 6, 0, 1, 5},
        {form->TxtPar[1], 6, 7, 1, 4},       {form->TxtPar[9], 6, 47, 1, 4},
        {&form->Label3, 8, 0, 1, 6},         {form->TxtHandicap[1], 8, 7, 1, 4},
        {form->TxtHandicap[9], 8, 47, 1, 4}, {&form->CmdAdd, 10, 2, 3, 10},
        {&form->CmdUpdate, 10, 15, 3, 10},   {&form->CmdDelete, 10, 28, 3, 10},
        {&form->CmdExit, 10, 41, 3, 10},
    };
    for (const Place& p : places) {
        EXPECT_EQ((std::array{p.c->top(), p.c->left(), p.c->height(), p.c->width()}),
                  (std::array{p.top, p.left, p.height, p.width}))
            << p.c->name() << p.c->index();
    }
    EXPECT_EQ(form->Label1.caption(), "Hole:    1    2    3    4    5    6    7    8    9   ");
    EXPECT_EQ(form->Label3.caption(), "Hcap:");
    EXPECT_EQ(form->CmdExit.caption(), "E&xit");
    EXPECT_EQ(form->TxtPar[5], form->control("TxtPar", 5));
    EXPECT_EQ(form->TxtPar[5]->left(), 27);

    // A new name enables Add; Tab then walks the hole boxes and the enabled button.
    EXPECT_EQ(focused(), &form->CmbName);
    typeName("Oak Hills");
    // typeName has already tabbed to hole 1's par, so 18 more Tabs make 19 stops: nine pars, nine
    // handicaps and Add. The labels between them in the tab order are passed over.
    std::vector<const ui::Control*> walk{focused()};
    for (int i = 0; i < 18; ++i) {
        h.press(ui::key::Tab);
        h.runUntilIdle();
        walk.push_back(focused());
    }
    std::vector<const ui::Control*> expected;
    for (int hole = 1; hole <= 9; ++hole) expected.push_back(form->TxtPar[hole]);
    for (int hole = 1; hole <= 9; ++hole) expected.push_back(form->TxtHandicap[hole]);
    expected.push_back(&form->CmdAdd);
    EXPECT_EQ(walk, expected);
}

TEST_F(CoursesWindow, LoadListsEveryNameInIdOrderWithItsBlanks) {
    // Stored with the higher ID first, so the list cannot pass by showing the order of insertion.
    store(7, "Riverside");
    store(2, "Oak Hills");
    open();
    EXPECT_EQ(items(), (std::vector{padded("Oak Hills"), padded("Riverside")}));
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
}

TEST_F(CoursesWindow, AddStoresTheFirstCourseAsNumberOne) {
    open();
    typeName("Oak Hills");
    EXPECT_EQ(buttons(), (Buttons{true, false, false}));
    typeHoles(kPars, kHcaps);
    click(form->CmdAdd);

    EXPECT_TRUE(h.messages().empty());
    auto courses = stored();
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0].RcdType, "C");
    EXPECT_EQ(courses[0].ID, 1);
    EXPECT_EQ(courses[0].Name.str(), padded("Oak Hills"));
    EXPECT_EQ(courses[0].Handicap, kHcaps);
    EXPECT_EQ(courses[0].Par, kPars);

    // The combo box keeps the typed name, the list shows the course, the buttons are off
    // until a name is looked up again, and hole 1's par has the focus.
    EXPECT_EQ(form->CmbName.text(), "Oak Hills");
    EXPECT_EQ(items(), std::vector{padded("Oak Hills")});
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
    EXPECT_EQ(focused(), form->TxtPar[1]);
}

TEST_F(CoursesWindow, AddTakesTheHighestIdPlusOne) {
    // IDs 1, 2 and 4 to 7 are free, yet the new course gets 8 + 1 = 9: only the highest counts.
    store(3, "Alpha");
    store(8, "Birch");
    open();
    typeName("Cedar");
    typeHoles(kPars, kHcaps);
    click(form->CmdAdd);
    auto courses = stored();
    ASSERT_EQ(courses.size(), 3u);
    EXPECT_EQ(courses[2].ID, 9);
    EXPECT_EQ(courses[2].Name.str(), padded("Cedar"));
}

TEST_F(CoursesWindow, ANameFromTheListFindsItsCourse) {
    store(1, "Oak Hills", kHcaps, kPars);
    open();
    chooseItem(0);
    EXPECT_EQ(form->CmbName.text(), padded("Oak Hills"));
    // A stored number is shown with a blank where a minus sign would stand, so a box filled from a
    // record holds two characters.
    EXPECT_EQ(holeTexts(form->TxtPar),
              (std::vector<std::string>{" 4", " 3", " 5", " 4", " 4", " 3", " 5", " 4", " 4"}));
    EXPECT_EQ(holeTexts(form->TxtHandicap),
              (std::vector<std::string>{" 5", " 1", " 9", " 2", " 7", " 3", " 8", " 4", " 6"}));
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));

    // Coming back to the combo box starts afresh.
    form->CmbName.setFocus();
    h.runUntilIdle();
    EXPECT_EQ(form->CmbName.text(), "");
    EXPECT_EQ(holeTexts(form->TxtPar), kNoText);
    EXPECT_EQ(holeTexts(form->TxtHandicap), kNoText);
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
}

TEST_F(CoursesWindow, ANameTypedWithoutItsTrailingBlanksIsANewCourse) {
    store(1, "Oak Hills");
    open();
    typeName("Oak Hills");
    EXPECT_EQ(holeTexts(form->TxtPar), kNoText);
    EXPECT_EQ(buttons(), (Buttons{true, false, false}));

    typeName(padded("Oak Hills"));  // typed with all 20 characters: found
    EXPECT_EQ(form->TxtPar[1]->text(), " 4");
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));

    typeName("oak hills" + std::string(11, ' '));  // letter case counts
    EXPECT_EQ(buttons(), (Buttons{true, false, false}));
}

TEST_F(CoursesWindow, AddingAnExistingNameTypedShortStoresASecondCourse) {
    store(1, "Oak Hills", kHcaps, kPars);
    open();
    typeName("Oak Hills");
    Nine reversed{9, 8, 7, 6, 5, 4, 3, 2, 1};
    typeHoles(Nine{3, 3, 3, 3, 3, 3, 3, 3, 3}, reversed);
    click(form->CmdAdd);
    auto courses = stored();
    ASSERT_EQ(courses.size(), 2u);
    EXPECT_EQ(courses[1].ID, 2);
    // Storing pads the short name to 20 characters, so the two records can be told apart only by
    // ID and hole values.
    EXPECT_EQ(courses[1].Name, courses[0].Name);
    EXPECT_EQ(items(), (std::vector{padded("Oak Hills"), padded("Oak Hills")}));

    // Either list item finds the course with the lower ID.
    chooseItem(1);
    // Both items have the same text and the lookup stops at the first match in ID order, so this
    // is the 5 of course 1 and not the 9 of course 2.
    EXPECT_EQ(holeTexts(form->TxtHandicap)[0], " 5");
    EXPECT_EQ(league.course.buf.ID, 1);
}

TEST_F(CoursesWindow, UpdateWritesTheEighteenHoleValuesAndKeepsNameAndId) {
    store(4, "Oak Hills", kHcaps, kPars);
    open();
    chooseItem(0);
    // An empty entry types nothing, so holes 4 to 9 keep the pars that the lookup put there: 4, 4,
    // 3, 5, 4, 4.
    std::array<std::string, 9> pars{"5", "", "", "", "", "", "", "", ""};
    std::array<std::string, 9> hcaps{"9", "8", "7", "6", "5", "4", "3", "2", "1"};
    typeHoles(pars, hcaps);
    form->TxtPar[2]->setText("");  // an emptied par box is stored as 0
    // Not a number, so it is read as 0. The course check is given the name and the handicaps only
    // and lets it through.
    form->TxtPar[3]->setText("x");
    click(form->CmdUpdate);

    EXPECT_TRUE(h.messages().empty());
    auto courses = stored();
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0].ID, 4);
    EXPECT_EQ(courses[0].Name.str(), padded("Oak Hills"));
    EXPECT_EQ(courses[0].Handicap, (Nine{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(courses[0].Par, (Nine{5, 0, 0, 4, 4, 3, 5, 4, 4}));
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));
    EXPECT_EQ(focused(), form->TxtPar[1]);
    EXPECT_EQ(items(), std::vector{padded("Oak Hills")});
}

// Add, Update and Delete are each a step; after Undo the window shows the courses as they
// are again.
TEST_F(CoursesWindow, EachChangeIsAStepAndRefillShowsWhatUndoPutBack) {
    store(1, "Oak Hills");
    const CourseRecord oak = stored().front();
    open();
    typeName("Pine Valley");
    typeHoles(kPars, kHcaps);
    click(form->CmdAdd);
    // After the add the list holds Oak Hills (ID 1) and Pine Valley (ID 2), so item 0 is updated
    // and item 1 deleted.
    chooseItem(0);
    typeHoles({"5", "", "", "", "", "", "", "", ""}, {"", "", "", "", "", "", "", "", ""});
    click(form->CmdUpdate);
    chooseItem(1);
    click(form->CmdDelete, {ui::kYes});
    // The newest step comes first, and the captions lack the trailing blanks of the chosen list
    // items. The course stored directly has no step.
    EXPECT_EQ(undo::listSteps(league),
              (std::vector<undo::StepInfo>{{"Delete course Pine Valley", false},
                                           {"Update course Oak Hills", false},
                                           {"Add course Pine Valley", false}}));
    // Takes back the delete and then the update, leaving the add in force: both courses exist and
    // Oak Hills has its old par of 4 on hole 1.
    ASSERT_TRUE(undo::undoStep(league).done);
    ASSERT_TRUE(undo::undoStep(league).done);
    // Puts a name and hole values in the window again, since the delete had emptied it; otherwise
    // the checks after Refill would prove nothing.
    chooseItem(1);
    form->Refill();
    h.runUntilIdle();
    EXPECT_EQ(items(), (std::vector{padded("Oak Hills"), padded("Pine Valley")}));
    EXPECT_EQ(form->CmbName.text(), "");
    EXPECT_EQ(form->TxtPar[1]->text(), "");
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
    EXPECT_EQ(stored().front(), oak);
}

TEST_F(CoursesWindow, UpdateOfACourseNoLongerStoredWritesNothingAndSaysNothing) {
    store(1, "Oak Hills");
    open();
    chooseItem(0);
    // moveFirst goes by the chosen index, so that is selected first; with one course stored, the
    // first is the one shown.
    league.course.setIndex("IdIndex");  // another window deletes it meanwhile
    league.course.moveFirst();
    league.course.remove();
    click(form->CmdUpdate);
    EXPECT_TRUE(h.messages().empty());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(focused(), form->TxtPar[1]);
}

TEST_F(CoursesWindow, DeleteAsksFirstAndRemovesOnlyOnYes) {
    store(1, "Alpha");
    store(2, "Birch");
    open();
    chooseItem(1);
    // After No the name stays in the box, so the second click below can delete the same course
    // without choosing it again.
    click(form->CmdDelete, {ui::kNo});
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, "Do you Really Want To Delete This Course?");
    EXPECT_EQ(h.dialogs()[0].title, "Double Check");
    EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_EQ(stored().size(), 2u);

    click(form->CmdDelete, {ui::kYes});
    auto courses = stored();
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0].Name.str(), padded("Alpha"));
    EXPECT_EQ(items(), std::vector{padded("Alpha")});
    EXPECT_EQ(form->CmbName.text(), "");
    EXPECT_EQ(holeTexts(form->TxtPar), kNoText);
    EXPECT_EQ(focused(), &form->CmbName);
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));

    // The deleted highest ID is given out again.
    typeName("Cedar");
    typeHoles(kPars, kHcaps);
    click(form->CmdAdd);
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[1].ID, 2);
}

TEST_F(CoursesWindow, DeleteOfACourseNoLongerStoredSaysSo) {
    store(1, "Oak Hills");
    open();
    chooseItem(0);
    league.course.setIndex("IdIndex");
    league.course.moveFirst();
    league.course.remove();
    click(form->CmdDelete, {ui::kYes, ui::kOk});
    EXPECT_EQ(lastMessage(), "This Course Doesn't Exist");
    EXPECT_EQ(holeTexts(form->TxtHandicap), kNoText);
    EXPECT_EQ(focused(), &form->CmbName);
    // The list is refilled after a failed delete too, so the vanished course is gone from it.
    EXPECT_TRUE(items().empty());
}

// Each change says on the notice line what it did, also an update that found no course.
TEST_F(CoursesWindow, AddUpdateAndDeleteSayWhatTheyDidOnTheNoticeLine) {
    store(1, "Oak Hills");
    open();
    typeName("Pine Valley");
    typeHoles(kPars, kHcaps);
    click(form->CmdAdd);
    EXPECT_EQ(h.rt.notice(), "Course Pine Valley added");
    chooseItem(0);
    typeHoles(kPars, kHcaps);
    click(form->CmdUpdate);
    EXPECT_EQ(h.rt.notice(), "Course Oak Hills updated");
    click(form->CmdDelete, {ui::kYes});
    EXPECT_EQ(h.rt.notice(), "Course Oak Hills deleted");

    // Pine Valley is now the only course, and so both item 0 and the first record in ID order.
    chooseItem(0);
    league.course.setIndex("IdIndex");  // another window deletes it meanwhile
    league.course.moveFirst();
    league.course.remove();
    // The delete question above is already in the log, so the count is compared with this start
    // and not with 0.
    const std::size_t dialogs = h.dialogs().size();
    click(form->CmdUpdate);
    EXPECT_EQ(h.dialogs().size(), dialogs) << "no message box";
    EXPECT_EQ(h.rt.notice(), "Course not updated: no course is stored under that name");
}

TEST_F(CoursesWindow, TheCourseCheckRefusesBeforeAnythingIsWritten) {
    store(1, "Oak Hills", kHcaps, kPars);
    // Each case breaks one rule: a name that begins with a blank or a digit, or handicaps where 5
    // is replaced by a second 4, by 0 or by a letter. The last uses the stored name with its
    // blanks, so that Update is tried instead of Add.
    struct Case {
        std::string name;
        std::array<std::string, 9> hcaps;
        bool update;
        std::string message;
    } cases[] = {
        {" Oak",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         false,
         "Course Name Should Be More Descriptive"},
        {"9 Holes",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         false,
         "Course Name Should Be More Descriptive"},
        {"Pine",
         {"1", "2", "3", "4", "4", "6", "7", "8", "9"},
         false,
         "Handicap Must Consist of all Integers From 1 through 9."},
        {"Pine",
         {"1", "2", "3", "4", "0", "6", "7", "8", "9"},
         false,
         "Handicap Must Consist of all Integers From 1 through 9."},
        {padded("Oak Hills"),
         {"1", "2", "3", "4", "x", "6", "7", "8", "9"},
         true,
         "Handicap Must Consist of all Integers From 1 through 9."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.update ? " update" : " add"));
        open();
        // The harness outlives each window, so messages of the case before would otherwise still
        // be counted.
        h.rt.clearDialogLog();
        typeName(c.name);
        ASSERT_EQ(buttons(), (Buttons{!c.update, c.update, c.update}));
        typeHoles({"4", "4", "4", "4", "4", "4", "4", "4", "4"}, c.hcaps);
        click(c.update ? form->CmdUpdate : form->CmdAdd, {ui::kOk});
        EXPECT_EQ(h.messages(), std::vector{c.message});
        // The first letter tells the messages apart: C for the name, with the focus on the combo
        // box, H for the handicaps, with it on hole 1's box. The cast gives both branches one
        // pointer type.
        EXPECT_EQ(focused(), c.message[0] == 'C' ? static_cast<ui::Control*>(&form->CmbName)
                                                 : form->TxtHandicap[1]);
        auto courses = stored();
        ASSERT_EQ(courses.size(), 1u);
        EXPECT_EQ(courses[0].Handicap, kHcaps);
        EXPECT_EQ(courses[0].Par, kPars);
    }
}

TEST_F(CoursesWindow, ALowerCaseNamePasses) {
    open();
    typeName("oak hills");
    typeHoles(kPars, kHcaps);
    click(form->CmdAdd);
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(CoursesWindow, AHoleBoxKeepsOnlyTheLastKeyTyped) {
    store(1, "Oak Hills", kHcaps, kPars);
    open();
    chooseItem(0);
    ASSERT_EQ(form->TxtPar[2]->text(), " 3");
    h.click(*form->TxtPar[2]);
    h.type("7");
    h.runUntilIdle();
    EXPECT_EQ(form->TxtPar[2]->text(), "7");
    // 4 replaces the 7, then 5 replaces the 4.
    h.type("45");
    h.runUntilIdle();
    EXPECT_EQ(form->TxtPar[2]->text(), "5");

    h.click(*form->TxtHandicap[3]);
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtHandicap[3]->text(), "");

    h.click(*form->TxtHandicap[4]);
    h.press(ui::key::Back);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtHandicap[4]->text(), "");
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(CoursesWindow, EnterOrDoubleClickInTheComboGoesToTheFirstPar) {
    store(1, "Oak Hills");
    open();
    form->CmbName.setFocus();
    h.press(ui::key::Down);
    // Enter only moves the focus; the lookup follows from leaving the combo box.
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(focused(), form->TxtPar[1]);
    EXPECT_EQ(form->TxtPar[1]->text(), " 4");  // the lookup ran on the way out
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));
}

TEST_F(CoursesWindow, DoubleClickInTheComboGoesToTheFirstPar) {
    store(1, "Oak Hills");
    open();
    form->CmbName.setListIndex(0);
    h.doubleClick(form->CmbName);
    h.runUntilIdle();
    EXPECT_EQ(focused(), form->TxtPar[1]);
    EXPECT_EQ(form->TxtPar[1]->text(), " 4");
}

TEST_F(CoursesWindow, ChoosingAnItemEmptiesTheHoleBoxes) {
    store(1, "Oak Hills");
    open();
    form->CmbName.setFocus();
    form->TxtPar[1]->setText("4");
    // The combo box keeps the focus, so no lookup runs: had one run, par 1 would show " 4".
    form->CmbName.setListIndex(0);
    EXPECT_EQ(form->TxtPar[1]->text(), "");
    EXPECT_EQ(form->CmbName.text(), padded("Oak Hills"));
}

TEST_F(CoursesWindow, AHoleValueThatDoesNotFitIsRefusedNamingItsBox) {
    store(1, "Oak Hills", kHcaps, kPars);
    open();
    chooseItem(0);
    form->TxtPar[3]->setText("40000");  // pasted: typing keeps one key only
    // The course check passes, since it is not given the pars; the value is stopped when the boxes
    // are turned into 16-bit numbers, before the course is written.
    click(form->CmdUpdate, {ui::kOk});
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_EQ(h.messages()[0], "Par of hole 3: 40000 does not fit (-32768 to 32767)");
    EXPECT_EQ(focused(), form->TxtPar[3]);
    EXPECT_EQ(stored()[0].Par, kPars);

    h.rt.clearDialogLog();
    typeName("Pine");
    typeHoles(kPars, kHcaps);
    // The exponent is read too: -1E6 is -1000000, below -32768. Set after the typing, which would
    // leave one character only.
    form->TxtPar[9]->setText("-1E6");
    click(form->CmdAdd, {ui::kOk});
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_EQ(h.messages()[0], "Par of hole 9: -1000000 does not fit (-32768 to 32767)");
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(CoursesWindow, AddIsRefusedWhenTheHighestIdIsTaken) {
    // The largest 16-bit ID, so highest + 1 would not fit. Lower numbers are free, but they are
    // not given out.
    store(32767, "Last");
    open();
    typeName("Pine");
    typeHoles(kPars, kHcaps);
    click(form->CmdAdd, {ui::kOk});
    EXPECT_EQ(h.messages(), std::vector<std::string>{
                                "No more courses can be added: 32767 is the highest course ID."});
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].Name.str(), padded("Last"));
}

TEST_F(CoursesWindow, ExitUnloads) {
    open();
    click(form->CmdExit);
    EXPECT_FALSE(form->loaded());
}

}  // namespace
}  // namespace ludrix
