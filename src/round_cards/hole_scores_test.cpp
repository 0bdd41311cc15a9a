/*
 * Runs typed keys, nine-character score strings and full score cards through quickScoreKeyAllowed,
 * spreadQuickScore and checkScores, and compares the results with tables of expected values. Each
 * table row holds its input beside the expected outcome, and SCOPED_TRACE names the row when a
 * check inside the loop fails. Scores and totals are passed as text because their parsing and
 * rounding are part of what is tested.
 */
#include "round_cards/hole_scores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludrix {
namespace {

using Nine = std::array<int16_t, kHoles>;
using Texts = std::array<std::string_view, kHoles>;

// The codes run from 1 to 255 in an int, so the loop can step past 255 and end. Code 8 is
// backspace; '0' is among the codes that must be refused.
TEST(QuickScoreKeys, OnlyDigitsOneToNineBlankAndBackspaceReachTheBox) {
    for (int ch = 1; ch < 256; ++ch) {
        const bool expected = (ch >= '1' && ch <= '9') || ch == ' ' || ch == 8;
        EXPECT_EQ(quickScoreKeyAllowed(ch), expected) << ch;
    }
}

// focusHole counts from 1, and 0 means that no blank was found. In "45346 543" the blank is at
// index 5, so the cursor belongs in hole 6.
TEST(QuickScoreSpread, EachCharacterGoesToItsHoleAndTheFirstBlankTakesTheCursor) {
    struct Case {
        const char* nine;
        int focusHole;
    } cases[] = {
        {"45346 543", 6}, {"453464543", 0}, {" 5346 543", 1}, {"45346454 ", 9}, {"         ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nine);
        const QuickScoreSpread s = spreadQuickScore(c.nine);
        EXPECT_EQ(s.focusHole, c.focusHole);
        // Reads nine characters without checking the length, so each string in the table must have
        // at least nine. A blank must come back as a one-character " ", not as an empty text.
        for (int i = 0; i < kHoles; ++i) EXPECT_EQ(s.holes[i], std::string(1, c.nine[i]));
    }
}

// Leading blanks and trailing text are tolerated: " 3" stores 3, "4x" stores 4, and " 49 strokes"
// matches 10 + 12 + 3 + 6 * 4 = 49. The last row sums to 32767 + 8 = 32775, so only the single
// scores have to fit 16 bits, not their sum.
TEST(ScoreCheck, ValidScoresGiveTheRoundedValuesToStore) {
    struct Case {
        Texts holes;
        const char* total;
        Nine stored;
    } cases[] = {
        {{"4", "5", "3", "4", "6", "4", "5", "4", "3"}, "38", {4, 5, 3, 4, 6, 4, 5, 4, 3}},
        {{"10", "12", " 3", "4x", "4", "4", "4", "4", "4"},
         " 49 strokes",
         {10, 12, 3, 4, 4, 4, 4, 4, 4}},
        // Negative and fractional scores pass. The sum is rounded after each hole (half to
        // even): 1, then 3.5 gives 4, then 8 ... 32, while the stored values add up to 31.
        {{"1", "2.5", "4", "4", "4", "4", "4", "4", "4"}, "32", {1, 2, 4, 4, 4, 4, 4, 4, 4}},
        {{"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"},
         "-9",
         {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {{"32767", "1", "1", "1", "1", "1", "1", "1", "1"},
         "32775",
         {32767, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const ScoreCheck r = checkScores(1, c.holes, c.total);
        EXPECT_EQ(r.fault, ScoreCheck::Fault::None) << r.message;
        EXPECT_EQ(r.holes, c.stored);
    }
}

// Holes are judged in order and before the total: "x4" on hole 2 hides the 40000 on hole 3, and a
// hole that does not fit is reported although the total is wrong too. An empty, blank or zero
// score is invalid, while a negative one may pass.
TEST(ScoreCheck, TheFirstFaultIsReportedWithItsMessage) {
    using F = ScoreCheck::Fault;
    struct Case {
        int side;
        Texts holes;
        const char* total;
        F fault;
        // Counts from 1; 0 when the fault lies in the total.
        int hole;
        std::string message;
        // The typed total after rounding, or 0 for a fault in a hole. A total of "40.6" is refused
        // against the sum 41 although it is handed back as 41, so the comparison must use the
        // unrounded value.
        double rejected;
    } cases[] = {
        {1,
         {"4", "4", "", "4", "4", "4", "4", "4", "4"},
         "36",
         F::InvalidHole,
         3,
         "Invalid Score On Hole: 3",
         0},
        {2,
         {"4", "4", "4", "4", "4", "4", "4", "4", "0"},
         "36",
         F::InvalidHole,
         9,
         "Invalid Score On Hole: 9",
         0},
        {1,
         {"   ", "4", "4", "4", "4", "4", "4", "4", "4"},
         "36",
         F::InvalidHole,
         1,
         "Invalid Score On Hole: 1",
         0},
        {1,
         {"4", "x4", "40000", "4", "4", "4", "4", "4", "4"},
         "36",
         F::InvalidHole,
         2,
         "Invalid Score On Hole: 2",
         0},
        {1,
         {"4", "4", "40000", "4", "4", "4", "4", "4", "4"},
         "40028",
         F::HoleTooLarge,
         3,
         "Player 1's score on hole 3: 40000 does not fit (-32768 to 32767)",
         0},
        {2,
         {"4", "4", "4", "4", "4", "4", "4", "-32769", "4"},
         "0",
         F::HoleTooLarge,
         8,
         "Player 2's score on hole 8: -32769 does not fit (-32768 to 32767)",
         0},
        {1,
         {"4", "5", "3", "4", "6", "5", "5", "4", "5"},
         "40",
         F::TotalMismatch,
         0,
         "Total 1 Doesn't Match Scores. (Score 1 = 41)",
         40},
        {2,
         {"4", "5", "3", "4", "6", "5", "5", "4", "5"},
         "40.6",
         F::TotalMismatch,
         0,
         "Total 2 Doesn't Match Scores. (Score 2 = 41)",
         41},
        {1,
         {"4", "5", "3", "4", "6", "5", "5", "4", "5"},
         "",
         F::TotalMismatch,
         0,
         "Total 1 Doesn't Match Scores. (Score 1 = 41)",
         0},
        {1,
         {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"},
         "9",
         F::TotalMismatch,
         0,
         "Total 1 Doesn't Match Scores. (Score 1 =-9)",
         9},
        // A total far beyond any 16-bit number is still just refused.
        {1,
         {"4", "4", "4", "4", "4", "4", "4", "4", "4"},
         "1E30",
         F::TotalMismatch,
         0,
         "Total 1 Doesn't Match Scores. (Score 1 = 36)",
         1e30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ScoreCheck r = checkScores(c.side, c.holes, c.total);
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(r.hole, c.hole);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.rejectedTotal, c.rejected);
    }
}

}  // namespace
}  // namespace ludrix
