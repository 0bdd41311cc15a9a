/*
 * Tests the match calculation in its separate steps: strokes, hole points, net lines, posting to a
 * team and team points. Most cases are tables of small hand-built sides, listed by handicap rank
 * and not by hole. Where the figures are also printed, the report is written to a temporary
 * directory and compared as text, which ties the calculation to its report lines.
 */
#include "processing/match.h"

#include <gtest/gtest.h>

#include <string>

#include "common/numbers.h"
#include "processing/round_report.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace ludrix::processing {
namespace {

// Leaves net and points at 0; the steps tested with it do not read net.
MatchSide side(int team, int strokes, RankScores scores) {
    MatchSide s;
    s.team = team;
    s.strokes = strokes;
    s.byRank = scores;
    return s;
}

TEST(MatchPlay, TheHigherHandicapReceivesTheDifferenceByRank) {
    // The scores a and b are those expected after the strokes. Both sides start from fives, so
    // each 4 marks one stroke received and each 3 marks two.
    struct Case {
        int strokesA, strokesB;
        RankScores a, b;
    };
    const RankScores fives{5, 5, 5, 5, 5, 5, 5, 5, 5};
    const Case cases[] = {
        {12, 8, {4, 4, 4, 4, 5, 5, 5, 5, 5}, fives},  // A gets 4, ranks 1 to 4
        {8, 12, fives, {4, 4, 4, 4, 5, 5, 5, 5, 5}},  // the other way round
        {0, 11, fives, {3, 3, 4, 4, 4, 4, 4, 4, 4}},  // 11: twice on ranks 1 and 2
        {7, 7, fives, fives},                         // equal strokes give nothing
        {-2, 1, fives, {4, 4, 4, 5, 5, 5, 5, 5, 5}},  // a plus handicap: still the difference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strokesA) + " against " + std::to_string(c.strokesB));
        MatchSide a = side(1, c.strokesA, fives), b = side(2, c.strokesB, fives);
        giveStrokes(a, b);
        EXPECT_EQ(a.byRank, c.a);
        EXPECT_EQ(b.byRank, c.b);
    }
}

TEST(MatchPlay, HolePoints) {
    // The points of both sides add up to nine times holePoints. In the third row A wins ranks 1, 2
    // and 9 and halves six: 3 x 2 + 6 x 1 = 12, which leaves 6 for B.
    struct Case {
        RankScores a, b;
        int holePoints;
        float pointsA, pointsB;
    };
    const Case cases[] = {
        {{4, 4, 4, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4, 4}, 2, 9, 9},  // all halved
        {{3, 4, 5, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4, 4}, 2, 9, 9},  // one won, one lost
        {{3, 3, 4, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4, 5}, 2, 12, 6},
        {{4, 4, 4, 4, 4, 4, 4, 4, 3}, {4, 4, 4, 4, 4, 4, 4, 4, 4}, 1, 5, 4},  // halves of 1
    };
    for (const Case& c : cases) {
        MatchSide a = side(1, 0, c.a), b = side(2, 0, c.b);
        awardHolePoints(a, b, c.holePoints);
        // Exact comparison works because halves are represented exactly in single precision.
        EXPECT_EQ(a.points, c.pointsA);
        EXPECT_EQ(b.points, c.pointsB);
    }
}

TEST(MatchPlay, NetLinesShowEachHolesAdjustedScoreAtItsColumn) {
    testing::TempDir dir;
    // Hole 1 is rank 9, hole 9 rank 1.
    const auto course =
        testing::makeCourse(1, "Back", {9, 8, 7, 6, 5, 4, 3, 2, 1}, {4, 4, 4, 4, 4, 4, 4, 4, 4});
    // The scores are in rank order. Rank 9 holds the 10 and belongs to hole 1, so the line has to
    // begin with 10 and run down to 1. The two-digit score also shows that the columns keep their
    // width of three.
    MatchSide a = side(1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    MatchSide b = side(2, 0, {4, 4, 4, 4, 4, 4, 4, 4, 4});
    {
        // The writer is closed before the file is read back, so that all its text has arrived.
        ReportWriter out("Round.Prt");
        writeNetLines(out, MatchResult{a, b, netLine(a, course), netLine(b, course)});
        out.close();
    }
    EXPECT_EQ(dir.read("Round.Prt"), "Player 1:" + std::string(23, ' ') +
                                         "10 8  7  6  5  4  3  2  1 Net: 46 \r\n" +
                                         "Player 2:" + std::string(23, ' ') +
                                         "4  4  4  4  4  4  4  4  4 Net: 36 \r\n" + " \r\n");
}

TEST(MatchPlay, PostingASide) {
    // Starts with 10 total points, which lets the total be told apart from the week's points.
    db::TeamRecord t = testing::makeTeam(3, "Posts", 10);
    postSide(t, 40, 4, 7, 6.5f);  // first player
    EXPECT_EQ(t.Net, 40);
    EXPECT_EQ(t.Opponent, 4);
    EXPECT_EQ(t.Player1, 7);
    EXPECT_EQ(t.Player2, 0);
    EXPECT_EQ(t.WeekPoints, 6.5);
    EXPECT_EQ(t.TotalPoints, 16.5);
    // Net adds up over the calls, 40 + 38 + 36 = 114, and so do the points. The player slots do
    // not: the third player takes over the second slot, while the points of the one replaced stay.
    postSide(t, 38, 4, 8, 1);  // second player
    postSide(t, 36, 4, 9, 2);  // a third overwrites the second
    EXPECT_EQ(t.Player1, 7);
    EXPECT_EQ(t.Player2, 9);
    EXPECT_EQ(t.Net, 114);
    // Player number 0 stands for the course, so the 3 points passed here are ignored and the week
    // stays at 6.5 + 1 + 2 = 9.5.
    postSide(t, 36, 5, 0, 3);  // the course: net and opponent only
    EXPECT_EQ(t.Net, 150);
    EXPECT_EQ(t.Opponent, 5);
    EXPECT_EQ(t.WeekPoints, 9.5);
    // The largest 16-bit value: one more stroke must throw instead of wrapping to a negative net.
    t.Net = 32767;
    EXPECT_THROW(postSide(t, 1, 4, 7, 0), FieldOverflow);
}

TEST(TeamPoints, ResultsAndNoShows) {
    // The expected points rest on the default settings, which give 4 for a win. One player and a
    // penalty of 1 make 4 / 2 - 1 = 1. Without players the net of 0 is lower than 82 but earns
    // nothing, and the penalty of 2 counts twice. In the last row the penalty of 3 has no effect,
    // since both players were there.
    struct Case {
        const char* what;
        int net, player1, player2, opponentNet, penalty;
        float points;
        std::string lines;
    };
    const Case cases[] = {
        {"won with two players", 80, 1, 2, 82, 0, 4,
         "Team: 1  Net: 80   Team: 2  Net: 82 Team: 1  Points: 4 \r\n"},
        {"won with one player, one missing", 40, 1, 0, 82, 1, 1,
         "Team: 1  Net: 40   Team: 2  Net: 82 Team: 1  Points Deducted For NoShow: 1 \r\n"
         "Team: 1  Points: 1 \r\n"},
        {"nobody played: the nets do not count", 0, 0, 0, 82, 2, -4,
         "Team: 1  Net: 0   Team: 2  Net: 82 Team: 1  Points Deducted For NoShow: 4 \r\n"
         "Team: 1  Points:-4 \r\n"},
        {"halved with two", 80, 1, 2, 80, 0, 2,
         "Team: 1  Net: 80   Team: 2  Net: 80 Team: 1  Points: 2 \r\n"},
        {"halved with one", 80, 1, 0, 80, 0, 1,
         "Team: 1  Net: 80   Team: 2  Net: 80 Team: 1  Points: 1 \r\n"},
        {"lost", 84, 1, 2, 80, 3, 0, "Team: 1  Net: 84   Team: 2  Net: 80 Team: 1  Points: 0 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        db::TeamRecord t = testing::makeTeam(1, "One");
        t.Net = static_cast<int16_t>(c.net);
        t.Player1 = static_cast<int16_t>(c.player1);
        t.Player2 = static_cast<int16_t>(c.player2);
        t.Opponent = 2;
        db::ConfigRecord cfg;
        cfg.NoshowPenalty = static_cast<int16_t>(c.penalty);
        // Declared outside the block because the writer has to be gone before the report is read,
        // while the points are checked after that.
        float points;
        {
            ReportWriter out("Round.Prt");
            const TeamPoints result = teamPoints(t, c.opponentNet, cfg);
            points = result.points;
            writeTeamPoints(out, result);
            out.close();
        }
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(dir.read("Round.Prt"), c.lines);
    }
}

}  // namespace
}  // namespace ludrix::processing
