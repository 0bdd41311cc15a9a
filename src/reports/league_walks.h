// The walks of the tables that the league reports and the export share, so that both list
// the same records in the same order. Each visits the records one by one through the
// table's shared buffer, which holds the record visited when the callback runs; the
// callback may look up records of other tables (and of the same table by another index
// only when it puts the walk's index back before it returns).
#pragma once
#include <functional>
#include <string>
#include <vector>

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

// The same two walks reading only the index's key fields and the named `fields` of each
// player into the buffer (its other fields keep their values), for a report that prints
// a few fields of every player; they end with the buffer and the cursor as the walks above
// end (see db::walkPlayers).
void forEachPlayerByName(db::League& league, const std::vector<std::string>& fields,
                         const std::function<void(const db::PlayerRecord&)>& visit);
void forEachTeamPlayer(db::League& league, const std::vector<std::string>& fields,
                       const std::function<void(const db::PlayerRecord&)>& visit);

}  // namespace ludrix
