#include "round_entry/round_entry_form.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "testing/test_league.h"
#include "undo/steps.h"

namespace ludrix {
namespace {

using db::RoundRecord;
using Nine = std::array<int16_t, kHoles>;
using Strings = std::vector<std::string>;

std::string padded(std::string_view name) {
    return db::Text<30>(name).str();
}
std::string course(std::string_view name) {
    return db::Text<20>(name).str();
}

const Nine kCardA{4, 5, 3, 4, 6, 4, 5, 4, 3};  // 38
const Nine kCardB{5, 4, 4, 5, 4, 5, 4, 5, 4};  // 40
const char* const kQuickA = "453464543";
const char* const kQuickB = "544545454";

RoundRecord record(int16_t player, int16_t courseId, int16_t team, int16_t opponent, Nine holes) {
    return testing::makeRound(courseId, player, team, opponent, holes);
}

class RoundWindow : public ::testing::Test {
protected:
    RoundWindow() {
        db.addTeam(1, "Eagles");
        db.addTeam(2, "Hawks");
        db.addTeam(3, "Owls");
        db.addPlayer(1, "Smith John", 1);
        db.addPlayer(2, "Smythe Ann", 1);
        db.addPlayer(3, "Brown Bob", 2);
        db.addPlayer(4, "Baker Sue", 2);
        db.addPlayer(5, "Sub Stitute", 0);
        db.addPlayer(6, "Adams Al", 3);
        db.addPlayer(7, "Sub Second", 0);
        db.addCourse(1, "Oak Hills");
        db.addCourse(2, "Riverside");
    }

    void open() {
        form = std::make_unique<RoundEntryForm>(h.rt, db.league, state);
        form->show();
        h.runUntilIdle();
    }

    // The Round table as stored, in player order (read without the shared buffer).
    std::vector<RoundRecord> stored() { return testing::storedRecords(db.league.round); }
    void storeMatch(int16_t a, int16_t teamA, int16_t b, int16_t teamB, int16_t courseId = 1) {
        db.addRound(a, courseId, teamA, b, kCardA);
        if (b != 0) db.addRound(b, courseId, teamB, a, kCardB);
    }

    ui::TextBox& name(int n) { return n == 1 ? form->TxtName1 : form->TxtName2; }
    ui::TextBox& quick(int n) { return n == 1 ? form->TxtLxScore1 : form->TxtLxScore2; }
    ui::TextBox& total(int n) { return n == 1 ? form->TxtTotal1 : form->TxtTotal2; }
    ui::TextBox& hole(int n, int i) { return *(n == 1 ? form->TxtScore1 : form->TxtScore2)[i]; }
    ui::ListBox& list(int n) { return *form->LstPlayers[n]; }

    // Types into a box that first gets the focus (as by a click, with the focus events).
    void typeInto(ui::Control& c, std::string_view text) {
        c.setFocus();
        h.type(text);
        h.runUntilIdle();
    }
    void press(int keyCode, int times = 1) {
        for (int i = 0; i < times; ++i) h.press(keyCode);
        h.runUntilIdle();
    }
    // Chooses course item i with the arrows of the closed combo box.
    void chooseCourse(int item) {
        form->CmbCourses.setFocus();
        for (int i = 0; i < form->CmbCourses.listCount(); ++i) h.press(ui::key::Up);
        for (int i = 0; i < item; ++i) h.press(ui::key::Down);
        h.runUntilIdle();
    }
    // Picks a player by typing letters into the name box, then types a quick score and a
    // total; the letters must leave exactly one name.
    void enterSide(int n, std::string_view letters, std::string_view quickScore,
                   std::string_view totalText) {
        typeInto(name(n), letters);
        ASSERT_EQ(form->activeControl(), &quick(n)) << "more than one name left";
        h.type(quickScore);
        h.runUntilIdle();
        ASSERT_EQ(form->activeControl(), &total(n));
        h.type(totalText);
        h.runUntilIdle();
    }
    // Presses a command by its access letter and answers the dialogs it brings up.
    void command(char letter, std::initializer_list<std::function<void()>> script = {}) {
        h.alt(letter);
        for (const auto& s : script) s();
        h.runUntilIdle();
    }
    std::function<void()> answer(int a) {
        return [this, a] { h.answer(a); };
    }
    // Chooses team item i in the substitute window.
    std::function<void()> substitute(int item) {
        return [this, item] {
            h.press(ui::key::Home);
            for (int i = 0; i < item; ++i) h.press(ui::key::Down);
            h.press(ui::key::Return);
        };
    }

    Strings items(int n) { return list(n).items(); }
    Strings holes(int n) {
        Strings out;
        for (int i = 1; i <= kHoles; ++i) out.push_back(hole(n, i).text());
        return out;
    }
    Strings sideTexts(int n) {
        Strings out{name(n).text(), quick(n).text(), total(n).text()};
        for (const auto& s : holes(n)) out.push_back(s);
        return out;
    }
    std::string lastMessage() const {
        auto m = h.messages();
        return m.empty() ? "" : m.back();
    }

    testing::TestLeague db;
    ui::Harness h;
    RoundEntryState state;
    std::unique_ptr<RoundEntryForm> form;
};

const Strings kEmptySide(12, "");
const Strings kAllPlayers{padded("Adams Al"),   padded("Baker Sue"),  padded("Brown Bob"),
                          padded("Smith John"), padded("Smythe Ann"), padded("Sub Second"),
                          padded("Sub Stitute")};
const Strings kCardAShown{" 4", " 5", " 3", " 4", " 6", " 4", " 5", " 4", " 3"};
const Strings kCardBShown{" 5", " 4", " 4", " 5", " 4", " 5", " 4", " 5", " 4"};

TEST_F(RoundWindow, LayoutCaptionsAndTabOrder) {
    form = std::make_unique<RoundEntryForm>(h.rt, db.league, state);
    EXPECT_EQ(form->name(), "Round");
    EXPECT_EQ(form->caption(), "Round Entry");
    EXPECT_EQ((std::array{form->top(), form->left(), form->height(), form->width()}),
              (std::array{2, 0, 24, 80}));
    struct Place {
        const ui::Control* c;
        int top, left, height, width, tab;
    } places[] = {
        {&form->CmdReset, 1, 1, 3, 8, 45},      {form->LstPlayers[1], 1, 10, 6, 25, 47},
        {&form->Label1, 3, 36, 1, 5, -1},       {form->LstPlayers[2], 1, 42, 6, 24, 46},
        {&form->OptAdd, 1, 67, 3, 10, 13},      {&form->OptUpdate, 4, 67, 3, 10, 12},
        {&form->Label2, 8, 2, 1, 8, -1},        {&form->TxtName1, 8, 10, 1, 24, 0},
        {&form->Label3, 8, 35, 1, 7, -1},       {&form->TxtName2, 8, 43, 1, 24, 3},
        {&form->Label4, 10, 0, 1, 9, -1},       {&form->TxtLxScore1, 10, 10, 1, 9, 1},
        {&form->Label5, 10, 20, 1, 8, -1},      {&form->TxtTotal1, 10, 29, 1, 5, 2},
        {&form->Label6, 10, 35, 1, 8, -1},      {&form->TxtLxScore2, 10, 43, 1, 9, 4},
        {&form->Label7, 10, 55, 1, 7, -1},      {&form->TxtTotal2, 10, 62, 1, 5, 5},
        {&form->Label8, 11, 10, 1, 19, -1},     {&form->Label9, 11, 43, 1, 20, -1},
        {&form->Label10, 12, 2, 1, 8, -1},      {form->TxtScore1[1], 12, 10, 1, 4, 27},
        {form->TxtScore1[4], 12, 25, 1, 4, 30}, {form->TxtScore2[1], 12, 43, 1, 4, 36},
        {form->TxtScore2[4], 12, 58, 1, 4, 39}, {&form->Label11, 13, 10, 1, 25, -1},
        {&form->Label12, 13, 43, 1, 27, -1},    {form->TxtScore1[5], 14, 10, 1, 4, 31},
        {form->TxtScore1[9], 14, 30, 1, 4, 35}, {form->TxtScore2[5], 14, 43, 1, 4, 40},
        {form->TxtScore2[9], 14, 63, 1, 4, 44}, {&form->Label13, 16, 12, 1, 9, -1},
        {&form->CmbCourses, 16, 22, 1, 35, 6},  {&form->CmdAdd, 18, 2, 3, 12, 7},
        {&form->CmdUpdate, 18, 16, 3, 12, 8},   {&form->CmdDelete, 18, 31, 3, 12, 9},
        {&form->CmdClear, 18, 46, 3, 12, 10},   {&form->CmdExit, 18, 61, 3, 12, 11},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.c->name() + std::to_string(p.c->index()));
        EXPECT_EQ((std::array{p.c->top(), p.c->left(), p.c->height(), p.c->width()}),
                  (std::array{p.top, p.left, p.height, p.width}));
        if (p.tab >= 0) {
            EXPECT_EQ(p.c->tabIndex(), p.tab);
        }
    }
    for (int i = 1; i <= kHoles; ++i) {
        EXPECT_EQ(form->TxtScore1[i], form->control("TxtScore1", i));
        EXPECT_EQ(form->TxtScore2[i]->tabIndex(), 35 + i);
    }
    EXPECT_EQ(form->LstPlayers[2], form->control("LstPlayers", 2));
    EXPECT_EQ(form->TxtScore1[7]->left(), 20);
    EXPECT_EQ(form->TxtScore2[8]->left(), 58);
    EXPECT_FALSE(form->CmdReset.tabStop());
    EXPECT_FALSE(form->LstPlayers[1]->tabStop());
    EXPECT_FALSE(form->LstPlayers[2]->tabStop());

    EXPECT_EQ(form->Label1.caption(), " VS");
    EXPECT_EQ(form->Label4.caption(), " LxScore:");
    EXPECT_EQ(form->Label5.caption(), "  Total:");
    EXPECT_EQ(form->Label8.caption(), " 1    2    3    4   ");
    EXPECT_EQ(form->Label11.caption(), " 5    6    7    8    9");
    EXPECT_EQ(form->Label12.caption(), " 5    6    7    8    9  ");
    EXPECT_EQ(form->Label13.caption(), "Courses:");
    EXPECT_EQ(form->CmdReset.caption(), "&Reset");
    EXPECT_EQ(form->OptAdd.caption(), "&New");
    EXPECT_EQ(form->OptUpdate.caption(), "&Old");
    EXPECT_EQ(form->CmdExit.caption(), "E&xit");
    EXPECT_EQ(form->CmdClear.caption(), "&Clear");
}

TEST_F(RoundWindow, OpensInNewModeWithEveryPlayerAndCourse) {
    storeMatch(1, 1, 3, 2);
    open();
    EXPECT_TRUE(form->OptAdd.value());
    EXPECT_FALSE(form->OptUpdate.value());
    EXPECT_TRUE(form->CmdAdd.enabled());
    EXPECT_TRUE(form->CmdUpdate.enabled());
    EXPECT_TRUE(form->CmdDelete.enabled());
    const Strings unstored{padded("Adams Al"), padded("Baker Sue"), padded("Smythe Ann"),
                           padded("Sub Second"), padded("Sub Stitute")};
    EXPECT_EQ(items(1), unstored);
    EXPECT_EQ(items(2), unstored);
    ASSERT_EQ(form->CmbCourses.listCount(), 2);
    EXPECT_EQ(form->CmbCourses.list(0), course("Oak Hills"));
    EXPECT_EQ(form->CmbCourses.list(1), course("Riverside"));
    EXPECT_EQ(form->CmbCourses.text(), "");
    EXPECT_EQ(form->activeControl(), &form->TxtName1);
    // Moved up one row to fit the 25-row screen: the frame's top row is screen row 1.
    EXPECT_EQ(form->top(), 1);
    EXPECT_NE(h.screenRow(1).find(" Round Entry "), std::string::npos);
    EXPECT_EQ(h.screenRow(2 + 8).substr(1 + 2, 7), "Player:");
    EXPECT_EQ(h.screenRow(2 + 13).substr(1 + 43, 24), " 5    6    7    8    9  ");

    // Old lists only the stored players; New again the others. Each switch empties the sides.
    form->TxtName2.setText("something");
    command('O');
    EXPECT_EQ(items(1), (Strings{padded("Brown Bob"), padded("Smith John")}));
    EXPECT_EQ(items(2), items(1));
    EXPECT_EQ(sideTexts(2), kEmptySide);
    EXPECT_FALSE(form->CmdAdd.enabled());
    EXPECT_TRUE(form->CmdUpdate.enabled());
    EXPECT_TRUE(form->CmdDelete.enabled());
    EXPECT_EQ(form->activeControl(), &form->TxtName1);
    command('N');
    EXPECT_EQ(items(1), unstored);
    EXPECT_TRUE(form->CmdAdd.enabled());
    EXPECT_FALSE(form->CmdUpdate.enabled());
    EXPECT_FALSE(form->CmdDelete.enabled());
}

TEST_F(RoundWindow, TypedLettersNarrowTheListAndASingleNameIsTaken) {
    open();
    typeInto(form->TxtName1, "s");
    EXPECT_EQ(items(1), (Strings{padded("Smith John"), padded("Smythe Ann"), padded("Sub Second"),
                                 padded("Sub Stitute")}));
    h.type("M");  // letter case does not count
    h.runUntilIdle();
    EXPECT_EQ(form->TxtName1.text(), "sM");
    EXPECT_EQ(items(1), (Strings{padded("Smith John"), padded("Smythe Ann")}));
    EXPECT_EQ(items(2), kAllPlayers);  // the other list is left alone

    // Backspace, a digit or a blank reaches the box and refills the list with the text as
    // it was: the list is not widened or narrowed by it.
    const Strings two{padded("Smith John"), padded("Smythe Ann")};
    struct Case {
        int key;
        const char* text;
    } cases[] = {{ui::key::Back, "s"}, {'7', "sM7"}, {ui::key::Space, "sM "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form->TxtName1.setText("sM");
        press(c.key);
        EXPECT_EQ(form->TxtName1.text(), c.text);
        EXPECT_EQ(items(1), two);
    }

    form->TxtName1.setText("sm");
    h.type("y");
    h.runUntilIdle();
    EXPECT_EQ(form->TxtName1.text(), padded("Smythe Ann"));
    EXPECT_EQ(items(1), Strings{padded("Smythe Ann")});
    EXPECT_EQ(form->activeControl(), &form->TxtLxScore1);
    EXPECT_EQ(form->TxtLxScore1.text(), "");  // the key was not typed on

    // A letter after the full name: nobody is that long, and the key is typed on at the
    // caret, which a name set by code leaves after its last letter; the padding goes with
    // the edit, so the text is what the box shows.
    typeInto(form->TxtName1, "x");
    EXPECT_TRUE(items(1).empty());
    EXPECT_EQ(form->TxtName1.text(), "Smythe Annx");

    // A letter no name goes on with empties the list and is typed as usual.
    typeInto(form->TxtName2, "q");
    EXPECT_TRUE(items(2).empty());
    EXPECT_EQ(form->TxtName2.text(), "q");
    EXPECT_EQ(form->activeControl(), &form->TxtName2);
}

TEST_F(RoundWindow, ABlankNameLeftForATextBoxSendsTheFocusToTheList) {
    open();
    press(ui::key::Tab);
    EXPECT_EQ(form->activeControl(), form->LstPlayers[1]);
    form->TxtName2.setFocus();
    h.runUntilIdle();
    form->TxtName2.setText("   ");
    press(ui::key::Tab);
    EXPECT_EQ(form->activeControl(), form->LstPlayers[2]);
    // Leaving for a command or the course box is allowed.
    form->TxtName1.setFocus();
    h.alt('R');
    h.runUntilIdle();
    EXPECT_EQ(form->activeControl(), &form->TxtName1);  // Reset gives it back
    form->CmbCourses.setFocus();
    EXPECT_EQ(form->activeControl(), &form->CmbCourses);
}

TEST_F(RoundWindow, ChoosingFromAListByEnterOrDoubleClick) {
    open();
    form->TxtScore1[1]->setText("7");
    form->TxtLxScore1.setText("12");
    h.clickItem(list(1), 3);
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtName1.text(), padded("Smith John"));
    EXPECT_EQ(form->TxtScore1[1]->text(), "");
    EXPECT_EQ(form->TxtLxScore1.text(), "");
    EXPECT_EQ(form->activeControl(), &form->TxtLxScore1);

    h.doubleClickItem(list(2), 2);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtName2.text(), padded("Brown Bob"));
    EXPECT_EQ(form->activeControl(), &form->TxtLxScore2);

    // Enter without a selection does nothing.
    list(2).setListIndex(-1);
    list(2).setFocus();
    press(ui::key::Return);
    EXPECT_EQ(form->TxtName2.text(), padded("Brown Bob"));
    EXPECT_EQ(form->activeControl(), form->LstPlayers[2]);
}

TEST_F(RoundWindow, AddStoresBothRecordsAndPreparesTheNextMatch) {
    open();
    enterSide(1, "smi", kQuickA, "38");
    enterSide(2, "br", kQuickB, "40");
    chooseCourse(1);
    command('A');

    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(stored(), (std::vector{record(1, 2, 1, 3, kCardA), record(3, 2, 2, 1, kCardB)}));
    EXPECT_EQ(stored()[0].RcdType, "R");

    // Both sides empty, the players gone from the lists, the course kept, and each list
    // highlights a team mate of the player just entered on its side.
    EXPECT_EQ(sideTexts(1), kEmptySide);
    EXPECT_EQ(sideTexts(2), kEmptySide);
    const Strings rest{padded("Adams Al"), padded("Baker Sue"), padded("Smythe Ann"),
                       padded("Sub Second"), padded("Sub Stitute")};
    EXPECT_EQ(items(1), rest);
    EXPECT_EQ(items(2), rest);
    EXPECT_EQ(list(1).text(), padded("Smythe Ann"));
    EXPECT_EQ(list(2).text(), padded("Baker Sue"));
    EXPECT_EQ(form->CmbCourses.text(), course("Riverside"));
    EXPECT_EQ(form->activeControl(), &form->TxtName1);

    // The next match on the same course needs no course chosen.
    enterSide(1, "smy", kQuickB, "40");
    enterSide(2, "ba", kQuickA, "38");
    command('A');
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_EQ(stored()[1], record(2, 2, 1, 4, kCardB));
    EXPECT_EQ(stored()[3], record(4, 2, 2, 2, kCardA));
}

TEST_F(RoundWindow, EachListHighlightsTheLastListedTeamMate) {
    db.addPlayer(8, "Taylor Tom", 1);
    db.addPlayer(9, "Young Yvonne", 2);
    open();
    // Team 1 is Smith John, Smythe Ann, Taylor Tom; team 2 Baker Sue, Brown Bob, Young
    // Yvonne: the later name wins on each side.
    form->PreselectTeamMates(1, 2);
    EXPECT_EQ(list(1).text(), padded("Taylor Tom"));
    EXPECT_EQ(list(2).text(), padded("Young Yvonne"));
    form->PreselectTeamMates(2, 3);
    EXPECT_EQ(list(1).text(), padded("Young Yvonne"));
    EXPECT_EQ(list(2).text(), padded("Adams Al"));

    // Team 0 names nobody, although the substitutes have it.
    list(1).setListIndex(-1);
    list(2).setListIndex(-1);
    form->PreselectTeamMates(0, 0);
    EXPECT_EQ(list(1).listIndex(), -1);
    EXPECT_EQ(list(2).listIndex(), -1);
}

TEST_F(RoundWindow, HoleByHoleEntryAndTheTabOrderAmongTheScoreBoxes) {
    open();
    typeInto(form->TxtName1, "smi");
    typeInto(form->TxtName2, "br");
    form->TxtName1.setFocus();
    h.runUntilIdle();
    std::vector<const ui::Control*> walk;
    for (int i = 0; i < 26; ++i) {
        h.press(ui::key::Tab);
        h.runUntilIdle();
        walk.push_back(form->activeControl());
    }
    std::vector<const ui::Control*> expected{&form->TxtLxScore1};
    for (int i = 1; i <= kHoles; ++i) expected.push_back(&hole(1, i));  // not the total first
    expected.push_back(&form->TxtTotal1);  // after hole 9, not side 2's hole 1
    expected.push_back(&form->TxtName2);
    expected.push_back(&form->TxtLxScore2);
    for (int i = 1; i <= kHoles; ++i) expected.push_back(&hole(2, i));
    expected.push_back(&form->TxtTotal2);  // after hole 9, not back to the start
    expected.push_back(&form->CmbCourses);
    expected.push_back(&form->CmdAdd);
    expected.push_back(&form->CmdUpdate);
    EXPECT_EQ(walk, expected);

    // Scores typed hole by hole, 10 among them.
    for (int i = 1; i <= kHoles; ++i) hole(1, i).setText(i == 5 ? "10" : "4");
    for (int i = 1; i <= kHoles; ++i) hole(2, i).setText("5");
    form->TxtTotal1.setText("42");
    form->TxtTotal2.setText("45");
    chooseCourse(0);
    command('A');
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(stored(), (std::vector{record(1, 1, 1, 3, {4, 4, 4, 4, 10, 4, 4, 4, 4}),
                                     record(3, 1, 2, 1, {5, 5, 5, 5, 5, 5, 5, 5, 5})}));
}

TEST_F(RoundWindow, TheRestOfATypedNameNeverReachesTheCard) {
    // Once a single name is left the cursor is on the card: until the first digit the
    // name's further letters are dropped, and so is a blank right after one of them; a
    // blank typed before any letter was dropped is an empty hole.
    struct Case {
        const char* typed;
        Strings holes;
        int focusHole;  // 0: the total box
    } cases[] = {
        {"Adams Al543643554", {"5", "4", "3", "6", "4", "3", "5", "5", "4"}, 0},
        {"Brown Bob 543643554", {"5", "4", "3", "6", "4", "3", "5", "5", "4"}, 0},
        {"A 43643554", {" ", "4", "3", "6", "4", "3", "5", "5", "4"}, 1},
        {"Adams Al5x 3643554", {"5", " ", "3", "6", "4", "3", "5", "5", "4"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open();
        typeInto(name(1), c.typed);
        EXPECT_EQ(holes(1), c.holes);
        EXPECT_EQ(form->activeControl(),
                  c.focusHole == 0 ? static_cast<ui::Control*>(&total(1)) : &hole(1, c.focusHole));
    }
}

TEST_F(RoundWindow, QuickScoreKeys) {
    open();
    // (A blank name box would send the focus to its list.)
    form->TxtName1.setText(padded("Smith John"));
    form->TxtName2.setText(padded("Brown Bob"));
    // A blank in the card puts the cursor on its hole and leaves the nine-blank marker.
    typeInto(form->TxtLxScore1, "45346 54");
    EXPECT_EQ(form->TxtLxScore1.text(), "45346 54");
    h.type("3");
    h.runUntilIdle();
    EXPECT_EQ(holes(1), (Strings{"4", "5", "3", "4", "6", " ", "5", "4", "3"}));
    EXPECT_EQ(form->activeControl(), form->TxtScore1[6]);
    EXPECT_EQ(form->TxtLxScore1.text(), kNineBlanks);
    form->TxtTotal1.setFocus();  // the marker goes as the total box gets the focus
    EXPECT_EQ(form->TxtLxScore1.text(), "");

    // Nine digits: on to the total box, which is emptied, and the marker goes at once.
    form->TxtTotal1.setText("99");
    typeInto(form->TxtLxScore1, "123456789");
    EXPECT_EQ(holes(1), (Strings{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(form->activeControl(), &form->TxtTotal1);
    EXPECT_EQ(form->TxtTotal1.text(), "");
    EXPECT_EQ(form->TxtLxScore1.text(), "");

    // 0, letters and punctuation never arrive; Backspace does, also as the ninth key.
    typeInto(form->TxtLxScore2, "0a4.-,Z5");
    EXPECT_EQ(form->TxtLxScore2.text(), "45");
    h.type("345678");
    h.press(ui::key::Back);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtLxScore2.text(), "4534567");
    EXPECT_EQ(form->activeControl(), &form->TxtLxScore2);
    EXPECT_EQ(holes(2), Strings(9, ""));

    // Side 2 with a blank as the ninth character.
    h.type("8 ");
    h.runUntilIdle();
    EXPECT_EQ(holes(2), (Strings{"4", "5", "3", "4", "5", "6", "7", "8", " "}));
    EXPECT_EQ(form->activeControl(), form->TxtScore2[9]);
    EXPECT_EQ(form->TxtLxScore2.text(), kNineBlanks);
    EXPECT_EQ(holes(1), (Strings{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    // Tab out of an empty quick-score box goes to hole 1, not to the total.
    form->TxtLxScore2.setText("");
    typeInto(form->TxtLxScore2, "\t");
    EXPECT_EQ(form->activeControl(), form->TxtScore2[1]);
    form->TxtLxScore2.setText(kNineBlanks);
    typeInto(form->TxtLxScore2, "\t");
    EXPECT_EQ(form->activeControl(), &form->TxtTotal2);
}

TEST_F(RoundWindow, OldModeRecallsAStoredMatch) {
    storeMatch(1, 1, 3, 2, 2);
    db.addRound(6, 1, 3, 0, kCardB);  // Adams Al against the course
    open();
    command('O');
    EXPECT_EQ(items(1), (Strings{padded("Adams Al"), padded("Brown Bob"), padded("Smith John")}));

    h.doubleClickItem(list(1), 2);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtName1.text(), padded("Smith John"));
    EXPECT_EQ(holes(1), kCardAShown);
    EXPECT_EQ(form->TxtTotal1.text(), " 38");
    EXPECT_EQ(form->TxtName2.text(), padded("Brown Bob"));
    EXPECT_EQ(holes(2), kCardBShown);
    EXPECT_EQ(form->TxtTotal2.text(), " 40");
    EXPECT_EQ(form->CmbCourses.text(), course("Riverside"));
    EXPECT_EQ(form->activeControl(), &form->TxtLxScore1);

    // With a score in hole 1 the quick-score box recalls nothing.
    form->TxtScore1[1]->setText("9");
    form->TxtName2.setFocus();
    form->TxtLxScore1.setFocus();
    EXPECT_EQ(form->TxtScore1[1]->text(), "9");

    // A player stored without an opponent: his scores, and an empty side 2.
    h.doubleClickItem(list(1), 0);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtName1.text(), padded("Adams Al"));
    EXPECT_EQ(holes(1), kCardBShown);
    EXPECT_EQ(sideTexts(2), kEmptySide);
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(RoundWindow, RecallWithoutARecordEmptiesWhatDoesNotBelong) {
    storeMatch(1, 1, 3, 2);
    open();
    // Without an opponent named, a player who has no record gets empty scores.
    form->TxtTotal1.setText("40");
    hole(1, 5).setText("6");
    typeInto(form->TxtName1, "a");
    EXPECT_EQ(form->TxtName1.text(), padded("Adams Al"));
    EXPECT_EQ(form->TxtTotal1.text(), "");
    EXPECT_EQ(holes(1), Strings(9, ""));
    form->ResetMatchEntry();

    // Side 2 names a player paired with somebody else: it is emptied when side 1's
    // player, who has no record, is chosen.
    form->TxtName2.setText(padded("Brown Bob"));
    form->TxtScore2[1]->setText("5");
    typeInto(form->TxtName1, "a");
    EXPECT_EQ(form->TxtName1.text(), padded("Adams Al"));
    EXPECT_EQ(sideTexts(2), kEmptySide);

    // An unknown name empties its own scores.
    form->TxtName2.setText("Nobody");
    form->TxtTotal2.setText("40");
    form->TxtLxScore2.setFocus();
    EXPECT_EQ(form->TxtName2.text(), "Nobody");
    EXPECT_EQ(form->TxtTotal2.text(), "");

    // A stored opponent whose records are missing shows an empty side, not a failure.
    db.addRound(2, 1, 1, 9, kCardA);
    form->TxtName1.setText(padded("Smythe Ann"));
    form->TxtScore1[1]->setText("");
    form->TxtName2.setText("x");
    form->TxtLxScore1.setFocus();
    EXPECT_EQ(holes(1), kCardAShown);
    EXPECT_EQ(sideTexts(2), kEmptySide);
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(RoundWindow, UpdateChangesCourseScoresAndTeamOfAStoredMatch) {
    storeMatch(1, 1, 3, 2);
    db.addRound(5, 1, 3, 7, kCardA);  // two substitutes, stored for teams 3 and 1
    db.addRound(7, 1, 1, 5, kCardB);
    open();
    command('O');
    h.doubleClickItem(list(1), 1);  // Smith John
    h.runUntilIdle();
    form->TxtScore1[2]->setText("6");
    form->TxtTotal1.setText("39");
    chooseCourse(1);
    h.press(ui::key::Return);  // Enter in the course box goes to Update in Old mode
    h.runUntilIdle();
    EXPECT_EQ(form->activeControl(), &form->CmdUpdate);
    command('U');
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(stored()[0], record(1, 2, 1, 3, {4, 6, 3, 4, 6, 4, 5, 4, 3}));
    EXPECT_EQ(stored()[1], record(3, 2, 2, 1, kCardB));
    EXPECT_EQ(sideTexts(1), kEmptySide);
    EXPECT_EQ(items(1), (Strings{padded("Brown Bob"), padded("Smith John"), padded("Sub Second"),
                                 padded("Sub Stitute")}));

    // The substitutes' teams are asked for again; their Player records stay as they are.
    const auto playersBefore = db.league.player.table().count();
    typeInto(form->TxtName1, "sub st");
    ASSERT_EQ(form->TxtName1.text(), padded("Sub Stitute"));
    command('U', {substitute(1), substitute(2)});
    EXPECT_TRUE(h.messages().empty());
    // The recall showed their course, Oak Hills, which stays.
    EXPECT_EQ(stored()[2], record(5, 1, 2, 7, kCardA));
    EXPECT_EQ(stored()[3], record(7, 1, 3, 5, kCardB));
    EXPECT_EQ(db.league.player.table().count(), playersBefore);
    ASSERT_TRUE(findPlayerById(db.league, 5));
    EXPECT_EQ(db.league.player.buf.Team, 0);
}

TEST_F(RoundWindow, ASubstituteGetsTheTeamChosenForHim) {
    open();
    enterSide(1, "sub st", kQuickA, "38");
    enterSide(2, "br", kQuickB, "40");
    chooseCourse(0);
    command('A', {substitute(2)});  // Owls
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(stored(), (std::vector{record(3, 1, 2, 5, kCardB), record(5, 1, 3, 3, kCardA)}));
    ASSERT_TRUE(findPlayerById(db.league, 5));
    EXPECT_EQ(db.league.player.buf.Team, 0);  // his Player record is not changed
    // Team mates of the team he played for are highlighted.
    EXPECT_EQ(list(1).text(), padded("Adams Al"));

    // A substitute on side 2. (Another window may have left any index current.)
    enterSide(1, "smi", kQuickA, "38");
    enterSide(2, "su", kQuickB, "40");
    ASSERT_EQ(form->TxtName2.text(), padded("Sub Second"));
    db.league.player.setIndex("TeamNameIndex");
    db.league.round.setIndex("IdIndex");
    command('A', {substitute(0)});  // Eagles
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_EQ(stored()[0], record(1, 1, 1, 7, kCardA));
    EXPECT_EQ(stored()[3], record(7, 1, 1, 1, kCardB));
}

TEST_F(RoundWindow, ASubstituteWindowClosedWithoutAChoiceStoresNothing) {
    open();
    enterSide(1, "smi", kQuickA, "38");
    enterSide(2, "sub st", kQuickB, "40");
    chooseCourse(0);
    command('A', {[this] { h.press(ui::key::Escape); }, answer(ui::kOk)});
    EXPECT_EQ(h.messages(), Strings{"No Team Was Chosen For Player Two.  Nothing Was Stored."});
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(form->activeControl(), &form->TxtName2);
    EXPECT_EQ(form->TxtName1.text(), padded("Smith John"));  // the entries stay
    EXPECT_EQ(holes(2), (Strings{"5", "4", "4", "5", "4", "5", "4", "5", "4"}));

    // Chosen the next time, the match is stored.
    command('A', {substitute(1)});
    EXPECT_EQ(stored(), (std::vector{record(1, 1, 1, 5, kCardA), record(5, 1, 2, 1, kCardB)}));
}

TEST_F(RoundWindow, APlayerAgainstTheCourse) {
    open();
    enterSide(1, "a", kQuickA, "38");
    for (int i = 1; i <= kHoles; ++i) hole(2, i).setText("");  // side 2 is not checked
    form->TxtTotal2.setText("junk");
    chooseCourse(0);
    command('A', {answer(ui::kNo)});
    EXPECT_EQ(h.dialogs().back().title, "No Opponent");
    EXPECT_EQ(h.dialogs().back().text, "This Player Didn't Play AnyOne?");
    EXPECT_EQ(h.dialogs().back().buttons, ui::kYesNo | ui::kDefaultButton1);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(form->activeControl(), &form->TxtName2);

    form->TxtName2.setText("Nobody Known");
    command('A', {answer(ui::kYes)});
    EXPECT_EQ(stored(), std::vector{record(6, 1, 3, 0, kCardA)});
    EXPECT_EQ(h.messages().size(), 2u);
}

TEST_F(RoundWindow, TheChecksBeforeStoringRefuseWithTheirMessages) {
    open();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string message;
        std::function<const ui::Control*()> focus;
    } cases[] = {
        {"no course", [this] { form->CmbCourses.setText(""); }, "You Must Choose A Course",
         [this] { return &form->CmbCourses; }},
        {"a course name without its blanks", [this] { form->CmbCourses.setText("Oak Hills"); },
         "You Must Choose A Course", [this] { return &form->CmbCourses; }},
        {"an unknown player one", [this] { form->TxtName1.setText("Smith"); },
         "Player One Does Not Exist", [this] { return &form->TxtName1; }},
        {"an empty hole box", [this] { form->TxtScore1[4]->setText(""); },
         "Invalid Score On Hole: 4", [this] { return form->TxtScore1[4]; }},
        {"a blank hole box", [this] { form->TxtScore2[1]->setText("  "); },
         "Invalid Score On Hole: 1", [this] { return form->TxtScore2[1]; }},
        {"a zero score", [this] { form->TxtScore2[9]->setText("0"); }, "Invalid Score On Hole: 9",
         [this] { return form->TxtScore2[9]; }},
        {"a score beyond 16 bits", [this] { form->TxtScore1[3]->setText("99999"); },
         "Player 1's score on hole 3: 99999 does not fit (-32768 to 32767)",
         [this] { return form->TxtScore1[3]; }},
        {"the same player twice", [this] { form->TxtName2.setText(padded("smith john")); },
         "A Player is not Allowed to Play against Himself", [this] { return &form->CmdAdd; }},
        {"a wrong total of side 2", [this] { form->TxtTotal2.setText("41"); },
         "Total 2 Doesn't Match Scores. (Score 2 = 40)", [this] { return &form->TxtTotal2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->ResetMatchEntry();
        enterSide(1, "smi", kQuickA, "38");
        enterSide(2, "br", kQuickB, "40");
        chooseCourse(0);
        c.arrange();
        h.rt.clearDialogLog();
        command('A', {answer(ui::kOk)});
        EXPECT_EQ(h.messages(), Strings{c.message});
        EXPECT_EQ(h.dialogs().back().title, "");
        EXPECT_EQ(form->activeControl(), c.focus());
        EXPECT_TRUE(stored().empty());
    }
}

// With every check failing at once, each fault is mended in turn: the messages come in
// the order of the checks (course, player 1, his holes and total, player 2, his holes and
// total, the same player twice, the links).
TEST_F(RoundWindow, TheChecksRunInTheirOrder) {
    storeMatch(1, 1, 3, 2);  // Smith John against Brown Bob
    open();
    for (int s = 1; s <= 2; ++s) {
        for (int i = 1; i <= kHoles; ++i) hole(s, i).setText("4");
        total(s).setText("99");
    }
    form->TxtName1.setText("Nobody");
    form->TxtName2.setText("Nobody Either");
    hole(1, 2).setText("");
    hole(2, 5).setText("0");
    form->CmbCourses.setText("");
    struct Step {
        std::string message;
        int answer;
        std::function<void()> mend;
    } steps[] = {
        {"You Must Choose A Course", ui::kOk, [this] { chooseCourse(0); }},
        {"Player One Does Not Exist", ui::kOk,
         [this] { form->TxtName1.setText(padded("Smith John")); }},
        {"Invalid Score On Hole: 2", ui::kOk, [this] { hole(1, 2).setText("4"); }},
        {"Total 1 Doesn't Match Scores. (Score 1 = 36)", ui::kOk,
         [this] { form->TxtTotal1.setText("36"); }},
        {"This Player Didn't Play AnyOne?", ui::kNo,
         [this] { form->TxtName2.setText(padded("Smith John")); }},
        {"Invalid Score On Hole: 5", ui::kOk, [this] { hole(2, 5).setText("4"); }},
        {"Total 2 Doesn't Match Scores. (Score 2 = 36)", ui::kOk,
         [this] { form->TxtTotal2.setText("36"); }},
        {"A Player is not Allowed to Play against Himself", ui::kOk,
         [this] { form->TxtName2.setText(padded("Baker Sue")); }},
        {"Link Already Made to Player One.  You Must Delete Before Changing", ui::kOk, [] {}},
    };
    const auto before = stored();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        h.rt.clearDialogLog();
        command('A', {answer(s.answer)});
        EXPECT_EQ(h.messages(), Strings{s.message});
        EXPECT_EQ(stored(), before);
        s.mend();
    }
}

TEST_F(RoundWindow, ARefusedTotalLeftUnchangedLeadsBackToTheHoles) {
    open();
    enterSide(1, "smi", "453465545", "40");  // the holes add up to 41
    enterSide(2, "br", kQuickB, "40");
    chooseCourse(0);
    command('A', {answer(ui::kOk)});
    EXPECT_EQ(h.messages(), Strings{"Total 1 Doesn't Match Scores. (Score 1 = 41)"});
    EXPECT_EQ(form->activeControl(), &form->TxtTotal1);
    EXPECT_EQ(state.RejectedTotal1, 40);
    EXPECT_TRUE(stored().empty());

    press(ui::key::Tab);  // still 40: a hole must be wrong
    EXPECT_EQ(form->activeControl(), form->TxtScore1[1]);
    EXPECT_EQ(state.RejectedTotal1, 0);

    command('A', {answer(ui::kOk)});
    EXPECT_EQ(state.RejectedTotal1, 40);
    form->TxtTotal1.setText("41");  // corrected: Tab goes on as usual
    press(ui::key::Tab);
    EXPECT_EQ(form->activeControl(), &form->TxtName2);
    EXPECT_EQ(state.RejectedTotal1, 40);
    command('A');
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(RoundWindow, TheRefusedTotalOutlivesTheWindow) {
    open();
    enterSide(1, "smi", kQuickA, "38");
    enterSide(2, "br", kQuickB, "44");
    chooseCourse(0);
    command('A', {answer(ui::kOk)});
    EXPECT_EQ(lastMessage(), "Total 2 Doesn't Match Scores. (Score 2 = 40)");
    EXPECT_EQ(state.RejectedTotal2, 44);
    form->TxtTotal2.setText("45");  // changed, so leaving the box keeps the refused total
    command('X');
    EXPECT_FALSE(form->loaded());

    open();  // a new window on the same state
    EXPECT_EQ(state.RejectedTotal2, 44);
    enterSide(1, "smi", kQuickA, "38");
    enterSide(2, "br", kQuickB, "44");
    press(ui::key::Tab);
    EXPECT_EQ(form->activeControl(), form->TxtScore2[1]);
    EXPECT_EQ(state.RejectedTotal2, 0);
}

TEST_F(RoundWindow, StoredLinksCanOnlyBeChangedByDeleteAndAdd) {
    storeMatch(1, 1, 3, 2);
    db.addRound(6, 1, 3, 0, kCardA);
    open();
    const auto before = stored();
    struct Case {
        const char* what;
        std::string name1, name2;
        char command;
        std::vector<int> answers;
        std::string message;
    } cases[] = {
        {"player one paired with another",
         padded("Smith John"),
         padded("Baker Sue"),
         'U',
         {},
         "Link Already Made to Player One.  You Must Delete Before Changing"},
        {"player one stored against nobody",
         padded("Adams Al"),
         padded("Baker Sue"),
         'A',
         {},
         "Link Already Made to Player One.  You Must Delete Before Changing"},
        {"player two paired with another",
         padded("Baker Sue"),
         padded("Brown Bob"),
         'A',
         {},
         "Link Already Made to Player Two.  You Must Delete Before Changing"},
        {"player two stored against nobody",
         padded("Baker Sue"),
         padded("Adams Al"),
         'A',
         {},
         "Link Already Made to Player Two.  You Must Delete Before Changing"},
        // Storing a paired player alone would leave his opponent's record naming him.
        {"a paired player stored alone",
         padded("Smith John"),
         "",
         'U',
         {ui::kYes},
         "Link Already Made to Player One.  You Must Delete Before Changing"},
        {"a stored match added again",
         padded("Smith John"),
         padded("Brown Bob"),
         'A',
         {},
         "This Match Is Already Entered.  Choose Old To Change It."},
        {"a match against nobody added again",
         padded("Adams Al"),
         "",
         'A',
         {ui::kYes},
         "This Match Is Already Entered.  Choose Old To Change It."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 1; s <= 2; ++s) {
            for (int i = 1; i <= kHoles; ++i) hole(s, i).setText("4");
            total(s).setText("36");
        }
        form->TxtName1.setText(c.name1);
        form->TxtName2.setText(c.name2);
        chooseCourse(0);
        h.rt.clearDialogLog();
        h.alt(c.command);
        for (int a : c.answers) h.answer(a);
        h.answer(ui::kOk);
        h.runUntilIdle();
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(RoundWindow, AMatchIsStoredWholeOrNotAtAll) {
    // Brown Bob's record names Smith John, who has none: the second insert is refused
    // and takes the first with it.
    db.addRound(3, 1, 2, 1, kCardB);
    open();
    enterSide(1, "smi", kQuickA, "38");
    form->TxtName2.setText(padded("Brown Bob"));
    for (int i = 1; i <= kHoles; ++i) hole(2, i).setText("5");
    form->TxtTotal2.setText("45");
    chooseCourse(0);
    command('A', {answer(ui::kOk)});
    EXPECT_EQ(h.messages(), Strings{"This Match Is Already Entered.  Choose Old To Change It."});
    EXPECT_EQ(stored(), std::vector{record(3, 1, 2, 1, kCardB)});
    EXPECT_EQ(form->TxtName1.text(), padded("Smith John"));  // the entries stay for a retry
}

TEST_F(RoundWindow, UpdateOfAnUnstoredPlayerResetsWithoutWriting) {
    open();
    command('O');
    form->TxtName1.setText(padded("Smith John"));
    form->TxtName2.setText(padded("Brown Bob"));
    for (int s = 1; s <= 2; ++s) {
        for (int i = 1; i <= kHoles; ++i) hole(s, i).setText("4");
        total(s).setText("36");
    }
    chooseCourse(0);
    command('U');
    EXPECT_TRUE(h.messages().empty());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(sideTexts(1), kEmptySide);
    EXPECT_EQ(sideTexts(2), kEmptySide);
    EXPECT_EQ(h.rt.notice(),
              "Match Smith John against Brown Bob not updated: player 1 has no match entered");
}

// Every stored change says on the notice line what it did; the substitute window's choice
// comes first, as it was made first.
TEST_F(RoundWindow, EachCommandSaysWhatItDidOnTheNoticeLine) {
    open();
    enterSide(1, "smi", kQuickA, "38");
    enterSide(2, "br", kQuickB, "40");
    chooseCourse(0);
    command('A');
    EXPECT_EQ(h.rt.notice(), "Match Smith John against Brown Bob added");
    enterSide(1, "sub st", kQuickA, "38");
    enterSide(2, "ba", kQuickB, "40");
    command('A', {substitute(2)});
    EXPECT_EQ(h.rt.notice(),
              "Substitute Sub Stitute plays for Team 3 Owls; Match Sub Stitute against Baker Sue "
              "added");
    enterSide(1, "ad", kQuickA, "38");
    command('A', {answer(ui::kYes)});  // no opponent
    EXPECT_EQ(h.rt.notice(), "Match Adams Al against the course added");

    command('O');
    h.doubleClickItem(list(1), 1);  // Baker Sue, recalled with her opponent
    h.runUntilIdle();
    ASSERT_EQ(form->TxtName1.text(), padded("Baker Sue"));
    h.rt.clearDialogLog();
    command('U', {substitute(2)});
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(h.rt.notice(),
              "Substitute Sub Stitute plays for Team 3 Owls; Match Baker Sue against Sub Stitute "
              "updated");
    h.doubleClickItem(list(1), 1);
    h.runUntilIdle();
    command('D', {answer(ui::kYes)});
    EXPECT_EQ(h.rt.notice(), "Match of Baker Sue deleted");
    command('C', {answer(ui::kYes)});
    EXPECT_EQ(h.rt.notice(), "Round cleared: every match of the week deleted");
    EXPECT_TRUE(stored().empty());
}

TEST_F(RoundWindow, DeleteRemovesTheWholeMatchAfterTheQuestion) {
    storeMatch(1, 1, 3, 2);
    db.addRound(6, 1, 3, 0, kCardA);
    storeMatch(2, 1, 4, 2);
    open();
    command('O');
    h.doubleClickItem(list(1), 3);  // Smith John
    h.runUntilIdle();
    ASSERT_EQ(form->TxtName1.text(), padded("Smith John"));
    const auto before = stored();

    command('D', {answer(ui::kNo)});
    EXPECT_EQ(h.dialogs().back().title, "Double Check");
    EXPECT_EQ(h.dialogs().back().text, "Do you Really Want To Delete This Match?");
    EXPECT_EQ(h.dialogs().back().buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(form->activeControl(), &form->TxtName1);
    EXPECT_EQ(form->TxtName2.text(), padded("Brown Bob"));  // the window is unchanged

    command('D', {answer(ui::kYes)});
    EXPECT_EQ(stored(), (std::vector{record(2, 1, 1, 4, kCardA), record(4, 1, 2, 2, kCardB),
                                     record(6, 1, 3, 0, kCardA)}));
    EXPECT_EQ(sideTexts(1), kEmptySide);
    EXPECT_EQ(items(1), (Strings{padded("Adams Al"), padded("Baker Sue"), padded("Smythe Ann")}));

    // A match without an opponent is its one record.
    typeInto(form->TxtName1, "a");
    command('D', {answer(ui::kYes)});
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored().back().Playerid, 4);
}

TEST_F(RoundWindow, DeleteWithoutAStoredMatch) {
    storeMatch(1, 1, 3, 2);
    open();
    form->TxtName1.setText(padded("Adams Al"));
    form->TxtName2.setText("x");
    command('D', {answer(ui::kOk)});
    EXPECT_EQ(h.messages(), Strings{"No Valid Match Selected."});
    EXPECT_EQ(form->TxtName2.text(), "");  // reset

    form->TxtName1.setText("Nobody");
    form->TxtName2.setText("x");
    command('D');  // an unknown name resets without a word
    EXPECT_EQ(h.messages().size(), 1u);
    EXPECT_EQ(form->TxtName2.text(), "");
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(RoundWindow, ClearEmptiesTheRoundOnlyWhenConfirmed) {
    storeMatch(1, 1, 3, 2);
    storeMatch(2, 1, 4, 2);
    db.addRound(6, 1, 3, 0, kCardA);
    open();
    form->CmbCourses.setText(course("Riverside"));
    const auto before = stored();
    command('C', {answer(ui::kNo)});
    EXPECT_EQ(h.dialogs().back().title, "Double Check");
    EXPECT_EQ(h.dialogs().back().text, "Do You Really Want To Clear This Entire Round?");
    EXPECT_EQ(h.dialogs().back().buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_EQ(stored(), before);

    command('C', {answer(ui::kYes)});
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(items(1), kAllPlayers);
    EXPECT_EQ(form->CmbCourses.text(), course("Riverside"));
}

// Add, Update, Delete and Clear are each a step: a cleared round comes back with Undo, and
// the window shows it again.
TEST_F(RoundWindow, EachChangeIsAStepAndAClearedRoundComesBack) {
    storeMatch(2, 1, 4, 2);
    open();
    enterSide(1, "smi", kQuickA, "38");
    enterSide(2, "br", kQuickB, "40");
    chooseCourse(0);
    command('A');
    command('O');
    h.doubleClickItem(list(1), 2);  // Smith John
    h.runUntilIdle();
    form->TxtScore1[2]->setText("6");
    form->TxtTotal1.setText("39");
    command('U');
    const auto entered = stored();
    typeInto(form->TxtName1, "smy");
    command('D', {answer(ui::kYes)});
    command('C', {answer(ui::kYes)});
    ASSERT_TRUE(stored().empty());
    EXPECT_EQ(undo::listSteps(db.league),
              (std::vector<undo::StepInfo>{{"Clear the round", false},
                                           {"Delete round Smythe Ann", false},
                                           {"Update round Smith John", false},
                                           {"Add round Smith John", false}}));
    ASSERT_TRUE(undo::undoStep(db.league).done);
    ASSERT_TRUE(undo::undoStep(db.league).done);
    EXPECT_EQ(stored(), entered);
    typeInto(form->TxtName1, "a");
    form->Refill();
    h.runUntilIdle();
    EXPECT_EQ(sideTexts(1), kEmptySide);
    EXPECT_EQ(items(1), (Strings{padded("Baker Sue"), padded("Brown Bob"), padded("Smith John"),
                                 padded("Smythe Ann")}));  // Old mode: the entered players
    EXPECT_EQ(form->CmbCourses.listCount(), 2);
}

TEST_F(RoundWindow, ResetEmptiesBothSidesAndKeepsTheCourse) {
    open();
    enterSide(1, "smi", kQuickA, "38");
    enterSide(2, "br", kQuickB, "40");
    chooseCourse(1);
    typeInto(form->TxtName1, "");
    command('R');
    EXPECT_EQ(sideTexts(1), kEmptySide);
    EXPECT_EQ(sideTexts(2), kEmptySide);
    EXPECT_EQ(items(1), kAllPlayers);
    EXPECT_EQ(items(2), kAllPlayers);
    EXPECT_EQ(form->CmbCourses.text(), course("Riverside"));
    EXPECT_EQ(form->activeControl(), &form->TxtName1);
    EXPECT_TRUE(stored().empty());

    // Enter in the course box goes to Add in New mode.
    form->CmbCourses.setFocus();
    press(ui::key::Return);
    EXPECT_EQ(form->activeControl(), &form->CmdAdd);
}

// A headless backend that notes, at each wait for the user, whether a read of the league
// file is open (another program could not write the file meanwhile).
class WatchingBackend : public ui::HeadlessBackend {
public:
    sqlite3* db = nullptr;
    int waits = 0, waitsInARead = 0;
    std::optional<ui::Input> nextInput(bool wait) override {
        if (wait && db && !idle()) {
            ++waits;
            if (sqlite3_get_autocommit(db) == 0) ++waitsInARead;
        }
        return HeadlessBackend::nextInput(wait);
    }
};

TEST(RoundWindowReads, NoReadOfTheLeagueIsHeldWhileADialogWaits) {
    testing::TestLeague db;
    db.addTeam(1, "Eagles");
    db.addPlayer(1, "Smith John", 1);
    db.addPlayer(2, "Brown Bob", 1);
    db.addCourse(1, "Oak Hills");
    WatchingBackend backend;
    ui::Runtime rt(backend);
    RoundEntryState state;
    RoundEntryForm form(rt, db.league, state);
    form.show();
    rt.run();
    backend.db = db.league.database().handle();
    backend.type("s");           // a lookup in the event, then...
    backend.alt('a');            // ...Add without a course: "You Must Choose A Course"
    backend.alt('o');
    backend.alt('c');            // Clear: "Do You Really Want To Clear ...", No
    backend.alt('n');
    rt.run();
    ASSERT_EQ(rt.dialogLog().size(), 2u);
    EXPECT_EQ(rt.dialogLog()[0].text, "You Must Choose A Course");
    EXPECT_GE(backend.waits, 2);
    EXPECT_EQ(backend.waitsInARead, 0);
}

}  // namespace
}  // namespace ludrix
