// One processing run of a league at the program's limits (100 teams, 1,000 players with
// 20-entry histories, 400 round records), against a floor: the same number of record
// reads and writes done directly through SQLite in one transaction, plus writing files of
// the sizes the run writes (backup set and the two reports). Prints both and the ratio;
// the run should stay within 3 times the floor. A record read is a row that one of the
// run's statements returned (counted with SQLite's trace hook on a first, counted run);
// a stricter floor counts one read per reading statement instead.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/files.h"
#include "processing/round_processor.h"
#include "testing/large_league.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct QuietYes : ludrix::processing::ProcessingDialogs {
    void message(std::string_view text) override {
        std::fprintf(stderr, "message: %.*s\n", int(text.size()), text.data());
    }
    bool confirm(std::string_view) override { return true; }
};

// The tables, and for each a column that no index covers (the floor's writes).
constexpr const char* kTables[5] = {"Player", "Course", "Team", "Round", "Config"};
constexpr const char* kPlainColumn[5] = {"Handicap", "Name", "WeekPoints", "Hole_1", "Lines"};

// Records the run reads and writes, by table.
struct Counts {
    long long reads[5] = {}, writes[5] = {};
    long long readStatements[5] = {};  // statements that read, each counted as one record
    long long statements = 0;
    long long totalReads() const { return reads[0] + reads[1] + reads[2] + reads[3] + reads[4]; }
    long long totalWrites() const {
        return writes[0] + writes[1] + writes[2] + writes[3] + writes[4];
    }
};

int tableOf(const std::string& sql) {
    for (int t = 0; t < 5; ++t) {
        if (sql.find(std::string("\"") + kTables[t] + "\"") != std::string::npos ||
            sql.find(std::string(" ") + kTables[t] + " ") != std::string::npos) {
            return t;
        }
    }
    return -1;
}

// A record read is a row a statement returns; a record write an insert, update or delete.
int countStatement(unsigned event, void* ctx, void* p, void*) {
    auto* c = static_cast<Counts*>(ctx);
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    const char* text = sqlite3_sql(stmt);
    const std::string sql = text ? text : "";
    const int t = tableOf(sql);
    if (t < 0) return 0;
    if (event == SQLITE_TRACE_ROW) {
        ++c->reads[t];
        return 0;
    }
    ++c->statements;
    if (sqlite3_stmt_readonly(stmt)) ++c->readStatements[t];
    if (sql.rfind("INSERT", 0) == 0 || sql.rfind("UPDATE", 0) == 0 || sql.rfind("DELETE", 0) == 0) {
        ++c->writes[t];
    }
    return 0;
}

struct Setup {
    fs::path dir, pristine;
    Counts counts;
    std::uintmax_t fileBytes[3] = {};
    double runSeconds = 0, floorSeconds = 0, statementFloorSeconds = 0;

    Setup() {
        std::string pattern = (fs::temp_directory_path() / "ludrix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder");
        dir = pattern;
        fs::current_path(dir);
        {
            ludrix::testing::LeagueFiles f;
            ludrix::testing::buildLargeLeague(f);
        }
        pristine = dir / "pristine.mdb";
        fs::copy_file(ludrix::db::kDatabaseName, pristine);
        // One counted run: how many statements, how large the files.
        ludrix::db::League league;
        league.openOrCreate();
        sqlite3_trace_v2(league.database().handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW,
                         countStatement, &counts);
        QuietYes yes;
        ludrix::processing::RoundProcessor(league, yes).run();
        sqlite3_trace_v2(league.database().handle(), 0, nullptr, nullptr);
        league.close();
        const char* names[] = {"1.buf", "Round.Prt", "HandCalc.Prt"};
        for (int i = 0; i < 3; ++i) fileBytes[i] = fs::file_size(names[i]);
    }
    ~Setup() {
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(dir, ec);
    }
    void reset() {
        for (const char* name : {"1.buf", "Round.Prt", "HandCalc.Prt", "f1", "f2", "f3"}) {
            fs::remove(name);
        }
        fs::copy_file(pristine, ludrix::db::kDatabaseName, fs::copy_options::overwrite_existing);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_ProcessRun(benchmark::State& state) {
    Setup& s = setup();
    double total = 0;
    for (auto _ : state) {
        s.reset();
        ludrix::db::League league;
        league.openOrCreate();
        QuietYes yes;
        const auto start = Clock::now();
        const auto outcome = ludrix::processing::RoundProcessor(league, yes).run();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (outcome != ludrix::processing::RunOutcome::Processed) state.SkipWithError("run failed");
        state.SetIterationTime(seconds);
        total += seconds;
    }
    s.runSeconds = total / double(state.iterations());
    state.counters["reads"] = double(s.counts.totalReads());
    state.counters["writes"] = double(s.counts.totalWrites());
}

// A file of the given size; durable (synced) like the backup set, which the run writes
// beside its name, syncs and renames into place before it goes on.
void writeFile(const char* name, std::uintmax_t bytes, bool durable) {
    std::string data(bytes, 'x');
    std::FILE* f = std::fopen(name, "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fflush(f);
    if (durable) fsync(fileno(f));
    std::fclose(f);
}

// Every column of the row, each read as what it holds (as a record is filled).
long long readRow(sqlite3_stmt* st) {
    long long sink = 0;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sink += sqlite3_column_int64(st, c);
                break;
            case SQLITE_FLOAT:
                sink += static_cast<long long>(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT:
                sink += sqlite3_column_text(st, c)[0] + sqlite3_column_bytes(st, c);
                break;
            default:
                break;
        }
    }
    return sink;
}

// Arg 0: one record read per row the run's statements returned (the store reads ahead
// along an index, so this counts every record it fetched). Arg 1: one per statement that
// read (a walk fetching many rows counts once), a stricter floor.
void BM_ProcessFloor(benchmark::State& state) {
    Setup& s = setup();
    const bool perStatement = state.range(0) == 1;
    const long long* reads = perStatement ? s.counts.readStatements : s.counts.reads;
    double total = 0;
    for (auto _ : state) {
        s.reset();
        sqlite3* db = nullptr;
        sqlite3_open(ludrix::db::kDatabaseName, &db);
        sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* read[5] = {};
        sqlite3_stmt* write[5] = {};
        long long rows[5] = {};
        for (int t = 0; t < 5; ++t) {
            const std::string table = std::string("\"") + kTables[t] + "\"";
            sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " WHERE rowid = ?").c_str(), -1,
                               &read[t], nullptr);
            const std::string col = std::string("\"") + kPlainColumn[t] + "\"";
            sqlite3_prepare_v2(
                db, ("UPDATE " + table + " SET " + col + " = " + col + " WHERE rowid = ?").c_str(),
                -1, &write[t], nullptr);
            sqlite3_stmt* count = nullptr;
            sqlite3_prepare_v2(db, ("SELECT max(rowid) FROM " + table).c_str(), -1, &count,
                               nullptr);
            if (sqlite3_step(count) == SQLITE_ROW) rows[t] = sqlite3_column_int64(count, 0);
            sqlite3_finalize(count);
            if (rows[t] < 1) rows[t] = 1;
        }
        const auto start = Clock::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        long long sink = 0;
        for (int t = 0; t < 5; ++t) {
            for (long long i = 0; i < reads[t]; ++i) {
                sqlite3_bind_int64(read[t], 1, i % rows[t] + 1);
                if (sqlite3_step(read[t]) == SQLITE_ROW) sink += readRow(read[t]);
                sqlite3_reset(read[t]);
            }
            for (long long i = 0; i < s.counts.writes[t]; ++i) {
                sqlite3_bind_int64(write[t], 1, i % rows[t] + 1);
                sqlite3_step(write[t]);
                sqlite3_reset(write[t]);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        writeFile("f1", s.fileBytes[0], true);
        writeFile("f2", s.fileBytes[1], false);
        writeFile("f3", s.fileBytes[2], false);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(sink);
        for (int t = 0; t < 5; ++t) {
            sqlite3_finalize(read[t]);
            sqlite3_finalize(write[t]);
        }
        sqlite3_close(db);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    (perStatement ? s.statementFloorSeconds : s.floorSeconds) = total / double(state.iterations());
}

BENCHMARK(BM_ProcessRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProcessFloor)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Setup& s = setup();
    if (s.runSeconds > 0 && s.floorSeconds > 0) {
        std::printf(
            "processing run %.1f ms (%lld statements), floor %.1f ms (%lld reads, %lld writes, "
            "files %ju + %ju + %ju bytes): ratio %.2f (limit 3)\n",
            s.runSeconds * 1e3, s.counts.statements, s.floorSeconds * 1e3, s.counts.totalReads(),
            s.counts.totalWrites(), s.fileBytes[0], s.fileBytes[1], s.fileBytes[2],
            s.runSeconds / s.floorSeconds);
    }
    if (s.runSeconds > 0 && s.statementFloorSeconds > 0) {
        long long reads = 0;
        for (long long r : s.counts.readStatements) reads += r;
        std::printf(
            "stricter floor, one read per reading statement: %.1f ms (%lld reads): "
            "ratio %.2f\n",
            s.statementFloorSeconds * 1e3, reads, s.runSeconds / s.statementFloorSeconds);
    }
    return 0;
}
