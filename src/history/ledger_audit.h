// The ledger held against the backup sets: the audit (`ludrix history --check`) replays
// every retained set whose run the ledger holds and compares; the rebuild (`ludrix history
// --rebuild`, and the question of the history window) gives a league whose ledger is
// missing (made before it, or lost) its ledger by replaying each retained set in order.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "database/league.h"
#include "history/replay.h"
#include "ledger/ledger.h"

namespace ludrix::history {

// A retained backup set: N.buf for N = 1, 2, ... up to the first number without a file.
struct RetainedSet {
    int number = 0;
    std::string stamp;
    SetLeague league;
    std::optional<ledger::KnownSet> known;  // what the ledger knows of it
};
// Every retained set that reads as a whole set, oldest first: the sets the ledger knows in
// the order it recorded them, the others by the date and time of their stamps (then by
// number). Each as the history in force holds it: a set whose week a correction replayed
// with the records the correction changed in it (applyPatches).
std::vector<RetainedSet> retainedSets(store::Database& db);

// The league has backup sets but the ledger holds no run and does not know some of them:
// a league from before the ledger (or whose ledger was lost). The history window asks
// whether to rebuild then.
bool ledgerMissing(db::League& league);

struct CheckResult {
    bool agrees = true;
    std::string difference;  // the first one, in words
    int replayed = 0;        // sets replayed and compared
    int unknown = 0;         // retained sets the ledger does not know, left out
};
// Replays every retained set whose run the ledger holds and compares the run's rows with
// the ledger's, field by field, and checks that each season's weeks count 1, 2, 3, ...
// The league is only read. Throws ReplayError for a set that does not replay.
CheckResult checkLedger(db::League& league);

struct RebuildResult {
    int replayed = 0;          // runs recorded by the rebuild
    std::string completeness;  // from which week the ledger is complete, in words
};
// Replays each retained set taken before a run, oldest first, and records its run: the
// ledger's runs from the oldest such set's on are replaced, earlier ones kept. Sets the
// ledger does not know are judged by their records (looksTakenBeforeRun); a run whose set
// shows no points yet (beginsSeason) after runs of the season begins a new season. Where
// the oldest set's run was not in the ledger, the ledger is complete from it. All in one
// transaction; a failure leaves the ledger as it was. Throws ReplayError, FileError,
// store::StoreError.
RebuildResult rebuildLedger(db::League& league);

// "The ledger holds every run of the league." or "The ledger is complete from week 3 of
// season 1 (the run of 12-01-2026); earlier runs are not in it."
std::string completenessText(store::Database& db);

}  // namespace ludrix::history
