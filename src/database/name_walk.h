// Walks of the players that read only the fields a list or a report needs, and end as a
// walk retrieving every player would have ended.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/league.h"

namespace ludrix::db {

// Along the index (NameIndex, TeamNameIndex or IdIndex) from the first player whose key is not
// less than `from` (a key or a prefix of it, as for a seek; empty: from the first
// player), the Player buffer gets each player's key fields and the other named fields
// (its other fields keep their values) and `visit` runs, until it returns false or the
// players end. Afterwards the buffer and the cursor are as a walk retrieving each player
// would leave them: the last player visited whole in the buffer and current, or past the
// last player (eof) when the walk ran out (the buffer then holds the last player); nobody
// visited: eof, the buffer as it was. Leaves the index current.
void walkPlayers(League& league, const std::string& index, std::vector<store::Value> from,
                 const std::vector<std::string>& moreFields, const std::function<bool()>& visit);

// walkPlayers along NameIndex from a name ("" from the first player).
void walkPlayerNames(League& league, const std::string& from,
                     const std::vector<std::string>& moreFields, const std::function<bool()>& visit);

}  // namespace ludrix::db
