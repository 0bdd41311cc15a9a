// The replay of a past processing run: the league rebuilt from the backup set that run
// wrote, in a scratch league in memory, and the processing core itself (processing/
// run_core.h) run on it, so that it scores exactly as the run did. Nothing is written into
// the league folder: no backup set, no report, no change to ludrix.mdb.
//
// For a correction of a past week, a set's league is read as records (readSetLeague),
// changed (the week's cards in place of its round records; a later week's hand edits
// carried over), and replayed; the result comes back as a set's bytes, to be read the
// same way and given to the next week's replay.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "ledger/ledger.h"

namespace ludrix::history {

// A set that cannot be replayed (corrupted, or its run does not go through), in words.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A backup set's league as records, in the order the set holds them.
struct SetLeague {
    std::string header;  // the set's 100-byte header
    std::vector<db::PlayerRecord> players;
    std::vector<db::TeamRecord> teams;
    std::vector<db::CourseRecord> courses;
    std::vector<db::RoundRecord> rounds;
    std::optional<db::ConfigRecord> config;
};

// nullopt for bytes that are not a whole set (processing::parseBackupSet).
std::optional<SetLeague> readSetLeague(std::string_view bytes);
// The set's bytes: the header, then the records in the order of a set (players, teams,
// courses, rounds, the configuration record), each as it is packed.
std::string setBytes(const SetLeague& league);

// What a replay gives.
struct Replayed {
    // The league as the run left it, as the bytes of a backup set: the replayed set's
    // header, then every record as the run's league file holds them (processing::setBytes).
    std::string league;
    // What the run records in the ledger; its RunID, season and week are the ledger's to
    // give (0 here).
    ledger::RunRows rows;
};

// Replays the run that followed the set `league`, whose number and stamp `set` gives (they
// go into the rows as the set the run wrote). The double check is answered Yes, as the run
// it replays went ahead. Throws ReplayError when the records do not load or the run ends
// without processing (with its message).
Replayed replay(const SetLeague& league, const ledger::SetWritten& set);

// Whether the set was written by a processing run, judged from its records alone: a run
// writes its set with every team's week cleared (no net, opponent, players or week points);
// a new season and a correction write the league as the last run left it. A guess for sets
// older than the ledger, whose purpose it does not know.
bool looksTakenBeforeRun(const SetLeague& league);
// Whether the set's run begins a season: no team has any points yet.
bool beginsSeason(const SetLeague& league);

}  // namespace ludrix::history
