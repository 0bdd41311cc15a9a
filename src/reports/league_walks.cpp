#include "reports/league_walks.h"

#include <string>

namespace ludrix {

void forEachTeamByStandings(db::League& league,
                            const std::function<void(const db::TeamRecord&)>& visit) {
    for (const db::TeamRecord& team : league.team.recordsBackward("PointsIndex")) visit(team);
}

void forEachPlayerByName(db::League& league,
                         const std::function<void(const db::PlayerRecord&)>& visit) {
    for (const db::PlayerRecord& p : league.player.records("NameIndex")) visit(p);
}

void forEachTeamPlayer(db::League& league,
                       const std::function<void(const db::PlayerRecord&)>& visit) {
    // The first key after team 0's names: the substitutes come first in this index.
    for (const db::PlayerRecord& p : league.player.records(
             "TeamNameIndex", store::Compare::Greater, {0LL, std::string("ZZZZZZZZZZZZZZZZ")})) {
        // A substitute whose name sorts after the Z key (a letter beyond Z) is still team 0:
        // the substitutes belong to no team group.
        if (p.Team > 0) visit(p);
    }
}

}  // namespace ludrix
