// Round entry's question for a player who has no team: which team does he play for in
// this round?
#pragma once
#include <cstdint>
#include <optional>

#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

// Puts the player's stored name in the Player buffer (found by ID through IdIndex; 30
// blanks when no player has the ID), shows the substitute team window modally and returns
// the number of the team chosen there; the Team buffer then holds that team. Returns
// nullopt when the window was closed without a choice: the caller must then store nothing.
std::optional<int16_t> chooseSubstituteTeam(ui::Runtime& rt, db::League& league, int16_t playerId);

}  // namespace ludrix
