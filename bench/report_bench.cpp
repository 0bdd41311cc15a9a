// The four league reports on a large league: 100 teams, and 1,000 or 10,000 players.
// Each run reports the time per report and, as the counter per_1000_players, the time for
// each 1,000 players; the latter stays flat when the cost grows linearly.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "database/league.h"
#include "platform/store.h"
#include "reports/league_reports.h"

namespace {

constexpr int kTeams = 100;

// A league in a folder of its own under the temporary folder, removed at the end.
struct BenchLeague {
    BenchLeague() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludrix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder");
        folder = pattern;
        std::filesystem::current_path(folder);
        league.openOrCreate();
    }
    ~BenchLeague() {
        league.close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void putPlayer(const ludrix::db::PlayerRecord& p) {
        league.player.buf = p;
        league.player.insert();
    }
    void addTeam(int id, const std::string& name, int player1, int player2, double total,
                 double week) {
        ludrix::db::TeamRecord t;
        t.ID = static_cast<int16_t>(id);
        t.Name = name;
        t.Player1 = static_cast<int16_t>(player1);
        t.Player2 = static_cast<int16_t>(player2);
        t.TotalPoints = total;
        t.WeekPoints = week;
        league.team.buf = t;
        league.team.insert();
    }
    std::filesystem::path folder;
    ludrix::db::League league;
};

// One league per size, built once: players spread over the teams (every tenth a
// substitute), with full histories; each team names two of its players as last played.
BenchLeague& leagueOf(int players) {
    static std::map<int, std::unique_ptr<BenchLeague>> leagues;
    auto& slot = leagues[players];
    if (slot) return *slot;
    slot = std::make_unique<BenchLeague>();
    // Reports go to the folder of the league they are run on.
    std::filesystem::current_path(slot->folder);
    ludrix::store::Transaction tx(slot->league.database());
    for (int id = 1; id <= players; ++id) {
        ludrix::db::PlayerRecord p;
        p.ID = static_cast<int16_t>(id);
        char name[32];
        std::snprintf(name, sizeof name, "Player %05d", (id * 7919) % 100003);
        p.Name = name;
        p.Phone = "555-0100";
        p.Team = static_cast<int16_t>(id % 10 == 0 ? 0 : id % kTeams + 1);
        p.Handicap = (id % 300) / 10.0;
        p.OldGross = 40 + id % 20;
        p.OldHcap = static_cast<int16_t>(id % 15);
        for (int i = 0; i < 20; ++i) p.history[i] = (id + i) % 30 + 0.5;
        slot->putPlayer(p);
    }
    for (int team = 1; team <= kTeams; ++team)
        slot->addTeam(team, "Team " + std::to_string(team), team, team + 1, team % 17, team % 5);
    tx.commit();
    return *slot;
}

void runReport(benchmark::State& state, const std::function<void(ludrix::db::League&)>& write) {
    const int players = static_cast<int>(state.range(0));
    BenchLeague& f = leagueOf(players);
    std::filesystem::current_path(f.folder);
    for (auto _ : state) write(f.league);
    state.counters["per_1000_players"] =
        benchmark::Counter(players / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void BM_Stats(benchmark::State& s) {
    runReport(s, ludrix::writeStats);
}
void BM_Players(benchmark::State& s) {
    runReport(s, ludrix::writePlayers);
}
void BM_Teams(benchmark::State& s) {
    runReport(s, ludrix::writeTeams);
}
void BM_Handicap(benchmark::State& s) {
    runReport(s, ludrix::writeHandicap);
}

BENCHMARK(BM_Stats)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Players)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Teams)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Handicap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
