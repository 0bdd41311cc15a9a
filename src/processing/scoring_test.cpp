/*
 * Plays made-up nine-hole rounds through the scoring code and compares both the figures and the
 * exact report text that come out. Many tests build a Scored, which scores one round, writes two
 * reports into a temporary folder and reads them back as lines; the test then looks at the score,
 * the updated player and those lines. The others call fullHandicap, cappedFullHandicap,
 * roundStrokes or holeRanksValid directly. Lines of the calculation block are reached by position,
 * so a line added to or removed from its first part shifts the indexes that several tests use.
 */
#include "processing/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/numbers.h"
#include "processing/handicap_report.h"
#include "processing/round_report.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace ludrix::processing {
namespace {

using testing::makePlayer;
using testing::makeRound;
using testing::parFourCourse;

// Cuts the text at each CR LF and drops the line end itself. An empty line inside the text stays
// as "", which the calculation block needs for its first line, while a text ending with CR LF
// yields no empty last element.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The next search starts past both characters of the line end; a step of one would leave the
    // LF at the head of the next line.
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Fills the name with blanks to the 30 characters expected in the "Player:" line. The name may
// hold at most 30, because the subtraction is unsigned and would wrap to a huge count.
std::string padded(const std::string& name) {
    return name + std::string(30 - name.size(), ' ');
}

// Scores one round into the two report files of a temporary folder.
struct Scored {
    // Members are constructed in the order of their declaration, so the folder is there before the
    // constructor body opens the reports by bare name, and it is destroyed after the other
    // members.
    testing::TempDir dir;
    PlayerScore score;
    // A copy that scorePlayer updates in place: new handicap, shifted history, result counters.
    // The record the test passed in stays as it was.
    db::PlayerRecord player;
    std::vector<std::string> roundLines, calcLines;

    // With no settings given, a default ConfigRecord applies, for which the expected texts show 80
    // percent and an average over five entries. Tests therefore set only the settings they depend
    // on.
    Scored(db::PlayerRecord p, const db::RoundRecord& r, const db::ConfigRecord& cfg = {},
           const db::CourseRecord& course = parFourCourse())
        : player(p) {
        ReportWriter roundPrt("Round.Prt"), handCalc("HandCalc.Prt");
        score = scorePlayer(player, r, course, cfg);
        writeHandicapLine(roundPrt, score.handicapLine);
        writeHandicapBlock(handCalc, score.handicap);
        // Both reports are closed before they are read back, so that the comparison sees the
        // finished files.
        roundPrt.close();
        handCalc.close();
        roundLines = splitLines(dir.read("Round.Prt"));
        calcLines = splitLines(dir.read("HandCalc.Prt"));
    }
};

// A player with a handicap gets strokes from the handicap held before the round, 12, and not from
// the 11 this round yields; net is therefore 47 - 12 = 35. The round's own figure only feeds the
// next handicap.
TEST(Scoring, EstablishedPlayerAgainstAnOpponent) {
    Scored s(makePlayer(1, "Alan Able", 1, 12, 12),
             makeRound(1, 1, 1, 2, {5, 5, 5, 5, 5, 5, 5, 6, 6}));
    EXPECT_EQ(s.score.gross, 47);
    EXPECT_EQ(s.score.par, 36);
    EXPECT_EQ(s.score.strokes, 12);
    EXPECT_EQ(s.score.net, 35);
    // OldHcap keeps the handicap the round was played on, while Handicap below already holds the
    // one for the next round.
    EXPECT_EQ(s.player.OldHcap, 12);
    EXPECT_EQ(s.player.OldGross, 47);
    // 47 - 36 = 11, and 80 percent of it is 8.8; the earlier entries each move down one place.
    EXPECT_DOUBLE_EQ(s.player.history[0], 8.8);
    EXPECT_EQ(s.player.history[1], 12);
    EXPECT_EQ(s.player.Handicap, 11.36);
    EXPECT_EQ(s.roundLines, std::vector<std::string>{"Alan Able Handicap this Round: 12 "});
    EXPECT_EQ(s.calcLines, (std::vector<std::string>{
                               "",
                               "Player:" + padded("Alan Able"),
                               std::string(49, '-'),
                               "This Round Gross: 47  Par: 36 ",
                               "This Round's 100% Handicap: 11 ",
                               "Added To History Based on  80 % : 8.8 ",
                               "Old Handicap: 12 ",
                               "History:8.8+12+12+12+12=56.8",
                               "New Handicap Calculation: 56.8  /  5  =  11.36 ",
                           }));
}

// With no handicap to go by, the round supplies its own: 51 - 36 = 15, at 80 percent 12 strokes.
// The same 12 becomes the only history entry and so the new handicap.
TEST(Scoring, PlayerWithoutHandicapPlaysOnTheRoundsOwnFigures) {
    Scored s(makePlayer(2, "Bo New", 1, db::kNoValue, db::kNoValue),
             makeRound(1, 2, 1, 3, {6, 6, 6, 6, 6, 6, 5, 5, 5}));
    EXPECT_EQ(s.score.gross, 51);
    EXPECT_EQ(s.score.strokes, 12);  // 15 at 80 percent
    EXPECT_EQ(s.score.net, 39);
    EXPECT_EQ(s.player.history[0], 12);
    // Places without a value are left out of both the sum and the divisor, which is why the
    // calculation divides by 1 and not by 5.
    EXPECT_EQ(s.player.history[1], db::kNoValue);
    EXPECT_EQ(s.player.Handicap, 12);
    EXPECT_EQ(s.roundLines, std::vector<std::string>{"Bo New Handicap this Round: 12 "});
    EXPECT_EQ(s.calcLines[5], "Added To History Based on  80 % : 12 ");
    // A missing handicap is printed as its marker value. The minus sign stands where other numbers
    // have a leading blank, so there is none after the colon.
    EXPECT_EQ(s.calcLines[6], "Old Handicap:-999 ");
    EXPECT_EQ(s.calcLines[7], "History:12=12");
    EXPECT_EQ(s.calcLines[8], "New Handicap Calculation: 12  /  1  =  12 ");
}

// Against the course the strokes are the full handicap, so a stored handicap is divided by the
// percentage again. The line shows both figures: the reduced one in brackets and the strokes at
// its end.
TEST(Scoring, StrokesAgainstTheCourseTurnThePercentageBack) {
    struct Case {
        double handicap;
        std::array<int16_t, 9> holes;
        int strokes;
        std::string line;
    };
    const Case cases[] = {
        // 9.6 / .8 = 12
        {9.6,
         {5, 5, 5, 5, 5, 5, 5, 5, 5},
         12,
         "Cy Course Handicap ( 9.6 ) Due To Playing Course: 12 "},
        // 10 / .8 = 12.5 (or just below it): 12 either way
        {10,
         {5, 5, 5, 5, 5, 5, 5, 5, 5},
         12,
         "Cy Course Handicap ( 10 ) Due To Playing Course: 12 "},
        // without handicap: the full handicap 13 itself, shown times .8
        {db::kNoValue,
         {6, 5, 5, 5, 5, 6, 5, 6, 6},
         13,
         "Cy Course Handicap ( 10.4 ) Due To Playing Course: 13 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The handicap is also used to fill the history, so kNoValue makes a player with neither.
        // The 0 before the holes selects play against the course; rounds with another number there
        // get the "Handicap this Round" line.
        Scored s(makePlayer(3, "Cy Course", 2, c.handicap, c.handicap),
                 makeRound(1, 3, 2, 0, c.holes));
        EXPECT_EQ(s.score.strokes, c.strokes);
        EXPECT_EQ(s.score.net, s.score.gross - c.strokes);
        EXPECT_EQ(s.roundLines, std::vector<std::string>{c.line});
    }
}

// Each hole above the cap counts as the cap, and a result below 0 is raised to 0. The block then
// gains between zero and three lines ahead of the history entry, depending on which of the two
// steps took place.
TEST(Scoring, CapConversionsAndNegativeRounds) {
    db::ConfigRecord cfg;
    cfg.HandicapCap = 10;
    struct Case {
        std::array<int16_t, 9> holes;
        // Ends with the "Added To History" line in each case, so its length also fixes where that
        // line must stand.
        std::vector<std::string> middle;  // lines after the 100% handicap line
        double entry;
    };
    const Case cases[] = {
        {{12, 4, 4, 4, 4, 4, 4, 4, 4},  // 44 on 36: 8, lowered by 2
         {"This Round's 100% Handicap: 8 ", "Conversions Due to Cap: 12  to  10 ",
          "New 100% Handicap: 6 ", "Added To History Based on  80 % : 4.8 "},
         4.8},
        {{12, 11, 4, 4, 4, 4, 4, 4, 4},
         {"This Round's 100% Handicap: 15 ", "Conversions Due to Cap: 12  to  10  11  to  10 ",
          "New 100% Handicap: 12 ", "Added To History Based on  80 % : 9.6 "},
         9.6},
        {{3, 3, 3, 4, 4, 4, 4, 4, 4},  // 33 on 36
         {"This Round's 100% Handicap:-3 ", "Handicap Adjusted due to negative Gross - Par", "",
          "New 100% Handicap: 0 ", "Added To History Based on  80 % : 0 "},
         0},
        // The adjustment ends the pending conversions line.
        {{12, 4, 3, 3, 3, 3, 3, 3, 3},  // 37 on 36: 1, lowered by 2 to -1
         {"This Round's 100% Handicap: 1 ",
          "Conversions Due to Cap: 12  to  10 Handicap Adjusted due to negative Gross - Par", "",
          "New 100% Handicap: 0 ", "Added To History Based on  80 % : 0 "},
         0},
        {{12, 3, 3, 3, 3, 3, 3, 3, 3},  // 36 on 36: 0, lowered and set back to 0: no new line
         {"This Round's 100% Handicap: 0 ",
          "Conversions Due to Cap: 12  to  10 Handicap Adjusted due to negative Gross - Par",
          "Added To History Based on  80 % : 0 "},
         0},
        {{4, 4, 4, 4, 4, 4, 4, 4, 4},  // level par: nothing to convert or adjust
         {"This Round's 100% Handicap: 0 ", "Added To History Based on  80 % : 0 "},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle[0]);
        Scored s(makePlayer(4, "Di Cap", 1, 5, 5), makeRound(1, 4, 1, 9, c.holes), cfg);
        // Skips the four lines before the 100% handicap (blank, name, rule, gross and par) and
        // takes as many lines as the case expects.
        const std::vector<std::string> middle(s.calcLines.begin() + 4,
                                              s.calcLines.begin() + 4 + c.middle.size());
        EXPECT_EQ(middle, c.middle);
        // The entry is the percentage of the final figure, after cap and adjustment: 44 on 36
        // gives 8, less 2 is 6, and 80 percent of that is 4.8.
        EXPECT_DOUBLE_EQ(s.player.history[0], c.entry);
    }
}

TEST(Scoring, CappedFullHandicapOfAPlayerWithoutHandicap) {
    // The strokes of a new player come from the capped figure: 44 on 36 with a 12 capped
    // at 10 gives 6, at 80 percent 4.8, rounded 5.
    db::ConfigRecord cfg;
    cfg.HandicapCap = 10;
    Scored s(makePlayer(5, "Ed", 1, db::kNoValue, db::kNoValue),
             makeRound(1, 5, 1, 9, {12, 4, 4, 4, 4, 4, 4, 4, 4}), cfg);
    EXPECT_EQ(s.score.strokes, 5);
    // A cap of 99 converts nothing here, so this checks the other step alone: 33 - 36 = -3 is
    // raised to 0.
    EXPECT_EQ(cappedFullHandicap(33, 36, {3, 3, 3, 4, 4, 4, 4, 4, 4}, 99), 0);
}

// Checks the separate steps that the calculation block is written from, without going through a
// report. Example: 12 and 11 with seven 4s make 51, so 15 uncapped; the cap of 10 takes off 2 and
// 1, leaving 12.
TEST(Scoring, FullHandicapStepsShowEachConversion) {
    struct Case {
        std::array<int16_t, 9> holes;
        int uncapped;
        // Holds the scores as they were played, in hole order, and not the cap they were lowered
        // to. A score equal to the cap is not listed.
        std::vector<int> capped;
        // Depends on the figure after the conversions: a round level with par, lowered from 0 to
        // -2 by the cap, counts as raised although its uncapped figure was not negative.
        bool raisedToZero;
        int full;
    };
    const Case cases[] = {
        {{4, 4, 4, 4, 4, 4, 4, 4, 4}, 0, {}, false, 0},
        {{12, 4, 4, 4, 4, 4, 4, 4, 11}, 15, {12, 11}, false, 12},
        {{10, 4, 4, 4, 4, 4, 4, 4, 4}, 6, {}, false, 6},  // at the cap: not converted
        {{12, 3, 3, 3, 3, 3, 3, 3, 3}, 0, {12}, true, 0},
        {{3, 3, 3, 4, 4, 4, 4, 4, 4}, -3, {}, true, 0},
    };
    for (const Case& c : cases) {
        int gross = 0;
        // The gross is summed from the holes so that the two arguments passed to fullHandicap
        // cannot disagree.
        for (int16_t h : c.holes) gross += h;
        SCOPED_TRACE(gross);
        const FullHandicap f = fullHandicap(gross, 36, c.holes, 10);
        EXPECT_EQ(f.uncapped, c.uncapped);
        EXPECT_EQ(f.cap, 10);
        EXPECT_EQ(f.capped, c.capped);
        EXPECT_EQ(f.raisedToZero, c.raisedToZero);
        EXPECT_EQ(f.full, c.full);
        // The short form must give the same result as the last step of the detailed one.
        EXPECT_EQ(cappedFullHandicap(gross, 36, c.holes, 10), c.full);
    }
}

TEST(Scoring, HoleRanksMustBeOneToNine) {
    auto course = parFourCourse();
    EXPECT_TRUE(holeRanksValid(course));
    // The values next to both ends of the permitted range, and a negative one. Only the fifth hole
    // is overwritten on each turn; the other eight keep their valid ranks, so this hole alone
    // decides the result.
    for (int16_t bad : {0, 10, -1}) {
        course.Handicap[4] = bad;
        EXPECT_FALSE(holeRanksValid(course)) << bad;
    }
}

// The history after the shift is the new entry followed by the given old entries.
struct HistoryCase {
    const char* what;
    int full;  // the round's full handicap (gross minus 36)
    std::vector<double> old;
    // hcapnumber counts the new entry too: with 5, the new one and up to four old ones are
    // averaged. high and low are how many of the largest and smallest values to drop.
    int hcapnumber, percent, high, low;
    std::string history;
    // Empty when no drop lines are printed at all. A label without values is expected where drops
    // were asked for but would have left nothing to average.
    std::vector<std::string> drops;
    std::string calculation;
    double handicap;
};

// Follows the average from the shifted history to the rounded handicap. In the first case
// 10+12+14+16+18 is 70; without the 18 and the 10 it is 42, and 42 / 3 = 14. Drops need the full
// number of entries: with a gap among the five, four values are averaged and none is dropped.
TEST(Scoring, HistoryAverageAndDrops) {
    const HistoryCase cases[] = {
        {"five entries, one high and one low dropped",
         10,
         {12, 14, 16, 18},
         5,
         100,
         1,
         1,
         "History:10+12+14+16+18=70",
         {"HighDrop: 18   ", "LowDrop: 10   "},
         "New Handicap Calculation: 42  /  3  =  14 ",
         14},
        {"fewer entries than the number: no drops",
         10,
         {12, db::kNoValue, 16, 18},
         5,
         100,
         1,
         1,
         "History:10+12+16+18=56",
         {},
         "New Handicap Calculation: 56  /  4  =  14 ",
         14},
        {"equal values: the first one is dropped",
         10,
         {10, 10},
         3,
         100,
         2,
         0,
         "History:10+10+10=30",
         {"HighDrop: 10    10   "},
         "New Handicap Calculation: 10  /  1  =  10 ",
         10},
        {"a drop that would leave no value is not made",
         10,
         {20},
         2,
         100,
         1,
         1,
         "History:10+20=30",
         {"HighDrop: 20   ", "LowDrop:"},
         "New Handicap Calculation: 10  /  1  =  10 ",
         10},
        {"one entry, drops asked for",
         10,
         {},
         1,
         100,
         3,
         3,
         "History:10=10",
         {"HighDrop:", "LowDrop:"},
         "New Handicap Calculation: 10  /  1  =  10 ",
         10},
        {"twenty entries",
         1,
         std::vector<double>(19, 2),
         20,
         100,
         0,
         0,
         "History:1+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2=39",
         {},
         "New Handicap Calculation: 39  /  20  =  1.95 ",
         1.95},
        // A number of entries outside 1 to 20 (which the settings window never gives) is
        // taken as the nearest of them instead of dividing by 0 or running past the list.
        {"no entries asked for: one is used",
         10,
         {12},
         0,
         100,
         0,
         0,
         "History:10=10",
         {},
         "New Handicap Calculation: 10  /  1  =  10 ",
         10},
        {"more than twenty asked for: twenty are used",
         1,
         std::vector<double>(19, 2),
         25,
         100,
         1,
         0,
         "History:1+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2=39",
         {"HighDrop: 2   "},
         "New Handicap Calculation: 37  /  19  =  1.95 ",
         1.95},
        // 0 + 24.69 is 24.69 in single precision; half of it is the single 12.345, which
        // lies just above 12.345 and so gives 12.35.
        {"an average of 12.345",
         0,
         {24.69},
         2,
         100,
         0,
         0,
         "History:0+24.69=24.69",
         {},
         "New Handicap Calculation: 24.69  /  2  =  12.35 ",
         12.35},
        {"exactly halfway goes to the even hundredth (down)",
         0,
         {24.25},
         2,
         100,
         0,
         0,
         "History:0+24.25=24.25",
         {},
         "New Handicap Calculation: 24.25  /  2  =  12.12 ",
         12.12},
        {"exactly halfway goes to the even hundredth (up)",
         0,
         {24.75},
         2,
         100,
         0,
         0,
         "History:0+24.75=24.75",
         {},
         "New Handicap Calculation: 24.75  /  2  =  12.38 ",
         12.38},
        // Each Double entry is added to the single-precision sum and the result rounded to
        // single: 7.2, 9.6, 12, 14.4 become 7.1999998, 9.5999994, 11.999999, 14.399999 (shown
        // as 14.4); less the two single 2.4s that is 9.5999985, shown as 9.599998. Adding the
        // entries as singles would give 14.4 and then 9.6.
        {"the sum is rounded to single precision after each addition",
         9,
         {2.4, 2.4, 2.4},
         4,
         80,
         0,
         2,
         "History:7.2+2.4+2.4+2.4=14.4",
         {"LowDrop: 2.4    2.4   "},
         "New Handicap Calculation: 9.599998  /  2  =  4.8 ",
         4.8},
        // The history text shows each entry as the Double it is (up to 16 digits).
        {"a history entry is shown with its own digits",
         0,
         {10.123456789},
         2,
         100,
         0,
         0,
         "History:0+10.123456789=10.12346",
         {},
         "New Handicap Calculation: 10.12346  /  2  =  5.06 ",
         5.06},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        db::ConfigRecord cfg;
        cfg.hcapnumber = static_cast<int16_t>(c.hcapnumber);
        cfg.hcappercent = static_cast<int16_t>(c.percent);
        cfg.HighDrop = static_cast<int16_t>(c.high);
        cfg.LowDrop = static_cast<int16_t>(c.low);
        // The history starts without values, so only the entries of the case and the new one can
        // count. The handicap of 7 shows up only in the "Old Handicap" line, ahead of the part
        // compared.
        db::PlayerRecord p = makePlayer(6, "Flo", 1, 7, db::kNoValue);
        // Old entries 1.. become 2.. after the shift.
        for (std::size_t i = 0; i < c.old.size(); ++i) p.history[i] = c.old[i];
        // Eight holes at par and the whole surplus on the last one: a full handicap of 10 makes it
        // 14. The default settings leave such a score unconverted, as the expected entry of 10
        // shows.
        std::array<int16_t, 9> holes{4, 4, 4, 4, 4, 4, 4, 4, static_cast<int16_t>(4 + c.full)};
        Scored s(p, makeRound(1, 6, 1, 9, holes), cfg);
        // From the history line to the end of the block, so a drop line too many or too few fails
        // as well. Index 7 holds because these rounds print no conversion or adjustment lines.
        std::vector<std::string> tail(s.calcLines.begin() + 7, s.calcLines.end());
        std::vector<std::string> expected{c.history};
        expected.insert(expected.end(), c.drops.begin(), c.drops.end());
        expected.push_back(c.calculation);
        EXPECT_EQ(tail, expected);
        // Compared exactly: the stored handicap must be the value rounded to hundredths, not the
        // longer quotient.
        EXPECT_EQ(s.player.Handicap, c.handicap);
    }
}

// Each place first holds its own index, so every shifted value can be told apart. The level round
// enters a 0 at the front, the old 0 moves to place 1, and the 19 from the last place is gone.
TEST(Scoring, TheOldestHistoryEntryIsLost) {
    db::PlayerRecord p = makePlayer(7, "Gus", 1, 5, 5);
    for (int i = 0; i < 20; ++i) p.history[i] = i;
    Scored s(p, makeRound(1, 7, 1, 9, {4, 4, 4, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(s.player.history[0], 0);
    for (int i = 1; i < 20; ++i) EXPECT_EQ(s.player.history[i], i - 1);
}

// Each counter has three places, for pars 3, 4 and 5 in that order. The nine holes give eight
// counts, since the par 6 hole has no place.
TEST(Scoring, ResultCountersByPar) {
    // Pars 3, 4, 5, 4, 4, 6, 4, 4, 5 and scores that give one result of each kind.
    const auto course =
        testing::makeCourse(1, "Mixed", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 4, 5, 4, 4, 6, 4, 4, 5});
    Scored s(makePlayer(8, "Hal", 1, 5, 5), makeRound(1, 8, 1, 9, {1, 3, 5, 5, 6, 2, 1, 8, 3}), {},
             course);
    const auto& p = s.player;
    // Eagle is exactly two under par. The 1 on a par 4 is three under and lands in Other, together
    // with the 8 that is four over.
    EXPECT_EQ(p.Eagle, (std::array<int16_t, 3>{1, 0, 1}));   // 3 on par 5 (hole 9), 1 on par 3
    EXPECT_EQ(p.Birdie, (std::array<int16_t, 3>{0, 1, 0}));  // 3 on par 4
    EXPECT_EQ(p.Par, (std::array<int16_t, 3>{0, 0, 1}));     // 5 on par 5
    EXPECT_EQ(p.Bogie, (std::array<int16_t, 3>{0, 1, 0}));
    EXPECT_EQ(p.DblBogie, (std::array<int16_t, 3>{0, 1, 0}));
    EXPECT_EQ(p.Other, (std::array<int16_t, 3>{0, 2, 0}));  // 1 and 8 on par 4; par 6 not counted
}

// Place 0 of byRank belongs to the hole ranked 1. Here that is the ninth hole, with a score of 9,
// so scores rising from 1 to 9 come out in reverse.
TEST(Scoring, ScoresAreKeptByHandicapRank) {
    const auto course =
        testing::makeCourse(1, "Ranked", {9, 8, 7, 6, 5, 4, 3, 2, 1}, {4, 4, 4, 4, 4, 4, 4, 4, 4});
    Scored s(makePlayer(9, "Ike", 1, 5, 5), makeRound(1, 9, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}), {},
             course);
    EXPECT_EQ(s.score.byRank, (RankScores{9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(Scoring, TheShownFullHandicapIsTakenTimesTheSinglePrecisionPointEight) {
    // 10242 times the single 0.8 (0.800000011920929) is 8193.601 in single precision;
    // times the double 0.8 it would be 8193.6.
    testing::TempDir dir;
    ReportWriter out("Round.Prt");
    // Without a handicap of the player's own, the full handicap passed to roundStrokes is used as
    // the strokes, undivided.
    const auto p = makePlayer(1, "Big", 1, db::kNoValue, db::kNoValue);
    db::ConfigRecord cfg;
    cfg.hcappercent = 50;  // not used for the shown value
    const HandicapLine line = roundStrokes(p, 10242, true, cfg);
    EXPECT_EQ(line.strokes, 10242);
    writeHandicapLine(out, line);
    out.close();
    EXPECT_EQ(dir.read("Round.Prt"), "Big Handicap ( 8193.601 ) Due To Playing Course: 10242 \r\n");
}

// Here the player's handicap itself would become the strokes, and 40000 is above 32767, the
// largest int16_t. The call must throw instead of returning a wrapped number.
TEST(Scoring, StrokesThatDoNotFitAreRefused) {
    const auto p = makePlayer(1, "Big", 1, 40000, 5);
    EXPECT_THROW(roundStrokes(p, 0, false, {}), FieldOverflow);
}

}  // namespace
}  // namespace ludrix::processing
