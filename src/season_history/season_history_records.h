// The history window's lists, without any window: the players by the Players window's list
// rule, with their numbers, and the teams by number. The weeks and how each came about are
// history/week_lines.h's.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"

namespace ludrix {

// A list as shown and the number of each item's player or team.
struct NamedList {
    std::vector<std::string> items;
    std::vector<int> ids;
};

// The players whose names begin with the prefix, ASCII letter case ignored (an empty prefix
// gives everyone), in name order, each name with all its 30 characters: the names a Players
// window lists for the same prefix. Reads only the names and numbers (db::walkPlayerNames).
NamedList playersBeginning(db::League& league, std::string_view prefix);

// Every team in number order: " 3  Eagles".
NamedList teamsByNumber(db::League& league);

}  // namespace ludrix
