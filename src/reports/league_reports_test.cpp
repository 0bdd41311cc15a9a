/*
 * Runs the report routines on small leagues and compares the files they leave with golden copies,
 * or looks for expected text in them. LeagueReports holds one filled league, while the plain TEST
 * cases build their own ReportFixture and add just the records they need. kReports lets one loop
 * put all four reports through the same check. Tests of paging, history length or title change
 * league.config.buf before the call, since the routines take these settings from that buffer.
 */
#include "reports/league_reports.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "common/files.h"
#include "testing/report_fixture.h"

namespace ludrix {
namespace {

using testing::ReportFixture;

std::string golden(const std::string& name) {
    return files::readAll(testing::sourceData("reports/" + name).string());
}

// The small league of the golden files: two players of team 1 who both played, team 2
// with one of its two players in the round, team 3 that did not play (equal points with
// team 2), team 100 and team 4 each naming a deleted player, two substitutes, players
// without handicap or history, and a phone of the full 16 characters.
class LeagueReports : public ::testing::Test, public ReportFixture {
protected:
    LeagueReports() {
        player(1, "Adams, Al", 1, 12.35, "555-0101", 45, 9, {12.8, 11.2, 13, -999, 9.6, 14.4});
        player(2, "Baker, Bob", 1, 8, "555-0102", 41, 3, {8, 7.2, 9, 8.8, 6.4, 10, 11, 12});
        player(3, "Carter, Cy", 2, 15.125, "(555) 010-3333", 50, 12, {15.5});
        player(4, "Dunn, Dee", 2, -999, "555-0104 ext 123", 0, 0, {});
        player(5, "Evans, Ed", 100, 20, "555-0105", 52, 16, {20, 21, 19.5, 20.5, 18, 22});
        player(6, "Fox, Fay", 4, 5.25, "555-0106", 44.5, 2, {0, 5.2, -999, -999, 10.5});
        player(7, "Gray, Gus", 0, -999, "555-0107", 0, 0, {});
        player(8, "Hill, Hal", 0, 10, "555-0108", 0, 0, {10});
        player(9, "Irwin, Ivy", 3, 7.5, "555-0109", 0, 0, {7.5, 7.5});
        addTeam(1, "Eagles", 1, 2, 20.5, 6);
        addTeam(2, "Birdies", 3, 0, 14, 2.5);
        addTeam(3, "Pars", 0, 0, 14, 0);
        addTeam(100, "Centurions", 5, 99, 8.25, 0);
        addTeam(4, "Bogeys", 98, 6, 3, 0.5);
    }

    // The narrowing casts need ID, Team and OldHcap to fit 16 bits. The history list may be
    // shorter than the record's array but not longer, as the copy does not check its index.
    void player(int id, const std::string& name, int team, double handicap,
                const std::string& phone, double oldGross, int oldHcap,
                std::initializer_list<double> history) {
        db::PlayerRecord p;
        p.ID = static_cast<int16_t>(id);
        p.Name = name;
        p.Team = static_cast<int16_t>(team);
        p.Handicap = handicap;
        p.Phone = phone;
        p.OldGross = oldGross;
        p.OldHcap = static_cast<int16_t>(oldHcap);
        // Filled first, so that the entries after the given ones count as empty: Carter's single
        // 15.5 is followed by kNoValue alone.
        p.history.fill(db::kNoValue);
        int i = 0;
        for (double h : history) p.history[i++] = h;
        putPlayer(p);
    }
};

// One report: the file it writes, its routine, and the index that must be current in the Player
// table once the routine returns.
struct ReportCase {
    const char* file;
    std::function<void(db::League&)> write;
    const char* playerIndex;
};

const ReportCase kReports[] = {
    {"stats.prt", writeStats, "IdIndex"},
    {"players.prt", writePlayers, "NameIndex"},
    {"Teams.Prt", writeTeams, "TeamNameIndex"},
    {"Handicap.prt", writeHandicap, "NameIndex"},
};

TEST_F(LeagueReports, EachReportMatchesItsGoldenFile) {
    for (const ReportCase& c : kReports) {
        SCOPED_TRACE(c.file);
        c.write(league);
        EXPECT_EQ(dir.read(c.file), golden(c.file));
        EXPECT_TRUE(files::matches(c.playerIndex, league.player.table().currentIndex()))
            << league.player.table().currentIndex();
    }
    // Checked after the whole loop: writeStats runs first and sets this index, so the three later
    // reports must also leave the Team table's index alone.
    EXPECT_TRUE(files::matches("PointsIndex", league.team.table().currentIndex()));
}

// Baker has eight history entries. With hcapnumber at 7, seven of them are taken, which fill one
// line of five and put two on a second line.
TEST_F(LeagueReports, HandicapReportWithMoreThanFiveEntriesWrapsAndSpacesPlayers) {
    league.config.buf.hcapnumber = 7;
    writeHandicap(league);
    EXPECT_EQ(dir.read("Handicap.prt"), golden("handicap_7_entries.prt"));
}

// Lines 12 (a new page past 8 lines): team 3, tied with team 2 and added after it, comes
// first and prints nothing, but its one counted line sends team 2 to the second page.
TEST_F(LeagueReports, StandingsCountATeamWithoutPlayersAndBreakPagesBeforeATeam) {
    league.config.buf.Lines = 12;
    writeStats(league);
    EXPECT_EQ(dir.read("stats.prt"), golden("stats_lines_12.prt"));
}

// With Lines at 14 a new page is due once the count passes 10. Wrapped history lines and spacing
// lines that went uncounted would move the page break and so change the file.
TEST_F(LeagueReports, HandicapReportCountsItsWrappedAndSpacingLinesForThePage) {
    league.config.buf.hcapnumber = 7;
    league.config.buf.Lines = 14;
    writeHandicap(league);
    EXPECT_EQ(dir.read("Handicap.prt"), golden("handicap_7_lines_14.prt"));
}

TEST(LeagueReportsStandings, TeamsWithEqualPointsComeInReverseOfTheirIndexOrder) {
    ReportFixture f;
    f.addPlayer(1, "First, Fred", 5, 0);
    f.addPlayer(2, "Second, Sam", 6, 0);
    f.addTeam(5, "Added First", 1, 0, 10);
    f.addTeam(6, "Added Second", 2, 0, 10);
    writeStats(f.league);
    const std::string text = f.dir.read("stats.prt");
    const std::size_t five = text.find(" 5. First, Fred"), six = text.find(" 6. Second, Sam");
    // Both names must be found before their places are compared: a missing team 5 would give npos,
    // the largest value, and the comparison below would then pass for the wrong reason.
    ASSERT_NE(five, std::string::npos) << text;
    ASSERT_NE(six, std::string::npos) << text;
    EXPECT_LT(six, five) << text;
}

// The standings find their players by number, also at the ends of the numbers' range.
TEST(LeagueReportsStandings, PlayersAreFoundByNumberAcrossTheRange) {
    // These are the two ends of a 16-bit number. A lookup that dropped the sign or compared the
    // numbers as text could miss one of them.
    ReportFixture f;
    f.addPlayer(32767, "Last, Lou", 5, 0);
    f.addPlayer(-32768, "First, Flo", 5, 0);
    f.addPlayer(7, "Middle, Max", 6, 0);
    f.addTeam(5, "Ends", 32767, -32768, 10);
    f.addTeam(6, "Middle", 7, 8, 5);  // player 8 is not there
    writeStats(f.league);
    const std::string text = f.dir.read("stats.prt");
    // Flo is the second player of team 5, so her line carries no team number and her name is
    // searched for alone. The marker must appear because team 6 names player 8, who was not added.
    for (const char* shown : {" 5. Last, Lou", "First, Flo", " 6. Middle, Max", kPlayerDeleted}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
}

// A new page is due once the count passes 12 - 4 = 8, but the test is made only between groups, so
// a team that starts below that limit keeps its players together even when they run past it.
TEST_F(LeagueReports, TeamsReportBreaksPagesOnlyBeforeATeamGroup) {
    league.config.buf.Lines = 12;
    writeTeams(league);
    EXPECT_EQ(dir.read("Teams.Prt"), golden("teams_lines_12.prt"));
}

TEST_F(LeagueReports, SubstituteSortingAfterTheSeekKeyIsNotATeamMember) {
    // Twenty Zs sort after the sixteen of the walk's start key, so the index walk does reach both
    // of these substitutes, and only the test for a team above 0 keeps them out. The expected file
    // is therefore the one without them.
    addPlayer(10, "Zzzzzzzzzzzzzzzzzzzz, Zoe", 0, 3);
    addPlayer(11, "\x99lund, Ola", 0, 4);  // a PC letter beyond Z
    writeTeams(league);
    EXPECT_EQ(dir.read("Teams.Prt"), golden("Teams.Prt"));
}

// The header leaves the count at 5 and each player adds one. After 51 players it is 56, which does
// not pass 60 - 4, so the 52nd still fits; after him it is 57, and the 53rd starts a new page.
TEST(LeagueReportsPaging, FiftyThirdPlayerStartsTheSecondPageAtSixtyLines) {
    ReportFixture f;
    for (int i = 1; i <= 53; ++i) {
        char name[16];
        // Two digits keep the name order equal to the number order; without the zero, "Player 10"
        // would sort before "Player 2".
        std::snprintf(name, sizeof name, "Player %02d", i);
        f.addPlayer(i, name, 1, 0);
    }
    writePlayers(f.league);
    EXPECT_EQ(f.dir.read("players.prt"), golden("players_53.prt"));
}

TEST(LeagueReportsEmpty, AnEmptyLeagueGivesTheHeaderAndTheClosingFormFeed) {
    ReportFixture f;
    for (const ReportCase& c : kReports) {
        SCOPED_TRACE(c.file);
        c.write(f.league);
        // The golden file's header: its first five lines.
        std::string full = golden(c.file);
        std::size_t end = 0;
        // Each step moves end just past the next line end, so after five steps it is the length of
        // the header in bytes.
        for (int i = 0; i < 5; ++i) end = full.find("\r\n", end) + 2;
        EXPECT_EQ(f.dir.read(c.file), full.substr(0, end) + "\f");
    }
}

TEST(LeagueReportsFailure, AFileThatCannotBeWrittenIsReportedByName) {
    ReportFixture f;
    for (const ReportCase& c : kReports) {
        SCOPED_TRACE(c.file);
        // The folder is made under the relative name that the report uses, so it stands where the
        // finished file would have to go.
        std::filesystem::create_directory(c.file);  // a folder in the way of the file
        try {
            c.write(f.league);
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
}

// With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending the test
// process, and the report can turn it into a FileError.
TEST_F(LeagueReports, AReportCutShortLeavesTheOldFileWhole) {
    // Files are limited to 300 bytes: every report is longer, so each write fails midway.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    rlimit limited = old;
    limited.rlim_cur = 300;
    for (const ReportCase& c : kReports) {
        SCOPED_TRACE(c.file);
        dir.write(c.file, "last week's report\r\n");
        // The limit is set after the old file is written and lifted before the checks, so that it
        // holds for the report alone.
        setrlimit(RLIMIT_FSIZE, &limited);
        bool refused = false;
        try {
            c.write(league);
        } catch (const FileError&) {
            refused = true;
        }
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_TRUE(refused);
        EXPECT_EQ(dir.read(c.file), "last week's report\r\n");
        EXPECT_EQ(files::list(".*"), std::vector<std::string>{});  // nothing left aside
        c.write(league);  // with room again, the whole report replaces it
        EXPECT_EQ(dir.read(c.file), golden(c.file));
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

// The two odd lengths show the rounding in both directions: 21 characters give 35 - 10.5 = 24.5,
// which goes down to 24, and 39 give 35 - 19.5 = 15.5, which goes up to 16. An empty title starts
// at 35.
TEST(LeagueReportsTitle, LongAndShortTitlesAreCentredHalvesToEven) {
    struct Case {
        const char* title;
        int column;
    } cases[] = {{"Marlowby Golf League", 25},
                 {"Marlowby Golf League!", 24},
                 {"", 35},
                 {"Forty characters of title..............X", 15},
                 {"Thirty-nine characters of title.......X", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ReportFixture f;
        f.league.config.buf.Title = c.title;
        writeStats(f.league);
        std::string text = f.dir.read("stats.prt");
        std::string first = text.substr(0, text.find("\r\n"));
        std::string trimmed = db::Text<40>(c.title).trimmed();
        // Columns count from 1, so a title at column 25 has 24 blanks before it. The 15 blanks
        // before the date are the number that writeStandingsHeader passes, and the date must be
        // the one the clock gives under the fixture.
        EXPECT_EQ(first,
                  std::string(c.column - 1, ' ') + trimmed + std::string(15, ' ') + "03-15-2026");
    }
}

}  // namespace
}  // namespace ludrix
