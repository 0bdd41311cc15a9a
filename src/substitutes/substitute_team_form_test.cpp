/*
 * Drives the modal window that picks a substitute team for a player, through a headless harness
 * instead of a real screen. The fixture fills a test league with four teams and one player. A test
 * queues its keys, clicks and message-box answers first and only then opens the window, which
 * works through them until it closes. The outcome is read from the returned team number, the
 * shared Team and Player buffers, the message log and the notice line.
 */
#include "substitutes/substitute_team_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "substitutes/substitute_team.h"
#include "testing/test_league.h"

namespace ludrix {
namespace {

// List items and the player box carry the full stored width, so expected texts pass through the
// same 30-character type: "Sevens" becomes 6 letters and 24 blanks.
std::string padded(std::string_view name) {
    return db::Text<30>(name).str();
}

class SubstituteWindow : public ::testing::Test {
protected:
    // The teams are added out of number order on purpose: the window must list 3, 7, 12, 20, so
    // item 2 (counted from 0) is team 12 and not the third one added.
    SubstituteWindow() {
        db.addTeam(12, "Twelves");
        db.addTeam(3, "Threes");
        db.addTeam(7, "Sevens");
        db.addTeam(20, "Twenties");
        db.addPlayer(5, "Sub Stitute");
    }

    // The Team table as stored, in number order (read without the shared buffer).
    std::vector<db::TeamRecord> teams() { return testing::storedRecords(db.league.team); }

    // Runs round entry's question for the player, with the scripted input queued first.
    std::optional<int16_t> ask(int16_t playerId, const std::function<void()>& script) {
        // The input has to be queued before the call, which returns only once the window has
        // closed; without a closing key or click in the script there would be nothing to end it.
        script();
        return chooseSubstituteTeam(h.rt, db.league, playerId);
    }
    void selectItem(int item) {  // keyboard: first item, then down
        // Home gives a known start whatever was selected before; item 2 is then Home, Down, Down.
        h.press(ui::key::Home);
        for (int i = 0; i < item; ++i) h.press(ui::key::Down);
    }

    testing::TestLeague db;
    ui::Harness h;
};

TEST_F(SubstituteWindow, LayoutAndWhatItShows) {
    // A test that builds the form itself puts the name in the Player buffer first, because the
    // window shows what that buffer holds; ask() starts from the player number instead.
    db.league.player.buf.Name = "Sub Stitute";
    SubstituteTeamForm w(h.rt, db.league);
    EXPECT_EQ(w.caption(), "Sub Team Entry");
    EXPECT_EQ((std::array{w.top(), w.left(), w.height(), w.width()}), (std::array{8, 25, 16, 32}));
    EXPECT_EQ((std::array{w.TxtPlayer.top(), w.TxtPlayer.left(), w.TxtPlayer.height(),
                          w.TxtPlayer.width(), w.TxtPlayer.tabIndex()}),
              (std::array{0, 4, 1, 24, 1}));
    EXPECT_EQ((std::array{w.LstTeams.top(), w.LstTeams.left(), w.LstTeams.height(),
                          w.LstTeams.width(), w.LstTeams.tabIndex()}),
              (std::array{1, 3, 13, 25, 0}));
    w.load();
    EXPECT_EQ(w.TxtPlayer.text(), padded("Sub Stitute"));
    // The 30-character name in its 24-cell box is seen from its start.
    EXPECT_EQ(w.TxtPlayer.selStart(), 0);
    EXPECT_EQ(w.LstTeams.items(), (std::vector{padded("Threes"), padded("Sevens"),
                                               padded("Twelves"), padded("Twenties")}));
}

TEST_F(SubstituteWindow, TheThirdTeamChosenByEnterOrDoubleClick) {
    const auto before = teams();
    const auto byEnter = ask(5, [&] {
        selectItem(2);
        h.press(ui::key::Return);
    });
    EXPECT_EQ(byEnter, std::optional<int16_t>(12));
    EXPECT_EQ(db.league.team.buf.ID, 12);
    EXPECT_EQ(db.league.team.buf.Name, "Twelves");
    EXPECT_EQ(db.league.player.buf.Name, "Sub Stitute");
    EXPECT_EQ(h.rt.notice(), "Substitute Sub Stitute plays for Team 12 Twelves");

    db.league.player.buf.Name = "Sub Stitute";
    SubstituteTeamForm w(h.rt, db.league);
    // The same item as above, now by mouse. The double click is queued ahead of showModal, and the
    // window must close on it without any further key.
    h.doubleClickItem(w.LstTeams, 2);
    w.showModal();
    EXPECT_EQ(w.chosenTeam(), std::optional<int16_t>(12));
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(h.dialogs().empty());
    EXPECT_EQ(teams(), before);  // the window writes nothing
}

TEST_F(SubstituteWindow, OfTwoEqualNamesTheLowerNumberIsChosen) {
    db.addTeam(2, "Sevens");
    // Item 2 is team 7 by its place in the list, yet both passes expect 2: the two items read the
    // same, and the lower number wins.
    for (int item : {0, 2}) {  // 2 Sevens, 3 Threes, 7 Sevens, ...
        SCOPED_TRACE(item);
        const auto chosen = ask(5, [&] {
            selectItem(item);
            h.press(ui::key::Return);
        });
        EXPECT_EQ(chosen, std::optional<int16_t>(2));
        EXPECT_EQ(db.league.team.buf.ID, 2);
    }
}

TEST_F(SubstituteWindow, AnUnknownPlayerIsShownBlankAndStillGetsATeam) {
    // A leftover name is put in the buffer so that the test can tell a blanked name from one that
    // was simply never touched.
    db.league.player.buf.Name = "Someone Else";
    const auto chosen = ask(99, [&] {
        selectItem(1);
        h.press(ui::key::Return);
    });
    EXPECT_EQ(chosen, std::optional<int16_t>(7));
    EXPECT_EQ(db.league.player.buf.Name.str(), std::string(30, ' '));
}

TEST_F(SubstituteWindow, EnterWithoutASelectionAsksForATeam) {
    db.league.player.buf.Name = "Sub Stitute";
    SubstituteTeamForm w(h.rt, db.league);
    h.press(ui::key::Return);
    // The answer closes the message box that Enter brings up. The window itself stays open after
    // it, so Escape is still needed for showModal to return.
    h.answer(ui::kOk);
    h.press(ui::key::Escape);
    w.showModal();
    EXPECT_EQ(h.messages(), std::vector<std::string>{"You must select a Team"});
    EXPECT_EQ(h.dialogs()[0].title, "");
    EXPECT_EQ(w.chosenTeam(), std::nullopt);
}

TEST_F(SubstituteWindow, ClosedWithoutAChoiceHandsBackNoTeam) {
    struct Case {
        const char* how;
        std::function<void(ui::Harness&)> close;
    } cases[] = {
        {"Esc", [](ui::Harness& h) { h.press(ui::key::Escape); }},
        {"Esc after moving the selection",
         [](ui::Harness& h) {
             h.press(ui::key::Home);
             h.press(ui::key::Down);
             h.press(ui::key::Escape);
         }},
        {"Ctrl+F4", [](ui::Harness& h) { h.press(ui::key::F4, ui::kCtrlMask); }},
        {"close box", [](ui::Harness& h) { h.backend.clickCell(8, 27); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(ask(5, [&] { c.close(h); }), std::nullopt);
        EXPECT_TRUE(h.dialogs().empty());
        h.runUntilIdle();  // a mouse release after the close box may still wait
    }
}

TEST_F(SubstituteWindow, WithNoTeamsTheWindowCanStillBeClosed) {
    // teams() returns a copy of the records, so removing them from the table does not disturb the
    // loop. Each pass seeks its record first, since remove() works on the current one.
    for (const auto& t : teams()) {
        db.league.team.setIndex("IdIndex");
        db.league.team.seekEqual({static_cast<long long>(t.ID)});
        db.league.team.remove();
    }
    EXPECT_EQ(ask(5,
                  [&] {
                      h.press(ui::key::Return);
                      h.answer(ui::kOk);
                      h.press(ui::key::Escape);
                  }),
              std::nullopt);
    EXPECT_EQ(h.messages(), std::vector<std::string>{"You must select a Team"});
}

}  // namespace
}  // namespace ludrix
