// Export and player import at 1,000 to 10,000 players (100 teams), each against a floor
// that does the same table work and file writing directly: for the export, walking the
// Player table twice and the Team table once through SQLite and writing files of the
// export's sizes (each synced, as the export syncs them); for the import, inserting the
// same players through SQLite in one transaction, with one name lookup each. Both floors
// grow linearly with the players, so a ratio that stays within its bar at every size shows
// linear growth. Prints each size's times and ratios; exits 1 when a ratio passes its bar,
// or when the ratio at 10,000 players is more than twice the one at 1,000.
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/league.h"
#include "exchange/export_files.h"
#include "exchange/import_players.h"
#include "platform/store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTeams = 100;
constexpr double kExportBar = 4, kImportBar = 4;

// A fresh folder made current, removed at the end.
struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "ludrix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder");
        path = pattern;
        fs::current_path(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(path, ec);
    }
    fs::path path;
};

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

double seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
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

struct Ratio {
    double measured = 0, floor = 0;
    double ratio() const { return measured / floor; }
};

Ratio exportAt(int players) {
    Folder folder;
    ludrix::db::League league;
    league.openOrCreate();
    fillLeague(league, players);
    Ratio r{1e9, 1e9};
    std::vector<std::size_t> sizes;
    for (const auto& f : ludrix::exportContents(league)) sizes.push_back(f.bytes.size());
    for (int run = 0; run < 3; ++run) {
        r.measured = std::min(r.measured, seconds([&] { ludrix::writeExport(league, "export"); }));
        r.floor = std::min(r.floor, seconds([&] {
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
// (every column bound) per player, in one transaction.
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
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(find);
    sqlite3_finalize(insert);
}

// Each time on a league of teams only, so that every player is new.
double onFreshLeague(const std::function<void(ludrix::db::League&)>& work) {
    Folder folder;
    ludrix::db::League league;
    league.openOrCreate();
    addTeams(league);
    return seconds([&] { work(league); });
}

Ratio importAt(int players) {
    const std::string csv = roster(players);
    Ratio r{1e9, 1e9};
    for (int run = 0; run < 3; ++run) {
        r.measured = std::min(r.measured, onFreshLeague([&](ludrix::db::League& league) {
            if (ludrix::importPlayers(league, csv).added != players)
                throw std::runtime_error("the roster was refused");
        }));
        r.floor = std::min(r.floor, onFreshLeague([&](ludrix::db::League& l) { importFloor(l, players); }));
    }
    return r;
}

}  // namespace

int main() {
    const int sizes[] = {1000, 2500, 5000, 10000};
    bool ok = true;
    std::vector<Ratio> exports, imports;
    for (int players : sizes) {
        exports.push_back(exportAt(players));
        imports.push_back(importAt(players));
        const Ratio& e = exports.back();
        const Ratio& i = imports.back();
        std::printf("%6d players: export %7.1f ms, floor %7.1f ms, ratio %.2f (bar %.0f); "
                    "import %7.1f ms, floor %7.1f ms, ratio %.2f (bar %.0f)\n",
                    players, e.measured * 1e3, e.floor * 1e3, e.ratio(), kExportBar,
                    i.measured * 1e3, i.floor * 1e3, i.ratio(), kImportBar);
        ok = ok && e.ratio() <= kExportBar && i.ratio() <= kImportBar;
    }
    // Linear growth: the ratio at the largest size stays within twice the smallest's.
    for (const auto* series : {&exports, &imports}) {
        if (series->back().ratio() > 2 * series->front().ratio()) {
            std::printf("the cost grows faster than the players: ratio %.2f at %d, %.2f at %d\n",
                        series->front().ratio(), sizes[0], series->back().ratio(), sizes[3]);
            ok = false;
        }
    }
    std::printf(ok ? "exchange: within the bars\n" : "exchange: past a bar\n");
    return ok ? 0 : 1;
}
