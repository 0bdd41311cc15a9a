/*
 * Checks the schedule readers against a small test league built afresh for each test. Records are
 * added out of order, so a correct order in the results has to come from the index. The tests also
 * pin down which record the shared buffer holds afterwards, because callers can see that side
 * effect.
 */
#include "schedule/schedule_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/test_league.h"

namespace ludrix {
namespace {

std::string padded(const char* name) {
    return db::Text<30>(name).str();
}

class ScheduleRecords : public ::testing::Test {
protected:
    testing::TestLeague db;
    // Refers into db, so db must stay declared above it.
    db::League& league = db.league;
};

TEST_F(ScheduleRecords, EveryTeamIsAnUnusedEntryInIdOrder) {
    db.addTeam(12, "Owls");
    db.addTeam(3, "Hawks");
    // Order is by number, not by text: as text "12" would come before "3".
    EXPECT_EQ(unusedEntries(league),
              (std::vector<std::string>{" 3 " + padded("Hawks"), " 12 " + padded("Owls")}));
    EXPECT_EQ(league.team.buf.ID, 12);  // the last team read
    EXPECT_EQ(unusedEntry(league, 3), " 3 " + padded("Hawks"));
    EXPECT_EQ(league.team.buf.ID, 3);
    EXPECT_EQ(unusedEntry(league, 4), std::nullopt);
}

TEST_F(ScheduleRecords, TheRosterGroupsThePlayersAboveZeroByTeamInIdOrder) {
    db.addPlayer(5, "Eve East", 2, 10.5);
    db.addPlayer(1, "Al Able", 2, 8);
    db.addPlayer(3, "Cy Cole", 0, 20);
    db.addPlayer(0, "Zero Zed", 2, 1);  // number 0 is no player of the roster
    db.addPlayer(4, "Di Dale", 7, 12.25);
    const Roster roster = readRoster(league);
    // The keys are teams 0, 2 and 7; Zero Zed is skipped for his ID, while Cy Cole counts although
    // his team is 0.
    ASSERT_EQ(roster.byTeam.size(), 3u);
    const auto& two = roster.byTeam.at(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].name, padded("Al Able"));
    // 8, 10.5 and 12.25 are exact in float, so plain equality holds.
    EXPECT_EQ(two[0].handicap, 8.0f);
    EXPECT_EQ(two[1].name, padded("Eve East"));
    EXPECT_EQ(two[1].handicap, 10.5f);
    EXPECT_EQ(roster.byTeam.at(0).size(), 1u);
    EXPECT_EQ(roster.byTeam.at(7)[0].handicap, 12.25f);
    EXPECT_EQ(league.player.buf.ID, 5);  // the last player read
}

TEST_F(ScheduleRecords, TheSubstitutesAreThePlayersWithoutATeamInNameOrder) {
    db.addPlayer(1, "Moe Main", 4, 9);
    db.addPlayer(2, "Zoe Sub", 0, 14);
    db.addPlayer(3, "Bo Sub", 0);  // no handicap yet
    db.addPlayer(4, "Vic Last", 6, 3);
    const auto subs = substitutesByName(league);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0].name, padded("Bo Sub"));
    // A handicap never entered arrives as kNoValue, so it stays distinct from a real 0.
    EXPECT_EQ(subs[0].handicap, db::kNoValue);
    EXPECT_EQ(subs[1].name, padded("Zoe Sub"));
    EXPECT_EQ(subs[1].handicap, 14);
    // Zoe Sub sorts last among all four players, so the walk ends on her after passing Moe Main
    // and Vic Last.
    EXPECT_EQ(league.player.buf.Name.trimmed(), "Zoe Sub");  // the last player read
}

}  // namespace
}  // namespace ludrix
