/*
 * Drives the players window with simulated keys, clicks and dialog answers on a headless runtime,
 * then compares what it shows and what it stored. A test usually puts records into the test
 * league, opens the window, acts through the fixture's helpers and reads the table back without
 * the window. Input takes effect as the harness runs until idle, and answers to dialogs are given
 * right after the click that raises them. The fixture shares its league with the window, so a test
 * can change records behind the window's back. A second fixture fixes the date for the statistics
 * page.
 */
#include "players/players_form.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/clock.h"
#include "common/files.h"
#include "platform/ui/headless.h"
#include "players/player_stats.h"
#include "testing/test_league.h"
#include "undo/steps.h"

namespace ludrix {
namespace {

using db::PlayerRecord;

// Passes the name through a 30-character field, so the expected text has the padding that the list
// and the name box show.
std::string padded(std::string_view name) {
    return db::Text<30>(name).str();
}

class PlayersWindow : public ::testing::Test {
protected:
    // A player with every field set, so that what a window changes or keeps shows.
    PlayerRecord store(int16_t id, std::string_view name, double handicap = db::kNoValue,
                       int16_t team = 4) {
        PlayerRecord p;
        p.ID = id;
        p.Name = name;
        p.Address1 = "1 Main St";
        p.Address2 = "Apt 2";
        p.City = "Springfield";
        p.State = "IL";
        p.ZipCode = "62701";
        p.Phone = "555-0100";
        p.Handicap = handicap;
        // The whole history gets the handicap, as for an established one. A test that needs a
        // handicap on fewer rounds changes the returned record and puts it back.
        p.history.fill(handicap);
        p.OldHcap = 3;
        p.OldGross = 41;
        p.Eagle = {1, 2, 3};
        p.Other = {4, 5, 6};
        p.Team = team;
        return put(p);
    }
    PlayerRecord put(const PlayerRecord& p) {
        // Writes straight to the table through the shared Player buffer, so no undo step is
        // recorded and the window is not told.
        league().player.buf = p;
        league().player.insert();
        return p;
    }
    // Deletes a player behind the window's back, as another window could.
    void removeStored(int16_t id) {
        // Leaves IdIndex selected and the buffer's position moved. The window has to cope with
        // that, which it does by selecting its own index before a seek.
        league().player.setIndex("IdIndex");
        league().player.seekEqual({static_cast<long long>(id)});
        ASSERT_FALSE(league().player.eof());
        league().player.remove();
    }

    void clearPlayers() {
        // The loop runs over a copy of the table, so removing records does not disturb it.
        for (const PlayerRecord& p : stored()) removeStored(p.ID);
    }

    // The Player table as stored, in number order (read without the shared buffer).
    std::vector<PlayerRecord> stored() { return testing::storedRecords(league().player); }
    std::optional<PlayerRecord> storedNamed(std::string_view name) {
        for (const PlayerRecord& p : stored())
            if (p.Name == name) return p;
        return std::nullopt;
    }

    void open() {
        // Opening again builds the new window before the old one is destroyed, and nothing typed
        // into the old one carries over.
        form = std::make_unique<PlayersForm>(h.rt, league());
        form->show();
        h.runUntilIdle();
        // Tests count dialogs from here, so whatever loading the window brought up is dropped.
        h.rt.clearDialogLog();
    }
    db::League& league() { return db.league; }

    // Into the name box as a user would: entering the box (which clears the form) first
    // when it does not have the focus.
    void typeName(std::string_view text) {
        // With the focus already in the box the text is added to what is there. Otherwise the
        // click runs TxtName_GotFocus, which empties the form before the typing starts.
        if (focused() != &form->TxtName) {
            h.click(form->TxtName);
            h.runUntilIdle();
        }
        h.type(text);
        h.runUntilIdle();
    }
    // Types the name and leaves the box with Tab.
    void enterName(std::string_view text) {
        typeName(text);
        // Tab is what runs TxtName_LostFocus, and with it the lookup of the name.
        h.press(ui::key::Tab);
        h.runUntilIdle();
    }
    // Replaces another box's text as the user would: focus, select everything, type.
    void typeInto(ui::TextBox& box, std::string_view text) {
        h.click(box);
        h.runUntilIdle();
        // Start 0 and a length of the whole text select everything, so the first key typed
        // replaces the old contents.
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(box.text().size()));
        // Typing an empty text would leave the selected contents in place, so they are deleted by
        // key.
        if (text.empty()) h.press(ui::key::Delete);
        h.type(text);
        h.runUntilIdle();
    }
    // Clicks a control, then answers the dialogs it is expected to bring up: message box
    // answers as numbers, input box answers as texts (nullopt cancels).
    using Answer = std::variant<int, std::optional<std::string>>;
    void click(const ui::Control& c, std::initializer_list<Answer> answers = {}) {
        h.click(c);
        // The answers go in before running until idle, since a dialog left unanswered would keep
        // the event from finishing.
        answerAll(std::vector<Answer>(answers));
        h.runUntilIdle();
    }
    void answerAll(const std::vector<Answer>& answers) {
        for (const Answer& a : answers) {
            if (const int* box = std::get_if<int>(&a)) {
                h.answer(*box);
            } else if (const auto& text = std::get<1>(a)) {
                h.answerInput(*text);
            } else {
                h.cancelInput();
            }
        }
    }
    void chooseFromList(int item) {
        h.clickItem(form->LstPlayers, item);
        h.runUntilIdle();
    }

    // The order is that of PlayersForm::setButtons, so a value here reads like the arguments
    // there.
    struct Buttons {
        bool add, update, remove, stats;
        bool operator==(const Buttons&) const = default;
    };
    Buttons buttons() const {
        return {form->CmdAdd.enabled(), form->CmdUpdate.enabled(), form->CmdDelete.enabled(),
                form->CmdStats.enabled()};
    }
    // The three button states the window uses: no name looked up yet, a stored player in the form,
    // and a new name that can be added.
    static constexpr Buttons kOff{false, false, false, false};
    static constexpr Buttons kFound{false, true, true, true};
    static constexpr Buttons kNew{true, false, false, false};

    std::vector<std::string> items() const { return form->LstPlayers.items(); }
    static std::vector<std::string> paddedAll(std::initializer_list<const char*> names) {
        std::vector<std::string> out;
        for (const char* n : names) out.push_back(padded(n));
        return out;
    }
    const ui::Control* focused() const { return form->activeControl(); }
    std::array<ui::TextBox*, 5> addressBoxes() const {
        return {&form->TxtAddress1, &form->TxtAddress2, &form->TxtCity, &form->TxtState,
                &form->TxtZipCode};
    }
    std::vector<const ui::Runtime::DialogRecord*> inputBoxes() const {
        std::vector<const ui::Runtime::DialogRecord*> out;
        for (const auto& d : h.dialogs())
            if (d.isInputBox) out.push_back(&d);
        return out;
    }

    // The order of these members matters: the form refers to the harness's runtime and to the
    // league, and members are destroyed in reverse order, so the form goes first.
    testing::TestLeague db;
    ui::Harness h;
    std::unique_ptr<PlayersForm> form;
};

// Spelled out here instead of being taken from the program, so that a changed wording makes the
// tests fail.
const char* const kDescriptive = "Player's Name Should Be More Descriptive";
const char* const kEstablished = "Is this Player's handicap Established?";
const char* const kRounds = "Number of Rounds Handicap Is Based On (0 - 20)";
const char* const kNotThere = "This Player Doesn't Exist";

// Checks the layout against a table of places, which repeats the numbers of the form's
// constructor: position, size, caption and tab index.
TEST_F(PlayersWindow, LayoutCaptionsAndTabOrder) {
    open();
    EXPECT_EQ(form->caption(), "Players");
    EXPECT_EQ((std::array{form->top(), form->left(), form->height(), form->width()}),
              (std::array{3, 3, 21, 74}));
    struct Place {
        const ui::Control* c;
        int top, left, height, width;
        std::string caption;
        int tab;  // -1: a label, after every control of the tab order
    } places[] = {
        {&form->Label1, 2, 6, 1, 6, "Name:", -1},
        {&form->TxtName, 2, 12, 1, 25, "", 0},
        {&form->Label6, 4, 1, 1, 10, "Address 1:", -1},
        {&form->TxtAddress1, 4, 12, 1, 32, "", 1},
        {&form->Label7, 6, 1, 1, 11, "Address 2:", -1},
        {&form->TxtAddress2, 6, 12, 1, 32, "", 2},
        {&form->Label8, 8, 6, 1, 6, "City:", -1},
        {&form->TxtCity, 8, 12, 1, 22, "", 3},
        {&form->Label9, 10, 5, 1, 6, "State:", -1},
        {&form->TxtState, 10, 12, 1, 4, "", 4},
        {&form->Label10, 12, 3, 1, 8, "ZipCode:", -1},
        {&form->TxtZipCode, 12, 12, 1, 11, "", 5},
        {&form->Label2, 14, 5, 1, 7, "Phone:", -1},
        {&form->txtPhone, 14, 12, 1, 19, "", 6},
        {&form->Label3, 12, 41, 1, 10, "Handicap:", -1},
        {&form->txtHandicap, 12, 51, 1, 8, "", 7},
        {&form->Label4, 14, 45, 1, 6, "Team:", -1},
        {&form->TxtTeam, 14, 51, 1, 6, "", 8},
        {&form->Label5, 1, 51, 1, 16, "   Player List", -1},
        {&form->LstPlayers, 2, 47, 9, 24, "", 14},
        {&form->CmdUpdate, 16, 3, 3, 10, "&Update", 9},
        {&form->CmdAdd, 16, 16, 3, 12, "&Add", 10},
        {&form->CmdDelete, 16, 31, 3, 12, "&Delete", 11},
        {&form->CmdStats, 16, 46, 3, 12, "&Stats", 12},
        {&form->CmdExit, 16, 60, 3, 11, "E&xit", 13},
    };
    // Without this count a control added to the form but missing from the table would go
    // unnoticed.
    EXPECT_EQ(form->controls().size(), std::size(places));
    for (const Place& p : places) {
        SCOPED_TRACE(p.c->name());
        EXPECT_EQ((std::array{p.c->top(), p.c->left(), p.c->height(), p.c->width()}),
                  (std::array{p.top, p.left, p.height, p.width}));
        if (p.tab >= 0) {
            EXPECT_EQ(p.c->tabIndex(), p.tab);
        } else {
            // 14 is the list's tab index, the last one in the tab order. A label's exact number
            // does not matter as long as it comes later.
            EXPECT_GT(p.c->tabIndex(), 14);
        }
        // Boxes and the list have no caption to read, so theirs stays empty, as in the table.
        std::string caption;
        if (auto* l = dynamic_cast<const ui::Label*>(p.c)) caption = l->caption();
        if (auto* b = dynamic_cast<const ui::CommandButton*>(p.c)) caption = b->caption();
        EXPECT_EQ(caption, p.caption);
    }
    EXPECT_EQ(focused(), &form->TxtName);
}

// The players are stored out of name order, so the expected list shows that loading sorts by name
// and not by number.
TEST_F(PlayersWindow, LoadListsEveryoneAndStartsAFreshStatisticsFile) {
    store(1, "smith ann");
    store(2, "Adams Bo");
    store(3, "Baker Cy");
    // The old file's name differs from kStatisticsFile in letter case.
    db.dir.write("playStat.PRT", "an old table\r\n");
    open();
    EXPECT_EQ(items(), paddedAll({"Adams Bo", "Baker Cy", "smith ann"}));
    EXPECT_FALSE(files::exists("PLAYSTAT.PRT"));
    EXPECT_EQ(buttons(), kOff);
    EXPECT_TRUE(h.messages().empty());
}

// Follows the list key by key. The filter uses the text before the key plus the key if it is a
// letter, so after Backspace the list is one key behind the box: "s" is left in the box while the
// names on "sM" are listed. "Ray Sm" is there to show that the middle of a name does not count.
TEST_F(PlayersWindow, TheNameBoxNarrowsTheListLetterByLetter) {
    for (const char* n : {"Sam Snead", "SMALL Tim", "smith Ann", "Smythe Bo", "Jones Al", "Ray Sm"})
        store(static_cast<int16_t>(stored().size() + 1), n);
    open();
    const auto s = paddedAll({"Sam Snead", "SMALL Tim", "smith Ann", "Smythe Bo"});
    const auto sm = paddedAll({"SMALL Tim", "smith Ann", "Smythe Bo"});
    const std::vector<std::string> none;
    struct Step {
        int key;  // a character typed, or key::Back
        std::string textAfter;
        std::vector<std::string> list;
    } steps[] = {
        {'s', "s", s},
        {'M', "sM", sm},
        {'1', "sM1", sm},              // a digit does not narrow: the text before the key counts
        {' ', "sM1 ", none},           // now "sM1" is the text before the key
        {ui::key::Back, "sM1", none},  // Backspace filters on the text before it
        {ui::key::Back, "sM", none},
        {ui::key::Back, "s", sm},
        {ui::key::Back, "", s},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("after \"" + step.textAfter + "\"");
        form->txtPhone.setText("555");  // an empty list clears phone and team
        form->TxtTeam.setText(" 3");
        if (step.key == ui::key::Back) {
            h.press(ui::key::Back);
        } else {
            h.type(std::string(1, static_cast<char>(step.key)));
        }
        h.runUntilIdle();
        EXPECT_EQ(form->TxtName.text(), step.textAfter);
        EXPECT_EQ(items(), step.list);
        // Phone and team go exactly when the list becomes empty; the other steps must leave them
        // alone.
        EXPECT_EQ(form->txtPhone.text(), step.list.empty() ? "" : "555");
        EXPECT_EQ(form->TxtTeam.text(), step.list.empty() ? "" : " 3");
    }
}

// Three blanks count as blank just like an empty box. In both cases Tab first reaches TxtAddress1,
// a text box, so the window sends the focus on to the list, and without a lookup the buttons stay
// off.
TEST_F(PlayersWindow, TabFromABlankNameGoesToTheListElseOnAfterTheLookup) {
    store(1, "Smith Ann", 12.4, 4);
    struct Case {
        std::string typed;
        const char* focusName;
        Buttons after;
    } cases[] = {
        {"", "LstPlayers", kOff},
        {"   ", "LstPlayers", kOff},
        {"Smith Ann", "TxtAddress1", kFound},
        {"Nobody", "TxtAddress1", kNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        open();
        enterName(c.typed);
        EXPECT_EQ(focused()->name(), c.focusName);
        EXPECT_EQ(buttons(), c.after);
    }
}

// Two names are typed in a letter case other than the stored one, the second also with trailing
// blanks, and both must still be found. The expected numbers start with a blank where a minus sign
// would go (" 4", " 12.4"), and a missing handicap shows as "-999" on this path.
TEST_F(PlayersWindow, LeavingTheNameBoxShowsTheStoredPlayer) {
    store(1, "Smith Ann", 12.4, 4);
    store(2, "Newman Al", db::kNoValue, 0);
    struct Case {
        std::string typed;
        std::string name, phone, team, handicap;
        std::array<std::string, 5> address;  // address lines, city, state, zip code
        Buttons after;
    } cases[] = {
        {"SMITH ann",
         padded("Smith Ann"),
         db::Text<16>("555-0100").str(),
         " 4",
         " 12.4",
         {padded("1 Main St"), padded("Apt 2"), db::Text<20>("Springfield").str(), "IL",
          db::Text<10>("62701").str()},
         kFound},
        {"newman al  ",
         padded("Newman Al"),
         db::Text<16>("555-0100").str(),
         " 0",
         "-999",
         {padded("1 Main St"), padded("Apt 2"), db::Text<20>("Springfield").str(), "IL",
          db::Text<10>("62701").str()},
         kFound},
        // A new name keeps what was typed into the address boxes.
        {"Nobody", "Nobody", "", "", "", {"typed", "typed", "typed", "typed", "typed"}, kNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        open();
        typeName(c.typed);
        // Set directly and not typed, because clicking another box would leave the name box and
        // run the lookup too early. The stale values prove that the lookup itself writes or clears
        // each box.
        for (ui::TextBox* box : addressBoxes()) box->setText("typed");
        form->txtPhone.setText("stale");
        form->txtHandicap.setText("stale");
        h.press(ui::key::Tab);
        h.runUntilIdle();
        EXPECT_EQ(form->TxtName.text(), c.name);
        EXPECT_EQ(form->txtPhone.text(), c.phone);
        EXPECT_EQ(form->TxtTeam.text(), c.team);
        EXPECT_EQ(form->txtHandicap.text(), c.handicap);
        std::array<std::string, 5> address;
        for (std::size_t i = 0; i < address.size(); ++i) address[i] = addressBoxes()[i]->text();
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(buttons(), c.after);
    }
}

// Update writes the address boxes back into the record. If the lookup by typed name did not fill
// them, Ann's stored address would be replaced by the blanks left when the name box was entered,
// or by Bo's address.
TEST_F(PlayersWindow, UpdateAfterTypingTheNameKeepsTheStoredAddress) {
    const PlayerRecord ann = store(1, "Smith Ann", 12.4, 4);
    PlayerRecord bo = ann;
    bo.ID = 2;
    bo.Name = "Adams Bo";
    bo.Address1 = "9 Elm Rd";
    bo.Address2 = "";
    bo.City = "Shelbyville";
    bo.State = "IN";
    bo.ZipCode = "46176";
    put(bo);
    open();
    chooseFromList(0);  // Bo's address is in the boxes, then the name box clears them
    enterName("Smith Ann");
    click(form->CmdUpdate);
    const auto now = storedNamed("Smith Ann");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Address1, ann.Address1);
    EXPECT_EQ(now->Address2, ann.Address2);
    EXPECT_EQ(now->City, ann.City);
    EXPECT_EQ(now->State, ann.State);
    EXPECT_EQ(now->ZipCode, ann.ZipCode);
    // The player shown first must not have been touched by the update of the second.
    EXPECT_EQ(storedNamed("Adams Bo")->Address1, bo.Address1);
}

// Covers the three ways to choose from the list: a click keeps the focus there, while Enter and a
// double click go on to the first address box.
TEST_F(PlayersWindow, ChoosingFromTheListFillsTheForm) {
    store(1, "Adams Bo", db::kNoValue, 0);
    store(2, "Smith Ann", 12.4, 7);
    open();
    chooseFromList(1);
    EXPECT_EQ(form->TxtName.text(), padded("Smith Ann"));
    EXPECT_EQ(form->TxtAddress1.text(), padded("1 Main St"));
    EXPECT_EQ(form->TxtAddress2.text(), padded("Apt 2"));
    EXPECT_EQ(form->TxtCity.text(), db::Text<20>("Springfield").str());
    EXPECT_EQ(form->TxtState.text(), "IL");
    EXPECT_EQ(form->TxtZipCode.text(), db::Text<10>("62701").str());
    EXPECT_EQ(form->txtPhone.text(), db::Text<16>("555-0100").str());
    EXPECT_EQ(form->TxtTeam.text(), " 7");
    EXPECT_EQ(form->txtHandicap.text(), " 12.4");
    EXPECT_EQ(buttons(), kFound);
    EXPECT_EQ(focused(), &form->LstPlayers);
    h.rt.refresh();  // the 30-character name shows from its start in the 25-cell box
    // The row is the form's top 3, plus 1, plus the name box's top 2, which makes 6. Had the view
    // stayed at the end of the 30 characters, the start of the name would be cut off.
    EXPECT_NE(h.screenRow(3 + 1 + 2).find("Name: Smith Ann  "), std::string::npos)
        << h.screenRow(6);

    chooseFromList(0);  // no handicap shows an empty box here
    EXPECT_EQ(form->TxtName.text(), padded("Adams Bo"));
    EXPECT_EQ(form->txtHandicap.text(), "");
    EXPECT_EQ(form->TxtTeam.text(), " 0");

    h.press(ui::key::Down);  // Enter in the list: as a double click
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtName.text(), padded("Smith Ann"));
    EXPECT_EQ(focused(), &form->TxtAddress1);

    // A new window, so the double click has to fill an empty form by itself.
    open();
    h.doubleClickItem(form->LstPlayers, 0);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtName.text(), padded("Adams Bo"));
    EXPECT_EQ(focused(), &form->TxtAddress1);
    EXPECT_EQ(buttons(), kFound);
}

// The click first takes the focus from the name box, so "sm" is looked up and not found before the
// list's own click runs. The lookup does not refill the list, so item 1 is still the one that was
// clicked, and the click's values have to win.
TEST_F(PlayersWindow, ClickingTheListWhileTypingANameShowsTheClickedPlayer) {
    store(1, "Smith Ann", 12.4, 7);
    store(2, "Smythe Bo", 3, 2);
    open();
    typeName("sm");
    chooseFromList(1);
    EXPECT_EQ(form->TxtName.text(), padded("Smythe Bo"));
    EXPECT_EQ(form->TxtAddress1.text(), padded("1 Main St"));
    EXPECT_EQ(form->TxtTeam.text(), " 2");
    EXPECT_EQ(buttons(), kFound);
}

// Walks through the events that change the buttons in one window, so each expected state also
// depends on the one before it.
TEST_F(PlayersWindow, TheButtonsFollowTheirTable) {
    store(1, "Smith Ann", 12.4, 7);
    open();
    EXPECT_EQ(buttons(), kOff) << "load";
    enterName("Smith Ann");
    EXPECT_EQ(buttons(), kFound) << "lookup found";
    h.click(form->TxtName);
    h.runUntilIdle();
    EXPECT_EQ(buttons(), kOff) << "name box entered";
    EXPECT_EQ(form->TxtName.text(), "");
    EXPECT_EQ(form->txtPhone.text(), "");
    EXPECT_EQ(form->txtHandicap.text(), "");
    // A beginning of a stored name narrows the list but is not a match: the lookup compares whole
    // names, so Add is offered.
    enterName("Smith");  // not a stored name, but the list still shows "Smith Ann"
    EXPECT_EQ(buttons(), kNew) << "lookup not found";
    ASSERT_EQ(items(), paddedAll({"Smith Ann"}));
    chooseFromList(0);
    EXPECT_EQ(buttons(), kFound) << "list click";
    enterName("Jones");
    click(form->CmdAdd);
    EXPECT_EQ(buttons(), kFound) << "end of add";
    click(form->CmdUpdate);
    EXPECT_EQ(buttons(), kFound) << "update leaves them";
    // Entering the box has already turned the buttons off. Tab from the blank name does no lookup
    // and sends the focus to the list.
    h.click(form->TxtName);
    h.press(ui::key::Tab);  // a blank name leaves them too
    h.runUntilIdle();
    EXPECT_EQ(buttons(), kOff);
    EXPECT_EQ(focused(), &form->LstPlayers);
}

// In the empty table the first player gets number 1. With 9 and 4 stored the next one is 10, the
// highest plus 1, so the free numbers in between are not used.
TEST_F(PlayersWindow, AddStoresANewPlayerWithTheNextNumberAndZeroCounters) {
    open();
    enterName("First One");
    click(form->CmdAdd);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].ID, 1);

    // The new record must not inherit anything from the highest-numbered player.
    const PlayerRecord last = store(9, "Last One", 14, 3);
    // Stored after number 9, so taking the latest record instead of the highest number would give
    // 5.
    store(4, "Middle One", 10, 3);
    open();
    enterName("Jones Al");
    typeInto(form->TxtAddress1, "12 Elm");
    typeInto(form->TxtAddress2, "Suite 400 of the very long building name");
    typeInto(form->TxtCity, "Shelbyville");
    typeInto(form->TxtState, "OH");
    typeInto(form->TxtZipCode, "45101");
    typeInto(form->txtPhone, "555-0199");
    typeInto(form->TxtTeam, "12.5");
    click(form->CmdAdd);
    // An empty handicap box means no handicap, so the question whether it is established is not
    // asked.
    EXPECT_TRUE(h.dialogs().empty());
    const auto added = storedNamed("Jones Al");
    ASSERT_TRUE(added);
    // Starts from a fresh record and sets what the form supplies, so the comparison also covers
    // the fields that must keep their defaults.
    PlayerRecord expected;
    expected.ID = 10;
    expected.Name = "Jones Al";
    expected.Address1 = "12 Elm";
    expected.Address2 = "Suite 400 of the very long building name";  // cut to 30
    expected.City = "Shelbyville";
    expected.State = "OH";
    expected.ZipCode = "45101";
    expected.Phone = "555-0199";
    expected.Team = 12;  // a half goes to the even neighbour
    expected.Handicap = db::kNoValue;
    expected.history.fill(db::kNoValue);
    EXPECT_EQ(*added, expected);
    // This record was in the buffer while the new number was worked out; the insert must not have
    // changed it.
    EXPECT_EQ(storedNamed("Last One"), last);
    // The list is filtered by the name still in the box, so just the new player is left.
    EXPECT_EQ(items(), paddedAll({"Jones Al"}));
    EXPECT_EQ(buttons(), kFound);
    EXPECT_EQ(focused(), &form->TxtAddress1);
}

// Each case gives the handicap typed, the answers and the number of history entries that must hold
// it. In the "-3.5" case five answers are refused, 20.7 among them because it rounds to 21, and
// then 20.4 is taken as 20. "3.5" rounds to 4, the even neighbour. Cancelling the input box asks
// again.
TEST_F(PlayersWindow, AddSeedsTheHandicapHistory) {
    const std::optional<std::string> cancel;
    auto text = [](const char* s) { return Answer(std::optional<std::string>(s)); };
    struct Case {
        std::string handicap;
        std::vector<Answer> answers;  // to the established question, then the rounds box
        double stored;
        int slots;  // history entries holding the handicap; the rest -999
    } cases[] = {
        {"", {}, db::kNoValue, 0},
        {"12.4", {ui::kYes}, 12.4, 20},
        {"12.4", {ui::kNo, text("5")}, 12.4, 5},
        {"12.4", {ui::kNo, text("1")}, 12.4, 1},
        {"12.4", {ui::kNo, text("20")}, 12.4, 20},
        {"12.4", {ui::kNo, text("0")}, db::kNoValue, 0},
        {"12.4", {ui::kNo, text("ZERO")}, db::kNoValue, 0},
        {"12.4", {ui::kNo, text("zErO")}, db::kNoValue, 0},
        {"-3.5",
         {ui::kNo, text("21"), text("-1"), text(""), text("many"), text("20.7"), text("20.4")},
         -3.5,
         20},
        {"7", {ui::kNo, Answer(cancel), text("20.5")}, 7, 20},  // half to even: 20
        {"7", {ui::kNo, text("3.5")}, 7, 4},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Case " + std::to_string(++n);
        SCOPED_TRACE(name);
        open();
        enterName(name);
        typeInto(form->txtHandicap, c.handicap);
        // Clicked through the harness, as the fixture's `click` takes a braced list and the
        // answers here are a vector.
        h.click(form->CmdAdd);
        answerAll(c.answers);
        h.runUntilIdle();
        const auto p = storedNamed(name);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Handicap, c.stored);
        // Entries count from the start of the history: for 5 rounds, indexes 0 to 4 hold the
        // handicap and 5 to 19 hold -999.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(p->history[i], i < c.slots ? c.stored : db::kNoValue) << "entry " << i + 1;

        const auto& d = h.dialogs();
        // One dialog per answer proves that each refused answer brought the question back once and
        // that nothing was asked after the accepted one.
        ASSERT_EQ(d.size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(d[0].text, kEstablished);
            EXPECT_EQ(d[0].title, "Established Handicap");
            EXPECT_EQ(d[0].buttons, ui::kYesNo | ui::kDefaultButton1);
        }
        // The dialogs after the first are the repeated question for the rounds, which has no
        // title.
        for (std::size_t i = 1; i < d.size(); ++i) {
            EXPECT_TRUE(d[i].isInputBox);
            EXPECT_EQ(d[i].text, kRounds);
            EXPECT_EQ(d[i].title, "");
        }
    }
}

// A leading blank, a digit and "#" come before the letter A. The lookup just reports such names as
// new and turns Add on; the refusal comes when Add is pressed.
TEST_F(PlayersWindow, AddRefusesNamesThatSortBeforeA) {
    for (const char* name : {" Lead Blank", "9 Irons", "#1 Golfer"}) {
        SCOPED_TRACE(name);
        open();
        enterName(name);
        ASSERT_EQ(buttons(), kNew);
        click(form->CmdAdd, {ui::kOk});
        EXPECT_EQ(h.messages(), std::vector<std::string>{kDescriptive});
        EXPECT_EQ(focused(), &form->TxtName);
        EXPECT_TRUE(stored().empty());
    }
}

// 40000 is above the 16-bit maximum of 32767, -32769 is one below the minimum, and 1E999 is too
// large for a double. The message gives 1E9 in plain digits. Each case runs through both Add and
// Update, as each makes the checks itself.
TEST_F(PlayersWindow, NumbersThatDoNotFitAreRefusedNamingTheBox) {
    const PlayerRecord before = store(1, "Smith Ann", 12.4, 4);
    struct Case {
        const char* team;
        const char* handicap;
        const char* message;  // its beginning
        const char* focus;
    } cases[] = {
        {"40000", "9", "Team: 40000 does not fit", "TxtTeam"},
        {"-32769", "9", "Team: -32769 does not fit", "TxtTeam"},
        {"1E9", "9", "Team: 1000000000 does not fit", "TxtTeam"},
        {"5", "1E999", "Handicap: the number is too large", "txtHandicap"},
    };
    for (const Case& c : cases) {
        for (bool update : {false, true}) {
            SCOPED_TRACE(std::string(c.team) + "/" + c.handicap + (update ? " update" : " add"));
            open();
            enterName(update ? "Smith Ann" : "Jones Al");
            typeInto(form->TxtTeam, c.team);
            typeInto(form->txtHandicap, c.handicap);  // no handicap question before the refusal
            click(update ? form->CmdUpdate : form->CmdAdd, {ui::kOk});
            // Exactly one message: with a valid handicap of 9 beside a bad team number, the
            // question about the handicap must not have come up.
            ASSERT_EQ(h.messages().size(), 1u);
            EXPECT_EQ(h.messages()[0].rfind(c.message, 0), 0u) << h.messages()[0];
            EXPECT_EQ(focused()->name(), c.focus);
            // The stored player is compared as a whole, so a refused Update that wrote part of the
            // form would fail here.
            EXPECT_EQ(stored(), std::vector{before});
        }
    }
}

// The player appears after the lookup has already turned Add on, so Add has to look once more
// before it writes.
TEST_F(PlayersWindow, AddOfANameStoredInAnotherCaseWritesNothing) {
    open();
    enterName("ann lee");
    ASSERT_EQ(buttons(), kNew);
    const PlayerRecord other = store(3, "Ann Lee", 8, 2);  // added meanwhile elsewhere
    // With a handicap in the box, a single message shows that the name is checked before the
    // handicap question is asked.
    typeInto(form->txtHandicap, "5");
    click(form->CmdAdd, {ui::kOk});
    EXPECT_EQ(h.messages(), std::vector<std::string>{"This Player Already Exists!"});
    EXPECT_EQ(stored(), std::vector{other});
    EXPECT_EQ(items(), paddedAll({"Ann Lee"}));
    // The name now belongs to a stored player, so the buttons end as after a successful add.
    EXPECT_EQ(buttons(), kFound);
    EXPECT_EQ(focused(), &form->TxtAddress1);
}

// 32767 is the largest player number, so there is no next one. Add has to stop before it builds a
// record, and the message has to name that number.
TEST_F(PlayersWindow, AddWhenTheHighestNumberIsInUseIsRefused) {
    const PlayerRecord top = store(32767, "Top Number");
    open();
    enterName("One More");
    click(form->CmdAdd, {ui::kOk});
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_NE(h.messages()[0].find("32767"), std::string::npos);
    EXPECT_EQ(stored(), std::vector{top});
}

// The same missing handicap shows as an empty box from the list and as "-999" from the name box.
// Neither counts as a change, so Update must keep the handicap and its history.
TEST_F(PlayersWindow, UpdateKeepsAnUntouchedHandicapAndTheCounters) {
    struct Case {
        double handicap;
        bool fromList;
        const char* shown;
    } cases[] = {
        {db::kNoValue, true, ""},
        {db::kNoValue, false, "-999"},
        {12, true, " 12"},
        {12, false, " 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromList ? "list, " : "name box, ") + c.shown);
        clearPlayers();
        PlayerRecord before = store(7, "Smith Ann", c.handicap, 4);
        // `store` served to build the record; it goes back in with a handicap on 3 rounds, so that
        // a history seeded anew, with another number of entries, would show.
        removeStored(7);
        before.history.fill(db::kNoValue);  // a handicap on 3 rounds
        for (int i = 0; i < 3; ++i) before.history[i] = c.handicap;
        put(before);
        open();
        if (c.fromList) {
            chooseFromList(0);
        } else {
            enterName("smith ann");
        }
        ASSERT_EQ(form->txtHandicap.text(), c.shown);
        typeInto(form->TxtCity, "Capital City");
        typeInto(form->TxtTeam, "9");
        click(form->CmdUpdate);
        // A handicap taken as changed would bring up the question about it, so the empty log shows
        // that it was left alone.
        EXPECT_TRUE(h.dialogs().empty());
        PlayerRecord expected = before;
        expected.City = "Capital City";
        expected.Team = 9;  // both lookups show the address, so the rest of it is kept
        EXPECT_EQ(stored(), std::vector{expected});
        EXPECT_EQ(focused(), &form->TxtAddress1);
    }
}

// A stored address fills its box with its padding: End goes after its last letter, and
// what is typed there is stored, as the box shows it (the padding does not push it past
// the field's width).
TEST_F(PlayersWindow, AStoredFieldIsEditedAsItLooks) {
    PlayerRecord before = store(7, "Smith Ann", 12, 4);
    open();
    chooseFromList(0);
    h.click(form->TxtAddress1);
    h.press(ui::key::End);
    h.type(" Rear");
    h.runUntilIdle();
    EXPECT_EQ(form->TxtAddress1.text(), "1 Main St Rear");
    h.click(form->TxtCity);
    h.press(ui::key::End);
    // Removes the "d" of "Springfield" and not a blank of the padding, so the typed "x" gives
    // "Springfielx".
    h.press(ui::key::Back);
    h.type("x");
    h.runUntilIdle();
    click(form->CmdUpdate);
    EXPECT_TRUE(h.dialogs().empty());
    before.Address1 = "1 Main St Rear";
    before.City = "Springfielx";
    EXPECT_EQ(stored(), std::vector{before});
}

// The name box is used to find the record and is not written into it. Since letter case does not
// count in the lookup, a rename by spelling would otherwise slip through.
TEST_F(PlayersWindow, UpdateNeverRenames) {
    const PlayerRecord before = store(7, "Smith Ann", 12, 4);
    open();
    chooseFromList(0);
    // Set directly, as entering the box would empty the form first.
    form->TxtName.setText("SMITH ANN");  // the box differs in case and trailing blanks
    click(form->CmdUpdate);
    EXPECT_EQ(stored(), std::vector{before});

    enterName("smith ann");  // the lookup shows the stored spelling
    EXPECT_EQ(form->TxtName.text(), padded("Smith Ann"));
    click(form->CmdUpdate);
    EXPECT_EQ(stored()[0].Name, before.Name);
}

// Unlike a new player, who gets no handicap, an existing one gets handicap 0 when it rests on 0
// rounds; in both cases the history holds no values. Clearing the box removes the handicap without
// a question, and typing "-999" over a missing one is no change.
TEST_F(PlayersWindow, UpdateOfAChangedHandicapSeedsTheHistory) {
    auto text = [](const char* s) { return Answer(std::optional<std::string>(s)); };
    struct Case {
        double before;
        std::string typed;
        std::vector<Answer> answers;
        double stored;
        int slots;
    } cases[] = {
        {10, "12", {ui::kYes}, 12, 20},
        {10, "12", {ui::kNo, text("3")}, 12, 3},
        {10, "12", {ui::kNo, text("ZERO")}, 0, 0},  // 0 rounds: handicap 0 here
        {10, "12", {ui::kNo, text("0")}, 0, 0},
        {10, "", {}, db::kNoValue, 0},  // cleared: no handicap, without a question
        {db::kNoValue, "8", {ui::kYes}, 8, 20},
        {db::kNoValue, "-999", {}, db::kNoValue, 20},  // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " to \"" + c.typed + "\"");
        clearPlayers();
        // The expected record is the stored one with the handicap and history replaced below, so
        // anything else that Update changes makes the case fail.
        PlayerRecord expected = store(7, "Smith Ann", c.before, 4);
        open();
        chooseFromList(0);
        typeInto(form->txtHandicap, c.typed);
        h.click(form->CmdUpdate);
        answerAll(c.answers);
        h.runUntilIdle();
        EXPECT_EQ(h.dialogs().size(), c.answers.size());
        expected.Handicap = c.stored;
        for (int i = 0; i < 20; ++i) expected.history[i] = i < c.slots ? c.stored : db::kNoValue;
        EXPECT_EQ(stored(), std::vector{expected});
    }
}

// Two refusals: a name that fails its check, and a player who is gone by the time Update looks the
// name up.
TEST_F(PlayersWindow, UpdateRefusals) {
    const PlayerRecord keep = store(1, "Adams Bo", 5, 1);
    store(2, "Smith Ann", 12, 4);
    open();
    chooseFromList(1);
    form->TxtName.setText(" Smith Ann");
    click(form->CmdUpdate, {ui::kOk});
    EXPECT_EQ(h.messages(), std::vector<std::string>{kDescriptive});
    EXPECT_EQ(focused(), &form->TxtName);

    // The first refusal put the focus into the name box, which emptied the form and listed
    // everyone again, so the player has to be chosen once more.
    chooseFromList(1);
    removeStored(2);  // deleted meanwhile by another window
    h.rt.clearDialogLog();
    click(form->CmdUpdate, {ui::kOk});
    EXPECT_EQ(h.messages(), std::vector<std::string>{kNotThere});
    EXPECT_EQ(stored(), std::vector{keep});
    EXPECT_EQ(items(), std::vector<std::string>{});  // refilled with the name in the box
    EXPECT_EQ(focused(), &form->TxtAddress1);
}

// No leaves the records as they are and puts the focus on the list. The second button is the
// default, so a deletion takes a deliberate Yes.
TEST_F(PlayersWindow, DeleteAsksAndRemovesOnlyOnYes) {
    const PlayerRecord keep = store(1, "Adams Bo", 5, 1);
    store(2, "Smith Ann", 12, 4);
    open();
    chooseFromList(1);
    click(form->CmdDelete, {ui::kNo});
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, "Do you Really Want To Delete This Player?");
    EXPECT_EQ(h.dialogs()[0].title, "Double Check");
    EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(focused(), &form->LstPlayers);

    chooseFromList(1);
    click(form->CmdDelete, {ui::kYes});
    EXPECT_EQ(stored(), std::vector{keep});
    EXPECT_EQ(items(), paddedAll({"Adams Bo"}));
    // The delete itself empties the name, phone and team; the rest are emptied when the focus
    // enters the name box.
    for (const ui::TextBox* box :
         {&form->TxtName, &form->TxtAddress1, &form->TxtAddress2, &form->TxtCity, &form->TxtState,
          &form->TxtZipCode, &form->txtPhone, &form->txtHandicap, &form->TxtTeam})
        EXPECT_EQ(box->text(), "") << box->name();
    EXPECT_EQ(focused(), &form->TxtName);
    EXPECT_EQ(buttons(), kOff);
}

// The window asks before it looks the name up, so the question comes first and the message that
// the player is missing comes second. The name stays in the box, unlike after a successful delete.
TEST_F(PlayersWindow, DeleteOfANameNoPlayerHasSaysSo) {
    const PlayerRecord keep = store(1, "Adams Bo", 5, 1);
    store(2, "Smith Ann", 12, 4);
    open();
    chooseFromList(1);
    removeStored(2);
    click(form->CmdDelete, {ui::kYes, ui::kOk});
    ASSERT_EQ(h.messages().size(), 2u);
    EXPECT_EQ(h.messages()[1], kNotThere);
    EXPECT_EQ(form->txtPhone.text(), "");
    EXPECT_EQ(form->txtHandicap.text(), "");
    EXPECT_EQ(form->TxtTeam.text(), "");
    EXPECT_EQ(form->TxtName.text(), padded("Smith Ann"));
    EXPECT_EQ(focused(), &form->txtPhone);
    EXPECT_EQ(stored(), std::vector{keep});
}

// Adds a fixed date to the window fixture, because the heading of a statistics page holds today's
// date.
class PlayersStatistics : public PlayersWindow {
protected:
    PlayersStatistics() {
        std::tm t{};
        // `tm_year` counts from 1900 and `tm_mon` from 0, so this is 9 May 2026, which the page
        // shows as 05-09-2026.
        t.tm_year = 2026 - 1900;
        t.tm_mon = 4;
        t.tm_mday = 9;
        clock::setFixed(t);
    }
    // The fixed date is shared by the whole program, so it has to be lifted again for the tests
    // that follow.
    ~PlayersStatistics() override { clock::setFixed(std::nullopt); }

    // The one bogey on a par 3 is added to the counts given. {1, 1, 1} therefore means 2 holes of
    // par 3 and 1 each of par 4 and par 5, enough for a table.
    PlayerRecord withCounts(int16_t id, std::string_view name, std::array<int16_t, 3> par) {
        PlayerRecord p;
        p.ID = id;
        p.Name = name;
        p.Par = par;
        p.Bogie = {1, 0, 0};
        return put(p);
    }
};

// The same player is shown twice, with No and then with Yes, so the file must be missing after the
// first answer and start with that player's page after the second.
TEST_F(PlayersStatistics, TheTableIsShownAndAddedToTheFileOnYes) {
    const PlayerRecord ann = withCounts(1, "Ann Smith", {1, 1, 1});
    withCounts(2, "Bo Jones", {2, 3, 4});
    open();
    chooseFromList(0);
    click(form->CmdStats, {ui::kNo});
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].title, "Ann Smith Statistics");
    EXPECT_EQ(h.dialogs()[0].text, statisticsText(ann));
    EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_EQ(focused(), &form->TxtAddress1);
    EXPECT_FALSE(files::exists(kStatisticsFile));

    click(form->CmdStats, {ui::kYes});
    chooseFromList(1);
    click(form->CmdStats, {ui::kYes});
    EXPECT_EQ(focused(), &form->TxtAddress1);
    const std::string file = db.dir.read(kStatisticsFile);
    // 25 blanks and the 20 characters of "Ann Smith Statistics" fill 45 columns; 18 more blanks
    // bring it to 63, so the date starts at column 64. Searching backwards from position 0 can
    // match at the very beginning alone.
    EXPECT_EQ(file.rfind(std::string(25, ' ') + "Ann Smith Statistics" + std::string(18, ' ') +
                             "05-09-2026\r\n\r\n            Par 3",
                         0),
              0u);
    EXPECT_NE(file.find(std::string(25, ' ') + "Bo Jones Statistics"), std::string::npos);
    // The question at the end of the message box text must not get into the file.
    EXPECT_EQ(file.find("Would You Like"), std::string::npos);
    std::size_t pages = 0;
    // A page ends with a line that holds a form feed alone, so counting those lines counts the
    // pages; stepping on by one keeps the search from finding the same line again.
    for (std::size_t at = 0; (at = file.find("\r\n\f\r\n", at)) != std::string::npos; ++at) ++pages;
    EXPECT_EQ(pages, 2u);

    open();  // a new window starts the file afresh
    EXPECT_FALSE(files::exists(kStatisticsFile));
}

// Ann has no hole of par 5, so that column's shares would have 0 as their divisor and no table can
// be made, although the other two columns have counts.
TEST_F(PlayersStatistics, NoTableForAnUnknownPlayerOrTooFewHoles) {
    withCounts(1, "Ann Smith", {1, 1, 0});  // no par-5 hole counted
    withCounts(2, "Bo Jones", {1, 1, 1});
    open();
    chooseFromList(0);
    click(form->CmdStats, {ui::kOk});
    EXPECT_EQ(h.messages(),
              std::vector<std::string>{"Insufficient Data For Statistics On This Player"});
    EXPECT_EQ(h.dialogs()[0].title, "");

    // Bo has enough holes but is removed after being chosen. Stats looks the name up again and so
    // finds nobody.
    chooseFromList(1);
    removeStored(2);
    h.rt.clearDialogLog();
    click(form->CmdStats, {ui::kOk});
    EXPECT_EQ(h.messages(), std::vector<std::string>{"Invalid Player Selected"});
    EXPECT_EQ(h.dialogs()[0].title, "");
    EXPECT_FALSE(files::exists(kStatisticsFile));
}

// The failure has to end as a message in the window instead of an exception that leaves the event.
TEST_F(PlayersStatistics, AFileThatCannotBeWrittenIsReported) {
    withCounts(1, "Ann Smith", {1, 1, 1});
    open();
    // Created after the window has opened, as loading deals with anything of that name it finds. A
    // directory cannot be opened for appending.
    std::filesystem::create_directory(kStatisticsFile);  // in the way of the file
    chooseFromList(0);
    click(form->CmdStats, {ui::kYes, ui::kOk});
    // The first message is the table with its question, the second is the error with the file's
    // name.
    ASSERT_EQ(h.messages().size(), 2u);
    EXPECT_NE(h.messages()[1].find(kStatisticsFile), std::string::npos) << h.messages()[1];
    EXPECT_EQ(focused(), &form->TxtAddress1);
}

// Each stored change says so on the notice line; a refused one does not.
TEST_F(PlayersWindow, AddUpdateAndDeleteSayWhatTheyDidOnTheNoticeLine) {
    store(2, "Smith Ann", 12, 4);
    open();
    enterName("Adams Bob");
    click(form->CmdAdd);
    EXPECT_EQ(h.rt.notice(), "Player Adams Bob added");
    typeInto(form->TxtCity, "Capital City");
    EXPECT_EQ(h.rt.notice(), "") << "gone at the next key";
    click(form->CmdUpdate);
    EXPECT_EQ(h.rt.notice(), "Player Adams Bob updated");
    // Typed in small letters on purpose: the notice takes the name from the deleted record, not
    // from the box.
    enterName("smith ann");
    click(form->CmdDelete, {ui::kYes});
    EXPECT_EQ(h.rt.notice(), "Player Smith Ann deleted") << "the stored spelling";

    enterName("Adams Bob");
    // The leading blank makes the name check refuse the update, so nothing is stored and no notice
    // may appear.
    form->TxtName.setText(" Adams Bob");
    click(form->CmdUpdate, {ui::kOk});
    EXPECT_EQ(h.messages().back(), kDescriptive);
    EXPECT_EQ(h.rt.notice(), "");
}

// Add, Update and Delete are each a step; after Undo the window shows the players as they
// are again.
TEST_F(PlayersWindow, EachChangeIsAStepAndRefillShowsWhatUndoPutBack) {
    const PlayerRecord adams = store(1, "Adams Bo", 5, 1);
    open();
    enterName("Jones Al");
    click(form->CmdAdd);
    enterName("Adams Bo");
    typeInto(form->txtPhone, "555-0000");
    click(form->CmdUpdate);
    enterName("Jones Al");
    click(form->CmdDelete, {ui::kYes});
    // The steps are listed newest first. The player stored directly by the fixture is not among
    // them.
    EXPECT_EQ(undo::listSteps(league()),
              (std::vector<undo::StepInfo>{{"Delete player Jones Al", false},
                                           {"Update player Adams Bo", false},
                                           {"Add player Jones Al", false}}));
    // The two undos take back the deletion and then the update, so Jones Al is there again and
    // Adams Bo has the old phone number. The step that added Jones Al stays done.
    ASSERT_TRUE(undo::undoStep(league()).done);
    ASSERT_TRUE(undo::undoStep(league()).done);
    enterName("Adams");  // the form now shows something else
    // Called directly, as undoing the steps above changed the table without telling the window.
    form->Refill();
    h.runUntilIdle();
    EXPECT_EQ(items(), paddedAll({"Adams Bo", "Jones Al"}));
    for (const ui::TextBox* box : {&form->TxtName, &form->txtPhone, &form->TxtTeam})
        EXPECT_EQ(box->text(), "") << box->name();
    EXPECT_EQ(buttons(), kOff);
    EXPECT_EQ(storedNamed("Adams Bo"), adams);
}

TEST_F(PlayersWindow, ExitClosesTheWindow) {
    open();
    click(form->CmdExit);
    // The fixture still owns the form after Exit has unloaded it, so it can be asked whether it is
    // loaded.
    EXPECT_FALSE(form->loaded());
}

}  // namespace
}  // namespace ludrix
