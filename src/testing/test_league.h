// For tests of every folder: a league opened in a fresh temporary folder (the current
// directory while it lives), and helpers that add records with the few fields a test names.
// Each helper inserts through the table's shared buffer, leaves the record in it, and
// returns it; the table's current position afterwards is not to be relied on.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace ludrix::testing {

// The records of a table as stored, in the order of the given index, read without touching
// the table's shared buffer (so a test sees what a window wrote, not what it holds).
template <class R>
std::vector<R> storedRecords(db::TableOf<R>& table, std::string_view index = "IdIndex") {
    std::vector<R> out;
    std::array<uint8_t, R::kLength> bytes{};
    for (store::Table& at : table.table().walk(index)) {
        at.retrieve(bytes);
        R r;
        db::unpack(bytes, r);
        out.push_back(r);
    }
    return out;
}

class TestLeague {
public:
    TestLeague() { league.openOrCreate(); }

    TempDir dir;  // declared first: the league lives inside it
    db::League league;

    // A player with an established handicap has all 20 history entries equal to it; the
    // default, kNoValue, makes a new golfer without handicap (history all kNoValue).
    db::PlayerRecord addPlayer(int id, std::string_view name, int team = 0,
                               double handicap = db::kNoValue) {
        return insert(league.player, makePlayer(id, std::string(name), team, handicap, handicap));
    }

    db::TeamRecord addTeam(int id, std::string_view name, double totalPoints = 0) {
        return insert(league.team, makeTeam(id, std::string(name), totalPoints));
    }

    // Ranks default to 1 to 9 in hole order, pars to 4.
    db::CourseRecord addCourse(int id, std::string_view name,
                               std::array<int16_t, 9> par = {4, 4, 4, 4, 4, 4, 4, 4, 4},
                               std::array<int16_t, 9> ranks = {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        return insert(league.course, makeCourse(id, std::string(name), ranks, par));
    }

    db::RoundRecord addRound(int playerid, int courseid, int teamid, int opponentid,
                             std::array<int16_t, 9> holes) {
        return insert(league.round, makeRound(courseid, playerid, teamid, opponentid, holes));
    }

private:
    template <class R>
    static R insert(db::TableOf<R>& table, const R& record) {
        table.buf = record;
        table.insert();
        return record;
    }
};

}  // namespace ludrix::testing
