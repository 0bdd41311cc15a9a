/*
 * Drives the schedule window through a headless harness, by typing, mouse and buttons, and
 * compares the whole text of Schedule.prt with lines built here by hand. The fixture supplies the
 * league and its teams and players. A test opens the form, places pairings, prints, and closes the
 * window before reading the new schedule, because the file on disk stays the old one until then.
 * The last two tests need no window: they check the rules that read a team number from a list item
 * and fill the two player slots of a side.
 */
#include "schedule/schedule_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "schedule/schedule_pairing.h"
#include "testing/report_fixture.h"

namespace ludrix {
namespace {

using testing::crlf;

// Gives exactly width characters: substr cuts a longer text and resize fills a shorter one with
// blanks, so pad("Hawks", 30) is the name and 25 blanks.
std::string pad(const std::string& s, std::size_t width) {
    std::string r = s.substr(0, width);
    r.resize(width, ' ');
    return r;
}

// The title starts at column 25 and the date at column 60 (24 + 20 + 15 characters come before
// it). This is the first page's form; after a form feed the title has one blank less.
const std::string kTitleLine =
    std::string(24, ' ') + "Marlowby Golf League" + std::string(15, ' ') + "03-15-2026";
const std::string kColumns =
    "Player                      HCap          Opponent                Hcap";
const std::string kRule = "------                      ----          ---------               ----";
const std::string kThisWeek = std::string(29, ' ') + "This Week";  // centred at column 30
const std::string kNextWeek = std::string(29, ' ') + "Next Week";
// Both texts are spelled out here instead of using kNoOpponentDeclared and kNoOpponentDefined, so
// changing the wording in the header makes these tests fail.
const std::string kDeclared = "<No Opponent Declared>";
const std::string kDefined = "<No Opponent Defined>";

// The two lines of one side against the other, by the pairing template.
std::string pairing(const std::string& name, const std::string& hcap, const std::string& vs,
                    const std::string& opponent, const std::string& opponentHcap) {
    // The handicaps must arrive already five wide (" 8.00", "15.50"), as only the names and "vs"
    // are padded. The opponent column is 21 wide: "<No Opponent Defined>" just fits, while "<No
    // Opponent Declared>" has 22 characters and loses its closing bracket there, though not in the
    // 25-wide name column.
    return pad(name, 25) + "  " + hcap + "   " + pad(vs, 3) + "    " + pad(opponent, 21) + "  " +
           opponentHcap;
}

// Five lines, which is where the line count of a page starts before its first block.
std::string fullHeading(const std::string& caption) {
    return crlf({kTitleLine, caption, " ", kColumns, kRule});
}

// The four teams cover the ways a side can fill: Hawks have two players entered with the higher
// handicap first, Owls two equal handicaps, Wrens one player and Crows none.
class ScheduleWindow : public ::testing::Test, public testing::ReportFixture {
protected:
    ScheduleWindow() {
        addTeam(3, "Hawks");
        addTeam(5, "Wrens");
        addTeam(7, "Owls");
        addTeam(9, "Crows");
        addPlayer(1, "Adams, Al", 3, 12);
        addPlayer(2, "Baker, Bob", 3, 8);
        addPlayer(3, "Carter, Cy", 7, 10);
        addPlayer(4, "Dunn, Dee", 7, 10);
        addPlayer(5, "Evans, Ed", 5, 15.5);
    }

    // Loading fills the unused list and begins the new file, so a test must add its extra teams,
    // change the page length or write an old Schedule.prt before calling this.
    void open() {
        form = std::make_unique<ScheduleForm>(h.rt, league);
        form->show();
        h.runUntilIdle();
    }

    // Needs the focus in TxtTeam. The second Tab leaves TxtOpponent, which places the pairing, and
    // the focus comes back to TxtTeam, so calls can follow one another. A pairing that will be
    // refused has to be typed out step by step instead, because the message must get its answer
    // before runUntilIdle.
    void typePairing(const std::string& team, const std::string& opponent) {
        h.type(team);
        h.press(ui::key::Tab);
        h.type(opponent);
        h.press(ui::key::Tab);
        h.runUntilIdle();
    }

    // For clicks that raise no message; a test expecting one calls h.click itself and gives the
    // answer before running until idle.
    void click(ui::CommandButton& b) {
        h.click(b);
        h.runUntilIdle();
    }

    // Returns a copy, so a list saved before an action can be compared with the list after it.
    std::vector<std::string> items(const ui::ListBox& l) const { return l.items(); }

    ui::Harness h;
    // Declared after h so that it is destroyed first: the form is built on h.rt and must not
    // outlive it.
    std::unique_ptr<ScheduleForm> form;
};

TEST_F(ScheduleWindow, OpensWithEveryTeamUnusedAndBeginsAnEmptyFile) {
    dir.write("Schedule.prt", "last week's schedule\r\n");
    open();
    EXPECT_EQ(items(form->LstUnused),
              (std::vector<std::string>{" 3 " + pad("Hawks", 30), " 5 " + pad("Wrens", 30),
                                        " 7 " + pad("Owls", 30), " 9 " + pad("Crows", 30)}));
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{" "});
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{" "});
    EXPECT_EQ(h.rt.activeControl(), &form->TxtTeam);
    // The old schedule stays whole while the window is open; the new one replaces it.
    EXPECT_EQ(dir.read("Schedule.prt"), "last week's schedule\r\n");
    // Nothing was printed, yet closing still replaces last week's schedule with the new empty one.
    click(form->CmdExit);
    EXPECT_EQ(dir.read("Schedule.prt"), "");
}

TEST_F(ScheduleWindow, TypingThreeTabSevenTabPlacesThePairing) {
    open();
    typePairing("3", "7");
    // A typed pairing keeps the number as typed, "3"; a team moved by mouse is stored as "3 ",
    // with the blank that teamNumberText leaves on a one-digit number.
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{"3"});
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{"7"});
    EXPECT_EQ(items(form->LstUnused),
              (std::vector<std::string>{" 5 " + pad("Wrens", 30), " 9 " + pad("Crows", 30)}));
    EXPECT_EQ(form->TxtTeam.text(), "");
    EXPECT_EQ(form->TxtOpponent.text(), "");
    EXPECT_EQ(h.rt.activeControl(), &form->TxtTeam);
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(ScheduleWindow, InvalidPairingsAreRefusedAndChangeNothing) {
    struct Case {
        const char* team;
        const char* opponent;
    } cases[] = {{"3", "3"}, {"3", "42"}, {"42", "7"}, {"3", "7"} /* both already placed */};
    open();
    typePairing("3", "7");
    const auto team = items(form->LstTeam), opponent = items(form->LstOpponent),
               unused = items(form->LstUnused);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.team) + " vs " + c.opponent);
        // Empties the log so that the comparison below sees the message of this case alone.
        h.rt.clearDialogLog();
        h.type(c.team);
        h.press(ui::key::Tab);
        h.type(c.opponent);
        h.press(ui::key::Tab);
        h.answer(ui::kOk);
        h.runUntilIdle();
        EXPECT_EQ(h.messages(), std::vector<std::string>{"Invalid Team Entered"});
        EXPECT_EQ(items(form->LstTeam), team);
        EXPECT_EQ(items(form->LstOpponent), opponent);
        EXPECT_EQ(items(form->LstUnused), unused);
        EXPECT_EQ(h.rt.activeControl(), &form->TxtTeam);
    }
}

// Team 3 is still unused here, so the refusal comes from pairing it with itself and not from an
// earlier placing. The placeholders must survive, as they are removed only for a pairing that is
// really placed.
TEST_F(ScheduleWindow, AnInvalidFirstPairingKeepsThePlaceholderBlock) {
    open();
    h.type("3");
    h.press(ui::key::Tab);
    h.type("3");
    h.press(ui::key::Tab);
    h.answer(ui::kOk);
    h.runUntilIdle();
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{" "});
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{" "});
}

// The placeholder reads as team 0, so slot 1 of both sides shows the undeclared text while slot 2
// keeps the undefined one. The printed text is over 20 characters, so Exit adds the form feed.
TEST_F(ScheduleWindow, ThisWeekWithNothingPlacedPrintsOneUndeclaredBlock) {
    open();
    click(form->CmdThisWeek);
    click(form->CmdExit);
    EXPECT_EQ(dir.read("Schedule.prt"),
              fullHeading(kThisWeek) +
                  crlf({pairing(kDeclared, " 0.00", "vs", kDeclared, " 0.00"),
                        pairing(kDefined, " 0.00", " ", kDefined, " 0.00"), " "}) +
                  "\f");
    EXPECT_FALSE(form->loaded());
}

TEST_F(ScheduleWindow, WeeksPrintPlayersByHandicapAndTheNextWeekOnTheSamePage) {
    open();
    typePairing("3", "5");  // Hawks: Baker (8) before Adams (12); Wrens: one player
    typePairing("7", "9");  // Owls: equal handicaps, the later player second; Crows: none
    click(form->CmdThisWeek);
    // Five heading lines and two blocks of three: 5 + 2 * 3 = 11.
    EXPECT_EQ(form->ScheduleLineCount(), 11);
    EXPECT_EQ(items(form->LstUnused).size(), 4u);  // every team unused once more
    EXPECT_EQ(h.rt.activeControl(), &form->TxtTeam);
    // The next week by mouse: an unused team, then the list it goes to.
    h.clickItem(form->LstUnused, 1);  // 5 Wrens
    h.clickItem(form->LstTeam, 0);
    // Wrens have left the list, but Hawks stand before them in ID order and so are still item 0.
    h.clickItem(form->LstUnused, 0);  // 3 Hawks
    h.clickItem(form->LstOpponent, 0);
    h.runUntilIdle();
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{"5 "});
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{"3 "});
    click(form->CmdThisWeek);
    EXPECT_EQ(form->ScheduleLineCount(), 16);  // 11, the caption and its blank line, a block
    click(form->CmdExit);
    EXPECT_EQ(dir.read("Schedule.prt"),
              fullHeading(kThisWeek) +
                  crlf({pairing("Baker, Bob", " 8.00", "vs", "Evans, Ed", "15.50"),
                        pairing("Adams, Al", "12.00", " ", kDefined, " 0.00"), " ",
                        pairing("Carter, Cy", "10.00", "vs", kDefined, " 0.00"),
                        pairing("Dunn, Dee", "10.00", " ", kDefined, " 0.00"), " ",
                        // the second week: its caption alone on the same page
                        kNextWeek, " ", pairing("Evans, Ed", "15.50", "vs", "Baker, Bob", " 8.00"),
                        pairing(kDefined, " 0.00", " ", "Adams, Al", "12.00"), " "}) +
                  "\f");
}

// Ten teams without players make five identical blocks. After three blocks the count is 5 + 9 =
// 14, so a fourth still fits; it brings the count to 17, and the fifth goes under a full heading
// on a new page. That title has 23 blanks instead of 24, the form feed standing in for one.
TEST_F(ScheduleWindow, TwentyLinesBreakThePageAfterFourBlocks) {
    league.config.buf.Lines = 20;
    for (int id = 11; id <= 20; ++id) addTeam(id, "Team " + std::to_string(id));
    open();
    for (int id = 11; id <= 20; id += 2) typePairing(std::to_string(id), std::to_string(id + 1));
    click(form->CmdThisWeek);
    click(form->CmdExit);
    const std::string block = crlf({pairing(kDefined, " 0.00", "vs", kDefined, " 0.00"),
                                    pairing(kDefined, " 0.00", " ", kDefined, " 0.00"), " "});
    // 5 heading lines and blocks of 3: the count reaches 17 after four blocks, past 16.
    EXPECT_EQ(dir.read("Schedule.prt"), fullHeading(kThisWeek) + block + block + block + block +
                                            "\f" +
                                            crlf({std::string(23, ' ') + "Marlowby Golf League" +
                                                      std::string(15, ' ') + "03-15-2026",
                                                  kThisWeek, " ", kColumns, kRule}) +
                                            block + "\f");
}

// Players of team 0 are the substitutes, printed by name two to a line, so the fifth stands alone
// on the third line. A handicap of -999 prints as None, and the others as plain numbers (" 10", "
// 7.25") without the two fixed decimals of a pairing.
TEST_F(ScheduleWindow, FiveSubstitutesPrintOnThreeLines) {
    addPlayer(6, "Gray, Gus", 0, -999);
    addPlayer(7, "Hill, Hal", 0, 10);
    addPlayer(8, "Irwin, Ivy", 0, 7.25);
    addPlayer(9, "Jones, Jo", 0, 0);
    addPlayer(10, "King, Kay", 0, 12.5);
    open();
    click(form->CmdSubstitutes);
    // The lines of the substitute list are not added to the page's line count.
    EXPECT_EQ(form->ScheduleLineCount(), 0);
    EXPECT_EQ(h.rt.activeControl(), &form->TxtTeam);
    click(form->CmdExit);
    // The left half of a line, 25 + 2 + 6 + 4 = 37 characters, so the second name starts at column
    // 38. A last line with one name keeps these trailing blanks.
    auto subs = [](const std::string& name, const std::string& hcap) {
        return pad(name, 25) + "  " + pad(hcap, 6) + "    ";
    };
    EXPECT_EQ(dir.read("Schedule.prt"),
              crlf({" ", "                             Substitutes", " ",
                    subs("Gray, Gus", " None ") + pad("Hill, Hal", 25) + "  " + pad(" 10", 7),
                    subs("Irwin, Ivy", " 7.25") + pad("Jones, Jo", 25) + "  " + pad(" 0", 7),
                    subs("King, Kay", " 12.5")}) +
                  "\f");
}

// An empty file is below the 20-character limit, so Exit adds no form feed.
TEST_F(ScheduleWindow, ExitRightAfterOpeningLeavesAnEmptyFile) {
    open();
    click(form->CmdExit);
    EXPECT_EQ(dir.read("Schedule.prt"), "");
    EXPECT_FALSE(form->loaded());
}

TEST_F(ScheduleWindow, ClosingTheWindowOtherwiseKeepsTheFileWithoutTheClosingFormFeed) {
    open();
    click(form->CmdThisWeek);
    form->unload();
    // Only Exit writes the closing form feed; the week printed is kept in full.
    EXPECT_EQ(
        dir.read("Schedule.prt"),
        fullHeading(kThisWeek) + crlf({pairing(kDeclared, " 0.00", "vs", kDeclared, " 0.00"),
                                       pairing(kDefined, " 0.00", " ", kDefined, " 0.00"), " "}));
    // Opened again: a new page, and a new, empty file that replaces this one when the
    // window closes.
    const std::string printed = dir.read("Schedule.prt");
    // The same form object is loaded a second time, so Form_Load has to reset the line count and
    // the lists left from the first showing.
    form->show();
    h.runUntilIdle();
    EXPECT_EQ(dir.read("Schedule.prt"), printed);
    EXPECT_EQ(form->ScheduleLineCount(), 0);
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{" "});
    form->unload();
    EXPECT_EQ(dir.read("Schedule.prt"), "");
}

TEST_F(ScheduleWindow, RemoveLastAndDoubleClickReturnEntriesToTheUnusedList) {
    open();
    typePairing("3", "7");
    typePairing("5", "9");
    click(form->CmdRemove);
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{"3"});
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{"7"});
    // Returned entries go to the end of the list, not back into ID order, and the opponent's entry
    // is returned before the team's: 9, then 5.
    EXPECT_EQ(items(form->LstUnused),
              (std::vector<std::string>{" 9 " + pad("Crows", 30), " 5 " + pad("Wrens", 30)}));
    h.doubleClickItem(form->LstTeam, 0);
    h.runUntilIdle();
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{" "});
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{"7"});  // left alone
    EXPECT_EQ(items(form->LstUnused).back(), " 3 " + pad("Hawks", 30));
    // The lists now differ in length: LstTeam holds just its placeholder, which is not returned,
    // while team 7 still comes back from LstOpponent.
    click(form->CmdRemove);
    click(form->CmdRemove);  // nothing left but the placeholders
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{" "});
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{" "});
    EXPECT_EQ(items(form->LstUnused).size(), 4u);
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(ScheduleWindow, AnEntryWhoseTeamWasDeletedIsDroppedWhenReturned) {
    open();
    typePairing("3", "7");
    // seekEqual searches the current index, so IdIndex must be set first for 7 to find Owls, the
    // record that remove then deletes.
    league.team.setIndex("IdIndex");
    league.team.seekEqual({7LL});
    league.team.remove();
    click(form->CmdRemove);
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{" "});
    // unusedEntry finds no record for team 7 and gives nothing, so the entry leaves LstOpponent
    // without being added here; team 3 is returned as usual.
    EXPECT_EQ(items(form->LstUnused),
              (std::vector<std::string>{" 5 " + pad("Wrens", 30), " 9 " + pad("Crows", 30),
                                        " 3 " + pad("Hawks", 30)}));
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(ScheduleWindow, AMovedUnusedTeamIsNoLongerSelected) {
    open();
    h.clickItem(form->LstUnused, 0);  // 3 Hawks
    h.clickItem(form->LstTeam, 0);
    h.clickItem(form->LstOpponent, 0);  // nothing chosen since: nothing moves
    h.runUntilIdle();
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{"3 "});
    EXPECT_EQ(items(form->LstOpponent), std::vector<std::string>{" "});
    EXPECT_EQ(items(form->LstUnused).size(), 3u);
}

TEST_F(ScheduleWindow, TeamOneHundredIsPlacedByNumberAndByMouse) {
    addTeam(100, "Centurions");
    // Team 10 is the trap: cutting " 100 Centurions" after two characters would give "10" and take
    // the wrong team.
    addTeam(10, "Tens");
    addPlayer(6, "Ford, Flo", 100, 4);
    open();
    typePairing("100", "3");
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{"100"});
    EXPECT_EQ(items(form->LstUnused).back(), " 10 " + pad("Tens", 30));  // ten is still free
    click(form->CmdRemove);
    // Remove appended 3 and then 100 to the remaining 5, 7, 9 and 10, which puts team 100 at index
    // 5.
    h.clickItem(form->LstUnused, 5);  // " 100 Centurions", after " 10 Tens"
    h.clickItem(form->LstTeam, 0);
    h.runUntilIdle();
    EXPECT_EQ(items(form->LstTeam), std::vector<std::string>{"100"});
    click(form->CmdThisWeek);
    click(form->CmdExit);
    EXPECT_NE(
        dir.read("Schedule.prt").find(pairing("Ford, Flo", " 4.00", "vs", kDeclared, " 0.00")),
        std::string::npos);
}

// readRoster narrows the handicap to float, and the rounding to two decimals starts from that
// value. Kept as a double it would print " 1.06".
TEST_F(ScheduleWindow, HandicapsArePrintedFromSinglePrecision) {
    addPlayer(6, "Gale, Gil", 9, 1.065);  // as a double 1.06499999...; as single 1.0650001
    open();
    typePairing("9", "5");
    click(form->CmdThisWeek);
    click(form->CmdExit);
    EXPECT_NE(
        dir.read("Schedule.prt").find(pairing("Gale, Gil", " 1.07", "vs", "Evans, Ed", "15.50")),
        std::string::npos)
        << dir.read("Schedule.prt");
}

TEST_F(ScheduleWindow, AScheduleFileThatCannotBeOpenedIsReported) {
    std::filesystem::create_directory("Schedule.prt");  // a folder in the way of the file
    form = std::make_unique<ScheduleForm>(h.rt, league);
    // The message comes up while the form loads, so its answer is given before show; open() would
    // leave no place for it.
    h.answer(ui::kOk);
    form->show();
    h.runUntilIdle();
    h.click(form->CmdThisWeek);
    h.answer(ui::kOk);
    h.runUntilIdle();
    const auto messages = h.messages();
    // An ASSERT, because the checks below index both messages and must not run when there are
    // fewer.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Schedule.prt"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("Schedule.prt could not be opened"), std::string::npos)
        << messages[1];
    EXPECT_EQ(items(form->LstUnused).size(), 4u);  // the window still works
    click(form->CmdExit);
    EXPECT_FALSE(form->loaded());
}

// The number ends at its first blank, so a name that begins with digits (" 7 12 Oaks") does not
// join it. An empty or blank item gives 0, which is how a placeholder comes to mean that no team
// is placed.
TEST(SchedulePairing, TeamNumberOfAnUnusedItem) {
    struct Case {
        const char* item;
        const char* text;
        double number;
    } cases[] = {{" 5 Wrens", "5 ", 5},
                 {" 12 Hawks", "12", 12},
                 {" 100 Centurions", "100", 100},
                 {" 7 12 Oaks", "7 ", 7},
                 {"", "", 0},
                 {" ", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(teamNumberText(c.item), c.text);
        EXPECT_EQ(teamNumberOf(c.item), c.number);
    }
}

// With 10, 12, 11 the third player is not below slot 1, so C replaces B in slot 2. With 10, 12, 9
// the third takes slot 1 and pushes A down to slot 2, and B drops out.
TEST(SchedulePairing, SlotOneHoldsTheLowerHandicapTheLaterEqualGoesSecond) {
    struct Case {
        std::vector<std::pair<std::string, float>> players;
        std::string first, second;
    } cases[] = {
        {{}, kDefined, kDefined},
        {{{"A", 12}}, "A", kDefined},
        {{{"A", 12}, {"B", 8}}, "B", "A"},
        {{{"A", 8}, {"B", 12}}, "A", "B"},
        {{{"A", 10}, {"B", 10}}, "A", "B"},
        {{{"A", 10}, {"B", 12}, {"C", 11}}, "A", "C"},  // a third replaces slot 2
        {{{"A", 10}, {"B", 12}, {"C", 9}}, "C", "A"},
    };
    for (const Case& c : cases) {
        // Any team number but 0 starts with both slots undefined; the side does not look the team
        // up.
        PairingSide side(4);
        for (const auto& [name, hcap] : c.players) side.take(name, hcap);
        EXPECT_EQ(side.first.name, c.first);
        EXPECT_EQ(side.second.name, c.second);
    }
    EXPECT_EQ(PairingSide(0).first.name, kDeclared);
}

}  // namespace
}  // namespace ludrix
