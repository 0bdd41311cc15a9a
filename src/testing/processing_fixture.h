// Small leagues for the processing tests: records made in one line each, a league in the
// test's temporary folder, and every table's records for before/after comparisons.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/league.h"
#include "database/records.h"

namespace ludrix::testing {

// Handicap and history are set independently, so a caller that wants an established handicap
// passes the same number twice, and db::kNoValue twice gives a new golfer. Fields not set here
// keep the record's own defaults.
inline db::PlayerRecord makePlayer(int id, std::string name, int team, double handicap,
                                   double historyValue) {
    db::PlayerRecord p;
    p.ID = static_cast<int16_t>(id);
    p.Name = name;
    p.Team = static_cast<int16_t>(team);
    p.Handicap = handicap;
    p.history.fill(historyValue);
    return p;
}

// Ranks come before pars. Both are arrays of nine int16_t, so swapping them compiles without a
// word.
inline db::CourseRecord makeCourse(int id, std::string name, std::array<int16_t, 9> ranks,
                                   std::array<int16_t, 9> pars) {
    db::CourseRecord c;
    c.ID = static_cast<int16_t>(id);
    c.Name = name;
    c.Handicap = ranks;
    c.Par = pars;
    return c;
}

// Hole 1 has rank 1 and hole 9 rank 9; the pars add up to 36, so nine fours are a round at par.
inline db::CourseRecord parFourCourse(int id = 1) {
    return makeCourse(id, "Fours", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {4, 4, 4, 4, 4, 4, 4, 4, 4});
}

inline db::TeamRecord makeTeam(int id, std::string name, double totalPoints = 0) {
    db::TeamRecord t;
    t.ID = static_cast<int16_t>(id);
    t.Name = name;
    t.TotalPoints = totalPoints;
    return t;
}

// The course comes first, then the player. An opponent of 0 stands for a round entered without an
// opposing player.
inline db::RoundRecord makeRound(int course, int player, int team, int opponent,
                                 std::array<int16_t, 9> holes) {
    db::RoundRecord r;
    r.Courseid = static_cast<int16_t>(course);
    r.Playerid = static_cast<int16_t>(player);
    r.Teamid = static_cast<int16_t>(team);
    r.Opponentid = static_cast<int16_t>(opponent);
    r.Hole = holes;
    return r;
}

// A league in the current directory, opened (created with the default settings).
struct LeagueFiles {
    db::League league;
    LeagueFiles() { league.openOrCreate(); }

    // insert() takes the record from the table's shared buffer, so each add overwrites what the
    // buffer held before.
    void add(const db::PlayerRecord& p) {
        league.player.buf = p;
        league.player.insert();
    }
    void add(const db::CourseRecord& c) {
        league.course.buf = c;
        league.course.insert();
    }
    void add(const db::TeamRecord& t) {
        league.team.buf = t;
        league.team.insert();
    }
    void add(const db::RoundRecord& r) {
        league.round.buf = r;
        league.round.insert();
    }
    // Writes the settings to the table and the buffer.
    void setConfig(const db::ConfigRecord& c) { league.storeConfig(c); }

    // An id that is not found gives a default-made record, not an error. The call leaves the table
    // on IDIndex, and a found record stays in the shared buffer.
    template <class R>
    R get(db::TableOf<R>& table, long long id) {
        table.setIndex("IDIndex");
        table.seekEqual({id});
        if (table.eof()) return R{};
        table.retrieve();
        return table.buf;
    }
    db::PlayerRecord player(int id) { return get(league.player, id); }
    db::TeamRecord team(int id) { return get(league.team, id); }
    long long rounds() { return league.round.table().count(); }
};

// Every record of every table, as stored, in IDIndex order.
inline std::vector<std::vector<uint8_t>> tableBytes(store::Table& t) {
    std::vector<std::vector<uint8_t>> rows;
    // One buffer of the table's record length serves the whole walk; push_back copies it, so the
    // rows stay independent.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(t.layout().length));
    for (store::Table& at : t.walk("IDIndex")) {
        at.retrieve(bytes);
        rows.push_back(bytes);
    }
    return rows;
}

// The order is fixed: players, courses, teams, rounds, configuration. Two results can be compared
// whole, or by position to see which table differs, as [3] for the rounds.
inline std::vector<std::vector<std::vector<uint8_t>>> leagueBytes(db::League& l) {
    return {tableBytes(l.player.table()), tableBytes(l.course.table()), tableBytes(l.team.table()),
            tableBytes(l.round.table()), tableBytes(l.config.table())};
}

}  // namespace ludrix::testing
