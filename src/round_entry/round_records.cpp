#include "round_entry/round_records.h"

#include <algorithm>

#include "common/ascii.h"

namespace ludrix {

namespace {

constexpr long long key(int16_t id) {
    return id;
}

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

bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace

bool findPlayerByName(db::League& league, std::string_view name) {
    if (isBlank(name)) return false;
    auto& player = league.player;
    player.setIndex("NameIndex");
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

bool seekRound(db::League& league, int16_t playerId) {
    auto& round = league.round;
    round.setIndex("IdIndex");
    round.seekEqual({key(playerId)});
    return !round.eof();
}

bool findCourseById(db::League& league, int16_t id) {
    auto& course = league.course;
    course.setIndex("IdIndex");
    course.seekEqual({key(id)});
    if (course.eof()) return false;
    course.retrieve();
    return true;
}

std::optional<int16_t> findCourseByName(db::League& league, std::string_view name) {
    for (const db::CourseRecord& c :
         league.course.records("IdIndex", store::Compare::Greater, {0LL})) {
        // The program's own comparison: the padded 20 characters count exactly.
        if (c.Name.view() == name) return c.ID;
    }
    return std::nullopt;
}

std::vector<std::string> courseNamesFromZero(db::League& league) {
    std::vector<std::string> names;
    for (const db::CourseRecord& course :
         league.course.records("IdIndex", store::Compare::GreaterOrEqual, {0LL})) {
        names.push_back(course.Name.str());
    }
    return names;
}

std::vector<std::string> playerNamesForEntry(db::League& league, std::string_view prefix,
                                             bool withRecord) {
    auto& player = league.player;
    const std::string wanted = ascii::upper(prefix);
    std::vector<std::string> names;
    player.buf.Name = "";
    league.round.setIndex("IdIndex");
    for (const db::PlayerRecord& p :
         player.records("NameIndex", store::Compare::GreaterOrEqual, {wanted})) {
        const std::string name = p.Name.str();
        const std::string key = ascii::upper(name);
        if (!wanted.empty() && key.substr(0, wanted.size()) > wanted) break;
        const bool stored = seekRound(league, p.ID);
        if (stored == withRecord && (wanted.empty() || key.starts_with(wanted))) {
            names.push_back(name);
        }
    }
    return names;
}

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
