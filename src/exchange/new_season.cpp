#include "exchange/new_season.h"

#include "platform/store.h"
#include "processing/backup_set.h"

namespace ludrix {

bool roundsEntered(db::League& league) {
    league.round.setIndex("IdIndex");
    league.round.moveFirst();
    return !league.round.eof();
}

namespace {

void clearTeams(db::League& league) {
    auto& team = league.team;
    team.setIndex("IdIndex");
    team.moveFirst();
    while (!team.eof()) {
        team.retrieve();
        db::TeamRecord& t = team.buf;
        t.TotalPoints = t.WeekPoints = 0;
        t.Net = t.Player1 = t.Player2 = t.Opponent = 0;
        team.update();
        team.moveNext();
    }
}

void clearResultsByPar(db::League& league) {
    auto& player = league.player;
    player.setIndex("IdIndex");
    player.moveFirst();
    while (!player.eof()) {
        player.retrieve();
        db::PlayerRecord& p = player.buf;
        p.Eagle = p.Birdie = p.Par = p.Bogie = p.DblBogie = p.Other = {0, 0, 0};
        player.update();
        player.moveNext();
    }
}

}  // namespace

int startNewSeason(db::League& league, bool clearStats) {
    const int set = writeBackupSet(league);
    store::Transaction tx(league.database());
    clearTeams(league);
    if (clearStats) clearResultsByPar(league);
    tx.commit();
    return set;
}

}  // namespace ludrix
