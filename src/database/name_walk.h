// A walk of the players by name that reads only the fields a list needs, and ends as a
// walk retrieving every player would have ended.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "database/league.h"

namespace ludrix::db {

// Along NameIndex from the first player whose name is not less than `from` (letter case
// and trailing blanks do not count; "" from the first player), the Player buffer gets
// each player's Name and the other named fields (its other fields keep their values) and
// `visit` runs, until it returns false or the players end. Afterwards the buffer and the
// cursor are as a walk retrieving each player would leave them: the last player visited
// whole in the buffer and current, or past the last player (eof) when the walk ran out
// (the buffer then holds the last player); nobody visited: eof, the buffer as it was.
// Leaves NameIndex current.
void walkPlayerNames(League& league, const std::string& from,
                     const std::vector<std::string>& moreFields, const std::function<bool()>& visit);

}  // namespace ludrix::db
