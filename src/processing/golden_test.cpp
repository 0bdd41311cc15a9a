// The golden files: one processing run of a small league, compared byte for byte with
// files worked out by hand (tests/data/processing/README.md).
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "common/clock.h"
#include "processing/round_processor.h"
#include "testing/golden_league.h"
#include "testing/temp_dir.h"

namespace ludrix::processing {
namespace {

// Agrees to every question so that the run goes through, and keeps all texts so the test can check
// what was asked and that no message appeared.
struct YesDialogs : ProcessingDialogs {
    std::vector<std::string> messages, questions;
    void message(std::string_view text) override { messages.emplace_back(text); }
    bool confirm(std::string_view text) override {
        questions.emplace_back(text);
        return true;
    }
};

// Read in binary so the line ends stay as stored. A file that cannot be opened gives an empty
// string, which shows up as a failed comparison.
std::string golden(const std::string& name) {
    std::ifstream in(testing::sourceData("processing/" + name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GoldenRun, ReportsAndBackupSetAsWorkedOutByHand) {
    testing::TempDir dir;
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 22;
    t.tm_hour = 19;
    t.tm_min = 30;
    // The reports and the set carry the date, and the set the time as well, so both must match the
    // golden files.
    clock::setFixed(t);
    testing::LeagueFiles f;
    testing::buildGoldenLeague(f);
    YesDialogs d;
    const RunOutcome outcome = RoundProcessor(f.league, d).run();
    // Released before the first ASSERT, which leaves the test on failure and would keep the clock
    // pinned for later tests.
    clock::setFixed(std::nullopt);

    ASSERT_EQ(outcome, RunOutcome::Processed) << (d.messages.empty() ? "" : d.messages[0]);
    EXPECT_TRUE(d.messages.empty());
    // One question covers all three teams; teams 1 and 2, with two players each, are not in it.
    EXPECT_EQ(d.questions,
              std::vector<std::string>{" 3 Players on Team 3 Playing This Round.\r\n"
                                       " 1 Players on Team 4 Playing This Round.\r\n"
                                       " 0 Players on Team 5 Playing This Round.\r\n"});
    EXPECT_EQ(dir.read("Round.Prt"), golden("Round.Prt"));
    EXPECT_EQ(dir.read("HandCalc.Prt"), golden("HandCalc.Prt"));
    EXPECT_EQ(dir.read("1.buf"), golden("1.buf"));

    // The standings the hand calculation arrives at.
    struct TeamAfter {
        // Team 3 had three players, but a team has two slots: the last one posted, 8, replaced the
        // second. Team 4 had one, so its second slot stays 0. Team 5 had none and ends the week at
        // -2, which takes its total from 2 to 0.
        int id, net, player1, player2, opponent;
        double week, total;
    };
    const TeamAfter teams[] = {
        {1, 72, 1, 2, 2, 23, 33}, {2, 74, 3, 5, 1, 17, 25}, {3, 100, 6, 8, 4, 37, 43},
        {4, 106, 9, 0, 3, 7, 11}, {5, 0, 0, 0, 0, -2, 0},
    };
    for (const TeamAfter& e : teams) {
        SCOPED_TRACE(e.id);
        const auto team = f.team(e.id);
        EXPECT_EQ(team.Net, e.net);
        EXPECT_EQ(team.Player1, e.player1);
        EXPECT_EQ(team.Player2, e.player2);
        EXPECT_EQ(team.Opponent, e.opponent);
        EXPECT_EQ(team.WeekPoints, e.week);
        EXPECT_EQ(team.TotalPoints, e.total);
    }
    // Handicaps are compared exactly, so 7.52 must be stored as the nearest Double; a value merely
    // widened from single precision would differ.
    struct PlayerAfter {
        int id;
        double handicap;
        int oldHcap;
        double oldGross;
    };
    const PlayerAfter players[] = {
        {1, 7.52, 8, 43}, {2, 9.76, 10, 47}, {3, 5.44, 6, 40}, {4, 12, 0, 0},   {5, 12, 12, 52},
        {6, 3.36, 4, 37}, {7, 9.12, 12, 45}, {8, 0, 0, 34},    {9, 6.4, 7, 41}, {10, 5, 0, 0},
    };
    for (const PlayerAfter& e : players) {
        SCOPED_TRACE(e.id);
        const auto p = f.player(e.id);
        EXPECT_EQ(p.Handicap, e.handicap);
        EXPECT_EQ(p.OldHcap, e.oldHcap);
        EXPECT_EQ(p.OldGross, e.oldGross);
    }
    // Ann's counters: one more par on a par 3 and a par 4, bogeys 1, 4 and 2.
    const auto ann = f.player(1);
    // The places stand for par 3, par 4 and par 5. Before the run they held 1, 2, 0 pars and 0, 3,
    // 1 bogeys.
    EXPECT_EQ(ann.Par, (std::array<int16_t, 3>{2, 3, 0}));
    EXPECT_EQ(ann.Bogie, (std::array<int16_t, 3>{1, 7, 3}));
    // A finished run removes the rounds it has processed.
    EXPECT_EQ(f.rounds(), 0);
}

}  // namespace
}  // namespace ludrix::processing
