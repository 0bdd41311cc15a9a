/*
 * Checks the week lines, the "how this came about" texts and the paged history report against
 * literal text, then against the files a real run writes. Small builders make ledger rows by hand,
 * so the figures in an expected line can be traced to a fixture. The real-run case has no literal
 * text: it plays three weeks, rebuilds each player's text from the ledger and looks for its parts
 * in HandCalc.Prt and Round.Prt. Blanks and CR LF count in these comparisons.
 */
#include "history/week_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_report.h"
#include "testing/season_league.h"
#include "testing/test_league.h"

namespace ludrix::history {
namespace {

// The id is the week plus ten times the season: week 2 of season 1 gets 12, week 1 of season 2
// gets 21. Weeks have to stay below 11 for the ids of two seasons not to meet.
ledger::Run run(int week, const char* date, int season = 1) {
    ledger::Run r;
    r.id = week + 10 * season;
    r.season = season;
    r.week = week;
    r.date = date;
    r.settings = {1, 4, 0, 5, 80, 0, 0, 99};
    return r;
}

// Gross is summed from the holes rather than passed, so it cannot disagree with them: Al's nine
// holes give 39, and 30 net of his 9 strokes. The course is 1 whoever plays; a case on another
// course changes it afterwards.
ledger::Round round(int player, const char* name, int team, int opponent, std::array<int, 9> holes,
                    int strokes, double after) {
    ledger::Round r;
    r.player = player;
    r.name = name;
    r.team = team;
    r.opponent = opponent;
    r.course = 1;
    r.holes = holes;
    for (int h : holes) r.gross += h;
    r.par = 36;
    r.strokes = strokes;
    r.handicapAfter = after;
    return r;
}

// Al Jones (team 1, 9 strokes) against Bob Smith (team 2, 12 strokes, so 3 given to him,
// on holes 2, 5 and 8): four holes each and one halved.
struct Halved {
    ledger::Round al = round(3, "Al Jones", 1, 7, {4, 4, 5, 5, 4, 4, 4, 4, 5}, 9, 9.125);
    ledger::Round bob = round(7, "Bob Smith", 2, 3, {5, 4, 6, 5, 4, 3, 5, 4, 6}, 12, 10.4);
    // Al is side a and Bob side b, which makes them Player 1 and Player 2 in the texts. The hole
    // scores are those after the strokes given: Bob's 4s on holes 2, 5 and 8 become 3s and win him
    // those holes. With hole 6 he has four, Al has 1, 3, 7 and 9, and hole 4 is halved at 5, so
    // each gets 4 + 0.5 = 4.5.
    ledger::Match match{1,
                        {3, 1, 9, 30, {4, 4, 5, 5, 4, 4, 4, 4, 5}, 4.5f},
                        {7, 2, 12, 30, {5, 3, 6, 5, 3, 3, 5, 3, 6}, 4.5f}};
    ledger::PlayerWeek ofAl() const { return {run(2, "03-15-2026"), al, match}; }
    ledger::PlayerWeek ofBob() const { return {run(2, "03-15-2026"), bob, match}; }
};

// Cy against the course, whose pars he beats on five holes.
ledger::PlayerWeek againstTheCourse() {
    // Cy's two strokes turn his 4s on holes 2 and 3 into 3s. Against pars of 4 he wins holes 1, 2,
    // 3 and 6, loses 4 and 8 and halves 5, 7 and 9: 4 + 1.5 = 5.5 points to the course's 3.5.
    ledger::PlayerWeek w{run(3, "03-22-2026"),
                         round(5, "Cy", 2, 0, {3, 4, 4, 5, 4, 3, 4, 5, 4}, 2, 4),
                         {2,
                          {5, 2, 2, 34, {3, 3, 3, 5, 4, 3, 4, 5, 4}, 5.5f},
                          {0, 2, 0, 36, {4, 4, 4, 4, 4, 4, 4, 4, 4}, 3.5f}}};
    w.round.course = 2;
    return w;
}

CourseNames someCourses() {
    testing::TestLeague t;
    t.addCourse(1, "Oak Hills");
    t.addCourse(2, "Pine Valley Links");
    // The test league ends with this function; the names outlive it because CourseNames keeps them
    // in a map of its own.
    return CourseNames(t.league);
}

TEST(WeekLines, APlayersWeekLineAndItsColumns) {
    const CourseNames courses = someCourses();
    const Halved m;
    ledger::PlayerWeek lost = m.ofBob();
    // Bob is side b, so 3.5 puts him behind Al's 4.5 and turns the same week into a loss.
    lost.match.b.points = 3.5f;
    ledger::PlayerWeek deleted = againstTheCourse();
    deleted.round.course = 9;
    // 9.125 is exact in binary, so at two decimals it is a true tie and prints as 9.12, not 9.13.
    struct Case {
        ledger::PlayerWeek week;
        std::string line;
    } cases[] = {
        // side B of the match; halves round to the even digit
        {m.ofBob(), "03-15-2026 Oak Hills   42  12  30  Halved  4.5   10.40"},
        {m.ofAl(), "03-15-2026 Oak Hills   39   9  30  Halved  4.5    9.12"},
        {lost, "03-15-2026 Oak Hills   42  12  30  Lost    3.5   10.40"},
        // against the course, whose name is cut to its column
        {againstTheCourse(), "03-22-2026 Pine Valle  36   2  34  Won     5.5    4.00"},
        {deleted, "03-22-2026 Course 9    36   2  34  Won     5.5    4.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(playerWeekLine(c.week, courses), c.line);
    const std::string heading = playerWeekHeading();
    EXPECT_EQ(heading.size(), cases[0].line.size());
    // Each heading ends over its column's last character.
    for (const char* column : {"Grs", "Str", "Net", "Pts", "Hcap"}) {
        // The heading's start plus its length less one is its last character, which has to stand
        // over the last digit of the figure below.
        const std::size_t end = heading.find(column) + std::string(column).size() - 1;
        EXPECT_NE(cases[0].line[end], ' ') << column;
        // Hcap ends the line, so nothing follows it to compare.
        if (end + 1 < heading.size()) {
            EXPECT_EQ(cases[0].line[end + 1], ' ') << column;
        }
    }
}

TEST(WeekLines, ATeamsWeekLineAndItsColumns) {
    // The team's own number and name are in the row but not in the line: the 2 is the opponent,
    // then come both nets, 4 match points, 8.5 for the week, 20.5 in total and place 1.
    ledger::TeamPlace t{run(2, "03-15-2026"), {1, "Eagles", 2, 70, 74, 3, 4, 4.f, 0, 8.5, 20.5}, 1};
    const std::string line = teamWeekLine(t);
    EXPECT_EQ(line, "03-15-2026    2   70  74   4.00    8.50    20.50    1");
    const std::string heading = teamWeekHeading();
    EXPECT_EQ(heading.size(), line.size());
    for (const char* column : {"Opp", "Net", "vs", "Match", "Week", "Total", "Plc"}) {
        const std::size_t end = heading.find(column) + std::string(column).size() - 1;
        EXPECT_NE(line[end], ' ') << column;
    }
}

TEST(WeekLines, TheWindowListsTheNewestWeekFirst) {
    const CourseNames courses = someCourses();
    const Halved m;
    // Passed oldest first; the list has to come back reversed.
    const std::vector<ledger::PlayerWeek> weeks = {m.ofBob(), againstTheCourse()};
    const std::vector<std::string> lines = playerWeekLines(weeks, courses);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("03-22-2026")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("03-15-2026")) << lines[1];
}

// The match part of the text, from its first line on.
std::string matchPart(const std::string& how) {
    // The CR LF in the search ties the heading to the start of a line, and the 2 added steps over
    // it.
    return how.substr(how.find("\r\nThe match on") + 2);
}

TEST(WeekLines, HowAMatchCameAboutHoleByHole) {
    const CourseNames courses = someCourses();
    const Halved m;
    // Bob's own text still has Al as Player 1, since the order follows the match's sides; only the
    // last line speaks from Bob's side. His net of 39 is 42 less the 3 strokes given, not the 30
    // of his week line, which takes off all 12.
    const std::string how = howText(m.ofBob(), m.al, courses);
    EXPECT_TRUE(
        how.starts_with("Week 2 of season 1, the run of 03-15-2026:\r\n\r\nPlayer:Bob Smith"))
        << how;
    EXPECT_EQ(matchPart(how),
              "The match on Oak Hills, hole by hole:\r\n"
              "Hole:                           1  2  3  4  5  6  7  8  9\r\n"
              "Al Jones              Team: 1   4  4  5  5  4  4  4  4  5 Total: 39 \r\n"
              "Bob Smith             Team: 2   5  4  6  5  4  3  5  4  6 Total: 42 \r\n"
              "Strokes given: 3 to Bob Smith, handicap strokes 12 against 9 \r\n"
              "Strokes:                           1        1        1\r\n"
              "Player 1:                       4  4  5  5  4  4  4  4  5 Net: 39 \r\n"
              "Player 2:                       5  3  6  5  3  3  5  3  6 Net: 39 \r\n"
              " \r\n"
              "Hole won by Player:             1  2  1  =  2  2  1  2  1\r\n"
              "Hole points: Player 1 (Al Jones) 4.5 and Player 2 (Bob Smith) 4.5 \r\n"
              "Bob Smith: Halved.\r\n");
    // Against the course: its pars as the course line, and no strokes for anyone to show
    // when the player's own strokes are the difference.
    const std::string course = matchPart(howText(againstTheCourse(), std::nullopt, courses));
    EXPECT_NE(
        course.find("\r\nCourse:                         4  4  4  4  4  4  4  4  4 Total: 36 \r\n"),
        std::string::npos)
        << course;
    // Hole 1 stands at offset 32 and the holes are three apart, so 8 characters of label and 27
    // blanks put the first stroke at 35, under hole 2, and the next under hole 3.
    EXPECT_NE(course.find("Strokes given: 2 to Cy, handicap strokes 2 against 0 \r\nStrokes:" +
                          std::string(27, ' ') + "1  1\r\n"),
              std::string::npos)
        << course;
    EXPECT_NE(
        course.find("Hole points: Player 1 (Cy) 5.5 and Player 2 (the course) 3.5 \r\nCy: Won."),
        std::string::npos)
        << course;
}

TEST(WeekLines, HowATeamsWeekCameAbout) {
    // The players' hole points are not a figure of the row: 5.5 for the week less the team's 1
    // gives 4.5. The no-show point is shown but does not enter that difference.
    ledger::TeamPlace t{run(2, "03-15-2026"), {1, "Eagles", 2, 70, 74, 3, 0, 1.f, 1, 5.5, 20.5}, 2};
    EXPECT_EQ(teamHowText(t),
              "Week 2 of season 1, the run of 03-15-2026, team 1 (Eagles):\r\n"
              "\r\n"
              "Team: 1  Net: 70   Team: 2  Net: 74 Team: 1  Points Deducted For NoShow: 1 \r\n"
              "Team: 1  Points: 1 \r\n"
              "Hole points of its players: 4.5 \r\n"
              "Points this week: 5.5  Total: 20.5  Place: 2 \r\n");
}

// A real run's weeks: each round's text holds its block of that run's HandCalc.Prt, and
// its match's lines of that run's Round.Prt, word for word.
TEST(WeekLines, HowAWeekCameAboutIsWhatTheRunWrote) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 7);
    for (int week = 0; week < 3; ++week) {
        ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
        // Read before the next week is played, so that the texts are held against the run that
        // wrote these files.
        const std::string handCalc = t.dir.read("HandCalc.Prt"), roundPrt = t.dir.read("Round.Prt");
        const ledger::Run last = ledger::runs(t.league.database()).back();
        const ledger::RunRows rows = ledger::runRows(t.league.database(), last.id);
        // Without rounds the loop below would check nothing and still pass.
        ASSERT_FALSE(rows.rounds.empty());
        const CourseNames courses(t.league);
        for (const ledger::Round& r : rows.rounds) {
            SCOPED_TRACE(r.name + " in week " + std::to_string(week + 1));
            const ledger::PlayerWeek w{last, r, rows.matches.at(r.match)};
            const std::string how = howText(w, opponentRound(t.league.database(), w), courses);
            // After the title line, to the blank line before the match.
            const std::size_t from = how.find("\r\n") + 2, to = how.find("\r\nThe match on");
            const std::string block = how.substr(from, to - from);
            EXPECT_NE(handCalc.find(block), std::string::npos) << block;
            for (const std::string& label : {std::string("Player 1:"), std::string("Player 2:"),
                                             std::string("Course:"), r.name + " "}) {
                const std::size_t at = matchPart(how).find("\r\n" + label);
                // A label can be absent, such as "Course:" when two players met, and is then
                // passed over.
                if (at == std::string::npos) continue;
                const std::string rest = matchPart(how).substr(at);
                // The search for the line's end starts at 2, past the CR LF found with the label.
                // Keeping both line ends makes the whole line match, not a part of it.
                const std::string line = rest.substr(0, rest.find("\r\n", 2) + 2);
                EXPECT_NE(roundPrt.find(line), std::string::npos) << line;
            }
        }
    }
}

// History.prt: the page rules of the league reports, the weeks oldest first under their
// season, the week's number in its season before each line.
TEST(HistoryReport, PagesOfWeeksUnderTheirSeasons) {
    testing::TestLeague t;
    db::ConfigRecord cfg;
    cfg.Title = "Oak League";
    cfg.Lines = 12;  // a new page once the count passes 8
    t.league.storeConfig(cfg);
    std::vector<ledger::TeamPlace> weeks;
    for (int w = 1; w <= 4; ++w) {
        weeks.push_back(
            {run(w, "03-15-2026"), {1, "Eagles", 2, 70, 74, 3, 4, 4.f, 0, 4, 4.0 * w}, 1});
    }
    weeks.push_back({run(1, "09-01-2026", 2), {1, "Eagles", 2, 70, 74, 3, 4, 4.f, 0, 4, 4}, 1});
    writeHistoryReport(t.league, "Team 1: Eagles", weeks);
    const std::string report = t.dir.read(kHistoryReport);
    // Two pages, each ending with a form feed.
    std::vector<std::string> pages;
    // A page runs up to its form feed; text after the last one would not be counted, so the
    // report's end is checked as well.
    for (std::size_t from = 0, ff; (ff = report.find('\f', from)) != std::string::npos;
         from = ff + 1)
        pages.push_back(report.substr(from, ff - from));
    ASSERT_EQ(pages.size(), 2u) << report;
    EXPECT_TRUE(report.ends_with('\f'));
    // "Wk  " is as wide as the "  1 " before a week's line, which keeps the columns under their
    // headings.
    const std::string heading = "Wk  " + teamWeekHeading() + "\r\n";
    for (int p = 0; p < 2; ++p) {
        EXPECT_NE(pages[p].find("Season History of Team 1: Eagles\r\n \r\n" + heading),
                  std::string::npos)
            << pages[p];
    }
    // The rule is as long as the heading without its CR LF, hence the 2 taken off.
    EXPECT_NE(pages[0].find(heading + std::string(heading.size() - 2, '-') + "\r\nSeason 1\r\n" +
                            "  1 " + teamWeekLine(weeks[0]) + "\r\n  2 "),
              std::string::npos)
        << pages[0];
    EXPECT_NE(pages[1].find("  4 " + teamWeekLine(weeks[3]) + "\r\nSeason 2\r\n  1 " +
                            teamWeekLine(weeks[4]) + "\r\n"),
              std::string::npos)
        << pages[1];
}

}  // namespace
}  // namespace ludrix::history
