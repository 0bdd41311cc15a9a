// The schedule window's reading of the shared tables, without any window (it writes
// nothing): the teams not yet placed, the players of each team, the substitutes. Each
// selects the index it needs just before it seeks or walks, as the tables are shared, and
// leaves the buffer holding the last record read.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/league.h"

namespace ludrix {

// The unused-list entry of a team: "<number-to-text of ID> <Name>" (all 30 characters).
std::string unusedEntry(const db::TeamRecord& team);
// The entry of every team, in ID order.
std::vector<std::string> unusedEntries(db::League& league);
// The entry of the team with the number (IdIndex, seek equal); nullopt when there is none.
std::optional<std::string> unusedEntry(db::League& league, int16_t id);

// The players of the league with IDs above 0, met once in ID order, grouped by team.
struct Roster {
    struct Member {
        std::string name;  // all 30 characters
        float handicap;
    };
    std::unordered_map<int, std::vector<Member>> byTeam;
};
Roster readRoster(db::League& league);

// The players without a team (Team 0) in name order.
struct Substitute {
    std::string name;  // all 30 characters
    double handicap;
};
std::vector<Substitute> substitutesByName(db::League& league);

}  // namespace ludrix
