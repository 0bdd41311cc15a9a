/*
 * Runs the player checks on accepted and refused values, then prepares one record as for a new
 * player. Both the returned message and the output parameter are compared, since a refusal must
 * leave the parameter alone.
 */
#include "rules/player_checks.h"

#include <gtest/gtest.h>

namespace ludrix {
namespace {

TEST(PlayerChecks, EachValueIsCheckedAsThePlayersWindowChecksIt) {
    EXPECT_EQ(checkPlayerName("Adams"), "");
    EXPECT_EQ(checkPlayerName("adams"), "");
    for (const char* name : {"", " Adams", "1st", "(Adams)"})
        EXPECT_EQ(checkPlayerName(name), kNameNotDescriptive) << name;

    // Every row starts with team at 99, so the 99 expected for "40000" shows that nothing was
    // written, while "" and "abc" must really store 0. 2.5 and 3.5 become 2 and 4, the even
    // neighbours.
    struct Team {
        const char* text;
        int16_t team;
        const char* refusal;
    } teams[] = {{"", 0, ""}, {"5", 5, ""}, {"2.5", 2, ""}, {"3.5", 4, ""}, {"-1", -1, ""},
                 {"abc", 0, ""}, {"40000", 99, "Team: 40000 does not fit (-32768 to 32767)"}};
    for (const Team& t : teams) {
        int16_t team = 99;
        EXPECT_EQ(checkTeamNumber(t.text, team), t.refusal) << t.text;
        EXPECT_EQ(team, t.team) << t.text;
    }
    EXPECT_EQ(checkHandicap("12.5"), "");
    EXPECT_EQ(checkHandicap(""), "");
    EXPECT_EQ(checkHandicap("1E999"), "Handicap: the number is too large to be stored");

    int16_t id = 0;
    EXPECT_EQ(checkNextPlayerId(0, id), "");
    EXPECT_EQ(id, 1);
    EXPECT_EQ(checkNextPlayerId(32766, id), "");
    EXPECT_EQ(id, 32767);
    EXPECT_EQ(checkNextPlayerId(32767, id), kNoPlayerNumberLeft);
    // Still the 32767 from the call before: the refused call wrote nothing.
    EXPECT_EQ(id, 32767);
}

TEST(PlayerChecks, ANewPlayersHistoryRestsOnTheRoundsGiven) {
    db::PlayerRecord p;
    // Values other than the expected ones go in first, so the checks below can tell a cleared
    // field from an untouched one.
    p.Eagle = {1, 2, 3};
    p.OldGross = 40;
    p.OldHcap = 5;
    p.RcdType = "X";
    clearNewPlayerFields(p);
    EXPECT_EQ(p.RcdType.str(), "P");
    EXPECT_EQ(p.Eagle, (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(p.OldGross, 0);
    EXPECT_EQ(p.OldHcap, 0);
    seedHandicapHistory(p, 12.4, 5);
    EXPECT_EQ(p.Handicap, 12.4);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(p.history[i], i < 5 ? 12.4 : db::kNoValue) << i;
    // Seeding again over the 12.4 entries shows that a player without a handicap ends with an
    // entirely empty history.
    seedHandicapHistory(p, db::kNoValue, 20);
    for (double h : p.history) EXPECT_EQ(h, db::kNoValue);
}

}  // namespace
}  // namespace ludrix
