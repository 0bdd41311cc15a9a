#include "reports/league_walks.h"

#include <string>

#include "database/name_walk.h"

namespace ludrix {
namespace {

// The first key after team 0's names in TeamNameIndex: the substitutes come first there.
// A substitute whose name sorts after it (a letter beyond Z) is still team 0: the
// substitutes belong to no team group, so the walks leave out team 0 as well.
const std::vector<store::Value> kAfterSubstitutes{0LL, std::string("ZZZZZZZZZZZZZZZZ")};

}  // namespace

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
    for (const db::PlayerRecord& p :
         league.player.records("TeamNameIndex", store::Compare::Greater,
                               {kAfterSubstitutes[0], kAfterSubstitutes[1]})) {
        if (p.Team > 0) visit(p);
    }
}

void forEachPlayerByName(db::League& league, const std::vector<std::string>& fields,
                         const std::function<void(const db::PlayerRecord&)>& visit) {
    const db::PlayerRecord& p = league.player.buf;
    db::walkPlayerNames(league, "", fields, [&] {
        visit(p);
        return true;
    });
}

// From the key itself rather than after it: a team-0 player with exactly that name is
// left out by the team test as well.
void forEachTeamPlayer(db::League& league, const std::vector<std::string>& fields,
                       const std::function<void(const db::PlayerRecord&)>& visit) {
    const db::PlayerRecord& p = league.player.buf;
    db::walkPlayers(league, "TeamNameIndex", kAfterSubstitutes, fields, [&] {
        if (p.Team > 0) visit(p);
        return true;
    });
}

}  // namespace ludrix
