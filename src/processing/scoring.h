// Scoring one player's round and recomputing the player's handicap.
//
// The handicap model: a round's full ("100%") handicap is its gross minus the course's par,
// each hole above the handicap cap counted at the cap, never below 0; the configured
// percentage of it enters the history (newest first, -999 marks an empty entry); the
// handicap is the average of the newest hcapnumber entries, optionally without the
// HighDrop highest and LowDrop lowest of them, rounded to hundredths (halves to even).
// Sums and averages are single precision, as the league has always computed them.
//
// The calculation writes no report: it returns its steps (HandicapLine, HandicapSteps),
// and processing/round_report.h and processing/handicap_report.h turn them into lines.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "database/records.h"

namespace ludrix::processing {

// Scores by handicap rank: entry r-1 holds the score of the hole whose rank is r.
using RankScores = std::array<int, 9>;

// The largest handicap, either side of 0, whose strokes a run can store in the 16-bit
// OldHcap at any Hcap Percent the configuration allows: against the course a handicap is
// divided by the percentage, so at 50 percent it counts twice (2 x 16383 fits, 2 x 16384
// does not). The history entries it seeds then stay well inside single precision.
inline constexpr double kLargestHandicap = 16383;

// Every hole rank of the course is 1 to 9 (the scores are kept by rank).
bool holeRanksValid(const db::CourseRecord& course);

// A round's full handicap and how the cap made it.
struct FullHandicap {
    int uncapped = 0;           // gross minus par
    int cap = 0;                // the handicap cap the holes were held to
    std::vector<int> capped;    // the hole scores above the cap, in hole order
    bool raisedToZero = false;  // the capped figure was below 0 and counts as 0
    int full = 0;               // the figure the round counts with, not below 0
};

// The round's full handicap: gross minus par, each hole above the cap counted at the cap,
// not below 0.
FullHandicap fullHandicap(int gross, int par, const std::array<int16_t, 9>& holes, int cap);
int cappedFullHandicap(int gross, int par, const std::array<int16_t, 9>& holes, int cap);

// The strokes a player receives in a round and what the round report's handicap line
// shows of them.
struct HandicapLine {
    std::string name;            // trimmed
    bool againstCourse = false;  // the round has no opponent
    // Against the course: the stored handicap, or for a player without one the round's
    // full handicap times the single-precision 0.8 (shown in single precision).
    std::variant<double, float> shownHandicap;
    int strokes = 0;
};

// The strokes a player receives in this round (also stored as OldHcap). playsCourse: the
// round has no opponent. A player without handicap plays on the round's own capped full
// handicap. Throws FieldOverflow when the strokes do not fit a 16-bit field.
HandicapLine roundStrokes(const db::PlayerRecord& player, int fullHandicap, bool playsCourse,
                          const db::ConfigRecord& cfg);

// The steps of recomputing a handicap, as the handicap report shows them.
struct HandicapSteps {
    std::string name;  // as stored, with its padding
    int gross = 0;
    int par = 0;
    FullHandicap full;
    int percent = 0;   // the configured percentage entered
    double entry = 0;  // the new history entry
    double oldHandicap = 0;
    std::vector<double> used;  // the entries holding a value among the newest, newest first
    float usedSum = 0;         // their sum
    // The values dropped (highest, lowest), when drops were asked for and every entry of
    // the average holds a value; nullopt when no drop was tried.
    std::optional<std::vector<float>> highDrops, lowDrops;
    float sum = 0;  // after the drops
    int count = 0;  // entries averaged after the drops
    double handicap = 0;
};

// Shifts the history, enters the round (percentage of its capped full handicap), and
// recomputes Handicap from the newest hcapnumber entries with the drops. Sets OldGross. A
// drop that would leave no value is not made. Only the player record changes.
HandicapSteps recomputeHandicap(db::PlayerRecord& player, int gross, int par,
                                const std::array<int16_t, 9>& holes, const db::ConfigRecord& cfg);

// What scoring a round hands on to match play and to the reports.
struct PlayerScore {
    RankScores byRank{};
    int gross = 0;
    int par = 0;
    int strokes = 0;  // handicap strokes received in this round
    int net = 0;      // gross minus strokes
    HandicapLine handicapLine;
    HandicapSteps handicap;
};

// Scores the player's round on the course: result counters, strokes, net, OldHcap, the new
// handicap. Changes only the player record (the caller stores it and marks the round
// record as handled). Throws std::invalid_argument for a hole rank outside 1 to 9, and
// std::runtime_error naming the player ("Player Adams Bob: OldHcap: 40000 does not fit
// (-32768 to 32767)") when a counter or the strokes overflow their 16-bit fields; the
// record may then be partly changed and must not be stored.
PlayerScore scorePlayer(db::PlayerRecord& player, const db::RoundRecord& round,
                        const db::CourseRecord& course, const db::ConfigRecord& cfg);

}  // namespace ludrix::processing
