/*
 * Tests the teams window end to end: simulated typing, tabbing and clicking go through a headless
 * harness, and the results are read from the controls, the message log, the notice line and the
 * stored Team table. The fixture owns the league, the harness and the current window, and its
 * helpers queue input together with the expected message-box answers before letting the window
 * run. Some tests write to the table directly, behind the open window, to play the part of another
 * window. Expected records are compared whole, so that a change to an unrelated field is noticed
 * too.
 */
#include "teams/teams_form.h"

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

using db::TeamRecord;

// Gives a name the width it has in a record: "Aces" becomes 4 letters and 26 blanks, which is also
// how the list and the name box hold it.
std::string padded(std::string_view name) {
    return db::Text<30>(name).str();
}

class TeamsWindow : public ::testing::Test {
protected:
    TeamsWindow() { league.openOrCreate(); }

    // Stores a team behind the window's back, with week fields set so that changes show.
    TeamRecord store(int16_t id, std::string_view name, double points = 0) {
        // Goes through the shared Team buffer, so whatever the window last loaded there is
        // replaced. The record comes back as a copy for later comparison with the table.
        TeamRecord r;
        r.ID = id;
        r.Name = name;
        r.TotalPoints = points;
        r.Player1 = 11;
        r.Player2 = 12;
        r.Opponent = 3;
        r.Net = 70;
        r.WeekPoints = 6.5;
        league.team.buf = r;
        league.team.insert();
        return r;
    }

    // The Team table as stored, in number order (read without touching the shared buffer).
    std::vector<TeamRecord> stored() { return testing::storedRecords(league.team); }

    void open() {
        // Replaces the window of an earlier case, so that its boxes, buttons and refusal flag
        // start afresh. The harness and the league stay, and with them the message log and the
        // stored teams.
        form = std::make_unique<TeamsForm>(h.rt, league);
        form->show();
        h.runUntilIdle();
    }

    // Replaces a box's text as the user would: focus, select everything, type.
    void typeInto(ui::TextBox& box, std::string_view text) {
        // The click moves the focus, so coming from the number box it also sets off that box's
        // check before anything is typed.
        h.click(box);
        h.runUntilIdle();
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(box.text().size()));
        // Typing replaces the selected text, but typing nothing would leave it there; for an empty
        // text the selection has to be deleted with a key.
        if (text.empty()) h.press(ui::key::Back);
        h.type(text);
        h.runUntilIdle();
    }
    // Types a team number and leaves the box with Tab (towards the name box); okMessage
    // answers the message box that the number is expected to bring up.
    void enterNumber(std::string_view text, bool okMessage = false) {
        typeInto(form->txtTeamID, text);
        h.press(ui::key::Tab);
        // Queued before the window runs on, because the message box waits for an answer. Pass true
        // only when a message is expected.
        if (okMessage) h.answer(ui::kOk);
        h.runUntilIdle();
    }
    // Clicks a control, then answers the message boxes it is expected to bring up.
    void click(const ui::Control& c, std::initializer_list<int> answers = {}) {
        h.click(c);
        // The answers are used in the order given: deleting a team that has vanished needs Yes for
        // the question and then Ok for the message.
        for (int a : answers) h.answer(a);
        h.runUntilIdle();
    }

    // The on and off state of the three buttons as one value, so that a single comparison checks
    // them together and a failure covers the whole set.
    struct Buttons {
        bool add, update, remove;
        bool operator==(const Buttons&) const = default;
    };
    Buttons buttons() const {
        return {form->CmdAdd.enabled(), form->CmdUpdate.enabled(), form->CmdDelete.enabled()};
    }
    std::vector<std::string> items() const { return form->LstTeams.items(); }
    const ui::Control* focused() const { return form->activeControl(); }
    std::string lastMessage() const {
        auto m = h.messages();
        // With no message yet this gives an empty text, since back() on an empty vector is
        // undefined.
        return m.empty() ? "" : m.back();
    }

    testing::TempDir dir;
    db::League league;
    ui::Harness h;
    // Declared last and so destroyed first: the window holds references to the league and to the
    // harness's runtime, which must outlive it.
    std::unique_ptr<TeamsForm> form;
};

// Spelled out here instead of using the window's own constant, so that a changed wording makes the
// tests fail.
const char* const kRangeMessage = "Team ID Must Be Integer From 1 through 100.";

TEST_F(TeamsWindow, LayoutAndTabOrder) {
    open();
    EXPECT_EQ(form->caption(), "Teams");
    EXPECT_EQ((std::array{form->top(), form->left(), form->height(), form->width()}),
              (std::array{3, 13, 17, 65}));
    struct Place {
        const ui::Control* c;
        int top, left, height, width, tab;
    } places[] = {
        {&form->txtTeamID, 2, 8, 1, 8, 0},    {&form->txtName, 4, 8, 1, 24, 1},
        {&form->TxtPoints, 6, 8, 1, 8, 2},    {&form->LstTeams, 1, 33, 10, 30, 8},
        {&form->CmdUpdate, 12, 3, 3, 12, 3},  {&form->CmdAdd, 12, 17, 3, 12, 4},
        {&form->CmdDelete, 12, 31, 3, 12, 5}, {&form->CmdExit, 12, 45, 3, 12, 6},
    };
    for (const Place& p : places) {
        EXPECT_EQ(
            (std::array{p.c->top(), p.c->left(), p.c->height(), p.c->width(), p.c->tabIndex()}),
            (std::array{p.top, p.left, p.height, p.width, p.tab}))
            << p.c->name();
    }
    EXPECT_EQ(form->Label3.caption(), "Points:");
    EXPECT_EQ((std::array{form->Label3.top(), form->Label3.left()}), (std::array{6, 0}));
    EXPECT_EQ(form->CmdExit.tag, "CmdExit");
    EXPECT_EQ(form->CmdExit.caption(), "E&xit");
    // The number box has tab index 0, so it has the focus when the window opens, and with nothing
    // looked up yet no button is on.
    EXPECT_EQ(focused(), &form->txtTeamID);
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
}

TEST_F(TeamsWindow, LoadListsTheNamesInNumberOrder) {
    // Stored with the higher number first, and with names whose order agrees with the numbers, so
    // that the list cannot pass by keeping the order of insertion.
    store(30, "Zebras");
    store(4, "Aces");
    open();
    EXPECT_EQ(items(), (std::vector{padded("Aces"), padded("Zebras")}));
}

TEST_F(TeamsWindow, TheTeamNumberRuleWhenTheBoxIsLeft) {
    store(100, "Centurions", 12.5);
    // shownId tells whether the box was rewritten. A team that is found puts its own number there
    // with a leading blank, so 99.5 turns into " 100"; otherwise the text stays as typed, as with
    // "7".
    struct Case {
        std::string typed;
        bool message;
        Buttons after;
        std::string shownId, shownName;
    } cases[] = {
        {"100", false, {false, true, true}, " 100", padded("Centurions")},
        {"99.5", false, {false, true, true}, " 100", padded("Centurions")},  // halves to even
        {"7", false, {true, false, false}, "7", ""},
        {"0.4", false, {true, false, false}, "0.4", ""},  // passes, looks up team 0
        {"101", true, {false, false, false}, "101", ""},
        {"100.1", true, {false, false, false}, "100.1", ""},  // checked before rounding
        {"0", true, {false, false, false}, "0", ""},
        {"-3", true, {false, false, false}, "-3", ""},
        {"abc", true, {false, false, false}, "abc", ""},
        {"", false, {false, false, false}, "", ""},  // let pass, nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        open();
        // The log belongs to the harness and outlives each window; without clearing it, the
        // messages of earlier cases would be counted again.
        h.rt.clearDialogLog();
        enterNumber(c.typed, c.message);
        EXPECT_EQ(h.messages(),
                  c.message ? std::vector<std::string>{kRangeMessage} : std::vector<std::string>{});
        // An accepted or empty number lets Tab go on to the name box, while a refused one pulls
        // the focus back.
        EXPECT_EQ(focused(),
                  c.message ? static_cast<ui::Control*>(&form->txtTeamID) : &form->txtName);
        EXPECT_EQ(buttons(), c.after);
        EXPECT_EQ(form->txtTeamID.text(), c.shownId);
        EXPECT_EQ(form->txtName.text(), c.shownName);
        EXPECT_EQ(form->TxtPoints.text(), c.shownName.empty() ? "" : " 12.5");
    }
}

TEST_F(TeamsWindow, ARefusedOrEmptyNumberLeavesTheButtonsAndBoxes) {
    store(5, "Eagles", 3);
    open();
    enterNumber("5");
    ASSERT_EQ(buttons(), (Buttons{false, true, true}));
    // Team 5 stays on show after the refusal: its name, its points and the Update and Delete
    // buttons are those of the last number that was found.
    enterNumber("abc", true);
    EXPECT_EQ(h.messages(), std::vector<std::string>{kRangeMessage});
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));
    EXPECT_EQ(form->txtName.text(), padded("Eagles"));
    enterNumber("");
    // Still the one message from "abc": an empty box is let go without a word.
    EXPECT_EQ(h.messages().size(), 1u);
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));
    EXPECT_EQ(form->TxtPoints.text(), " 3");
}

// A stored name is 30 characters in a box 24 wide: the user must see its start, not the
// blanks at its end, both after a number lookup and after a click in the list.
TEST_F(TeamsWindow, AShownNameIsSeenFromItsStart) {
    store(5, "Eagles", 3);
    open();
    // Reads the drawn screen and not the box's text, because the text is the same whichever part
    // of it is in view. Only the first row with the "Name: " label is looked at.
    auto nameRowShows = [&](std::string_view text) {
        for (const std::string& row : h.screenText()) {
            if (row.find("Name: ") != std::string::npos) return row.find(text) != std::string::npos;
        }
        return false;
    };
    enterNumber("5");
    h.press(ui::key::Tab);  // on to the points box, so the name box shows without its caret
    h.runUntilIdle();
    EXPECT_TRUE(nameRowShows("Name: Eagles"));
    EXPECT_EQ(form->txtName.selStart(), 0);
    form->LstTeams.setListIndex(0);
    h.runUntilIdle();
    EXPECT_TRUE(nameRowShows("Name: Eagles"));
}

TEST_F(TeamsWindow, EnterInTheNumberBoxGoesToTheName) {
    store(5, "Eagles", 3);
    open();
    typeInto(form->txtTeamID, "5");
    // Enter only moves the focus; the name appears because leaving the number box sets off the
    // lookup.
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(focused(), &form->txtName);
    EXPECT_EQ(form->txtName.text(), padded("Eagles"));
}

TEST_F(TeamsWindow, LeavingTowardsExitSkipsTheCheckAndCloses) {
    open();
    // 500 would be refused on the way to any other control, so the empty message log shows that
    // the check was skipped.
    typeInto(form->txtTeamID, "500");
    click(form->CmdExit);
    EXPECT_TRUE(h.messages().empty());
    EXPECT_FALSE(form->loaded());
}

TEST_F(TeamsWindow, AddStoresANewTeamWithZeroWeekFields) {
    struct Case {
        std::string points;
        double stored;
    } cases[] = {{"25", 25}, {"", 0}, {"12.5", 12.5}, {"-1.25", -1.25}};
    // Each pass adds one team under the next number, so after the pass for id 3 the table holds
    // three records and the newest is the last in number order.
    int16_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("points \"" + c.points + "\"");
        open();
        enterNumber(std::to_string(id));
        ASSERT_EQ(buttons(), (Buttons{true, false, false}));
        typeInto(form->txtName, "Birdies");
        typeInto(form->TxtPoints, c.points);
        click(form->CmdAdd);
        EXPECT_TRUE(h.messages().empty());
        auto teams = stored();
        ASSERT_EQ(teams.size(), static_cast<size_t>(id));
        const TeamRecord& t = teams.back();
        EXPECT_EQ(t.RcdType, "T");
        EXPECT_EQ(t.ID, id);
        EXPECT_EQ(t.Name.str(), padded("Birdies"));
        EXPECT_EQ(t.TotalPoints, c.stored);
        // These fields are zero in the new record although the Team buffer is shared and may hold
        // another team's figures.
        EXPECT_EQ((std::array{t.Player1, t.Player2, t.Opponent, t.Net}),
                  (std::array<int16_t, 4>{}));
        EXPECT_EQ(t.WeekPoints, 0);
        EXPECT_EQ(items().back(), padded("Birdies"));
        EXPECT_EQ(focused(), &form->txtTeamID);
        EXPECT_EQ(buttons(), (Buttons{true, false, false}));  // Add leaves them as they are
        ++id;
    }
}

TEST_F(TeamsWindow, AddOfANumberAlreadyPresentWritesNothing) {
    open();
    enterNumber("8");
    ASSERT_EQ(buttons(), (Buttons{true, false, false}));
    // Stored after the lookup of 8 found nothing, so the window still has Add on. The insert
    // itself has to notice that the number is now taken.
    const TeamRecord before = store(8, "Old Name", 4);  // added meanwhile by another window
    form->txtName.setText("New Name");
    click(form->CmdAdd, {ui::kOk});
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, "This Team Already Exists");
    EXPECT_EQ(h.dialogs()[0].title, "Team Exists");
    EXPECT_EQ(stored(), std::vector{before});
}

TEST_F(TeamsWindow, NamesThatSortBeforeAAreRefused) {
    const TeamRecord before = store(8, "Old Name", 4);
    // An empty name, a leading blank and a digit each sort before "A". Each is tried with Add and
    // with Update, as both share the name check.
    for (const char* name : {"", " Lead Blank", "9 Irons"}) {
        for (bool update : {false, true}) {
            SCOPED_TRACE(std::string(name) + (update ? " update" : " add"));
            open();
            h.rt.clearDialogLog();
            // 8 is stored, which turns Update on; 9 is free, which turns Add on.
            enterNumber(update ? "8" : "9");
            // Set after the lookup, because finding team 8 fills the box with its stored name and
            // a missing team empties it.
            form->txtName.setText(name);
            click(update ? form->CmdUpdate : form->CmdAdd, {ui::kOk});
            EXPECT_EQ(h.messages(),
                      std::vector<std::string>{"Team Name Should Be More Descriptive"});
            EXPECT_EQ(focused(), &form->txtName);
            EXPECT_EQ(stored(), std::vector{before});
        }
    }
}

// Add, Update and Delete are each a step; after Undo the window shows the teams as they
// are again.
TEST_F(TeamsWindow, EachChangeIsAStepAndRefillShowsWhatUndoPutBack) {
    const TeamRecord eagles = store(8, "Eagles", 4);
    open();
    enterNumber("9");
    typeInto(form->txtName, "Birdies");
    click(form->CmdAdd);
    enterNumber("8");
    typeInto(form->TxtPoints, "17");
    click(form->CmdUpdate);
    enterNumber("9");
    click(form->CmdDelete, {ui::kYes});
    // The newest step comes first. The name in the Delete caption comes from the box, which held
    // it padded to 30 characters, yet it appears here without the blanks.
    EXPECT_EQ(undo::listSteps(league), (std::vector<undo::StepInfo>{{"Delete team Birdies", false},
                                                                    {"Update team Eagles", false},
                                                                    {"Add team Birdies", false}}));
    // The two undos take back the delete of team 9 and then the update of team 8. The add is left
    // standing, so both teams must be listed afterwards.
    ASSERT_TRUE(undo::undoStep(league).done);
    ASSERT_TRUE(undo::undoStep(league).done);
    // Fills the boxes and turns buttons on again, so that Refill has something to clear.
    enterNumber("8");
    form->Refill();
    h.runUntilIdle();
    EXPECT_EQ(items(), (std::vector{padded("Eagles"), padded("Birdies")}));
    for (const ui::TextBox* box : {&form->txtTeamID, &form->txtName, &form->TxtPoints})
        EXPECT_EQ(box->text(), "") << box->name();
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
    // The whole record is compared, so the 4 points from before the update must be back along with
    // the week fields.
    EXPECT_EQ(stored().front(), eagles);
}

TEST_F(TeamsWindow, UpdateChangesOnlyTheNameAndThePoints) {
    // A copy with non-zero week fields. Only name and points are changed in it below, so an update
    // that touched any other field would make the comparison fail.
    TeamRecord expected = store(8, "Old Name", 4);
    store(9, "Others", 1);
    open();
    enterNumber("8");
    ASSERT_EQ(buttons(), (Buttons{false, true, true}));
    // A lower-case name is accepted, since small letters sort after "A".
    typeInto(form->txtName, "new name");
    typeInto(form->TxtPoints, "17.75");
    click(form->CmdUpdate);
    EXPECT_TRUE(h.messages().empty());
    expected.Name = "new name";
    expected.TotalPoints = 17.75;
    auto teams = stored();
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0], expected);
    EXPECT_EQ(items()[0], padded("new name"));
    EXPECT_EQ(focused(), &form->txtTeamID);
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));
}

// Each stored change says so on the notice line, naming the team by number and name; a
// refused one says nothing there.
TEST_F(TeamsWindow, AddUpdateAndDeleteSayWhatTheyDidOnTheNoticeLine) {
    store(8, "Eagles", 4);
    open();
    enterNumber("3");
    typeInto(form->txtName, "Birdies");
    click(form->CmdAdd);
    EXPECT_EQ(h.rt.notice(), "Team 3 Birdies added");
    enterNumber("8");
    typeInto(form->txtName, "Hawks");
    click(form->CmdUpdate);
    EXPECT_EQ(h.rt.notice(), "Team 8 Hawks updated");
    enterNumber("3");
    click(form->CmdDelete, {ui::kYes});
    EXPECT_EQ(h.rt.notice(), "Team 3 Birdies deleted");
    enterNumber("3");
    typeInto(form->txtName, "Birdies");
    // Number 3 is free again after the delete, so Add is on; storing a team under it now makes the
    // Add fail.
    store(3, "Meanwhile");
    click(form->CmdAdd, {ui::kOk});
    EXPECT_EQ(lastMessage(), "This Team Already Exists");
    // The line is expected to be empty, so the notice of the delete before it must be gone as
    // well.
    EXPECT_EQ(h.rt.notice(), "");
}

TEST_F(TeamsWindow, UpdateOrDeleteOfANumberNoTeamHasSaysSo) {
    const TeamRecord before = store(8, "Eights", 4);
    for (bool update : {true, false}) {
        SCOPED_TRACE(update ? "update" : "delete");
        // Stored anew in each pass, since the pass before has removed it.
        store(9, "Nines");
        open();
        h.rt.clearDialogLog();
        enterNumber("9");
        ASSERT_EQ(buttons(), (Buttons{false, true, true}));
        // Removed straight from the table, so the window is not told and keeps Update and Delete
        // on. The handler finds out only when it looks the number up again.
        league.team.setIndex("IdIndex");  // another window deletes team 9 meanwhile
        league.team.seekEqual({9LL});
        league.team.remove();
        typeInto(form->txtName, "Nines Renamed");
        typeInto(form->TxtPoints, "3");
        if (update) {
            click(form->CmdUpdate, {ui::kOk});
        } else {
            click(form->CmdDelete, {ui::kYes, ui::kOk});
        }
        EXPECT_EQ(lastMessage(), "This Team Doesn't Exist");
        EXPECT_EQ(form->txtName.text(), "");
        EXPECT_EQ(form->TxtPoints.text(), "");
        // The number stays for the user to see or correct; only the name and points are emptied.
        EXPECT_EQ(form->txtTeamID.text(), " 9");
        EXPECT_EQ(focused(), &form->txtTeamID);
        EXPECT_EQ(stored(), std::vector{before});
    }
}

TEST_F(TeamsWindow, ClickingANameShowsTheFirstTeamOfThatName) {
    store(12, "Twins", 3);
    store(5, "Twins", 8);
    store(7, "Others", 1);
    open();
    // The list is in number order: 5 Twins, 7 Others, 12 Twins.
    ASSERT_EQ(items(), (std::vector{padded("Twins"), padded("Others"), padded("Twins")}));
    // Item 2 is team 12, but the window looks the clicked name up from the lowest number on and
    // shows team 5 with its 8 points.
    h.clickItem(form->LstTeams, 2);
    h.runUntilIdle();
    EXPECT_EQ(form->txtTeamID.text(), " 5");
    EXPECT_EQ(form->txtName.text(), padded("Twins"));
    EXPECT_EQ(form->TxtPoints.text(), " 8");
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));

    h.press(ui::key::Return);  // Enter in the list goes to the name box
    h.runUntilIdle();
    EXPECT_EQ(focused(), &form->txtName);
}

TEST_F(TeamsWindow, DeleteAsksAndRemovesOnlyOnYesLeavingPlayersAlone) {
    store(3, "Threes");
    const TeamRecord keep = store(4, "Fours");
    db::PlayerRecord p;
    p.ID = 1;
    p.Name = "Pat Member";
    // The player names the team about to be deleted; the end of the test checks that this number
    // is still there.
    p.Team = 3;
    league.player.buf = p;
    league.player.insert();
    open();
    enterNumber("3");

    // Pressing No must leave both records in place, and the same window is then used for the Yes,
    // with the number still in its box.
    click(form->CmdDelete, {ui::kNo});
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, "Do you Really Want To Delete This Team?");
    EXPECT_EQ(h.dialogs()[0].title, "Double Check");
    EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_EQ(stored().size(), 2u);

    click(form->CmdDelete, {ui::kYes});
    EXPECT_EQ(stored(), std::vector{keep});
    EXPECT_EQ(items(), std::vector{padded("Fours")});
    EXPECT_EQ(form->txtTeamID.text(), "");
    EXPECT_EQ(form->txtName.text(), "");
    EXPECT_EQ(form->TxtPoints.text(), "");
    EXPECT_EQ(focused(), &form->txtTeamID);
    EXPECT_EQ(buttons(), (Buttons{false, true, true}));  // Delete leaves them as they are

    league.player.setIndex("IdIndex");
    league.player.seekEqual({1LL});
    ASSERT_FALSE(league.player.eof());
    league.player.retrieve();
    EXPECT_EQ(league.player.buf.Team, 3);
}

TEST_F(TeamsWindow, AClickAfterARefusedNumberWritesNothingAndSaysItOnce) {
    // The click that takes the focus out of the number box still arrives after the box
    // has refused the number and taken the focus back.
    const TeamRecord before = store(8, "Eights", 4);
    // 40000 does not fit into 16 bits and would wrap to -25536 on common platforms if it were
    // narrowed first, so the range has to be checked on the wide value.
    for (const char* typed : {"500", "40000", "-3", "abc"}) {
        for (char op : {'a', 'u', 'd'}) {
            SCOPED_TRACE(std::string(typed) + " " + op);
            open();
            h.rt.clearDialogLog();
            // A valid number comes first because a button that is off would not take the click: 9
            // is free and turns Add on, 8 exists and turns Update and Delete on.
            enterNumber(op == 'a' ? "9" : "8");  // the button is on
            // A name that passes the name check, so that Add and Update get as far as the number.
            typeInto(form->txtName, "Renamed");
            typeInto(form->txtTeamID, typed);
            // A single Ok is enough: the box shows the message when it is left, and the click that
            // follows is refused silently. Delete does not reach its question either.
            click(op == 'a'   ? form->CmdAdd
                  : op == 'u' ? form->CmdUpdate
                              : form->CmdDelete,
                  {ui::kOk});
            EXPECT_EQ(h.messages(), std::vector<std::string>{kRangeMessage});
            EXPECT_EQ(focused(), &form->txtTeamID);
            EXPECT_EQ(form->txtName.text(), "Renamed");
            EXPECT_EQ(stored(), std::vector{before});
        }
    }
}

TEST_F(TeamsWindow, AddUpdateAndDeleteRefuseANumberOutsideOneToHundredThemselves) {
    const TeamRecord before = store(8, "Eights", 4);
    struct Case {
        const char* typed;
        char op;
    } cases[] = {
        {"0.4", 'a'},  // passes the box (team 0 looked up) but would store team 0
        {"", 'a'},     // an empty box passes the box silently
        {"40000", 'a'}, {"40000", 'u'}, {"40000", 'd'}, {"0.5", 'u'}, {"101", 'd'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.op);
        open();
        h.rt.clearDialogLog();
        // Must pass the name check, which Add and Update make before they look at the number.
        form->txtName.setText("Zeros");
        // Called as when the box was not left through the window's own focus change.
        form->txtTeamID.setText(c.typed);
        // Queued ahead because the handlers are called directly and the message box opens inside
        // that call. The box has not been refused on leaving, so this time the message comes from
        // the button's own check.
        h.answer(ui::kOk);
        if (c.op == 'a') form->CmdAdd_Click();
        if (c.op == 'u') form->CmdUpdate_Click();
        if (c.op == 'd') form->CmdDelete_Click();
        h.runUntilIdle();
        EXPECT_EQ(h.messages(), std::vector<std::string>{kRangeMessage});
        EXPECT_EQ(focused(), &form->txtTeamID);
        EXPECT_EQ(stored(), std::vector{before});
    }

    // 0.4 through the window: looked up as team 0, not found, Add on, and still refused.
    open();
    h.rt.clearDialogLog();
    enterNumber("0.4");
    ASSERT_EQ(buttons(), (Buttons{true, false, false}));
    // The failed lookup has emptied the name box, so a usable name is put back; otherwise Add
    // would stop at the name and not at the number.
    form->txtName.setText("Zeros");
    click(form->CmdAdd, {ui::kOk});
    EXPECT_EQ(h.messages(), std::vector<std::string>{kRangeMessage});
    EXPECT_EQ(stored(), std::vector{before});
}

}  // namespace
}  // namespace ludrix
