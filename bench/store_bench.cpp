// The table store against plain SQLite on the same league file: a league of 10,000
// players; a seek by name, a seek by number, and a walk of all players by NameIndex with
// each record retrieved. Each is also done with raw prepared statements reading the same
// rows into a record, and the ratio ours / raw is printed per operation.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "database/league.h"

namespace {

using ludrix::db::League;
using ludrix::db::PlayerRecord;

constexpr int kPlayers = 10000;

std::string playerName(int i) {
    char s[32];
    std::snprintf(s, sizeof s, "Player %05d", i);
    return s;
}

// One league for every benchmark, in a temporary folder.
struct Fixture {
    std::filesystem::path dir;
    League league;
    std::vector<std::string> names;  // in a random order
    std::vector<int> ids;

    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludrix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
        std::filesystem::current_path(dir);
        league.openOrCreate();
        std::mt19937 rng(42);
        for (int i = 1; i <= kPlayers; ++i) ids.push_back(i);
        std::shuffle(ids.begin(), ids.end(), rng);  // names and rowids in different orders
        {
            ludrix::store::Transaction tx(league.database());
            for (int id : ids) {
                PlayerRecord& p = league.player.buf;
                p = PlayerRecord{};
                p.ID = static_cast<int16_t>(id);
                p.Name = playerName(id);
                p.Address1 = "12 Fairway Lane";
                p.City = "Marlowby";
                p.Phone = "555-0100";
                p.Team = static_cast<int16_t>(id % 100);
                p.Handicap = id % 30;
                p.history.fill(id % 30);
                league.player.insert();
            }
            tx.commit();
        }
        for (int id : ids) names.push_back(playerName(id));
        std::shuffle(ids.begin(), ids.end(), rng);
    }
    ~Fixture() {
        league.close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// What a raw reader does with a row: every column into a record.
const std::string& selectColumns() {
    static const std::string list = [] {
        std::string s;
        for (const auto& f : ludrix::db::layoutOf<PlayerRecord>().fields) {
            for (int i = 0; i < f.count; ++i) {
                if (!s.empty()) s += ",";
                s += f.count == 1 ? f.name : f.name + "_" + std::to_string(i + 1);
            }
        }
        return s;
    }();
    return list;
}

template <size_t N>
void text(sqlite3_stmt* st, int& c, ludrix::db::Text<N>& t) {
    t.assign(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                              sqlite3_column_bytes(st, c)));
    ++c;
}
template <size_t N>
void ints(sqlite3_stmt* st, int& c, std::array<int16_t, N>& a) {
    for (auto& v : a) v = static_cast<int16_t>(sqlite3_column_int(st, c++));
}

void readRaw(sqlite3_stmt* st, PlayerRecord& p) {
    int c = 0;
    text(st, c, p.RcdType);
    p.ID = static_cast<int16_t>(sqlite3_column_int(st, c++));
    text(st, c, p.Name);
    text(st, c, p.Address1);
    text(st, c, p.Address2);
    text(st, c, p.City);
    text(st, c, p.State);
    text(st, c, p.ZipCode);
    text(st, c, p.Phone);
    p.Handicap = sqlite3_column_double(st, c++);
    p.OldHcap = static_cast<int16_t>(sqlite3_column_int(st, c++));
    ints(st, c, p.Eagle);
    ints(st, c, p.Birdie);
    ints(st, c, p.Par);
    ints(st, c, p.Bogie);
    ints(st, c, p.DblBogie);
    ints(st, c, p.Other);
    p.OldGross = sqlite3_column_double(st, c++);
    for (auto& h : p.history) h = sqlite3_column_double(st, c++);
    p.Team = static_cast<int16_t>(sqlite3_column_int(st, c++));
}

struct Raw {
    sqlite3_stmt* st = nullptr;
    explicit Raw(const std::string& sql) {
        sqlite3* h = fixture().league.database().handle();
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(h));
        }
    }
    ~Raw() { sqlite3_finalize(st); }
};

void BM_SeekByName_Ours(benchmark::State& state) {
    Fixture& f = fixture();
    f.league.player.setIndex("NameIndex");
    size_t i = 0;
    for (auto _ : state) {
        f.league.player.seekEqual({f.names[i++ % f.names.size()]});
        f.league.player.retrieve();
        benchmark::DoNotOptimize(f.league.player.buf.ID);
    }
}

void BM_SeekByName_Raw(benchmark::State& state) {
    Fixture& f = fixture();
    Raw raw("SELECT " + selectColumns() + " FROM Player WHERE Name = ?1");
    PlayerRecord p;
    size_t i = 0;
    for (auto _ : state) {
        const std::string& name = f.names[i++ % f.names.size()];
        sqlite3_bind_text(raw.st, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        if (sqlite3_step(raw.st) == SQLITE_ROW) readRaw(raw.st, p);
        sqlite3_reset(raw.st);
        benchmark::DoNotOptimize(p.ID);
    }
}

void BM_SeekById_Ours(benchmark::State& state) {
    Fixture& f = fixture();
    f.league.player.setIndex("IDIndex");
    size_t i = 0;
    for (auto _ : state) {
        f.league.player.seekEqual({static_cast<long long>(f.ids[i++ % f.ids.size()])});
        f.league.player.retrieve();
        benchmark::DoNotOptimize(f.league.player.buf.ID);
    }
}

void BM_SeekById_Raw(benchmark::State& state) {
    Fixture& f = fixture();
    Raw raw("SELECT " + selectColumns() + " FROM Player WHERE ID = ?1");
    PlayerRecord p;
    size_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_int(raw.st, 1, f.ids[i++ % f.ids.size()]);
        if (sqlite3_step(raw.st) == SQLITE_ROW) readRaw(raw.st, p);
        sqlite3_reset(raw.st);
        benchmark::DoNotOptimize(p.ID);
    }
}

void BM_WalkByName_Ours(benchmark::State& state) {
    Fixture& f = fixture();
    auto& player = f.league.player;
    player.setIndex("NameIndex");
    for (auto _ : state) {
        int n = 0;
        for (player.moveFirst(); !player.eof(); player.moveNext()) {
            player.retrieve();
            ++n;
        }
        if (n != kPlayers) state.SkipWithError("the walk missed records");
        benchmark::DoNotOptimize(player.buf.ID);
    }
}

void BM_WalkByName_Raw(benchmark::State& state) {
    Raw raw("SELECT " + selectColumns() + " FROM Player ORDER BY Name");
    PlayerRecord p;
    for (auto _ : state) {
        int n = 0;
        while (sqlite3_step(raw.st) == SQLITE_ROW) {
            readRaw(raw.st, p);
            ++n;
        }
        sqlite3_reset(raw.st);
        if (n != kPlayers) state.SkipWithError("the walk missed records");
        benchmark::DoNotOptimize(p.ID);
    }
}

BENCHMARK(BM_SeekByName_Ours);
BENCHMARK(BM_SeekByName_Raw);
BENCHMARK(BM_SeekById_Ours);
BENCHMARK(BM_SeekById_Raw);
BENCHMARK(BM_WalkByName_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkByName_Raw)->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.iterations > 0) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nours / raw SQLite (the walk must stay within 2):\n");
    int status = 0;
    for (const char* op : {"SeekByName", "SeekById", "WalkByName"}) {
        auto ours = reporter.times.find(std::string("BM_") + op + "_Ours");
        auto raw = reporter.times.find(std::string("BM_") + op + "_Raw");
        if (ours == reporter.times.end() || raw == reporter.times.end()) continue;
        // Both times are in their benchmark's own unit; the walk pair shares one.
        double ratio = ours->second / raw->second;
        std::printf("  %-12s %6.2f\n", op, ratio);
        if (std::string(op) == "WalkByName" && ratio > 2) status = 2;
    }
    return status;
}
