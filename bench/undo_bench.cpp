// Undo and Redo at 100 to 10,000 players: the undo and the redo of a deleted player, and
// the undo of a cleared round (a fifth of the players entered), each against a floor that
// writes the same records and marks the step directly on SQLite, in one transaction, from
// the images the step holds: the player's row put back (or deleted again), the round's rows
// put back. Each side starts from the same step taken the same way, outside the time. An
// undo or redo of one player must stay within 50 ms at every size, and each side within its
// ratio. The floor's result is checked against the program's: the same record bytes.
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "testing/temp_dir.h"
#include "undo/steps.h"

namespace {

using namespace ludrix;
using bench::Bar;
using bench::Timing;
using Bytes = std::vector<uint8_t>;

constexpr double kRatioBar = 2.0;
constexpr double kOneRecordMs = 50;

// The floor's statements, on the league's own connection (so that the store sees every
// change it makes).
class Raw {
public:
    Raw(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    }
    ~Raw() { sqlite3_finalize(st_); }
    sqlite3_stmt* get() const { return st_; }
    void run() {
        if (sqlite3_step(st_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(st_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
}

std::string placeholders(int from, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? ",?" : "?") + std::to_string(from + i);
    return s;
}

int columnCount(const store::Layout& layout) {
    int n = 0;
    for (const auto& f : layout.fields) n += f.type == store::FieldType::Text ? 1 : f.count;
    return n;
}

// Every record of the table as stored, in ID order.
std::vector<Bytes> recordsOf(store::Table& table) {
    std::vector<Bytes> out;
    Bytes bytes(static_cast<std::size_t>(table.layout().length));
    for (store::Table& at : table.walk("IdIndex")) {
        at.retrieve(bytes);
        out.push_back(bytes);
    }
    return out;
}

struct Fixture {
    testing::TempDir dir;
    db::League league;
    int players;
    long long deleted;

    explicit Fixture(int n) : players(n), deleted(n / 2) {
        league.openOrCreate();
        bench::buildLeague(league, {n, n / 5});
    }
    sqlite3* db() { return league.database().handle(); }

    void deletePlayer() {
        undo::asStep(league, "Delete player", [&] {
            league.player.setIndex("IdIndex");
            league.player.seekEqual({deleted});
            league.player.remove();
        });
    }
    void clearRounds() {
        undo::asStep(league, "Clear the round", [&] {
            league.round.setIndex("IdIndex");
            for (league.round.moveFirst(); !league.round.eof();) league.round.remove();
        });
    }
    long long newestStep() {
        Raw q(db(), "SELECT max(Number) FROM Step");
        if (sqlite3_step(q.get()) != SQLITE_ROW) throw std::runtime_error("no step");
        return sqlite3_column_int64(q.get(), 0);
    }
    // The floor's work: in one transaction, the records put in and taken out by their ID,
    // and the step marked.
    void floorWrite(const store::Layout& layout, const std::vector<Bytes>& insert,
                    const char* idColumn, long long removeId, bool undone) {
        const long long step = newestStep();
        const int columns = columnCount(layout);
        exec(db(), "BEGIN IMMEDIATE");
        if (!insert.empty()) {
            Raw put(db(), "INSERT INTO " + layout.table + " (" + bench::columnList(layout) +
                              ") VALUES (" + placeholders(1, columns) + ")");
            for (const Bytes& record : insert) {
                bench::bindRecord(put.get(), 1, layout, record.data());
                put.run();
            }
        }
        if (removeId > 0) {
            Raw gone(db(), "DELETE FROM " + layout.table + " WHERE " + idColumn + " = ?1");
            sqlite3_bind_int64(gone.get(), 1, removeId);
            gone.run();
        }
        Raw mark(db(), "UPDATE Step SET Undone = ?1 WHERE Number = ?2");
        sqlite3_bind_int(mark.get(), 1, undone ? 1 : 0);
        sqlite3_bind_int64(mark.get(), 2, step);
        mark.run();
        exec(db(), "COMMIT");
    }
};

void mustBeDone(const undo::Outcome& o) {
    if (!o.done) throw std::runtime_error(o.message);
}

void sameRecords(const std::vector<Bytes>& program, const std::vector<Bytes>& floor,
                 const char* what) {
    if (program != floor) throw std::runtime_error(std::string("the floor of ") + what +
                                                   " does not give the program's records");
}

// One case: each side after the same preparation, only its own work timed; the table's
// records as each side left them must be the same (and, when given, the expected ones).
// `restore` puts the league back after each side.
struct Case {
    const char* what;
    store::Table& table;
    std::function<void()> prepare, program, floor, restore;
    const std::vector<Bytes>* expected = nullptr;
};

Timing timeCase(int repetitions, const Case& c) {
    std::vector<Bytes> programResult, floorResult;
    auto side = [&](const std::function<void()>& work, std::vector<Bytes>& result) {
        return [&, work] {
            c.prepare();
            const double s = bench::secondsOf(work);
            result = recordsOf(c.table);
            if (c.restore) c.restore();
            return s;
        };
    };
    const Timing t =
        bench::timeEach(repetitions, side(c.program, programResult), side(c.floor, floorResult));
    sameRecords(programResult, floorResult, c.what);
    if (c.expected) sameRecords(programResult, *c.expected, c.what);
    return t;
}

struct Measured {
    Timing undoPlayer, redoPlayer, undoClear;
};

Measured measure(int players, int repetitions) {
    Fixture f(players);
    auto& playerTable = f.league.player.table();
    auto& roundTable = f.league.round.table();
    const std::vector<Bytes> allPlayers = recordsOf(playerTable);
    playerTable.setIndex("IdIndex");
    playerTable.seek(store::Compare::Equal, {f.deleted});
    Bytes deletedBytes(static_cast<std::size_t>(playerTable.layout().length));
    playerTable.retrieve(deletedBytes);
    const std::vector<Bytes> allRounds = recordsOf(roundTable);
    const auto undo = [&] { mustBeDone(undo::undoStep(f.league)); };

    Measured m;
    m.undoPlayer = timeCase(
        repetitions, {"the undo of a deleted player",
                      playerTable,
                      [&] { f.deletePlayer(); },
                      undo,
                      [&] { f.floorWrite(playerTable.layout(), {deletedBytes}, "ID", 0, true); },
                      {},
                      &allPlayers});
    m.redoPlayer =
        timeCase(repetitions,
                 {"the redo of a deleted player", playerTable,
                  [&] {
                      f.deletePlayer();
                      undo();
                  },
                  [&] { mustBeDone(undo::redoStep(f.league)); },
                  [&] { f.floorWrite(playerTable.layout(), {}, "ID", f.deleted, false); }, undo});
    m.undoClear = timeCase(
        repetitions, {"the undo of a cleared round",
                      roundTable,
                      [&] { f.clearRounds(); },
                      undo,
                      [&] { f.floorWrite(roundTable.layout(), allRounds, "Playerid", 0, true); },
                      {},
                      &allRounds});
    return m;
}

int run(const bench::Options& options) {
    bench::Results results(options);
    for (int players : options.sizes) {
        const Measured m = measure(players, options.repetitions);
        results.add({"undo: a deleted player", players, m.undoPlayer, Bar::Ratio, kRatioBar});
        results.add({"undo: a deleted player", players, m.undoPlayer, Bar::Milliseconds,
                     kOneRecordMs});
        results.add({"redo: a deleted player", players, m.redoPlayer, Bar::Ratio, kRatioBar});
        results.add({"redo: a deleted player", players, m.redoPlayer, Bar::Milliseconds,
                     kOneRecordMs});
        results.add({"undo: a cleared round", players, m.undoClear, Bar::Ratio, kRatioBar});
    }
    return results.finish();
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, run);
}
