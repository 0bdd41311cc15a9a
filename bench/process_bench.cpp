// One processing run (100 teams, 400 round records) at each league size, the league's open
// included, against a floor: the least the run must do, directly on SQLite. The floor opens
// the file and in one transaction reads every table once (the backup set holds every
// record), writes the fields the run changes of each scored player and each team, empties
// the Round table and inserts the run's rows of the season's ledger (making its tables, as
// the league's first run does); it writes the run's backup-set bytes the same durable way,
// and the run's two reports aside, synced and renamed into place. The run must stay within
// 1.5 times the floor. Before it is timed, the floor is checked to leave the league file
// and the files exactly as the run leaves them.
//
// The season's ledger: the same run in a league keeping 20 sets with 20 weeks in its ledger,
// recorded against not recorded (bar 1.2 at 10,000 players); and the ledger's size after a
// 30-week season in which every player plays every week (bar 50 MB, up to 10,000 players).
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/clock.h"
#include "common/cp437.h"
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

// What a run leaves: the files it writes, every table and the ledger.
struct Outcome {
    std::map<std::string, std::string> files;
    Records tables;
    bench::SideTables ledger;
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
    o.ledger = bench::sideTables(db::kDatabaseName, "Ledger");
    return o;
}

// The league as before the run, opened and closed once by the program so that its next
// open finds the file as it closed it (a copy put in its place would be checked whole).
void resetLeague() {
    for (const char* name : {kBackup, kRunReports[0], kRunReports[1]}) fs::remove(name);
    fs::copy_file(kPristine, db::kDatabaseName, fs::copy_options::overwrite_existing);
    db::League().openOrCreate();
}

double programRun() {
    resetLeague();
    Yes yes;
    RunOutcome result{};
    const double s = bench::secondsOf([&] {
        db::League league;
        league.openOrCreate();
        result = RoundProcessor(league, yes).run();
        league.close();
    });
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

// One column of a layout: its name and where its bytes lie in the record.
struct ColumnAt {
    std::string name;
    const store::Field* field;
    int element;
    int offset, size;
};

std::vector<ColumnAt> columnsOf(const store::Layout& layout) {
    std::vector<ColumnAt> columns;
    for (const auto& f : layout.fields) {
        const int size = f.type == store::FieldType::Text ? f.textLength : f.size() / f.count;
        for (int i = 0; i < f.count; ++i) {
            columns.push_back({f.count == 1 ? f.name : f.name + "_" + std::to_string(i + 1), &f, i,
                               f.offset + i * size, size});
        }
    }
    return columns;
}

void bindColumn(sqlite3_stmt* st, int p, const ColumnAt& c, const uint8_t* record) {
    if (c.field->type == store::FieldType::Text) {
        const char* text = reinterpret_cast<const char*>(record + c.offset);
        std::size_t n = static_cast<std::size_t>(c.size);
        while (n > 0 && text[n - 1] == ' ') --n;
        const std::string utf8 = cp437::toUtf8(std::string_view(text, n));
        sqlite3_bind_text(st, p, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    } else if (c.field->type == store::FieldType::Int16) {
        int16_t v;
        std::memcpy(&v, record + c.offset, 2);
        sqlite3_bind_int(st, p, v);
    } else {
        double v;
        std::memcpy(&v, record + c.offset, 8);
        sqlite3_bind_double(st, p, v);
    }
}

// The records the run changes, each as it is after the run and the columns it changes.
struct Change {
    std::vector<uint8_t> after;
    std::vector<bool> columns;
};

// Writes the changed columns of each record named by ID.
void writeRecords(const bench::RawDb& db, const store::Layout& layout, const Pass& pass,
                  const std::vector<Change>& changes) {
    const auto columns = columnsOf(layout);
    std::map<std::vector<bool>, std::unique_ptr<RawStatement>> statements;
    for (const Change& c : changes) {
        auto& st = statements[c.columns];
        int n = 0;
        if (!st) {
            std::string sets;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (!c.columns[i]) continue;
                sets += (n ? "," : "") + ("\"" + columns[i].name + "\"=?") + std::to_string(n + 1);
                ++n;
            }
            st = std::make_unique<RawStatement>(db, "UPDATE \"" + layout.table + "\" SET " + sets +
                                                        " WHERE rowid=?" + std::to_string(n + 1));
        }
        n = 0;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (c.columns[i]) bindColumn(st->get(), ++n, columns[i], c.after.data());
        int16_t id;
        std::memcpy(&id, c.after.data() + 1, 2);
        sqlite3_bind_int64(st->get(), n + 1, pass.rowidById.at(id));
        st->step();
        st->reset();
    }
}

// Each record of `after` whose bytes differ from its own in `before` (by ID), with the
// columns that differ.
std::vector<Change> changesOf(const store::Layout& layout,
                              const std::vector<std::vector<uint8_t>>& before,
                              const std::vector<std::vector<uint8_t>>& after) {
    std::map<int16_t, const std::vector<uint8_t>*> was;
    for (const auto& r : before) {
        int16_t id;
        std::memcpy(&id, r.data() + 1, 2);
        was[id] = &r;
    }
    const auto columns = columnsOf(layout);
    std::vector<Change> changes;
    for (const auto& r : after) {
        int16_t id;
        std::memcpy(&id, r.data() + 1, 2);
        Change c{r, std::vector<bool>(columns.size(), false)};
        bool any = false;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            c.columns[i] =
                std::memcmp(r.data() + columns[i].offset, was.at(id)->data() + columns[i].offset,
                            static_cast<std::size_t>(columns[i].size)) != 0;
            any = any || c.columns[i];
        }
        if (any) changes.push_back(std::move(c));
    }
    return changes;
}

struct Floor {
    Outcome after;                       // what the run leaves
    std::vector<Change> players, teams;  // the records the run writes

    double run() const {
        resetLeague();
        return bench::secondsOf([&] {
            bench::RawDb db(db::kDatabaseName);
            work(db);
        });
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
        bench::writeSideTables(db, after.ledger);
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

// The run's results: the fields it changes of the players and the teams.
Floor floorFor(const Outcome& before, const Outcome& after) {
    Floor f;
    f.after = after;
    f.players = changesOf(db::layoutOf<db::PlayerRecord>(), before.tables[0], after.tables[0]);
    f.teams = changesOf(db::layoutOf<db::TeamRecord>(), before.tables[2], after.tables[2]);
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
// The ledger's bar is set for a league of 10,000 players; one of more players has a
// ledger larger in proportion and is not measured against it.
constexpr double kLedgerMegabytes = 50;
constexpr int kLedgerSizeUpTo = 10000;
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
        for (int players : o.sizes) {
            if (players <= kLedgerSizeUpTo) benchLedgerSize(players, results);
        }
        return results.finish();
    });
}
