// The walks of the tables that the league reports and the export share, so that both list
// the same records in the same order. Each visits the records one by one through the
// table's shared buffer, which holds the record visited when the callback runs; the
// callback may look up records of other tables (and of the same table by another index
// only when it puts the walk's index back before it returns).
#pragma once
#include <functional>

#include "database/league.h"

namespace ludrix {

// Every team in standings order: by TotalPoints, highest first (PointsIndex walked
// backwards, so teams of equal points come in the reverse of their index order).
// Afterwards Team's current index is PointsIndex.
void forEachTeamByStandings(db::League& league, const std::function<void(const db::TeamRecord&)>& visit);

// Every player in name order (NameIndex, which is current afterwards).
void forEachPlayerByName(db::League& league,
                         const std::function<void(const db::PlayerRecord&)>& visit);

// The players of the teams (team 1 and up; substitutes are left out), by team and by name
// within a team (TeamNameIndex, which is current afterwards).
void forEachTeamPlayer(db::League& league,
                       const std::function<void(const db::PlayerRecord&)>& visit);

}  // namespace ludrix
