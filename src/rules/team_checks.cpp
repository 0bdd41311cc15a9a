/*
 * Validates a team's number and name, keeping the test of the raw number apart from its conversion
 * to a stored one.
 */
#include "rules/team_checks.h"

#include "common/names.h"
#include "common/numbers.h"

namespace ludrix {

bool passesTeamNumberRule(double v) {
    return v > 0 && v <= 100;
}

std::optional<int16_t> teamNumberOf(double v) {
    // Both tests are needed: 0.5 passes the rule but rounds to 0. No upper test follows rounding,
    // as a value up to 100 cannot round above it.
    if (!passesTeamNumberRule(v) || roundHalfEven(v) < 1) return std::nullopt;
    return static_cast<int16_t>(roundHalfEven(v));
}

std::string checkTeamName(std::string_view name) {
    return sortsBeforeA(name) ? kTeamNameNotDescriptive : "";
}

}  // namespace ludrix
