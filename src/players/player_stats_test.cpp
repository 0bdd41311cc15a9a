/*
 * Builds records with chosen counters and compares the table, the message text and the appended
 * pages with text written out in full. The record with one hole of each par serves as the common
 * sample, and its expected lines are used again inside the expected file pages. The file tests fix
 * the clock and work in a temporary directory, so the date and the file contents are known.
 */
#include "players/player_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/files.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

using Counts = std::array<int16_t, 3>;  // par 3, par 4, par 5

// The counters come in the order of the table's rows, and an empty {} stands for three zeros.
db::PlayerRecord player(std::string_view name, Counts eagle, Counts birdie, Counts par,
                        Counts bogie, Counts dbl, Counts other) {
    db::PlayerRecord p;
    p.Name = name;
    p.Eagle = eagle;
    p.Birdie = birdie;
    p.Par = par;
    p.Bogie = bogie;
    p.DblBogie = dbl;
    p.Other = other;
    return p;
}

// One hole of each par, all played at par.
db::PlayerRecord onePerPar(std::string_view name = "Ann Smith") {
    return player(name, {}, {}, {1, 1, 1}, {}, {}, {});
}

// Each par has one hole, so each share is 0% or 100%, and the overall cell of the Par row counts 3
// of 3. The blanks at the line ends are the padding of the last cell and belong to the comparison.
const std::vector<std::string> kOnePerParLines = {
    "            Par 3          Par 4           Par 5        OverAll",
    "           Cnt | Pct      Cnt | Pct       Cnt | Pct      Cnt | Pct",
    " -----------------------------------------------------------------",
    "  Eagles: 00000 | 0%     00000 | 0%     00000 | 0%     00000 | 0%     ",
    " Birdies: 00000 | 0%     00000 | 0%     00000 | 0%     00000 | 0%     ",
    "     Par: 00001 | 100%   00001 | 100%   00001 | 100%   00003 | 100%   ",
    "  Bogies: 00000 | 0%     00000 | 0%     00000 | 0%     00000 | 0%     ",
    "DblBogie: 00000 | 0%     00000 | 0%     00000 | 0%     00000 | 0%     ",
    "   Other: 00000 | 0%     00000 | 0%     00000 | 0%     00000 | 0%     ",
    "",
    "",
    "",
};

TEST(PlayerStatistics, OneHoleOfEachParAtParGivesTheWholeText) {
    EXPECT_EQ(statisticsLines(onePerPar()), kOnePerParLines);
    std::string expected;
    // The separator is spelled out here instead of taken from the constant, so a change of the
    // constant makes the test fail.
    for (const auto& line : kOnePerParLines) expected += line + "\n\r";
    expected += "             Would You Like Add To Print File PLAYSTAT.PRT?";
    EXPECT_EQ(statisticsText(onePerPar()), expected);
}

TEST(PlayerStatistics, SharesAreRoundedToWholePercent) {
    // Par 3: 2 pars and a bogey (67% / 33%); par 4: 1 birdie in 8 holes (12.5%, to the even
    // 12%) and 3 others in 8 (37.5% to 38%); par 5: one eagle of one.
    const auto p = player("B", {0, 0, 1}, {0, 1, 0}, {2, 4, 0}, {1, 0, 0}, {}, {0, 3, 0});
    const auto lines = statisticsLines(p);
    ASSERT_EQ(lines.size(), 12u);
    // The rows start at index 3, after the heading lines. Overall there are 3 + 8 + 1 = 12 holes,
    // so one eagle is 8.3%, shown as 8%.
    EXPECT_EQ(lines[3], "  Eagles: 00000 | 0%     00000 | 0%     00001 | 100%   00001 | 8%     ");
    EXPECT_EQ(lines[4], " Birdies: 00000 | 0%     00001 | 12%    00000 | 0%     00001 | 8%     ");
    EXPECT_EQ(lines[5], "     Par: 00002 | 67%    00004 | 50%    00000 | 0%     00006 | 50%    ");
    EXPECT_EQ(lines[6], "  Bogies: 00001 | 33%    00000 | 0%     00000 | 0%     00001 | 8%     ");
    // 3 of the 8 par-4 holes are 37.5%, which goes up to the even 38%, and 3 of all 12 are 25%.
    EXPECT_EQ(lines[8], "   Other: 00000 | 0%     00003 | 38%    00000 | 0%     00003 | 25%    ");
}

// A large total is not enough: the second row has 12 par-3 and 11 par-4 holes and still fails for
// want of a par 5. The last row passes because the sums run over all the counters, not over one
// row of the table.
TEST(PlayerStatistics, NeedsCountedHolesOfEveryPar) {
    struct Case {
        const char* what;
        db::PlayerRecord p;
        bool enough;
    } cases[] = {
        {"nothing counted", player("A", {}, {}, {}, {}, {}, {}), false},
        {"no par 5, many others", player("A", {}, {3, 2, 0}, {9, 9, 0}, {}, {}, {}), false},
        {"no par 3", player("A", {}, {}, {0, 1, 1}, {}, {}, {}), false},
        {"no par 4", player("A", {}, {}, {}, {}, {1, 0, 1}, {}), false},
        {"one of each, spread over rows", player("A", {1, 0, 0}, {}, {}, {0, 1, 0}, {}, {0, 0, 1}),
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(hasStatistics(c.p), c.enough) << c.what;
}

TEST(PlayerStatistics, LargeCountersDoNotWrapTheirSums) {
    // 60000 par-3 holes do not fit 16 bits; the shares must still be right.
    const auto p = player("A", {}, {}, {30000, 1, 1}, {30000, 0, 0}, {}, {});
    ASSERT_TRUE(hasStatistics(p));
    const auto lines = statisticsLines(p);
    // Overall 30002 of 60002 is a little over half and the 30000 bogeys a little under, and both
    // round to 50%.
    EXPECT_EQ(lines[5], "     Par: 30000 | 50%    00001 | 100%   00001 | 100%   30002 | 50%    ");
    EXPECT_EQ(lines[6], "  Bogies: 30000 | 50%    00000 | 0%     00000 | 0%     30000 | 50%    ");
}

// Holds the clock at one day while a test runs and gives it a directory of its own, so the pages
// can be compared to the byte.
class StatisticsFile : public ::testing::Test {
protected:
    StatisticsFile() {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so these values mean December 4, 2026,
        // written as 12-04-2026.
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = 4;
        t.tm_hour = 9;
        clock::setFixed(t);
    }
    // Lets go of the fixed time, so it does not outlast the test.
    ~StatisticsFile() override { clock::setFixed(std::nullopt); }

    // The expected bytes of one page in the order they are written: heading, empty line, the
    // twelve table lines, and a line with the form feed. A heading pushed onto two lines is passed
    // in with its own line end inside.
    static std::string page(const std::string& heading) {
        std::string s = heading + "\r\n\r\n";
        for (const auto& line : kOnePerParLines) s += line + "\r\n";
        return s + "\f\r\n";
    }
    testing::TempDir dir;
};

TEST_F(StatisticsFile, PagesAreAppendedWithTheDateAtColumn64) {
    appendStatisticsPage(onePerPar("Ann Smith"));
    appendStatisticsPage(onePerPar("Bo"));
    // 25 blanks, a 9-character name and the 11 characters of " Statistics" make 45, so 18 blanks
    // lead up to column 64. For "Bo" it is 38 and 25.
    const std::string first =
        std::string(25, ' ') + "Ann Smith Statistics" + std::string(63 - 45, ' ') + "12-04-2026";
    const std::string second =
        std::string(25, ' ') + "Bo Statistics" + std::string(63 - 38, ' ') + "12-04-2026";
    // find counts from 0, so index 63 is column 64.
    ASSERT_EQ(first.find("12-04"), 63u);
    EXPECT_EQ(dir.read("PLAYSTAT.PRT"), page(first) + page(second));
}

TEST_F(StatisticsFile, ALongNamePushesTheDateToTheNextLine) {
    // The two lengths on either side of the limit: 25 + 27 + 11 = 63 leaves column 64 free, and
    // one more character takes it.
    const std::string name27(27, 'N'), name28(28, 'M');
    appendStatisticsPage(onePerPar(name27));
    // The two blanks at the end are cut from the name, so they do not count towards the heading's
    // length.
    appendStatisticsPage(onePerPar(name28 + "  "));
    const std::string fits = std::string(25, ' ') + name27 + " Statistics" + "12-04-2026";
    const std::string pushed =
        std::string(25, ' ') + name28 + " Statistics\r\n" + std::string(63, ' ') + "12-04-2026";
    EXPECT_EQ(dir.read("PLAYSTAT.PRT"), page(fits) + page(pushed));
}

TEST_F(StatisticsFile, AnExistingFileOfAnotherCaseIsAppendedTo) {
    // The name differs from the default PLAYSTAT.PRT only in letter case, and the old content has
    // to stay in front of the new page.
    dir.write("playstat.prt", "old\r\n");
    appendStatisticsPage(onePerPar("Bo"));
    const std::string heading =
        std::string(25, ' ') + "Bo Statistics" + std::string(63 - 38, ' ') + "12-04-2026";
    EXPECT_EQ(dir.read("playstat.prt"), "old\r\n" + page(heading));
    // Just one file, under its old name: the page did not go into a second one.
    EXPECT_EQ(files::list("*.*"), std::vector<std::string>{"playstat.prt"});
}

}  // namespace
}  // namespace ludrix
