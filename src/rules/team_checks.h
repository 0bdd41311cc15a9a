// The checks a team must pass before the teams window adds, changes or deletes it, without
// the window.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludrix {

inline constexpr const char* kTeamNumberRange = "Team ID Must Be Integer From 1 through 100.";
inline constexpr const char* kTeamNameNotDescriptive = "Team Name Should Be More Descriptive";

// The rule applied when the number box is left: 0 < v <= 100, before rounding.
bool passesTeamNumberRule(double v);

// The team number a value of the number box stands for when a team is written: the rule
// above and, rounded half to even, 1 to 100, so that no team 0 (the mark of a player
// without a team) or out-of-range team is ever written; nullopt otherwise.
std::optional<int16_t> teamNumberOf(double v);

// A name that sorts before "A" is not descriptive enough: kTeamNameNotDescriptive, else "".
std::string checkTeamName(std::string_view name);

}  // namespace ludrix
