// The substitute team question's work on the shared tables, without any window: the
// player asked about and the team chosen. (The list of teams is the teams' own:
// teamNamesByNumber.) Each selects IdIndex just before it seeks or walks, as the tables
// are shared.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "database/league.h"

namespace ludrix {

// The player with the number into the Player buffer (retrieved); when no player has it,
// only the buffer's Name changes, to 30 blanks, and the answer is false.
bool loadSubstitute(db::League& league, int16_t playerId);
// The number of the first team in number order whose Name, all 30 characters, equals the
// item exactly; the Team buffer then holds that team. Not found: nullopt, and the buffer
// holds the last team read.
std::optional<int16_t> findSubstituteTeam(db::League& league, std::string_view item);

}  // namespace ludrix
