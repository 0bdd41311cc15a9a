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
    league.round.moveFirst();
    return !league.round.eof();
}

namespace {

// Every record of the table in ID order, changed and updated.
template <class R, class Change>
void updateEach(db::TableOf<R>& table, Change change) {
    table.setIndex("IdIndex");
    table.moveFirst();
    while (!table.eof()) {
        table.retrieve();
        change(table.buf);
        table.update();
        table.moveNext();
    }
}

}  // namespace

int startNewSeason(db::League& league, bool clearStats) {
    std::optional<files::AsideFile> aside;
    const ledger::SetWritten set =
        processing::writeSetAside(league, processing::readSetRecords(league), aside);
    store::Transaction tx(league.database());
    updateEach(league.team, [](db::TeamRecord& t) {
        t.TotalPoints = t.WeekPoints = 0;
        t.Net = t.Player1 = t.Player2 = t.Opponent = 0;
    });
    if (clearStats) {
        updateEach(league.player, [](db::PlayerRecord& p) {
            p.Eagle = p.Birdie = p.Par = p.Bogie = p.DblBogie = p.Other = {0, 0, 0};
        });
    }
    store::Database& db = league.database();
    ledger::startSeason(db, ledger::addSet(db, set, ledger::SetPurpose::NewSeason));
    undo::clearSteps(league);  // the old season comes back with Restore Files
    tx.commit();
    try {
        aside->place();
    } catch (const FileError& e) {
        aside->keep();
        throw SetNotInPlace("The new season has begun, but backup set " + std::to_string(set.number) +
                            " is not in place yet: " + e.what() +
                            ". It is put in place at the next start.");
    }
    return set.number;
}

}  // namespace ludrix
