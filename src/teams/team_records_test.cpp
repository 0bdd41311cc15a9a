/*
 * Checks the team list, the lookups and the writes on a league of three teams, two of them with
 * the same name. Because lookups and writes share one Team buffer, the tests check its contents as
 * closely as the return values. What was really stored is read back separately through storedIds
 * or a new findTeam.
 */
#include "teams/team_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_league.h"

namespace ludrix {
namespace {

class TeamRecords : public ::testing::Test {
protected:
    // Added out of order on purpose; walks by number go 2, 5, 9, so 9 is the team left in the
    // buffer after a full walk.
    TeamRecords() {
        db.addTeam(5, "Owls", 12);
        db.addTeam(2, "Hawks");
        db.addTeam(9, "Hawks");  // the same name again, under a higher number
    }
    std::vector<int> storedIds() {
        std::vector<int> ids;
        for (const auto& t : testing::storedRecords(league.team)) ids.push_back(t.ID);
        return ids;
    }
    testing::TestLeague db;
    db::League& league = db.league;
};

TEST_F(TeamRecords, TheListIsEveryNameInNumberOrder) {
    const auto names = teamNamesByNumber(league);
    EXPECT_EQ(names,
              (std::vector<std::string>{db::Text<30>("Hawks").str(), db::Text<30>("Owls").str(),
                                        db::Text<30>("Hawks").str()}));
    EXPECT_EQ(league.team.buf.ID, 9);  // the last team read
    testing::TestLeague empty;
    EXPECT_TRUE(teamNamesByNumber(empty.league).empty());
}

TEST_F(TeamRecords, ATeamIsFoundByNumberOrByTheLowestNumberWithItsName) {
    EXPECT_TRUE(findTeam(league, 5));
    EXPECT_EQ(league.team.buf.Name.trimmed(), "Owls");
    EXPECT_FALSE(findTeam(league, 3));
    // A mark that no stored team has: it would be lost if seekTeam retrieved the record.
    league.team.buf.ID = 77;
    EXPECT_TRUE(seekTeam(league, 2));
    EXPECT_EQ(league.team.buf.ID, 77);  // sought, not retrieved

    struct Case {
        std::string name;
        bool found;
        int idAfter;  // the team in the buffer: the one found, else the last read
    };
    // Trailing blanks are dropped on both sides, but leading ones count, so "Owls  " matches and "
    // Owls" doesn't. "Hawks" stops at 2 before reaching 9, and each miss runs on to 9.
    const std::vector<Case> cases = {
        {"Hawks", true, 2},  {db::Text<30>("Hawks").str(), true, 2},
        {"Owls  ", true, 5}, {"owls", false, 9},  // letter case counts here
        {" Owls", false, 9}, {"", false, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.name + "]");
        EXPECT_EQ(findTeamNamed(league, c.name), c.found);
        EXPECT_EQ(league.team.buf.ID, c.idAfter);
    }
}

TEST_F(TeamRecords, ANumberInUseIsNotAddedAgain) {
    league.team.buf = db::TeamRecord{};
    league.team.buf.ID = 5;
    league.team.buf.Name = "Crows";
    EXPECT_FALSE(insertTeam(league));
    // Reads the stored record over the Crows still in the buffer, so Owls here shows that the
    // refused insert changed nothing.
    ASSERT_TRUE(findTeam(league, 5));
    EXPECT_EQ(league.team.buf.Name.trimmed(), "Owls");

    league.team.buf.ID = 3;
    league.team.buf.Name = "Crows";
    // A wrong type set beforehand shows that insertTeam writes "T" itself, whatever the caller
    // left there.
    league.team.buf.RcdType = "X";
    EXPECT_TRUE(insertTeam(league));
    ASSERT_TRUE(findTeam(league, 3));
    EXPECT_EQ(league.team.buf.RcdType, "T");
    EXPECT_EQ(storedIds(), (std::vector<int>{2, 3, 5, 9}));
}

TEST_F(TeamRecords, ATeamIsDeletedByNumber) {
    EXPECT_TRUE(deleteTeam(league, 5));
    EXPECT_EQ(league.team.buf.Name.trimmed(), "Owls");  // retrieved before it went
    // The number is free after the first delete, so the same call now finds nothing to remove.
    EXPECT_FALSE(deleteTeam(league, 5));
    EXPECT_EQ(storedIds(), (std::vector<int>{2, 9}));
}

}  // namespace
}  // namespace ludrix
