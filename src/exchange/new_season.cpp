/*
 * Starts a season in three stages: the backup set is written aside from records read before any
 * change, one transaction resets the tables, the ledger and the undo steps, and the set is then
 * put in place. Until the commit a failure leaves the league as it was.
 */
#include "exchange/new_season.h"

#include <optional>
#include <string>

#include "ledger/ledger.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "undo/steps.h"

namespace ludrix {

bool roundsEntered(db::League& league) {
    league.round.setIndex("IdIndex");
    // An empty table is at its end right after moveFirst, so no record has to be read.
    league.round.moveFirst();
    return !league.round.eof();
}

int startNewSeason(db::League& league, bool clearStats, const Progress& progress) {
    std::optional<files::AsideFile> aside;
    // The backup set is most of the work.
    const ledger::SetWritten set = processing::writeSetAside(
        league, processing::readSetRecords(league, progressPart(progress, 0, 70)), aside);
    if (progress) progress(80);
    store::Transaction tx(league.database());
    league.team.table().setAll({{"TotalPoints", 0.0},
                                {"WeekPoints", 0.0},
                                {"Net", 0LL},
                                {"Player1", 0LL},
                                {"Player2", 0LL},
                                {"Opponent", 0LL}});
    if (clearStats) {
        league.player.table().setAll({{"Eagle", 0LL},
                                      {"Birdie", 0LL},
                                      {"Par", 0LL},
                                      {"Bogie", 0LL},
                                      {"DblBogie", 0LL},
                                      {"Other", 0LL}});
    }
    store::Database& db = league.database();
    // addSet runs first, since startSeason takes its result.
    ledger::startSeason(db, ledger::addSet(db, set, ledger::SetPurpose::NewSeason));
    undo::clearSteps(league);  // the old season comes back with Restore Files
    tx.commit();
    // After the commit, since a set put in place earlier would remain if the commit failed.
    processing::placeSetAfter(*aside, set, "The new season has begun");
    if (progress) progress(100);
    return set.number;
}

}  // namespace ludrix
