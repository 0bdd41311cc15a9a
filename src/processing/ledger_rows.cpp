/*
 * Gathers one run's results into ledger rows while the run core reports them, and turns a stored
 * round back into the handicap steps a report block needs. The callbacks append to one shared set
 * of rows, so their order matters: both players of a match are scored before the match itself is
 * added. Nothing clears the rows between runs, so each run needs a fresh collector.
 */
#include "processing/ledger_rows.h"

#include <algorithm>

#include "database/text.h"

namespace ludrix::processing {
namespace {

template <std::size_t N, class T>
std::array<int, N> ints(const std::array<T, N>& values) {
    std::array<int, N> out{};
    std::copy(values.begin(), values.end(), out.begin());
    return out;
}

ledger::MatchSide side(int player, const MatchSide& s, const NetLine& line) {
    return {player, s.team, s.strokes, s.net, line.holes, s.points};
}

}  // namespace

ledger::Settings ledgerSettings(const db::ConfigRecord& cfg) {
    // Filled by position, so the order here must stay that of the fields in ledger::Settings.
    return {cfg.HolePoints,  cfg.TeamPoints, cfg.NoshowPenalty, cfg.hcapnumber,
            cfg.hcappercent, cfg.HighDrop,   cfg.LowDrop,       cfg.HandicapCap};
}

void LedgerRows::begin(const ledger::SetWritten& set, const db::ConfigRecord& cfg) {
    ledger::Run& run = rows_.run;
    run.setNumber = set.number;
    run.setStamp = set.stamp;
    // The run's date and time are its set's.
    if (const auto t = ledger::stampTime(set.stamp)) {
        // A stamp that yields no time leaves the run's date and time unset.
        run.date = t->date;
        run.time = t->time;
    }
    run.settings = ledgerSettings(cfg);
}

void LedgerRows::roundScored(const db::RoundRecord& r, const PlayerScore& s) {
    const HandicapSteps& h = s.handicap;
    ledger::Round row;
    row.player = r.Playerid;
    row.name = s.handicapLine.name;
    row.team = r.Teamid;
    row.opponent = r.Opponentid;
    row.course = r.Courseid;
    row.holes = ints(r.Hole);
    row.gross = s.gross;
    row.par = s.par;
    row.strokes = s.strokes;
    row.fullHandicap = h.full.full;
    row.handicapBefore = h.oldHandicap;
    row.handicapAfter = h.handicap;
    row.used = h.used;
    row.usedSum = h.usedSum;
    row.highDrops = h.highDrops;
    row.lowDrops = h.lowDrops;
    row.sum = h.sum;
    row.count = h.count;
    // The index is the number of matches so far: both players of the first match get 0,
    // matchPlayed then appends it, and the next pair gets 1.
    row.match = static_cast<int>(rows_.matches.size());  // the match about to be played
    rows_.rounds.push_back(std::move(row));
}

void LedgerRows::matchPlayed(const db::RoundRecord& a, const MatchResult& m) {
    ledger::Match row;
    row.course = a.Courseid;
    row.a = side(a.Playerid, m.a, m.netA);
    // Player 0 marks the course as side b.
    row.b = side(a.Opponentid > 0 ? a.Opponentid : 0, m.b, m.netB);
    rows_.matches.push_back(std::move(row));
}

void LedgerRows::teamPoints(const TeamPoints& p, const db::TeamRecord& after) {
    // The team's points were already added to its record, so both totals include them.
    rows_.teams.push_back({p.team, after.Name.trimmed(), p.opponent, p.net, p.opponentNet,
                           after.Player1, after.Player2, p.points, p.deducted, after.WeekPoints,
                           after.TotalPoints});
}

HandicapSteps handicapSteps(const ledger::Round& round, const ledger::Settings& settings) {
    std::array<int16_t, 9> holes{};
    std::copy(round.holes.begin(), round.holes.end(), holes.begin());
    HandicapSteps s;
    s.name = db::Text<30>(round.name).str();
    s.gross = round.gross;
    s.par = round.par;
    // Uses the cap recorded with the run, so a later change to the league's settings does not
    // alter an old block.
    s.full = fullHandicap(round.gross, round.par, holes, settings.handicapCap);
    s.percent = settings.hcappercent;
    // roundScored stores no entry; the round works it out.
    s.entry = round.entry();
    s.oldHandicap = round.handicapBefore;
    s.used = round.used;
    s.usedSum = round.usedSum;
    s.highDrops = round.highDrops;
    s.lowDrops = round.lowDrops;
    s.sum = round.sum;
    s.count = round.count;
    s.handicap = round.handicapAfter;
    return s;
}

}  // namespace ludrix::processing
