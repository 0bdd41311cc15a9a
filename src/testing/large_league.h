// A league at the program's limits, for the crash test and the benchmarks: 100 teams of
// ten players (1,000 players with full 20-entry histories), 4 courses, and 400 round
// records: 200 matches between the players of paired teams.
#pragma once
#include <functional>
#include <string>

#include "platform/store.h"
#include "testing/processing_fixture.h"

namespace ludrix::testing {

struct LargeLeagueSize {
    int teams = 100;
    int playersPerTeam = 10;
    int rounds = 400;  // even, at most one per player: two records per match
    int substitutes = 0;  // players without a team, after those of the teams
    std::function<std::string(int)> name = [](int id) { return "Player " + std::to_string(id); };
};

inline void buildLargeLeague(db::League& league, LargeLeagueSize size = {}) {
    auto add = [&](auto& table, const auto& record) {
        table.buf = record;
        table.insert();
    };
    store::Transaction tx(league.database());
    for (int c = 1; c <= 4; ++c) {
        add(league.course, makeCourse(c, "Course " + std::to_string(c), {3, 9, 1, 5, 7, 8, 2, 4, 6},
                         {4, 3, 5, 4, 4, 3, 4, 5, 4}));
    }
    for (int t = 1; t <= size.teams; ++t)
        add(league.team, makeTeam(t, "Team " + std::to_string(t), t % 7));
    const int inTeams = size.teams * size.playersPerTeam;
    for (int p = 1; p <= inTeams + size.substitutes; ++p) {
        const int team = p > inTeams ? 0 : (p - 1) / size.playersPerTeam + 1;
        db::PlayerRecord r = makePlayer(p, size.name(p), team, 0, 0);
        for (int i = 0; i < 20; ++i) r.history[i] = (p * 7 + i * 3) % 23 * 0.8;
        r.Handicap = p % 13 == 0 ? db::kNoValue : (p % 19) * 0.8 + 2.4;
        add(league.player, r);
    }
    // Match m: team 2k-1 plays team 2k; the players take turns through the rosters.
    for (int m = 0; m < size.rounds / 2; ++m) {
        const int pair = m % (size.teams / 2);
        const int slot = m / (size.teams / 2);
        const int teamA = 2 * pair + 1, teamB = teamA + 1;
        const int a = (teamA - 1) * size.playersPerTeam + slot + 1;
        const int b = (teamB - 1) * size.playersPerTeam + slot + 1;
        const int course = m % 4 + 1;
        std::array<int16_t, 9> holesA{}, holesB{};
        for (int h = 0; h < 9; ++h) {
            holesA[h] = static_cast<int16_t>(3 + (a + h * 5) % 5);
            holesB[h] = static_cast<int16_t>(3 + (b * 3 + h) % 5);
        }
        add(league.round, makeRound(course, a, teamA, b, holesA));
        add(league.round, makeRound(course, b, teamB, m % 17 == 0 ? 0 : a, holesB));
    }
    tx.commit();
}

}  // namespace ludrix::testing
