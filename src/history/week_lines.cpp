/*
 * Turns the ledger's rows of past weeks into text: one-line tables, newest week first, and longer
 * accounts of how a player's or a team's week was scored. The tables fill a fixed format per row,
 * while howText and teamHowText write through a ReportWriter and convert the finished text to code
 * page 437. A match is stored as sides a and b, so sideOf and outcomeOf turn it to the player
 * asked about. For howText the caller first fetches the opponent's card with opponentRound, which
 * supplies that side's name and holes.
 */
#include "history/week_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/cp437.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report_writer.h"
#include "processing/handicap_report.h"
#include "processing/ledger_rows.h"
#include "processing/round_report.h"

namespace ludrix::history {

// Side b is the player's own only when a is not; if both sides or neither carry the number, a
// counts as own.
MatchView sideOf(const ledger::Match& match, int player) {
    if (match.b.player == player && match.a.player != player) return {match.b, match.a};
    return {match.a, match.b};
}

// Decided by hole points, not by net score: 5 points against 4 is a win even if the other side has
// the lower net.
Outcome outcomeOf(const ledger::Match& match, int player) {
    const MatchView m = sideOf(match, player);
    if (m.own.points > m.other.points) return Outcome::Won;
    if (m.own.points < m.other.points) return Outcome::Lost;
    return Outcome::Halved;
}

const char* outcomeText(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "Won";
        case Outcome::Lost:
            return "Lost";
        case Outcome::Halved:
            break;
    }
    // Stands outside the switch so that each path returns a text. "Halved" is the longest of the
    // three and just fills the six columns of the result field.
    return "Halved";
}

// The names are copied once, by number, so a row needs no table read; a course renamed later keeps
// its old name in this object.
CourseNames::CourseNames(db::League& league) {
    for (const db::CourseRecord& c : league.course.records("IDIndex"))
        names_[c.ID] = c.Name.trimmed();
}

std::string CourseNames::operator()(int course) const {
    const auto it = names_.find(course);
    if (it != names_.end()) return it->second;
    // A ledger row can name a course the table does not have; number 77 then reads "Course 77".
    return "Course " + std::to_string(course);
}

namespace {

// Date, course, gross, strokes, net, result, points, handicap after.
constexpr const char* kPlayerWeek = "\\        \\ \\        \\ ### ### ###  \\    \\ ##.#  ###.##";
// Date, opponent, net, the opponent's net, team-match points, week points, total, place.
constexpr const char* kTeamWeek = "\\        \\  ###  ### ###  ##.##  ###.##  ####.##  ###";

// Only turns the order round and does not sort, so the weeks must come in oldest first.
template <class Week, class Line>
std::vector<std::string> newestFirst(const std::vector<Week>& weeks, Line line) {
    std::vector<std::string> lines;
    lines.reserve(weeks.size());
    for (auto w = weeks.rbegin(); w != weeks.rend(); ++w) lines.push_back(line(*w));
    return lines;
}

// The report writers take 16-bit scores while the ledger's are int, so each value must fit in 16
// bits.
std::array<int16_t, 9> holesOf(const std::array<int, 9>& holes) {
    std::array<int16_t, 9> out{};
    std::copy(holes.begin(), holes.end(), out.begin());
    return out;
}

// Round.Prt's columns: hole h (from 0) at column 3 (h + 1) + 30.
int holeColumn(int h) {
    // Hole 1 (h = 0) lands on column 33 and hole 9 (h = 8) on column 57, so a label has to end
    // before column 33.
    return 3 * (h + 1) + 30;
}

// A row of the match: the label, then each hole's mark at its column.
template <class Mark>
void holeRow(ReportWriter& out, std::string_view label, Mark mark) {
    out.write(label);
    for (int h = 0; h < 9; ++h) {
        const std::string m = mark(h);
        // An empty mark leaves its column blank; the later marks do not shift, since each is
        // placed by its own column.
        if (m.empty()) continue;
        out.writeAt(holeColumn(h));
        out.write(m);
    }
    out.line();
}

std::string nameOf(const ledger::MatchSide& side, const ledger::PlayerWeek& week,
                   const std::optional<ledger::Round>& opponent) {
    // Player number 0 stands for the course as opponent. Any other number that is not the week's
    // own player is taken to be the opponent.
    if (side.player == 0) return "the course";
    if (side.player == week.round.player) return week.round.name;
    if (opponent) return opponent->name;
    return "Player " + std::to_string(side.player);
}

// The side's score line as Round.Prt wrote it: the player's holes, or the course's pars.
void scoreLine(ReportWriter& out, const ledger::MatchSide& side, const ledger::Round* round) {
    // The course has no card, so its line comes from the side's own scores. A player without a
    // card gets no line at all; one with a card is shown with the holes as played, before strokes.
    if (side.player == 0) {
        processing::writeCourseLine(out, holesOf(side.scores), side.net);
    } else if (round) {
        processing::writeScoreLine(out, round->name, round->team, holesOf(round->holes),
                                   round->gross);
    }
}

// The strokes a side received on each hole: its score less its score after the strokes.
void strokesRow(ReportWriter& out, const ledger::MatchSide& side, const ledger::Round* round) {
    // There is no card for the course or for an opponent whose round was not found, and without
    // one the strokes cannot be worked out.
    if (!round) return;
    int given = 0;
    for (int h = 0; h < 9; ++h) given += round->holes[h] - side.scores[h];
    // Summed beforehand so that no bare label is printed. A 5 that counts as 4 is marked 1, and
    // holes without a stroke stay blank.
    if (given == 0) return;
    holeRow(out, "Strokes:", [&](int h) {
        const int n = round->holes[h] - side.scores[h];
        return n == 0 ? std::string() : std::to_string(n);
    });
}

void writeMatch(ReportWriter& out, const ledger::PlayerWeek& week,
                const std::optional<ledger::Round>& opponent, const CourseNames& courses) {
    const ledger::Match& m = week.match;
    // The pointers lead into week and opponent, which outlive this call; null means that no card
    // is at hand for the side.
    const auto roundOf = [&](const ledger::MatchSide& side) -> const ledger::Round* {
        if (side.player == week.round.player) return &week.round;
        if (opponent && side.player == opponent->player) return &*opponent;
        return nullptr;
    };
    const std::string nameA = nameOf(m.a, week, opponent), nameB = nameOf(m.b, week, opponent);
    out.line();
    out.line("The match on " + courses(m.course) + ", hole by hole:");
    holeRow(out, "Hole:", [](int h) { return std::to_string(h + 1); });
    scoreLine(out, m.a, roundOf(m.a));
    scoreLine(out, m.b, roundOf(m.b));
    // Only the difference in handicap strokes is given, to the side with more: 9 against 5 gives 4
    // to the side with 9.
    if (m.a.strokes == m.b.strokes) {
        out.line("No strokes given: handicap strokes" + listForm(m.a.strokes) + "each.");
    } else {
        const bool toA = m.a.strokes > m.b.strokes;
        out.line("Strokes given:" + listForm(std::abs(m.a.strokes - m.b.strokes)) + "to " +
                 (toA ? nameA : nameB) + ", handicap strokes" +
                 listForm(std::max(m.a.strokes, m.b.strokes)) + "against" +
                 listForm(std::min(m.a.strokes, m.b.strokes)));
        strokesRow(out, toA ? m.a : m.b, roundOf(toA ? m.a : m.b));
    }
    // writeNetLines wants the core's own result type, so the nets are rebuilt from the stored
    // scores after strokes: nine 4s make a total of 36. The pairs hold pointers, so the loop fills
    // result in place.
    processing::MatchResult result;
    for (auto [side, net] : {std::pair{&m.a, &result.netA}, std::pair{&m.b, &result.netB}}) {
        net->holes = side->scores;
        for (int s : side->scores) net->total += s;
    }
    processing::writeNetLines(out, result);
    // One letter per hole, read at 0 to 8. Player 1 is side a and Player 2 side b, whichever of
    // them the week belongs to; only the closing line speaks from that player's side.
    const std::string winners = m.winners();
    holeRow(out, "Hole won by Player:", [&](int h) {
        return std::string(winners[h] == 'A' ? "1" : winners[h] == 'B' ? "2" : "=");
    });
    out.line("Hole points: Player 1 (" + nameA + ")" + listForm(m.a.points) + "and Player 2 (" +
             nameB + ")" + listForm(m.b.points));
    out.line(week.round.name + ": " + outcomeText(outcomeOf(m, week.round.player)) + ".");
}

std::string weekTitle(const ledger::Run& run) {
    return "Week " + std::to_string(run.week) + " of season " + std::to_string(run.season) +
           ", the run of " + run.date;
}

}  // namespace

std::string playerWeekHeading() {
    // Spaced by hand to stand over the fields of kPlayerWeek: "Course" starts in column 12, after
    // the ten-wide date and a blank. A change to one needs the same change to the other.
    return "Date       Course     Grs Str Net  Result  Pts    Hcap";
}

std::string playerWeekLine(const ledger::PlayerWeek& w, const CourseNames& courses) {
    const ledger::Round& r = w.round;
    // Without this, a player stored as side b would be shown with the opponent's points.
    const MatchView m = sideOf(w.match, r.player);
    // The values must follow the order and kind of the format's fields, text for the backslash
    // fields and double for the # fields, hence the casts.
    return printUsing(kPlayerWeek,
                      {w.run.date, courses(r.course), double(r.gross), double(r.strokes),
                       double(netOf(r)), std::string(outcomeText(outcomeOf(w.match, r.player))),
                       double(m.own.points), r.handicapAfter});
}

std::string teamWeekHeading() {
    // The captions of numbers end where their fields end: "Week" ends in column 39, as does the
    // ###.## below it.
    return "Date        Opp  Net  vs  Match    Week    Total  Plc";
}

std::string teamWeekLine(const ledger::TeamPlace& t) {
    const ledger::TeamWeek& w = t.week;
    // The place comes from the TeamPlace and the rest from its week; the order must stay that of
    // kTeamWeek.
    return printUsing(kTeamWeek,
                      {t.run.date, double(w.opponent), double(w.net), double(w.opponentNet),
                       double(w.matchPoints), w.weekPoints, w.totalPoints, double(t.place)});
}

std::vector<std::string> playerWeekLines(const std::vector<ledger::PlayerWeek>& weeks,
                                         const CourseNames& courses) {
    return newestFirst(weeks,
                       [&](const ledger::PlayerWeek& w) { return playerWeekLine(w, courses); });
}

std::vector<std::string> teamWeekLines(const std::vector<ledger::TeamPlace>& weeks) {
    return newestFirst(weeks, teamWeekLine);
}

// Gives nullopt when the opponent was the course or has no round in that run. It reads the
// opponent's rounds from the ledger at each call.
std::optional<ledger::Round> opponentRound(store::Database& db, const ledger::PlayerWeek& week) {
    const int opponent = sideOf(week.match, week.round.player).other.player;
    if (opponent == 0) return std::nullopt;
    for (const ledger::PlayerWeek& w : ledger::playerRounds(db, opponent)) {
        // Matched by the run's ID, as a week number comes again in other seasons.
        if (w.run.id == week.run.id) return w.round;
    }
    return std::nullopt;
}

std::string howText(const ledger::PlayerWeek& week, const std::optional<ledger::Round>& opponent,
                    const CourseNames& courses) {
    std::string text;
    {
        // The inner block ends the writer's life before text is read for the conversion below.
        ReportWriter out(text);
        out.line(weekTitle(week.run) + ":");
        // The steps are worked out with the settings recorded for that run, so later changes to
        // the league's settings do not alter the account of an old week.
        processing::writeHandicapBlock(out,
                                       processing::handicapSteps(week.round, week.run.settings));
        writeMatch(out, week, opponent, courses);
    }
    // The whole text is converted once, so whatever is written into it above must still be UTF-8.
    return cp437::fromUtf8(text);
}

// The ledger row has no field used here for the players' hole points, so they are found by
// subtraction: 27.5 points in the week with 5 from the team match leave 22.5.
std::string teamHowText(const ledger::TeamPlace& t) {
    const ledger::TeamWeek& w = t.week;
    std::string text;
    {
        ReportWriter out(text);
        out.line(weekTitle(t.run) + ", team" + listForm(w.team) + "(" + w.name + "):");
        out.line();
        processing::writeTeamPoints(
            out, {w.team, w.net, w.opponent, w.opponentNet, w.deducted, w.matchPoints});
        // The week's points are the players' hole points and the team-match points.
        out.line("Hole points of its players:" + listForm(w.weekPoints - w.matchPoints));
        out.line("Points this week:" + listForm(w.weekPoints) +
                 " Total:" + listForm(w.totalPoints) + " Place:" + listForm(t.place));
    }
    return cp437::fromUtf8(text);
}

}  // namespace ludrix::history
