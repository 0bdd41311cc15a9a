/*
 * Checks the two lookups behind the substitute window, both by their answer and by what they leave
 * in the shared buffer on a hit and on a miss.
 */
#include "substitutes/substitute_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/test_league.h"

namespace ludrix {
namespace {

TEST(SubstituteRecords, ThePlayerAskedAboutIsInTheBufferOrHisNameIsBlank) {
    testing::TestLeague db;
    db.addPlayer(4, "Sam Sub", 0, 12.5);
    db::League& league = db.league;
    // Emptied first, so the values checked below can only come from the lookup.
    league.player.buf = db::PlayerRecord{};
    EXPECT_TRUE(loadSubstitute(league, 4));
    EXPECT_EQ(league.player.buf.Name.trimmed(), "Sam Sub");
    EXPECT_EQ(league.player.buf.Handicap, 12.5);

    // Player 4 is still in the buffer from the hit above, which is how the ID check below can tell
    // that a miss spares the other fields.
    EXPECT_FALSE(loadSubstitute(league, 5));
    EXPECT_EQ(league.player.buf.Name.str(), std::string(30, ' '));
    EXPECT_EQ(league.player.buf.ID, 4);  // only the name changes
}

TEST(SubstituteRecords, TheTeamChosenIsTheFirstWithExactlyThatName) {
    testing::TestLeague db;
    db.addTeam(7, "Owls");
    db.addTeam(3, "Hawks");
    db.addTeam(5, "Owls");
    db::League& league = db.league;
    struct Case {
        std::string item;
        std::optional<int16_t> team;
        int16_t bufferAfter;  // the team found, else the last read
    };
    // The walk goes 3, 5, 7: "Owls" stops at 5 and never reaches 7, while a miss runs on to 7.
    const std::vector<Case> cases = {
        {db::Text<30>("Owls").str(), 5, 5},
        {db::Text<30>("Hawks").str(), 3, 3},
        {"Owls", std::nullopt, 7},  // all 30 characters count
        {db::Text<30>("owls").str(), std::nullopt, 7},
        {"", std::nullopt, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.item + "]");
        EXPECT_EQ(findSubstituteTeam(league, c.item), c.team);
        EXPECT_EQ(league.team.buf.ID, c.bufferAfter);
    }
}

}  // namespace
}  // namespace ludrix
