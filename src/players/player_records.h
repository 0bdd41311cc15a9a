// The players window's work on the shared tables, without any window: the player list,
// the lookups by name, the next player number and the writes. Each selects the index it
// needs just before it seeks, as the tables are shared; each leaves the Player buffer as
// said, since the window goes on from it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"

namespace ludrix {

// The names (all 30 characters, in name order) that begin with the prefix, ASCII letter
// case ignored; an empty prefix gives everyone. NameIndex from the first name not below
// the prefix; the stop test looks at the player read in the pass before, so the walk ends
// once the first name beyond the prefix has been read. The Player buffer's Name is blanked
// first; afterwards the buffer holds the last player read.
std::vector<std::string> playerNamesBeginning(db::League& league, std::string_view prefix);

// Puts the name into the Player buffer's Name, selects NameIndex and seeks it; true when
// a player has that name (letter case and trailing blanks do not count). Not retrieved.
bool seekPlayerName(db::League& league, std::string_view name);
// seekPlayerName, and the player found retrieved into the Player buffer.
bool findPlayerNamed(db::League& league, std::string_view name);

// The next free player number into the Player buffer's ID: the highest + 1 (the rest of
// the buffer then holds that highest-numbered player), or 1 for the first player. False,
// the buffer holding the player, when the highest number is already the largest there can
// be (32767).
bool nextPlayerId(db::League& league);

// Adds the Player buffer as a player record (RcdType "P").
void insertPlayer(db::League& league);
// Deletes the player with the name (found as by seekPlayerName, retrieved into the buffer
// first); false when there is none.
bool deletePlayerNamed(db::League& league, std::string_view name);

}  // namespace ludrix
