// Scoring one player's round and recomputing the player's handicap.
//
// The handicap model: a round's full ("100%") handicap is its gross minus the course's par,
// each hole above the handicap cap counted at the cap, never below 0; the configured
// percentage of it enters the history (newest first, -999 marks an empty entry); the
// handicap is the average of the newest hcapnumber entries, optionally without the
// HighDrop highest and LowDrop lowest of them, rounded to hundredths (halves to even).
// Sums and averages are single precision, as the league has always computed them.
#pragma once
#include <array>
#include <cstdint>

#include "common/report_writer.h"
#include "database/records.h"

namespace ludrix {

// Scores by handicap rank: entry r-1 holds the score of the hole whose rank is r.
using RankScores = std::array<int, 9>;

// What scoring a round hands on to match play.
struct PlayerScore {
    RankScores byRank{};
    int gross = 0;
    int par = 0;
    int strokes = 0;  // handicap strokes received in this round
    int net = 0;      // gross minus strokes
};

// The strokes a player receives in this round (also stored as OldHcap) and the handicap
// line written for it to the round report. playsCourse: the round has no opponent.
// A player without handicap plays on the round's own capped full handicap.
// Throws FieldOverflow when the strokes do not fit a 16-bit field.
int roundStrokes(const db::PlayerRecord& player, int fullHandicap, bool playsCourse,
                 const db::ConfigRecord& cfg, ReportWriter& roundReport);

// The round's full handicap: gross minus par, each hole above the cap counted at the cap,
// not below 0.
int cappedFullHandicap(int gross, int par, const std::array<int16_t, 9>& holes, int cap);

// Shifts the history, enters the round (percentage of its capped full handicap), and
// recomputes Handicap from the newest hcapnumber entries with the drops, writing the
// player's block to the handicap report. Sets OldGross. A drop that would leave no value
// is not made. Only the player record changes.
void recomputeHandicap(db::PlayerRecord& player, int gross, int par,
                       const std::array<int16_t, 9>& holes, const db::ConfigRecord& cfg,
                       ReportWriter& handCalc);

// Scores the player's round on the course: result counters, strokes and the handicap line
// (round report), net, OldHcap, the new handicap (handicap report). Changes only the player
// record (the caller stores it and marks the round record as handled).
// Throws FieldOverflow when a counter or the strokes overflow their 16-bit fields; the
// record may then be partly changed and must not be stored.
PlayerScore scorePlayer(db::PlayerRecord& player, const db::RoundRecord& round,
                        const db::CourseRecord& course, const db::ConfigRecord& cfg,
                        ReportWriter& roundReport, ReportWriter& handCalc);

}  // namespace ludrix
