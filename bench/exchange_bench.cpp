// Export and player import at 1,000 to 10,000 players (100 teams), each against a floor
// that does the same table work and file writing directly: for the export, walking the
// Player table twice and the Team table once through SQLite and writing files of the
// export's sizes (each synced, as the export syncs them); for the import, inserting the
// same players through SQLite in one transaction, with one name lookup each, and the
// import's step: its row and each player's record as Undo keeps it. Both floors
// grow linearly with the players, so a ratio that stays within its bar at every size shows
// linear growth. Each size is a row of the benchmark table (the best of three runs); a
// ratio past its bar fails, and so does a ratio at 10,000 players more than twice the one
// at 1,000. The site (history.csv, index.html and a page per player) on a ledger of 20
// weeks, against the same files written directly, each synced, after reading the ledger's
// and the league's tables through SQLite: its ratio too stays within its bar and grows no
// faster than the players. --small: 100 players, one run.
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/files.h"
#include "database/league.h"
#include "exchange/export_files.h"
#include "exchange/import_players.h"
#include "platform/store.h"
#include "testing/temp_dir.h"

namespace {

constexpr int kTeams = 100;
constexpr double kExportBar = 4, kImportBar = 4, kSiteBar = 4;
constexpr int kWeeks = 20;

std::string playerName(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "Player %05d, Jr.", (id * 7919) % 100003);
    return name;
}

void addTeams(ludrix::db::League& league) {
    for (int team = 1; team <= kTeams; ++team) {
        league.team.buf.ID = static_cast<int16_t>(team);
        league.team.buf.Name = "Team " + std::to_string(team);
        league.team.buf.TotalPoints = team % 17;
        league.team.insert();
    }
}

// A league of the given size with full histories, as a season leaves it.
void fillLeague(ludrix::db::League& league, int players) {
    ludrix::store::Transaction tx(league.database());
    addTeams(league);
    for (int id = 1; id <= players; ++id) {
        ludrix::db::PlayerRecord& p = league.player.buf;
        p = {};
        p.ID = static_cast<int16_t>(id);
        p.Name = playerName(id);
        p.Address1 = "12 Main Street";
        p.City = "Springfield";
        p.Phone = "555-0100";
        p.Team = static_cast<int16_t>(id % 10 == 0 ? 0 : id % kTeams + 1);
        p.Handicap = (id % 300) / 10.0;
        for (int i = 0; i < 20; ++i) p.history[i] = (id + i) % 30 + 0.5;
        league.player.insert();
    }
    tx.commit();
}

// Every row of a query stepped through, each column read as SQLite gives it.
void walk(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
    }
    sqlite3_finalize(st);
}

void writeSynced(const std::string& name, const std::string& bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0)
        throw std::runtime_error("cannot write " + name);
}

using ludrix::bench::Timing;

double ratioOf(const Timing& t) {
    return t.program / t.floor;
}

Timing exportAt(int players, int runs) {
    ludrix::testing::TempDir folder;
    ludrix::db::League league;
    league.openOrCreate();
    fillLeague(league, players);
    Timing r{1e9, 1e9};
    std::vector<std::size_t> sizes;
    for (const auto& f : ludrix::exportContents(league)) sizes.push_back(f.bytes.size());
    for (int run = 0; run < runs; ++run) {
        r.program = std::min(r.program, ludrix::bench::secondsOf([&] { ludrix::writeExport(league, "export"); }));
        r.floor = std::min(r.floor, ludrix::bench::secondsOf([&] {
            sqlite3* db = league.database().handle();
            walk(db, "SELECT * FROM Player ORDER BY Name");
            walk(db, "SELECT * FROM Player ORDER BY Team, Name");
            walk(db, "SELECT * FROM Team ORDER BY TotalPoints DESC");
            for (std::size_t i = 0; i < sizes.size(); ++i)
                writeSynced("floor" + std::to_string(i), std::string(sizes[i], 'x'));
        }));
    }
    return r;
}

// The whole export of a league with a ledger of kWeeks weeks: its CSV files, pages and the
// players' pages. The floor reads the tables the export reads, then writes the same bytes
// as plain files, each synced.
Timing siteAt(int players, int runs) {
    ludrix::testing::TempDir folder;
    ludrix::db::League league;
    league.openOrCreate();
    ludrix::bench::buildLeague(league, {players, std::min(400, players / 2)});
    ludrix::bench::buildLedger(league, kWeeks);
    const std::vector<ludrix::ExportFile> files = ludrix::exportContents(league);
    const auto floor = [&] {
        sqlite3* db = league.database().handle();
        for (const char* table : {"Player ORDER BY Name", "Player ORDER BY Team, Name",
                                  "Team ORDER BY TotalPoints DESC", "Course ORDER BY ID",
                                  "LedgerRun ORDER BY RunID", "LedgerRound ORDER BY RunID, Seq",
                                  "LedgerMatch ORDER BY RunID, Seq",
                                  "LedgerTeam ORDER BY RunID, TeamID"})
            walk(db, (std::string("SELECT * FROM ") + table).c_str());
        ::mkdir("floor", 0777);
        ::mkdir("floor/players", 0777);
        for (const ludrix::ExportFile& f : files) writeSynced("floor/" + f.name, f.bytes);
    };
    Timing r{1e9, 1e9};
    for (int run = 0; run < runs; ++run) {
        r.program = std::min(r.program, ludrix::bench::secondsOf([&] {
                                 ludrix::writeExport(league, "export");
                             }));
        r.floor = std::min(r.floor, ludrix::bench::secondsOf(floor));
    }
    if (!ludrix::files::exists("export/players/1.html"))
        throw std::runtime_error("the site was not written");
    return r;
}

std::string roster(int players) {
    std::string csv = "Name,Address1,City,Phone,Team,Handicap\r\n";
    for (int id = 1; id <= players; ++id) {
        csv += "\"" + playerName(id) + "\",12 Main Street,Springfield,555-0100," +
               std::to_string(id % kTeams + 1) + "," + std::to_string(id % 30) + ".5\r\n";
    }
    return csv;
}

int columnCount(sqlite3* db, const char* table) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + table).c_str(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    sqlite3_finalize(st);
    return n;
}

// The import's table work done directly: a name lookup and the insert of a whole record
// (every column bound) per player, and the step Undo takes it back by (its row, and each
// player's record as stored), in one transaction.
void importFloor(ludrix::db::League& league, int players) {
    sqlite3* db = league.database().handle();
    const int columns = columnCount(db, "Player");
    std::string values = "?";
    for (int c = 1; c < columns; ++c) values += ",?";
    sqlite3_stmt *find = nullptr, *insert = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Player WHERE Name = ?", -1, &find, nullptr);
    sqlite3_prepare_v2(db, ("INSERT INTO Player VALUES (" + values + ")").c_str(), -1, &insert,
                       nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS Step (Number INTEGER PRIMARY KEY, Caption TEXT, "
                 "Undone INTEGER) STRICT; "
                 "CREATE TABLE IF NOT EXISTS StepRecord (Step INTEGER, Place INTEGER, "
                 "RecordTable TEXT, BeforeImage BLOB, AfterImage BLOB, "
                 "PRIMARY KEY (Step, Place)) STRICT; "
                 "INSERT INTO Step (Caption, Undone) VALUES ('Import', 0)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* image = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO StepRecord (Step, Place, RecordTable, AfterImage) "
                       "VALUES (1, ?1, 'Player', ?2)",
                       -1, &image, nullptr);
    const std::vector<uint8_t> record(ludrix::db::PlayerRecord::kLength, 'x');
    for (int id = 1; id <= players; ++id) {
        const std::string name = playerName(id);
        sqlite3_bind_text(find, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        (void)sqlite3_step(find);
        sqlite3_reset(find);
        for (int c = 1; c <= columns; ++c) sqlite3_bind_double(insert, c, id % 30 + 0.5);
        sqlite3_bind_text(insert, 1, "P", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, id);
        sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        for (int c = 4; c <= 9; ++c) sqlite3_bind_text(insert, c, "Springfield", -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(insert);
        sqlite3_bind_int(image, 1, id);
        sqlite3_bind_blob(image, 2, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        if (sqlite3_step(image) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(image);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(find);
    sqlite3_finalize(insert);
    sqlite3_finalize(image);
}

// Each time on a league of teams only, so that every player is new.
double onFreshLeague(const std::function<void(ludrix::db::League&)>& work) {
    ludrix::testing::TempDir folder;
    ludrix::db::League league;
    league.openOrCreate();
    addTeams(league);
    return ludrix::bench::secondsOf([&] { work(league); });
}

Timing importAt(int players, int runs) {
    const std::string csv = roster(players);
    Timing r{1e9, 1e9};
    for (int run = 0; run < runs; ++run) {
        r.program = std::min(r.program, onFreshLeague([&](ludrix::db::League& league) {
            if (ludrix::importPlayers(league, csv).added != players)
                throw std::runtime_error("the roster was refused");
        }));
        r.floor = std::min(r.floor, onFreshLeague([&](ludrix::db::League& l) { importFloor(l, players); }));
    }
    return r;
}

// Linear growth: the ratio at the largest size stays within twice the smallest's.
bool growsLinearly(const std::vector<int>& sizes, const std::vector<Timing>& series,
                   const char* what) {
    if (ratioOf(series.back()) <= 2 * ratioOf(series.front())) return true;
    std::printf("%s grows faster than the players: ratio %.2f at %d, %.2f at %d\n", what,
                ratioOf(series.front()), sizes.front(), ratioOf(series.back()), sizes.back());
    return false;
}

int run(const ludrix::bench::Options& options) {
    using ludrix::bench::Bar;
    const std::vector<int> sizes =
        options.small ? std::vector<int>{100} : std::vector<int>{1000, 2500, 5000, 10000};
    const int runs = options.small ? 1 : 3;
    ludrix::bench::Results results(options);
    std::vector<Timing> exports, imports, sites;
    for (int players : sizes) {
        sites.push_back(siteAt(players, runs));
        results.add({"exchange: site export", players, sites.back(), Bar::Ratio, kSiteBar});
        exports.push_back(exportAt(players, runs));
        results.add({"exchange: export", players, exports.back(), Bar::Ratio, kExportBar});
        imports.push_back(importAt(players, runs));
        results.add({"exchange: import players", players, imports.back(), Bar::Ratio, kImportBar});
    }
    const bool exportLinear = growsLinearly(sizes, exports, "the export");
    const bool importLinear = growsLinearly(sizes, imports, "the import");
    const bool siteLinear = growsLinearly(sizes, sites, "the site's export");
    const bool linear = exportLinear && importLinear && siteLinear;
    if (!linear && !options.small) return 2;
    return results.finish();
}

}  // namespace

int main(int argc, char** argv) {
    return ludrix::bench::runMain(argc, argv, run);
}
