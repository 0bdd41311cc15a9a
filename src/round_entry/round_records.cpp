/*
 * Stores, changes and removes the rounds of a match, and looks up the players and courses they
 * refer to. A match is one record per player, each holding the other's number in Opponentid, or a
 * single record when the second side has player number 0. The find functions set an index,
 * position the table and then read the record into its shared buf, so a lookup can change both the
 * current record and the buffer. The functions that write do so in one transaction, committed as
 * the last step.
 */
#include "round_entry/round_records.h"

#include <algorithm>

namespace ludrix {

namespace {

constexpr long long key(int16_t id) {
    return id;
}

// Starts from a fresh record, so a field not set here keeps RoundRecord's default, unlike rewrite,
// which works on a record already read.
db::RoundRecord recordOf(int16_t courseId, const CardSide& side, int16_t opponentId) {
    db::RoundRecord r;
    r.RcdType = "R";
    r.Courseid = courseId;
    r.Playerid = side.playerId;
    r.Opponentid = opponentId;
    r.Teamid = side.teamId;
    r.Hole = side.holes;
    return r;
}

// The fields round entry sets on a stored record; the rest of the buffer stays as read.
void rewrite(db::RoundRecord& r, int16_t courseId, const CardSide& side, int16_t opponentId) {
    r.Courseid = courseId;
    r.Playerid = side.playerId;
    r.Opponentid = opponentId;
    r.Teamid = side.teamId;
    r.Hole = side.holes;
}

// An empty name counts as blank too, since all_of is true for an empty range.
bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace

bool findPlayerByName(db::League& league, std::string_view name) {
    if (isBlank(name)) return false;
    auto& player = league.player;
    player.setIndex("NameIndex");
    // The key is taken back out of the record field, so it has the form the field gives a name.
    // buf.Name therefore changes even when no player is found.
    player.buf.Name = name;
    player.seekEqual({player.buf.Name.str()});
    if (player.eof()) return false;
    player.retrieve();
    return true;
}

bool findPlayerById(db::League& league, int16_t id) {
    auto& player = league.player;
    player.setIndex("IdIndex");
    player.seekEqual({key(id)});
    if (player.eof()) return false;
    player.retrieve();
    return true;
}

// Only positions the table: a caller must call retrieve before it reads round.buf.
bool seekRound(db::League& league, int16_t playerId) {
    auto& round = league.round;
    round.setIndex("IdIndex");
    round.seekEqual({key(playerId)});
    return !round.eof();
}

std::set<int16_t> playersWithRounds(db::League& league) {
    std::set<int16_t> players;
    auto& round = league.round;
    const db::RoundRecord kept = round.buf;  // a lookup, not a read into the buffer
    round.setIndex("IdIndex");
    round.walkFields({}, {"Playerid"}, [&] {
        players.insert(round.buf.Playerid);
        return true;
    });
    round.buf = kept;
    return players;
}

bool findCourseById(db::League& league, int16_t id) {
    auto& course = league.course;
    course.setIndex("IdIndex");
    course.seekEqual({key(id)});
    if (course.eof()) return false;
    course.retrieve();
    return true;
}

// Walks the courses with an ID above 0 through the ID index and stops at the first match, which
// stays in course.buf. After a miss the buffer holds the last course read.
std::optional<int16_t> findCourseByName(db::League& league, std::string_view name) {
    auto& course = league.course;
    course.setIndex("IdIndex");
    course.seek(store::Compare::Greater, {0LL});
    while (!course.eof()) {
        course.retrieve();
        // The program's own comparison: the padded 20 characters count exactly.
        if (course.buf.Name.str() == name) return course.buf.ID;
        course.moveNext();
    }
    return std::nullopt;
}

// A player without a round passes; a stored round must name the other player. For players 7 and 9,
// a round of 7 against 4 gives PlayerOne; if 7 is in order, a round of 9 against 4 gives
// PlayerTwo. With player2 0, the round of player1 must itself hold opponent 0.
LinkFault checkLinks(db::League& league, int16_t player1, int16_t player2) {
    auto& round = league.round;
    if (seekRound(league, player1)) {
        round.retrieve();
        if (round.buf.Opponentid != player2) return LinkFault::PlayerOne;
    }
    if (player2 != 0 && seekRound(league, player2)) {
        round.retrieve();
        if (round.buf.Opponentid != player1) return LinkFault::PlayerTwo;
    }
    return LinkFault::None;
}

void insertMatch(db::League& league, const Match& match) {
    store::Transaction tx(league.database());
    auto& round = league.round;
    round.buf = recordOf(match.courseId, match.one, match.two.playerId);
    round.insert();
    if (match.two.playerId != 0) {
        round.buf = recordOf(match.courseId, match.two, match.one.playerId);
        round.insert();
    }
    tx.commit();
}

bool updateMatch(db::League& league, const Match& match) {
    store::Transaction tx(league.database());
    auto& round = league.round;
    // Leaves before anything is written. Further down, a second player without a record gets none,
    // because only existing records are rewritten.
    if (!seekRound(league, match.one.playerId)) return false;
    round.retrieve();
    rewrite(round.buf, match.courseId, match.one, match.two.playerId);
    round.update();
    if (match.two.playerId != 0 && seekRound(league, match.two.playerId)) {
        round.retrieve();
        rewrite(round.buf, match.courseId, match.two, match.one.playerId);
        round.update();
    }
    tx.commit();
    return true;
}

bool deleteMatch(db::League& league, int16_t playerId) {
    store::Transaction tx(league.database());
    auto& round = league.round;
    if (!seekRound(league, playerId)) return false;
    round.retrieve();
    // Kept before the removal, because it is the key to the match's second record.
    const int16_t opponent = round.buf.Opponentid;
    round.remove();
    // 0 names nobody: a match without opponent is one record.
    if (opponent != 0 && seekRound(league, opponent)) round.remove();
    tx.commit();
    return true;
}

void clearRound(db::League& league) {
    store::Transaction tx(league.database());
    auto& round = league.round;
    round.setIndex("IdIndex");
    round.moveFirst();
    while (!round.eof()) round.remove();  // each delete makes the following record current
    tx.commit();
}

}  // namespace ludrix
