// The teams' work on the shared tables, without any window: the team list, the lookups by
// number and by name, and the writes. Each selects IdIndex just before it seeks or walks,
// as the tables are shared; each leaves the Team buffer as said, since the window goes on
// from it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"

namespace ludrix {

// Every team's Name (all 30 characters) in team-number order. The Team buffer then holds
// the last team.
std::vector<std::string> teamNamesByNumber(db::League& league);

// Seeks the team number; true when a team has it (current, not retrieved).
bool seekTeam(db::League& league, int16_t id);
// seekTeam, and the team found retrieved into the Team buffer.
bool findTeam(db::League& league, int16_t id);
// Walks the teams in number order for the first whose Name equals the name, trailing
// blanks aside. Found: it is in the Team buffer; not found, the buffer holds the last
// team read.
bool findTeamNamed(db::League& league, std::string_view name);

// Adds the Team buffer as a team record (RcdType "T") unless a team has its number;
// false then, and nothing is written.
bool insertTeam(db::League& league);
// Deletes the team with the number (retrieved into the Team buffer first); false when
// there is none. Players who name the team keep their team number.
bool deleteTeam(db::League& league, int16_t id);

// A team as the notices name it: "Team 3 Eagles".
std::string teamNotice(const db::TeamRecord& t);

}  // namespace ludrix
