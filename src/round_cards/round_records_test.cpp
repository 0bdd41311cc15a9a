/*
 * Fills the tables of a test league, calls the round entry functions on them and checks both the
 * return values and what is left behind. Writes are checked by reading the Round table back
 * through stored(), which does not touch the shared buffer. Lookups also leave traces in the
 * shared Player, Round and Course buffers, cursors and current index, and several tests pin those
 * down because callers can see them. The last test compares findTeamMates with a plain
 * seek-per-name reference written here.
 */
#include "round_cards/round_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "testing/test_league.h"

namespace ludrix {
namespace {

using db::RoundRecord;
using Nine = std::array<int16_t, kHoles>;

// The two cards differ at every hole, so scores written to the wrong side's record make a
// comparison fail.
const Nine kHolesA{4, 5, 3, 4, 6, 4, 5, 4, 3};
const Nine kHolesB{5, 4, 4, 5, 4, 5, 4, 5, 4};

// Takes the player first, whereas makeRound and Match take the course first. The numbers share one
// type, so a swapped pair would compile without complaint.
RoundRecord record(int16_t player, int16_t course, int16_t team, int16_t opponent, Nine holes) {
    return testing::makeRound(course, player, team, opponent, holes);
}

// GoogleTest builds a new fixture object for each test, so each one works on its own TestLeague
// and has to add the records it needs.
class RoundRecords : public ::testing::Test {
protected:
    // The Round table as stored, in player order (read without the shared buffer).
    std::vector<RoundRecord> stored() { return testing::storedRecords(db.league.round); }
    // Passes on only the player, course, team, opponent and scores; any other field set in the
    // record is not handed over.
    void add(const RoundRecord& r) {
        db.addRound(r.Playerid, r.Courseid, r.Teamid, r.Opponentid, r.Hole);
    }

    testing::TestLeague db;
};

TEST_F(RoundRecords, AMatchIsTwoRecordsNamingEachOther) {
    // The initialiser reads course, then player, team and scores for each side. Both records must
    // get course 2, and each gets the other side's player number as opponent.
    insertMatch(db.league, Match{2, {12, 3, kHolesA}, {17, 5, kHolesB}});
    EXPECT_EQ(stored(),
              (std::vector{record(12, 2, 3, 17, kHolesA), record(17, 2, 5, 12, kHolesB)}));
    // Checked by itself: insertMatch builds each record from scratch and has to set the type.
    for (const auto& r : stored()) EXPECT_EQ(r.RcdType, "R");

    insertMatch(db.league, Match{2, {8, 1, kHolesB}, {}});  // against the course: one record
    // Player 8 sorts before 12 and 17, so the newest record is at the front.
    EXPECT_EQ(stored().front(), record(8, 2, 1, 0, kHolesB));
    EXPECT_EQ(stored().size(), 3u);
}

// Player 12 is free and is inserted first; the insert for player 17 then throws before the commit.
// With the stored record on player 12 instead, the first insert would fail and the rollback would
// go untested.
TEST_F(RoundRecords, AMatchWithAPlayerAlreadyStoredWritesNothing) {
    add(record(17, 1, 5, 12, kHolesB));  // only the second player's record exists
    const auto before = stored();
    EXPECT_THROW(insertMatch(db.league, Match{2, {12, 3, kHolesA}, {17, 5, kHolesB}}),
                 store::DuplicateKey);
    EXPECT_EQ(stored(), before);  // player 12's record went with the failed one
}

TEST_F(RoundRecords, UpdateRewritesTheStoredRecordsOfTheMatch) {
    add(record(12, 1, 3, 17, kHolesA));
    add(record(17, 1, 5, 12, kHolesB));
    add(record(20, 1, 4, 0, kHolesA));
    // Changes the course, both teams and both cards at once. Player 20's record must stay as it
    // was, which shows that only the two records of the match are rewritten.
    EXPECT_TRUE(updateMatch(db.league, Match{2, {12, 6, kHolesB}, {17, 7, kHolesA}}));
    EXPECT_EQ(stored(), (std::vector{record(12, 2, 6, 17, kHolesB), record(17, 2, 7, 12, kHolesA),
                                     record(20, 1, 4, 0, kHolesA)}));

    // The empty second side has player number 0, so updateMatch looks for no second record.
    EXPECT_TRUE(updateMatch(db.league, Match{3, {20, 4, kHolesB}, {}}));
    EXPECT_EQ(stored().back(), record(20, 3, 4, 0, kHolesB));

    // An opponent without a record is not given one: only player 1's is rewritten.
    EXPECT_TRUE(updateMatch(db.league, Match{4, {20, 4, kHolesA}, {30, 5, kHolesB}}));
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(stored().back(), record(20, 4, 4, 30, kHolesA));

    const auto before = stored();
    // Player 1 of this match, 30, has no record, but player 17 does. The call must give up before
    // it reaches 17, or that record would be changed to name 30.
    EXPECT_FALSE(updateMatch(db.league, Match{3, {30, 4, kHolesB}, {17, 5, kHolesB}}));
    EXPECT_EQ(stored(), before);
}

TEST_F(RoundRecords, DeleteTakesTheMatchAndOnlyIt) {
    add(record(12, 1, 3, 17, kHolesA));
    add(record(17, 1, 5, 12, kHolesB));
    add(record(20, 1, 4, 0, kHolesA));
    add(record(21, 1, 4, 22, kHolesA));
    add(record(22, 1, 6, 21, kHolesB));

    // Starts from the second player of the match: 17's record names 12, and the opponent number is
    // read before the removal so that 12's record can be found afterwards. Players 20, 21 and 22
    // remain.
    EXPECT_TRUE(deleteMatch(db.league, 17));
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(stored().front().Playerid, 20);
    EXPECT_TRUE(deleteMatch(db.league, 20));  // without opponent: the single record
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_FALSE(deleteMatch(db.league, 20));
    EXPECT_EQ(stored().size(), 2u);

    // Two records, 21 and 22, are still stored here, so the loop in clearRound has to remove more
    // than one.
    clearRound(db.league);
    EXPECT_TRUE(stored().empty());
    clearRound(db.league);  // an empty table stays empty
    EXPECT_TRUE(stored().empty());
}

// A player without a record passes, and a stored opponent of 0 counts as a name that must match.
// So 20 with 0 is accepted, but 30 with 20 is not, because 20's record names 0 and not 30. Player
// 1 is checked first: 12 with 30 stops at 12's record, which names 17.
TEST_F(RoundRecords, LinksMustNameTheSameOpponent) {
    add(record(12, 1, 3, 17, kHolesA));
    add(record(17, 1, 5, 12, kHolesB));
    add(record(20, 1, 4, 0, kHolesA));
    struct Case {
        int16_t one, two;
        LinkFault fault;
    } cases[] = {
        {12, 17, LinkFault::None},      {17, 12, LinkFault::None},
        {30, 31, LinkFault::None},      {30, 0, LinkFault::None},
        {20, 0, LinkFault::None},       {12, 0, LinkFault::PlayerOne},
        {12, 30, LinkFault::PlayerOne}, {20, 30, LinkFault::PlayerOne},
        {30, 12, LinkFault::PlayerTwo}, {30, 20, LinkFault::PlayerTwo},
    };
    // checkLinks only seeks and reads, so the cases can share the same three records in any order.
    for (const Case& c : cases)
        EXPECT_EQ(checkLinks(db.league, c.one, c.two), c.fault) << c.one << " " << c.two;
}

TEST_F(RoundRecords, LookupsByNameAndNumber) {
    db.addPlayer(4, "Smith John", 2);
    db.addCourse(3, "Oak Hills");
    db.addCourse(5, "Oak Hills");  // the lower number wins
    EXPECT_TRUE(findPlayerByName(db.league, "smith john"));
    EXPECT_EQ(db.league.player.buf.ID, 4);
    EXPECT_TRUE(findPlayerByName(db.league, db::Text<30>("Smith John").str()));
    // The seek is for the whole padded name, so the start of a name finds nobody.
    EXPECT_FALSE(findPlayerByName(db.league, "Smith"));
    EXPECT_FALSE(findPlayerByName(db.league, ""));
    EXPECT_FALSE(findPlayerByName(db.league, "   "));
    EXPECT_TRUE(findPlayerById(db.league, 4));
    EXPECT_FALSE(findPlayerById(db.league, 5));

    // Courses are compared character by character as stored, so unlike for players both letter
    // case and trailing blanks matter. The walk goes in ID order and returns at the first match, 3
    // before 5.
    EXPECT_EQ(findCourseByName(db.league, db::Text<20>("Oak Hills").str()), 3);
    EXPECT_EQ(findCourseByName(db.league, "Oak Hills"), std::nullopt);  // blanks count
    EXPECT_EQ(findCourseByName(db.league, db::Text<20>("oak hills").str()), std::nullopt);
    EXPECT_TRUE(findCourseById(db.league, 5));
    EXPECT_FALSE(findCourseById(db.league, 4));
}

// Each part is recalled separately. A missing opponent record or course leaves that part empty,
// and a missing player leaves only the name empty, while the scores still come back.
TEST_F(RoundRecords, AStoredMatchIsRecalledWithWhatOfItIsStillThere) {
    db.addPlayer(12, "Ann Able", 3);
    db.addPlayer(17, "Bob Baker", 5);
    db.addCourse(2, "Oak Hills");
    add(record(12, 2, 3, 17, kHolesA));
    add(record(17, 2, 5, 12, kHolesB));
    add(record(20, 2, 4, 21, kHolesB));  // players 20 and 21 are gone, their records not
    add(record(21, 2, 4, 20, kHolesA));
    add(record(22, 0, 4, 30, kHolesA));  // no course; the opponent 30 has no record
    add(record(23, 9, 4, 0, kHolesB));   // against the course, on a course that is gone
    // Names come back with their padding, so the expected texts are padded to 30 and 20 characters
    // as well.
    const std::string bob = db::Text<30>("Bob Baker").str(), oak = db::Text<20>("Oak Hills").str();
    using Opponent = StoredMatch::Opponent;
    struct Case {
        int16_t player;
        Nine holes;
        std::optional<Opponent> opponent;
        std::optional<std::string> course;
    } cases[] = {
        {12, kHolesA, Opponent{kHolesB, bob}, oak},
        {17, kHolesB, Opponent{kHolesA, db::Text<30>("Ann Able").str()}, oak},
        {20, kHolesB, Opponent{kHolesA, ""}, oak},  // no player has the opponent's number
        {22, kHolesA, std::nullopt, std::nullopt},
        {23, kHolesB, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        const auto match = storedMatch(db.league, c.player);
        ASSERT_TRUE(match);
        EXPECT_EQ(match->holes, c.holes);
        // Must be an ASSERT: the lines below dereference match->opponent whenever the case expects
        // one.
        ASSERT_EQ(match->opponent.has_value(), c.opponent.has_value());
        if (c.opponent) {
            EXPECT_EQ(match->opponent->holes, c.opponent->holes);
            EXPECT_EQ(match->opponent->name, c.opponent->name);
        }
        EXPECT_EQ(match->courseName, c.course);
    }
    EXPECT_EQ(storedMatch(db.league, 13), std::nullopt);  // no record
}

// Three things must hold: the name finds a player, he has a Round record, and its opponent number
// is above 0. Each false case breaks a different one.
TEST_F(RoundRecords, APlayerIsPairedWhenHisRecordNamesAnOpponent) {
    db.addPlayer(12, "Ann Able", 3);
    db.addPlayer(17, "Bob Baker", 5);
    db.addPlayer(20, "Cy Cole", 4);
    db.addPlayer(30, "Dee Dunn", 4);
    add(record(12, 2, 3, 17, kHolesA));
    add(record(17, 2, 5, 12, kHolesB));
    add(record(20, 2, 4, 0, kHolesB));
    struct Case {
        const char* name;
        bool paired;
    } cases[] = {
        {"Ann Able", true},   {"bob baker", true}, {"Cy Cole", false},  // against the course
        {"Dee Dunn", false},                                            // no record
        {"Eve Evans", false},                                           // no such player
    };
    for (const Case& c : cases)
        EXPECT_EQ(pairedWithSomebody(db.league, c.name), c.paired) << c.name;
}

// The courses are added as 2, -1, 0. The expected order, "Practice" before "Oak Hills", is neither
// the order of adding nor that of the alphabet, so it can only come from the IDs.
TEST_F(RoundRecords, TheCourseListStartsAtNumberZero) {
    db.addCourse(2, "Oak Hills");
    db.addCourse(-1, "Old Links");  // below 0: not listed
    db.addCourse(0, "Practice");
    EXPECT_EQ(courseNamesFromZero(db.league),
              (std::vector<std::string>{db::Text<20>("Practice").str(),
                                        db::Text<20>("Oak Hills").str()}));
    EXPECT_EQ(db.league.course.buf.ID, 2);  // the last course read
    // The lookup by name takes only the courses above 0.
    EXPECT_EQ(findCourseByName(db.league, db::Text<20>("Practice").str()), std::nullopt);
}

// For "de" the walk starts at Deb Dale, goes on to Dee Dunn and must read Fay Ford to learn that
// the prefix has ended; that is why she is left in the buffer. For "Z" no player is read, and the
// Name blanked at the start remains.
TEST_F(RoundRecords, ThePlayerListsTakeThePrefixAndTheModeAndStopPastThePrefix) {
    db.addPlayer(1, "Abe Ames");
    db.addPlayer(2, "Deb Dale");
    db.addPlayer(3, "Dee Dunn");
    db.addPlayer(4, "Fay Ford");
    add(record(2, 1, 1, 0, kHolesA));  // Deb Dale has a stored round
    struct Case {
        const char* prefix;
        bool withRecord;
        std::vector<std::string> names;
        const char* bufferAfter;  // the last player read
    };
    const std::vector<Case> cases = {
        {"", false, {"Abe Ames", "Dee Dunn", "Fay Ford"}, "Fay Ford"},
        {"", true, {"Deb Dale"}, "Fay Ford"},
        {"de", false, {"Dee Dunn"}, "Fay Ford"},
        {"DE", true, {"Deb Dale"}, "Fay Ford"},
        {"dee", false, {"Dee Dunn"}, "Fay Ford"},
        {"B", false, {}, "Deb Dale"},  // the first name past the prefix is read
        {"Z", false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.prefix + "] " + (c.withRecord ? "update" : "new"));
        std::vector<std::string> names;
        for (const auto& n : playerNamesForEntry(db.league, c.prefix, c.withRecord)) {
            // The names are returned with their padding to 30 characters, which is trimmed to
            // compare them with the short texts of the table.
            names.push_back(db::Text<30>(n).trimmed());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(db.league.player.buf.Name.trimmed(), c.bufferAfter);
    }
}

TEST_F(RoundRecords, ThePlayersWithRoundsComeFromOneWalkThatLeavesTheRoundBufferAndCursor) {
    EXPECT_TRUE(playersWithRounds(db.league).empty());
    add(record(17, 1, 5, 12, kHolesB));
    add(record(12, 1, 3, 17, kHolesA));
    add(record(8, 2, 1, 0, kHolesB));
    // Puts the cursor on the middle one of players 8, 12 and 17, so a walk that left it at either
    // end would be noticed.
    ASSERT_TRUE(seekRound(db.league, 12));
    db.league.round.retrieve();
    const RoundRecord before = db.league.round.buf;
    EXPECT_EQ(playersWithRounds(db.league), (std::set<int16_t>{8, 12, 17}));
    // Equal buffers alone do not prove that the cursor stayed, since the function copies the
    // buffer back itself. Reading again from the cursor below settles that.
    EXPECT_EQ(db.league.round.buf, before);
    ASSERT_FALSE(db.league.round.eof());
    db.league.round.retrieve();  // still on player 12's record
    EXPECT_EQ(db.league.round.buf, before);
}

// What a seek per listed name gives: the positions, and the Player buffer and cursor.
struct Found {
    int position1 = -1, position2 = -1;
    db::PlayerRecord buffer;
    std::string current;  // the current player's name; "" at eof
    // Compares the positions, the whole Player buffer and the current name together, so a
    // difference in any of them fails the test.
    bool operator==(const Found&) const = default;
};

// Buffer and cursor are recorded separately because they can disagree. After a seek for "Nobody
// Known" that follows Gus Grey, the buffer has Gus Grey's number and team under the name "Nobody
// Known", while the cursor is at eof.
Found stateAfter(db::League& league, int position1, int position2) {
    Found f{position1, position2, league.player.buf, ""};
    if (!league.player.eof()) {
        std::array<uint8_t, db::PlayerRecord::kLength> bytes{};
        // Reads the current record into local bytes, bypassing the shared buffer that is being
        // examined.
        league.player.table().retrieve(bytes);
        db::PlayerRecord p;
        db::unpack(bytes, p);
        f.current = p.Name.trimmed();
    }
    return f;
}

// The reference for findTeamMates. Names are sought in list order and a later hit overwrites an
// earlier one, which gives the last position per team and leaves the buffer and cursor that the
// faster method must reproduce.
Found bySeekingEachName(db::League& league, const std::vector<std::string>& names, int16_t team1,
                        int16_t team2) {
    league.player.setIndex("NameIndex");
    int position1 = -1, position2 = -1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (!findPlayerByName(league, names[i])) continue;
        const int16_t team = league.player.buf.Team;
        // Team 0 stands for no team, so players without one, such as Fay Ford, must not set a
        // position.
        if (team == team1 && team1 != 0) position1 = i;
        if (team == team2 && team2 != 0) position2 = i;
    }
    return stateAfter(league, position1, position2);
}

TEST_F(RoundRecords, TeamMatesAreFoundAsASeekPerListedNameFindsThem) {
    db.addPlayer(1, "Abe Ames", 1);
    db.addPlayer(2, "Deb Dale", 2);
    db.addPlayer(3, "Dee Dunn", 1);
    db.addPlayer(4, "Fay Ford", 0);
    db.addPlayer(5, "Gus Grey", 2);
    auto listed = [](std::vector<std::string> names) {
        for (auto& n : names) n = db::Text<30>(n).str();  // as the lists hold them
        return names;
    };
    struct Case {
        std::vector<std::string> names;
        int16_t team1, team2;
    };
    // In the first row team 1 has Abe Ames at 0 and Dee Dunn at 2, and team 2 has Deb Dale at 1
    // and Gus Grey at 4, so the positions are 2 and 4.
    const std::vector<Case> cases = {
        {{"Abe Ames", "Deb Dale", "Dee Dunn", "Fay Ford", "Gus Grey"}, 1, 2},
        {{"Abe Ames", "Deb Dale", "Dee Dunn", "Fay Ford", "Gus Grey"}, 2, 0},
        {{"Abe Ames", "Fay Ford"}, 0, 0},                // nobody is on team 0
        {{"Deb Dale", "Gus Grey", "Nobody Known"}, 2, 1},  // the last name finds nobody
        {{"Nobody Known"}, 1, 2},
        {{"abe ames", "GUS GREY"}, 1, 2},  // letter case does not count
        {{}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names) + " teams " + std::to_string(c.team1) + ", " +
                     std::to_string(c.team2));
        const std::vector<std::string> names = listed(c.names);
        // Both runs must start from the same state, player 4 read through IdIndex. With an empty
        // list nothing is sought, so that starting buffer shows up in the result. Starting on
        // another index also lets the last check show that NameIndex was selected.
        db.league.player.setIndex("IdIndex");
        ASSERT_TRUE(findPlayerById(db.league, 4));
        const Found expected = bySeekingEachName(db.league, names, c.team1, c.team2);
        // The reference run has moved the buffer, cursor and index, so the starting state is set
        // up again before the method under test.
        db.league.player.setIndex("IdIndex");
        ASSERT_TRUE(findPlayerById(db.league, 4));
        const TeamMates mates = findTeamMates(db.league, names, c.team1, c.team2);
        EXPECT_EQ(stateAfter(db.league, mates.position1, mates.position2), expected);
        EXPECT_EQ(db.league.player.table().currentIndex(), "NameIndex");
    }
}

}  // namespace
}  // namespace ludrix
