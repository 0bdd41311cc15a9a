// The labels' work on the shared tables, without any window: the players a list takes and
// the labels of the chosen names.
#pragma once
#include <string>
#include <vector>

#include "database/league.h"

namespace ludrix {

// Whose names a list of the Label Generation window takes.
enum class LabelGroup {
    All,
    Regulars,  // the players with a team (Team > 0)
    Subs,      // the substitutes (Team 0)
};

// The Names (all 30 characters, in name order) of the group's players, from one walk of
// NameIndex that reads only each player's Name and Team. The Player buffer's Name is blanked
// first; afterwards the buffer holds the last player read (whole), as when each player was
// retrieved.
std::vector<std::string> playerNamesOf(db::League& league, LabelGroup group);

// The label (playerLabel) of each name that still belongs to a player, in the order given,
// a name given twice twice; a name that is no longer a player's is skipped. Names are
// matched as NameIndex compares them (without regard to case); a list of more than a few
// hundred names is served by one walk of the players instead of a seek for each. The
// Player buffer then holds the last player found.
std::vector<std::vector<std::string>> playerLabels(db::League& league,
                                                   const std::vector<std::string>& names);

}  // namespace ludrix
