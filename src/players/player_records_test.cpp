/*
 * Runs the player lookups and writes against a test league with four players and checks three
 * things after a call: the result, the buffer and the table's current record. The buffer and the
 * current record can differ, as a list walk may move on after its last read, so the current name
 * is read without going through the buffer.
 */
#include "players/player_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/test_league.h"

namespace ludrix {
namespace {

// The list gives names padded to 30 characters; this cuts the padding so they compare with short
// literals.
std::vector<std::string> trimmed(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(db::Text<30>(n).trimmed());
    return out;
}

// The name of the current player, without touching the buffer ("" at eof).
std::string currentName(db::League& league) {
    // At eof there is no current record to read.
    if (league.player.eof()) return "";
    std::array<uint8_t, db::PlayerRecord::kLength> bytes{};
    league.player.table().retrieve(bytes);
    db::PlayerRecord p;
    db::unpack(bytes, p);
    return p.Name.trimmed();
}

// The players are added in neither name nor number order, and the highest number, 7, belongs to
// the first name, Abe Ames. Taking the last player by name instead of by number would thus give 4
// and not 7.
class PlayerRecords : public ::testing::Test {
protected:
    PlayerRecords() {
        db.addPlayer(4, "Fay Ford");
        db.addPlayer(2, "Deb Dale");
        db.addPlayer(7, "Abe Ames", 3);
        db.addPlayer(3, "Dee Dunn");
    }
    // Declared before league, which is a reference into it: members are initialised in the order
    // of their declaration.
    testing::TestLeague db;
    db::League& league = db.league;
};

TEST_F(PlayerRecords, TheListHoldsTheNamesBeginningWithThePrefixAndStopsPastThem) {
    struct Case {
        const char* prefix;
        std::vector<std::string> names;
        const char* bufferAfter;  // the last player read: past the prefix, or the last
        const char* currentAfter;  // the player after the last one read ("": none, eof)
    };
    // For "Deb Dale" the walk collects Deb, reads Dee to learn that she is past the prefix, and
    // moves on to Fay. For "de" it is Fay who is past it, and as nobody follows her the table ends
    // at eof.
    const std::vector<Case> cases = {
        {"", {"Abe Ames", "Deb Dale", "Dee Dunn", "Fay Ford"}, "Fay Ford", ""},
        {"de", {"Deb Dale", "Dee Dunn"}, "Fay Ford", ""},
        {"DEE", {"Dee Dunn"}, "Fay Ford", ""},
        {"Deb Dale", {"Deb Dale"}, "Dee Dunn", "Fay Ford"},
        // The first name past the prefix is read, then the walk stops.
        {"B", {}, "Deb Dale", "Dee Dunn"},
        {"Fay", {"Fay Ford"}, "Fay Ford", ""},
        {"Z", {}, "", ""},  // nobody read: the Name blanked first stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.prefix + "]");
        // A leftover name, so the row "Z", which reads nobody, shows that the buffer was blanked.
        league.player.buf.Name = "stale";
        const auto names = playerNamesBeginning(league, c.prefix);
        EXPECT_EQ(trimmed(names), c.names);
        for (const auto& n : names) EXPECT_EQ(n.size(), 30u);
        EXPECT_EQ(league.player.buf.Name.trimmed(), c.bufferAfter);
        EXPECT_EQ(currentName(league), c.currentAfter);
    }
}

TEST_F(PlayerRecords, ANameIsFoundWithoutRegardToCaseOrTrailingBlanks) {
    EXPECT_TRUE(findPlayerNamed(league, "dee dunn  "));
    EXPECT_EQ(league.player.buf.ID, 3);
    EXPECT_EQ(league.player.buf.Name.trimmed(), "Dee Dunn");  // as stored
    EXPECT_FALSE(findPlayerNamed(league, "Dee Dun"));
    EXPECT_EQ(league.player.buf.Name.trimmed(), "Dee Dun");  // the name sought stays

    // A number no player has: it survives the seek, and only a retrieve would replace it.
    league.player.buf.ID = 99;
    EXPECT_TRUE(seekPlayerName(league, "ABE AMES"));
    EXPECT_EQ(league.player.buf.ID, 99);  // sought, not retrieved
    league.player.retrieve();
    EXPECT_EQ(league.player.buf.Team, 3);
}

TEST_F(PlayerRecords, TheNextNumberFollowsTheHighestAndKeepsItsRecordInTheBuffer) {
    ASSERT_TRUE(nextPlayerId(league));
    // 7 + 1, with the name still that of number 7.
    EXPECT_EQ(league.player.buf.ID, 8);
    EXPECT_EQ(league.player.buf.Name.trimmed(), "Abe Ames");

    db.addPlayer(32767, "Max Most");
    // With 32767 now the last in the index there is no number after it, and ID stays at that
    // value.
    EXPECT_FALSE(nextPlayerId(league));
    EXPECT_EQ(league.player.buf.ID, 32767);

    testing::TestLeague empty;
    ASSERT_TRUE(nextPlayerId(empty.league));
    EXPECT_EQ(empty.league.player.buf.ID, 1);
}

TEST_F(PlayerRecords, APlayerIsAddedAsAPlayerRecordAndDeletedByName) {
    league.player.buf = db::PlayerRecord{};
    league.player.buf.ID = 9;
    league.player.buf.Name = "Gus Gray";
    // insertPlayer has to replace this type before it stores the record.
    league.player.buf.RcdType = "X";
    insertPlayer(league);
    ASSERT_TRUE(findPlayerNamed(league, "Gus Gray"));
    EXPECT_EQ(league.player.buf.RcdType, "P");

    EXPECT_TRUE(deletePlayerNamed(league, "deb dale"));
    EXPECT_EQ(league.player.buf.ID, 2);  // retrieved before it went
    // The same name a second time finds nobody, so the first call did remove the record.
    EXPECT_FALSE(deletePlayerNamed(league, "Deb Dale"));
    std::vector<int> ids;
    for (const auto& p : testing::storedRecords(league.player)) ids.push_back(p.ID);
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 7, 9}));
}

}  // namespace
}  // namespace ludrix
