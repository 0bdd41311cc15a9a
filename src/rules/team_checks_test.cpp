#include "rules/team_checks.h"

#include <gtest/gtest.h>

namespace ludrix {
namespace {

TEST(TeamChecks, TheNumberRuleComesBeforeRoundingAndTheNumberIsOneToHundred) {
    struct Case {
        double v;
        bool passesRule;
        std::optional<int16_t> number;
    } cases[] = {
        {0, false, std::nullopt},
        {-1, false, std::nullopt},
        {0.4, true, std::nullopt},  // leaving the box looks it up; it is never written
        {0.5, true, std::nullopt},  // rounds to the even 0
        {1.5, true, 2},
        {2.5, true, 2},
        {99.5, true, 100},
        {100, true, 100},
        {100.1, false, std::nullopt},  // would round to 100, but the rule reads the value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passesTeamNumberRule(c.v), c.passesRule) << c.v;
        EXPECT_EQ(teamNumberOf(c.v), c.number) << c.v;
    }
}

TEST(TeamChecks, ANameSortingBeforeAIsRefused) {
    EXPECT_EQ(checkTeamName(""), kTeamNameNotDescriptive);
    EXPECT_EQ(checkTeamName(" Eagles"), kTeamNameNotDescriptive);
    EXPECT_EQ(checkTeamName("7 Irons"), kTeamNameNotDescriptive);
    EXPECT_EQ(checkTeamName("eagles"), "");
}

}  // namespace
}  // namespace ludrix
