// Round entry's work on the shared tables, without any window: the lookups it makes (each
// selects the index it needs just before it seeks, as the tables are shared) and the
// writing of a match's records, which is atomic: both records of a match or neither.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"
#include "round_cards/hole_scores.h"

namespace ludrix {

// Finds a player by name (NameIndex, the name blank-padded to 30 characters, seek equal;
// the store compares without regard to case). Found: he is retrieved into the Player
// buffer. A blank name finds nobody.
bool findPlayerByName(db::League& league, std::string_view name);
// Finds a player by number (IdIndex); found: retrieved into the Player buffer.
bool findPlayerById(db::League& league, int16_t id);
// Seeks the player's Round record (IdIndex, equal). Found: it is current, not retrieved.
bool seekRound(db::League& league, int16_t playerId);
// The players who have a Round record, from one walk of the records' player numbers;
// IdIndex is left current, the Round buffer and cursor as they were.
std::set<int16_t> playersWithRounds(db::League& league);
// Finds a course by number (IdIndex); found: retrieved into the Course buffer.
bool findCourseById(db::League& league, int16_t id);
// Walks the courses with IDs above 0 in ID order for the first whose Name, all 20
// characters, equals the text exactly (a name typed without its trailing blanks does not
// match). Returns its ID; the Course buffer holds the last course read.
std::optional<int16_t> findCourseByName(db::League& league, std::string_view name);

// Every course's Name (all 20 characters) with an ID of 0 or above, in ID order
// (IdIndex, from a seek for 0). The Course buffer then holds the last course.
std::vector<std::string> courseNamesFromZero(db::League& league);
// The Names (all 30 characters, in name order) of the players whose name begins with the
// prefix (ASCII letter case ignored; an empty prefix takes everyone) and who have a Round
// record (withRecord) or have none (!withRecord). NameIndex from the first name not below
// the prefix; the walk stops at the first name beyond it, which is read. The Player
// buffer's Name is blanked first; afterwards the buffer holds the last player read (whole),
// as when each player was retrieved. Reads only the names and numbers of the players.
std::vector<std::string> playerNamesForEntry(db::League& league, std::string_view prefix,
                                             bool withRecord);

// Where the players of two teams stand in a list of names (all 30 characters, as the
// player lists hold them): the index of the last name of a team1 player and of the last
// name of a team2 player, -1 when there is none (team 0 has nobody). Reads each team's
// part of TeamNameIndex once; the Player buffer and cursor are then as seeking each name
// in turn with findPlayerByName leaves them (the last player found retrieved, the cursor
// where the seek of the last name left it), NameIndex current.
struct TeamMates {
    int position1 = -1;
    int position2 = -1;
};
TeamMates findTeamMates(db::League& league, const std::vector<std::string>& names, int16_t team1,
                        int16_t team2);

// One match as round entry stores it: each side a card (player, team, hole scores).
// two.playerId 0: player 1 played nobody.
struct CardSide {
    int16_t playerId = 0;
    int16_t teamId = 0;
    std::array<int16_t, kHoles> holes{};
};
struct Match {
    int16_t courseId = 0;
    CardSide one, two;
};

// A stored match as round entry shows it again: the player's scores; the opponent's side
// when the player's record names an opponent who has a record (his scores, and his Name, all
// 30 characters, or "" when no player has his number); the course's Name (all 20
// characters) when the record names a course above 0 that is found.
struct StoredMatch {
    struct Opponent {
        std::array<int16_t, kHoles> holes{};
        std::string name;
    };
    std::array<int16_t, kHoles> holes{};
    std::optional<Opponent> opponent;
    std::optional<std::string> courseName;
};
// The player's stored match; nullopt when he has no Round record. The Round buffer then
// holds the last record read (the opponent's, when there is one), the Player and Course
// buffers the opponent and the course when they were found.
std::optional<StoredMatch> storedMatch(db::League& league, int16_t playerId);
// Whether the named player (findPlayerByName) has a Round record that names an opponent.
bool pairedWithSomebody(db::League& league, std::string_view name);

// Whether the stored records allow the pairing: player 1's record (if any) must name
// player 2 (or 0 when there is none), player 2's record (if any) must name player 1.
enum class LinkFault { None, PlayerOne, PlayerTwo };
LinkFault checkLinks(db::League& league, int16_t player1, int16_t player2);

// Inserts player 1's record and, when there is an opponent, player 2's, naming each other,
// in one transaction. A player who already has a record: store::DuplicateKey, and nothing
// is written.
void insertMatch(db::League& league, const Match& match);
// Rewrites the stored records of the match in one transaction: player 1's (course,
// opponent, team, scores), then player 2's when he has one. Returns false, writing
// nothing, when player 1 has no record.
bool updateMatch(db::League& league, const Match& match);
// Deletes the player's record and the record of the opponent it names, in one transaction.
// Returns false, deleting nothing, when the player has no record.
bool deleteMatch(db::League& league, int16_t playerId);
// Empties the Round table in one transaction.
void clearRound(db::League& league);

}  // namespace ludrix
