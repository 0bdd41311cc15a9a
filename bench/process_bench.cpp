// One processing run (100 teams, 400 round records) at each league size, against a floor:
// the least the run must do, directly on SQLite. In one transaction the floor reads every
// table once (the backup set holds every record), writes each scored player and each team
// once with the run's results, empties the Round table and inserts the run's rows of the
// season's ledger (making its tables, as the league's first run does); it writes the run's
// backup-set bytes the same durable way, and the run's two reports aside, synced and
// renamed into place. The run must stay within 1.5 times the floor. Before it is timed, the floor
// is checked to leave the league file and the files exactly as the run leaves them.
//
// The season's ledger: the same run in a league keeping 20 sets with 20 weeks in its ledger,
// recorded against not recorded (bar 1.2 at 10,000 players); and the ledger's size after a
// 30-week season in which every player plays every week (bar 50 MB).
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/clock.h"
#include "common/files.h"
#include "ledger/ledger.h"
#include "processing/backup_set.h"
#include "processing/round_processor.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace {

using namespace ludrix;
using namespace ludrix::processing;
namespace fs = std::filesystem;
using bench::RawStatement;

constexpr double kBar = 1.5;
constexpr const char* kPristine = "pristine.mdb";
constexpr const char* kBackup = "1.buf";

using Yes = bench::YesToRuns;
using bench::atWeek;
using bench::roundRecords;
using bench::setBackUpsRetained;

using Records = std::vector<std::vector<std::vector<uint8_t>>>;  // per table, as stored

// A value as SQLite holds it, with its type.
struct SqlValue {
    int type = SQLITE_NULL;
    long long i = 0;
    double d = 0;
    std::string s;
    bool operator==(const SqlValue&) const = default;
};

// The season's ledger: the SQL that makes its tables and indexes, and each table's rows.
struct LedgerTables {
    std::vector<std::string> schema;
    std::map<std::string, std::vector<std::vector<SqlValue>>> rows;
    bool operator==(const LedgerTables&) const = default;
};

LedgerTables ledgerTables() {
    LedgerTables t;
    bench::RawDb db(db::kDatabaseName);
    RawStatement schema(db,
                        "SELECT name, type, sql FROM sqlite_master WHERE name LIKE 'Ledger%' "
                        "ORDER BY rowid");
    std::vector<std::string> tables;
    while (schema.step()) {
        t.schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 2)));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 1));
        if (std::string(type) == "table") {
            tables.emplace_back(
                reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0)));
        }
    }
    for (const std::string& table : tables) {
        RawStatement st(db, "SELECT * FROM " + table + " ORDER BY 1, 2");
        auto& rows = t.rows[table];
        while (st.step()) {
            std::vector<SqlValue> row;
            for (int c = 0; c < sqlite3_column_count(st.get()); ++c) {
                SqlValue v;
                v.type = sqlite3_column_type(st.get(), c);
                if (v.type == SQLITE_INTEGER) v.i = sqlite3_column_int64(st.get(), c);
                if (v.type == SQLITE_FLOAT) v.d = sqlite3_column_double(st.get(), c);
                if (v.type == SQLITE_TEXT) {
                    v.s = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), c));
                }
                row.push_back(v);
            }
            rows.push_back(std::move(row));
        }
    }
    return t;
}

// What a run leaves: the files it writes, every table and the ledger.
struct Outcome {
    std::map<std::string, std::string> files;
    Records tables;
    LedgerTables ledger;
};

Outcome outcome() {
    Outcome o;
    for (const char* name : {kBackup, kRunReports[0], kRunReports[1]}) {
        if (files::exists(name)) o.files[name] = files::readAll(name);
    }
    db::League league;
    league.openOrCreate();
    o.tables = testing::leagueBytes(league);
    league.close();
    o.ledger = ledgerTables();
    return o;
}

// The floor's part of the ledger: its tables made, as the league's first run makes them,
// and the run's rows inserted one by one.
void writeLedger(const bench::RawDb& db, const LedgerTables& ledger) {
    for (const std::string& sql : ledger.schema) db.exec(sql);
    for (const auto& [table, rows] : ledger.rows) {
        if (rows.empty()) continue;
        std::string values = "?";
        for (std::size_t c = 1; c < rows.front().size(); ++c) values += ", ?";
        RawStatement st(db, "INSERT INTO " + table + " VALUES (" + values + ")");
        for (const auto& row : rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                const SqlValue& v = row[c];
                const int p = static_cast<int>(c) + 1;
                if (v.type == SQLITE_INTEGER) sqlite3_bind_int64(st.get(), p, v.i);
                if (v.type == SQLITE_FLOAT) sqlite3_bind_double(st.get(), p, v.d);
                if (v.type == SQLITE_TEXT) {
                    sqlite3_bind_text(st.get(), p, v.s.data(), static_cast<int>(v.s.size()),
                                      SQLITE_STATIC);
                }
                if (v.type == SQLITE_NULL) sqlite3_bind_null(st.get(), p);
            }
            st.step();
            st.reset();
        }
    }
}

void resetLeague() {
    for (const char* name : {kBackup, kRunReports[0], kRunReports[1]}) fs::remove(name);
    fs::copy_file(kPristine, db::kDatabaseName, fs::copy_options::overwrite_existing);
}

double programRun() {
    resetLeague();
    db::League league;
    league.openOrCreate();
    Yes yes;
    RunOutcome result{};
    const double s = bench::secondsOf([&] { result = RoundProcessor(league, yes).run(); });
    if (result != RunOutcome::Processed) throw std::runtime_error("the run did not process");
    return s;
}

// The floor's part of each table: one pass reading every record, the rowid of each.
struct Pass {
    std::map<int, long long> rowidById;
    long long bytes = 0;
};

Pass readTable(const bench::RawDb& db, const store::Layout& layout, const char* order) {
    RawStatement st(db, "SELECT rowid, " + bench::columnList(layout) + " FROM \"" + layout.table +
                            "\" ORDER BY " + order);
    std::vector<uint8_t> record(layout.length);
    Pass pass;
    while (st.step()) {
        bench::readRecord(st.get(), 1, layout, record.data());
        int16_t id;
        std::memcpy(&id, record.data() + 1, 2);  // every ID field but Round's is at byte 1
        pass.rowidById[id] = sqlite3_column_int64(st.get(), 0);
        pass.bytes += static_cast<long long>(record.size());
    }
    return pass;
}

// Overwrites each record named by ID with its bytes after the run.
void writeRecords(const bench::RawDb& db, const store::Layout& layout, const Pass& pass,
                  const std::vector<std::vector<uint8_t>>& records) {
    std::string sets;
    const std::string columns = bench::columnList(layout);
    int n = 0;
    std::size_t from = 0;
    while (from <= columns.size()) {
        std::size_t to = columns.find(',', from);
        if (to == std::string::npos) to = columns.size();
        ++n;
        sets += (n > 1 ? "," : "") + columns.substr(from, to - from) + "=?" + std::to_string(n);
        from = to + 1;
    }
    RawStatement st(db, "UPDATE \"" + layout.table + "\" SET " + sets + " WHERE rowid=?" +
                            std::to_string(n + 1));
    for (const auto& r : records) {
        int16_t id;
        std::memcpy(&id, r.data() + 1, 2);
        bench::bindRecord(st.get(), 1, layout, r.data());
        sqlite3_bind_int64(st.get(), n + 1, pass.rowidById.at(id));
        st.step();
        st.reset();
    }
}

struct Floor {
    Outcome after;                                  // what the run leaves
    std::vector<std::vector<uint8_t>> players, teams;  // the records the run writes

    double run() const {
        resetLeague();
        bench::RawDb db(db::kDatabaseName);
        db.exec("SELECT count(*) FROM Player; SELECT count(*) FROM Round");  // its cache warm
        return bench::secondsOf([&] { work(db); });
    }

    void work(const bench::RawDb& db) const {
        db.exec("BEGIN IMMEDIATE");
        const Pass player = readTable(db, db::layoutOf<db::PlayerRecord>(), "ID");
        const Pass team = readTable(db, db::layoutOf<db::TeamRecord>(), "ID");
        readTable(db, db::layoutOf<db::CourseRecord>(), "ID");
        readTable(db, db::layoutOf<db::RoundRecord>(), "PlayerID");
        readTable(db, db::layoutOf<db::ConfigRecord>(), "RcdType");
        files::writeAtomically(kBackup, after.files.at(kBackup));
        writeRecords(db, db::layoutOf<db::PlayerRecord>(), player, players);
        writeRecords(db, db::layoutOf<db::TeamRecord>(), team, teams);
        db.exec("DELETE FROM Round");
        writeLedger(db, after.ledger);
        for (const char* name : kRunReports) {
            files::AsideFile aside(name);
            std::FILE* f = std::fopen(aside.writingName().c_str(), "wb");
            const std::string& bytes = after.files.at(name);
            if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
                std::fclose(f) != 0) {
                throw std::runtime_error("cannot write " + std::string(name));
            }
            aside.finish();
            aside.keep();
        }
        db.exec("COMMIT");
        for (const char* name : kRunReports) files::placeAside(name);
    }
};

// The run's results: the players it scored (those with a round record) and every team.
Floor floorFor(const Outcome& before, const Outcome& after) {
    Floor f;
    f.after = after;
    std::set<int16_t> scored;
    for (const auto& r : before.tables[3]) {
        int16_t id;
        std::memcpy(&id, r.data() + 3, 2);  // Playerid
        scored.insert(id);
    }
    for (const auto& p : after.tables[0]) {
        int16_t id;
        std::memcpy(&id, p.data() + 1, 2);
        if (scored.contains(id)) f.players.push_back(p);
    }
    f.teams = after.tables[2];
    return f;
}

void benchSize(int players, const bench::Options& o, bench::Results& results) {
    testing::TempDir dir;
    {
        db::League league;
        league.openOrCreate();
        bench::buildLeague(league, {players, 400});
    }
    fs::copy_file(db::kDatabaseName, kPristine);
    Outcome before;
    before.tables = outcome().tables;
    programRun();
    const Outcome after = outcome();
    const Floor floor = floorFor(before, after);
    floor.run();
    const Outcome floorAfter = outcome();
    // The backup set and the reports were copied; what the floor must reproduce itself is
    // every table.
    if (floorAfter.tables != after.tables || floorAfter.files != after.files ||
        floorAfter.ledger != after.ledger) {
        throw std::runtime_error("the floor does not leave the league as the run does");
    }
    const auto t =
        bench::timeEach(std::max(3, o.repetitions / 3), programRun, [&] { return floor.run(); });
    results.add({"processing run", players, t, bench::Bar::Ratio, kBar});
}

// ---- the season's ledger -------------------------------------------------------------------

// At most 20 % more at 10,000 players. A smaller league's run is quicker while it records as
// many rounds (400), so the same rows weigh more there: its bar is 1.5.
constexpr double kRecordingBar = 1.2, kSmallLeagueRecordingBar = 1.5;
constexpr int kRecordingBarFrom = 10000;
constexpr int kRetainedWeeks = 20;
constexpr double kLedgerMegabytes = 50;
constexpr int kSeasonWeeks = 30;

// Plays the league's week (its round records entered again each week) for `weeks` weeks
// from week `first` on, each run recorded.
void playWeeks(db::League& league, const std::vector<db::RoundRecord>& rounds, int first,
               int weeks) {
    Yes yes;
    for (int w = first; w < first + weeks; ++w) {
        if (w > first) bench::enterRounds(league, rounds);
        atWeek(w);
        if (RoundProcessor(league, yes).run() != RunOutcome::Processed) {
            throw std::runtime_error("a week did not process");
        }
    }
}

// Recording: the week's run in a league that keeps 20 sets and holds 20 weeks in its
// ledger, against the floor of the same run without its ledger rows, which must leave the
// league's tables as the recording run does.
void benchRecording(int players, const bench::Options& o, bench::Results& results) {
    testing::TempDir dir;
    std::string replaced;  // the set the timed run writes anew
    {
        db::League league;
        league.openOrCreate();
        bench::buildLeague(league, {players, 400});
        setBackUpsRetained(league, kRetainedWeeks);
        const std::vector<db::RoundRecord> rounds = roundRecords(league);
        playWeeks(league, rounds, 0, kRetainedWeeks);
        bench::enterRounds(league, rounds);
        replaced = backupFileName(nextBackupNumber(kRetainedWeeks));
    }
    fs::copy_file(db::kDatabaseName, kPristine);
    fs::copy_file(replaced, "pristine.buf");
    Records tables[2];
    const auto timedRun = [&](Recording recording) {
        fs::copy_file(kPristine, db::kDatabaseName, fs::copy_options::overwrite_existing);
        fs::copy_file("pristine.buf", replaced, fs::copy_options::overwrite_existing);
        db::League league;
        league.openOrCreate();
        atWeek(kRetainedWeeks);
        Yes yes;
        RunOutcome outcome{};
        const double s =
            bench::secondsOf([&] { outcome = RoundProcessor(league, yes, recording).run(); });
        if (outcome != RunOutcome::Processed) throw std::runtime_error("the run did not process");
        tables[recording == Recording::Ledger ? 0 : 1] = testing::leagueBytes(league);
        return s;
    };
    const auto t = bench::timeEach(
        std::max(3, o.repetitions / 3), [&] { return timedRun(Recording::Ledger); },
        [&] { return timedRun(Recording::None); });
    clock::setFixed(std::nullopt);
    if (tables[0] != tables[1]) {
        throw std::runtime_error("the run without recording does not leave the league as the run");
    }
    results.add({"recording in the ledger (20 weeks kept)", players, t, bench::Bar::Ratio,
                 players >= kRecordingBarFrom ? kRecordingBar : kSmallLeagueRecordingBar});
}

// Megabytes that the tables named like the pattern take in the file, with their indexes.
double megabytesOf(db::League& league, const char* pattern) {
    bench::RawDb db(league.database().path());
    bench::RawStatement st(db,
                           "SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE name IN (SELECT "
                           "name FROM sqlite_master WHERE tbl_name LIKE ?1)");
    sqlite3_bind_text(st.get(), 1, pattern, -1, SQLITE_STATIC);
    st.step();
    return sqlite3_column_int64(st.get(), 0) / 1e6;
}

// The ledger of a 30-week season in which every player plays every week, against its bar;
// the floor column shows the five record tables of the same league, for scale.
void benchLedgerSize(int players, bench::Results& results) {
    testing::TempDir dir;
    db::League league;
    league.openOrCreate();
    bench::buildLeague(league, {players, players});
    const std::vector<db::RoundRecord> rounds = roundRecords(league);
    playWeeks(league, rounds, 0, kSeasonWeeks);
    clock::setFixed(std::nullopt);
    if (ledger::runs(league.database()).size() != kSeasonWeeks) {
        throw std::runtime_error("the ledger does not hold the season");
    }
    const double records = megabytesOf(league, "%") - megabytesOf(league, "Ledger%");
    results.add({"ledger of a 30-week season, all playing",
                 players,
                 {megabytesOf(league, "Ledger%"), records},
                 bench::Bar::Megabytes,
                 kLedgerMegabytes});
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        bench::Results results(o);
        for (int players : o.sizes) benchSize(players, o, results);
        for (int players : o.sizes) benchRecording(players, o, results);
        for (int players : o.sizes) benchLedgerSize(players, results);
        return results.finish();
    });
}
