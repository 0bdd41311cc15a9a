#include "exchange/new_season.h"

#include "platform/store.h"
#include "processing/backup_set.h"

namespace ludrix {

bool roundsEntered(db::League& league) {
    league.round.setIndex("IdIndex");
    league.round.moveFirst();
    return !league.round.eof();
}

int startNewSeason(db::League& league, bool clearStats, const Progress& progress) {
    const int set = processing::writeBackupSet(league, [&](int percent) {
        if (progress) progress(percent * 8 / 10);
    });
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
    tx.commit();
    if (progress) progress(100);
    return set;
}

}  // namespace ludrix
