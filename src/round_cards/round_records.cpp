#include "round_cards/round_records.h"

#include <algorithm>
#include <unordered_set>

#include "common/ascii.h"
#include "database/name_walk.h"

namespace ludrix {

namespace {

// How a name's first letters, in capitals, compare with a prefix in capitals: < 0 for a
// name before those that begin with it, 0 for one that begins with it, > 0 past them.
int comparePrefix(std::string_view name, std::string_view wanted) {
    const std::size_t n = std::min(name.size(), wanted.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(ascii::upper(name[i]));
        const auto b = static_cast<unsigned char>(wanted[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return name.size() < wanted.size() ? -1 : 0;
}

constexpr long long key(int16_t id) {
    return id;
}

// The fields round entry sets on a stored record; the rest of the buffer stays as read.
void rewrite(db::RoundRecord& r, int16_t courseId, const CardSide& side, int16_t opponentId) {
    r.Courseid = courseId;
    r.Playerid = side.playerId;
    r.Opponentid = opponentId;
    r.Teamid = side.teamId;
    r.Hole = side.holes;
}

db::RoundRecord recordOf(int16_t courseId, const CardSide& side, int16_t opponentId) {
    db::RoundRecord r;
    r.RcdType = "R";
    rewrite(r, courseId, side, opponentId);
    return r;
}

// Seeks the record with the ID through IdIndex; found: retrieved into the buffer.
template <class Table>
bool retrieveById(Table& table, int16_t id) {
    table.setIndex("IdIndex");
    table.seekEqual({key(id)});
    if (table.eof()) return false;
    table.retrieve();
    return true;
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
    return retrieveById(league.player, id);
}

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

std::optional<StoredMatch> storedMatch(db::League& league, int16_t playerId) {
    auto& round = league.round;
    if (!seekRound(league, playerId)) return std::nullopt;
    round.retrieve();
    const db::RoundRecord mine = round.buf;
    StoredMatch match;
    match.holes = mine.Hole;
    if (mine.Opponentid != 0 && seekRound(league, mine.Opponentid)) {
        round.retrieve();
        match.opponent = StoredMatch::Opponent{
            round.buf.Hole,
            findPlayerById(league, round.buf.Playerid) ? league.player.buf.Name.str() : ""};
    }
    if (mine.Courseid != 0 && findCourseById(league, mine.Courseid))
        match.courseName = league.course.buf.Name.str();
    return match;
}

bool pairedWithSomebody(db::League& league, std::string_view name) {
    if (!findPlayerByName(league, name) || !seekRound(league, league.player.buf.ID)) return false;
    league.round.retrieve();
    return league.round.buf.Opponentid > 0;
}

bool findCourseById(db::League& league, int16_t id) {
    return retrieveById(league.course, id);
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
    // One read of the round records' player numbers, not a seek per player listed.
    const std::set<int16_t> stored = playersWithRounds(league);
    db::walkPlayerNames(league, wanted, {"ID"}, [&] {
        const std::string_view name = player.buf.Name.view();
        const int order = comparePrefix(name, wanted);
        if (order > 0) return false;  // past the names that begin with the prefix
        if (order == 0 && stored.contains(player.buf.ID) == withRecord) names.emplace_back(name);
        return true;
    });
    return names;
}

namespace {

// A name as NameIndex compares it: without trailing blanks, letter case folded.
std::string nameKey(std::string_view name) {
    const std::size_t end = name.find_last_not_of(' ');
    return ascii::lower(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The names (as nameKey gives them) of the players of a team, from a walk of the team's
// part of TeamNameIndex; none for team 0.
std::unordered_set<std::string> namesOnTeam(db::League& league, int16_t team) {
    std::unordered_set<std::string> names;
    if (team == 0) return names;
    auto& player = league.player;
    player.setIndex("TeamNameIndex");
    player.walkFields({key(team)}, {"Team", "Name"}, [&] {
        if (player.buf.Team != team) return false;
        names.insert(nameKey(player.buf.Name.view()));
        return true;
    });
    return names;
}

}  // namespace

TeamMates findTeamMates(db::League& league, const std::vector<std::string>& names, int16_t team1,
                        int16_t team2) {
    auto& player = league.player;
    player.setIndex("NameIndex");
    TeamMates found;
    if (names.empty()) return found;
    const db::PlayerRecord kept = player.buf;
    const auto mates1 = namesOnTeam(league, team1), mates2 = namesOnTeam(league, team2);
    player.buf = kept;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (mates1.empty() && mates2.empty()) break;
        const std::string k = nameKey(names[i]);
        if (mates1.contains(k)) found.position1 = i;
        if (mates2.contains(k)) found.position2 = i;
    }
    // The Player buffer and cursor as a seek per listed name leaves them: the last player
    // found read, then the last name sought.
    const int last = static_cast<int>(names.size()) - 1;
    int read = last;
    while (read >= 0 && !findPlayerByName(league, names[read])) --read;
    if (read != last) findPlayerByName(league, names[last]);
    return found;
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
