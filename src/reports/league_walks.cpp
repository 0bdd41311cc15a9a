#include "reports/league_walks.h"

#include <string>

namespace ludrix {

void forEachTeamByStandings(db::League& league,
                            const std::function<void(const db::TeamRecord&)>& visit) {
    league.team.setIndex("PointsIndex");
    league.team.moveLast();
    while (!league.team.bof() && !league.team.eof()) {
        league.team.retrieve();
        visit(league.team.buf);
        league.team.movePrevious();
    }
}

void forEachPlayerByName(db::League& league,
                         const std::function<void(const db::PlayerRecord&)>& visit) {
    league.player.setIndex("NameIndex");
    league.player.moveFirst();
    while (!league.player.eof()) {
        league.player.retrieve();
        visit(league.player.buf);
        league.player.moveNext();
    }
}

void forEachTeamPlayer(db::League& league,
                       const std::function<void(const db::PlayerRecord&)>& visit) {
    league.player.setIndex("TeamNameIndex");
    // The first key after team 0's names: the substitutes come first in this index.
    league.player.seek(store::Compare::Greater, {0LL, std::string("ZZZZZZZZZZZZZZZZ")});
    while (!league.player.eof()) {
        league.player.retrieve();
        // A substitute whose name sorts after the Z key (a letter beyond Z) is still team 0:
        // the substitutes belong to no team group.
        if (league.player.buf.Team > 0) visit(league.player.buf);
        league.player.moveNext();
    }
}

}  // namespace ludrix
