// The season's past as the history window, History.prt and the exported files show it,
// from the ledger (ledger/ledger.h): a player's weeks and a team's weeks one line each, and
// how a week's figures came about, in the words and figures of HandCalc.Prt and Round.Prt
// (their own writers, processing/handicap_report.h and processing/round_report.h, write
// them here; no rule of scoring is worked out again). Lines and texts are PC text.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/league.h"
#include "ledger/ledger.h"

namespace ludrix::history {

// A round's match seen from its player's side: his side and the other one (another
// player, or the course: player 0).
struct MatchView {
    const ledger::MatchSide& own;
    const ledger::MatchSide& other;
};
MatchView sideOf(const ledger::Match& match, int player);

// By the hole points: won when his side took more than the other, halved when as many.
enum class Outcome { Won, Lost, Halved };
Outcome outcomeOf(const ledger::Match& match, int player);
const char* outcomeText(Outcome outcome);  // "Won", "Lost", "Halved"

// Gross less the strokes received.
inline int netOf(const ledger::Round& round) {
    return round.gross - round.strokes;
}

// The courses' names by number, trimmed, as the Course table holds them now; a course
// deleted since is "Course 3".
class CourseNames {
public:
    CourseNames() = default;
    explicit CourseNames(db::League& league);  // reads the Course table
    std::string operator()(int course) const;

private:
    std::map<int, std::string> names_;
};

// A player's week: date, course, gross, strokes, net, match result and his hole points,
// handicap after; the heading names the columns.
std::string playerWeekHeading();
std::string playerWeekLine(const ledger::PlayerWeek& week, const CourseNames& courses);
// A team's week: date, opponent, its net and the opponent's, team-match points, week
// points, total points and place in the standings after the run.
std::string teamWeekHeading();
std::string teamWeekLine(const ledger::TeamPlace& week);

// The window's lists: every week, newest first.
std::vector<std::string> playerWeekLines(const std::vector<ledger::PlayerWeek>& weeks,
                                         const CourseNames& courses);
std::vector<std::string> teamWeekLines(const std::vector<ledger::TeamPlace>& weeks);

// The opponent's round of the player's week, nullopt against the course (or when the
// ledger lacks it). One query.
std::optional<ledger::Round> opponentRound(store::Database& db, const ledger::PlayerWeek& week);

// "How this came about": the week's handicap calculation as HandCalc.Prt showed it, then
// its match hole by hole as Round.Prt showed it, with the strokes given on each hole, who
// won each hole and the hole points. CR LF between lines.
std::string howText(const ledger::PlayerWeek& week, const std::optional<ledger::Round>& opponent,
                    const CourseNames& courses);
// A team's week: its team lines as Round.Prt showed them, its players' hole points, the
// week's points, the total and the place.
std::string teamHowText(const ledger::TeamPlace& week);

}  // namespace ludrix::history
