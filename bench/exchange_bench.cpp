// The league's commands on a league of each size, each as the command line runs it (the
// league opened, the work, the league closed), against a floor done directly on SQLite in
// the same run, with the same bytes out:
//   export       the floor reads every value the seven files show with SQL (the teams in
//                standings order and by number, the courses, the players by name and by
//                team), turns each into text and writes the export's seven files, each
//                synced beside its target and then all renamed into place;
//   import       the floor reads the CSV file, splits its records, checks each name with
//                one lookup and inserts each player (every field bound) and the import's
//                step (its row, and each player's record as Undo keeps it) in one
//                transaction;
//   new season   the floor reads every record for the backup set, writes the set synced,
//                and in one transaction zeroes the standings of every team (and, with
//                clearing, the results by par of every player) that are not zero yet and
//                records the set and the new season in the season's ledger.
//   site         the export of a league with 20 weeks in its ledger, with history.csv, the
//                season's page and a page per player: the floor reads what the export
//                reads, the ledger's tables too, with SQL, turns each value into text and
//                writes the same files as the export's floor does. Its charts and pages
//                are work the floor does not do; it stays within 4 times its floor, and
//                so does the first export into an empty folder.
// Before it is timed each floor is checked to leave the files, the tables, the ledger and
// the steps exactly as the command does. Each must stay within 1.5 times its floor.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/clock.h"
#include "common/files.h"
#include "exchange/export_files.h"
#include "exchange/import_players.h"
#include "exchange/new_season.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace {

using namespace ludrix;
namespace fs = std::filesystem;
using bench::RawStatement;
using Records = std::vector<std::vector<std::vector<uint8_t>>>;

constexpr double kBar = 1.5, kSiteBar = 4;
constexpr int kSiteWeeks = 20;

// What a command leaves: the files it wrote, every table, the ledger and the steps.
struct Snapshot {
    std::map<std::string, std::string> files;
    Records tables;
    bench::SideTables ledger, steps;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const std::vector<std::string>& names) {
    Snapshot s;
    for (const auto& name : names) s.files[name] = files::exists(name) ? files::readAll(name) : "";
    {
        db::League league;
        league.openOrCreate();
        s.tables = testing::leagueBytes(league);
    }
    s.ledger = bench::sideTables(db::kDatabaseName, "Ledger");
    s.steps = bench::sideTables(db::kDatabaseName, "Step");
    return s;
}

// What the command adds to the ledger and the steps: theirs after one run of it (the
// floor writes the same rows, as the tables are the program's own).
struct Added {
    bench::SideTables ledger, steps;
    void write(const bench::RawDb& db) const {
        bench::writeSideTables(db, ledger);
        bench::writeSideTables(db, steps);
    }
};

Added addedBy(const std::function<void()>& reset, const std::function<void()>& program) {
    reset();
    program();
    return {bench::sideTables(db::kDatabaseName, "Ledger"),
            bench::sideTables(db::kDatabaseName, "Step")};
}

// Runs `program` and `floor` in turn, each after `reset`, the first of each checked to
// leave what the other leaves, and times them.
bench::Timing timeChecked(const bench::Options& o, const std::string& what,
                          const std::vector<std::string>& outputs,
                          const std::function<void()>& reset, const std::function<void()>& program,
                          const std::function<void()>& floor) {
    reset();
    program();
    const Snapshot ours = snapshot(outputs);
    reset();
    floor();
    if (snapshot(outputs) != ours) {
        throw std::runtime_error(what + ": the floor does not leave what the command leaves");
    }
    auto timed = [&](const std::function<void()>& f) {
        return [&] {
            reset();
            return bench::secondsOf(f);
        };
    };
    return bench::timeEach(std::max(3, o.repetitions / 3), timed(program), timed(floor));
}

// ---- the league of a season in progress --------------------------------------------------

// A season in progress: standings and results by par of every player counted.
void buildSeason(int players) {
    db::League league;
    league.openOrCreate();
    bench::buildLeague(league, {players, 0});
    store::Transaction tx(league.database());
    for (store::Table& at : league.player.table().walk("IDIndex")) {
        league.player.retrieve();
        db::PlayerRecord& p = league.player.buf;
        for (int i = 0; i < 3; ++i) {
            p.Par[i] = static_cast<int16_t>((p.ID + i) % 6);
            p.Bogie[i] = static_cast<int16_t>((p.ID * 3 + i) % 5);
            p.Birdie[i] = static_cast<int16_t>((p.ID + 2 * i) % 3);
        }
        league.player.update();
        (void)at;
    }
    tx.commit();
}

constexpr const char* kSeason = "season.mdb";

// The league put back as it was, opened and closed once by the program (so that its next
// open finds the file as it closed it), and the backup sets removed.
void seasonReset() {
    for (int n = 1; files::exists(std::to_string(n) + ".buf"); ++n)
        fs::remove(std::to_string(n) + ".buf");
    fs::copy_file(kSeason, db::kDatabaseName, fs::copy_options::overwrite_existing);
    db::League().openOrCreate();
}

// ---- new season ------------------------------------------------------------------------

constexpr const char* kTeamWeekFields[] = {"TotalPoints", "WeekPoints", "Net",
                                           "Player1",     "Player2",    "Opponent"};

std::string zeroed(const std::vector<std::string>& columns) {
    std::string set, any;
    for (const auto& c : columns) {
        set += (set.empty() ? "" : ",") + c + "=0";
        any += (any.empty() ? "" : " OR ") + c + "<>0";
    }
    return " SET " + set + " WHERE " + any;
}

std::vector<std::string> parColumns() {
    std::vector<std::string> columns;
    for (const char* f : {"Eagle", "Birdie", "Par", "Bogie", "DblBogie", "Other"})
        for (int i = 1; i <= 3; ++i) columns.push_back(std::string(f) + "_" + std::to_string(i));
    return columns;
}

void newSeasonFloor(bool clearStats, const Added& added) {
    bench::RawDb db(db::kDatabaseName);
    std::string set = " 1. Date:" + clock::dateText() + "  Time:" + clock::timeText();
    set.resize(100, ' ');
    db.exec("BEGIN");
    set += bench::packedRecords(db, db::layoutOf<db::PlayerRecord>(), "ID");
    set += bench::packedRecords(db, db::layoutOf<db::TeamRecord>(), "ID");
    set += bench::packedRecords(db, db::layoutOf<db::CourseRecord>(), "ID");
    set += bench::packedRecords(db, db::layoutOf<db::RoundRecord>(), "Playerid");
    set += bench::packedRecords(db, db::layoutOf<db::ConfigRecord>(), "RcdType");
    db.exec("COMMIT");
    bench::writeDurably({{"1.buf", set}});
    db.exec("BEGIN IMMEDIATE");
    db.exec("UPDATE Team" + zeroed(std::vector<std::string>(std::begin(kTeamWeekFields),
                                                            std::end(kTeamWeekFields))));
    if (clearStats) db.exec("UPDATE Player" + zeroed(parColumns()));
    added.write(db);
    db.exec("COMMIT");
}

void benchNewSeason(int players, const bench::Options& o, bench::Results& results) {
    fs::copy_file(db::kDatabaseName, kSeason, fs::copy_options::overwrite_existing);
    for (bool clear : {false, true}) {
        const auto program = [&] {
            db::League league;
            league.openOrCreate();
            startNewSeason(league, clear);
            league.close();
        };
        const Added added = addedBy(seasonReset, program);
        const auto t = timeChecked(o, "new season", {"1.buf"}, seasonReset, program,
                                   [&] { newSeasonFloor(clear, added); });
        results.add({clear ? "new season, clearing the results" : "new season", players, t,
                     bench::Bar::Ratio, kBar});
    }
}

// ---- export ----------------------------------------------------------------------------

// Every value of the rows, turned into text as the least any writer of them does.
void valuesAsText(sqlite3_stmt* st, std::string& out) {
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                bench::appendNumber(out, sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                bench::appendNumber(out, sqlite3_column_double(st, c));
                break;
            default: {
                char text[64];
                bench::textInto(st, c, text, sizeof text);
                out.append(text, sizeof text);
            }
        }
        out += ',';
    }
    out += "\r\n";
}

// `ledger`: the ledger's tables are read too, as the site's files show them.
void exportFloor(const std::vector<ExportFile>& contents, bool ledger = false) {
    bench::RawDb db(db::kDatabaseName);
    std::string text;
    db.exec("BEGIN");
    const std::string player = bench::columnList(db::layoutOf<db::PlayerRecord>());
    const std::string course = bench::columnList(db::layoutOf<db::CourseRecord>());
    std::vector<std::string> queries = {
        "SELECT ID, Name, TotalPoints, WeekPoints FROM Team ORDER BY TotalPoints DESC, rowid DESC",
        "SELECT ID, Name, TotalPoints, WeekPoints FROM Team ORDER BY ID",
        "SELECT " + course + " FROM Course ORDER BY ID",
        "SELECT " + player + " FROM Player ORDER BY Name, rowid",
        "SELECT Team, Name, Handicap FROM Player WHERE Team > 0 ORDER BY Team, Name, rowid"};
    if (ledger) {
        for (const char* table : {"LedgerRun ORDER BY RunID", "LedgerRound ORDER BY RunID, Seq",
                                  "LedgerMatch ORDER BY RunID, Seq",
                                  "LedgerTeam ORDER BY RunID, TeamID"})
            queries.push_back(std::string("SELECT * FROM ") + table);
    }
    for (const std::string& sql : queries) {
        RawStatement st(db, sql);
        while (st.step()) valuesAsText(st.get(), text);
    }
    db.exec("COMMIT");
    if (text.empty()) throw std::runtime_error("the export floor read nothing");
    std::vector<std::pair<std::string, std::string>> out;
    for (const ExportFile& f : contents) out.emplace_back("export/" + f.name, f.bytes);
    bench::writeDurably(out);
}

void benchExport(int players, const bench::Options& o, bench::Results& results) {
    std::vector<ExportFile> contents;
    {
        db::League league;
        league.openOrCreate();
        contents = exportContents(league);
    }
    std::vector<std::string> outputs;
    for (const ExportFile& f : contents) outputs.push_back("export/" + f.name);
    fs::create_directories("export");
    const auto t = timeChecked(
        o, "export", outputs, [] {},
        [] {
            db::League league;
            league.openOrCreate();
            writeExport(league, "export");
            league.close();
        },
        [&] { exportFloor(contents); });
    results.add({"export", players, t, bench::Bar::Ratio, kBar});
}

// The export of a league with a season in its ledger: the site's files as well.
void benchSite(int players, const bench::Options& o, bench::Results& results) {
    std::vector<ExportFile> contents;
    {
        db::League league;
        league.openOrCreate();
        bench::buildLeague(league, {players, std::min(400, players / 2)});
        bench::buildLedger(league, kSiteWeeks);
        contents = exportContents(league);
    }
    std::vector<std::string> outputs;
    for (const ExportFile& f : contents) outputs.push_back("export/" + f.name);
    if (!std::count(outputs.begin(), outputs.end(), "export/players/1.html"))
        throw std::runtime_error("site: the export has no player's page");
    const auto program = [] {
        db::League league;
        league.openOrCreate();
        writeExport(league, "export");
        league.close();
    };
    fs::create_directories("export/players");
    const auto t = timeChecked(o, "site", outputs, [] {}, program,
                               [&] { exportFloor(contents, true); });
    results.add({"export with the site", players, t, bench::Bar::Ratio, kSiteBar});
    // The first export, every name new to its folder.
    const auto fresh = timeChecked(
        o, "site into an empty folder", outputs, [] { fs::remove_all("export"); }, program,
        [&] {
            fs::create_directories("export/players");
            exportFloor(contents, true);
        });
    results.add({"export with the site, the first", players, fresh, bench::Bar::Ratio, kSiteBar});
}

// ---- import ----------------------------------------------------------------------------

constexpr int kTeams = 100;

std::string roster(int players) {
    std::string csv = "Name,Address1,City,Phone,Team,Handicap\r\n";
    for (int id = 1; id <= players; ++id) {
        csv += "\"" + bench::playerName(id) + "\",12 Main Street,Springfield,555-0100," +
               std::to_string(id % (kTeams + 1)) + "," + std::to_string(id % 30) + ".5\r\n";
    }
    return csv;
}

// The fields of one CSV record of the roster (quoted fields without doubled quotes).
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at <= line.size()) {
        if (at < line.size() && line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            fields.push_back(line.substr(at + 1, close - at - 1));
            at = close + 2;
        } else {
            std::size_t comma = line.find(',', at);
            if (comma == std::string_view::npos) comma = line.size();
            fields.push_back(line.substr(at, comma - at));
            at = comma + 1;
        }
    }
    return fields;
}

void importFloor(const Added& added) {
    const std::string csv = files::readAll("roster.csv");
    bench::RawDb db(db::kDatabaseName);
    std::set<long long> teams;
    {
        RawStatement st(db, "SELECT ID FROM Team");
        while (st.step()) teams.insert(sqlite3_column_int64(st.get(), 0));
    }
    const store::Layout& layout = db::layoutOf<db::PlayerRecord>();
    int columns = 0;
    for (const auto& f : layout.fields) columns += f.count;
    std::string params = "?1";
    for (int c = 2; c <= columns; ++c) params += ",?" + std::to_string(c);
    RawStatement find(db, "SELECT 1 FROM Player WHERE Name = ?1");
    RawStatement insert(
        db, "INSERT INTO Player (" + bench::columnList(layout) + ") VALUES (" + params + ")");
    db.exec("BEGIN IMMEDIATE");
    long long id = 0;
    {
        RawStatement highest(db, "SELECT max(ID) FROM Player");
        if (highest.step()) id = sqlite3_column_int64(highest.get(), 0);
    }
    std::size_t at = csv.find("\r\n") + 2;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        const auto f = fieldsOf(std::string_view(csv).substr(at, end - at));
        at = end + 2;
        const long long team = std::stoll(std::string(f[4]));
        const double handicap = std::stod(std::string(f[5]));
        sqlite3_bind_text(find.get(), 1, f[0].data(), static_cast<int>(f[0].size()), SQLITE_STATIC);
        if (find.step() || (team != 0 && !teams.count(team)))
            throw std::runtime_error("the import floor refused a player");
        find.reset();
        sqlite3_stmt* st = insert.get();
        sqlite3_bind_text(st, 1, "P", 1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, ++id);
        sqlite3_bind_text(st, 3, f[0].data(), static_cast<int>(f[0].size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 4, f[1].data(), static_cast<int>(f[1].size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 5, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, f[2].data(), static_cast<int>(f[2].size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 7, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, f[3].data(), static_cast<int>(f[3].size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 10, handicap);
        for (int c = 11; c <= 29; ++c) sqlite3_bind_int(st, c, 0);  // OldHcap, results by par
        sqlite3_bind_double(st, 30, 0);                             // OldGross
        for (int c = 31; c <= 50; ++c) sqlite3_bind_double(st, c, handicap);  // the history
        sqlite3_bind_int64(st, 51, team);
        insert.step();
        insert.reset();
    }
    added.write(db);
    db.exec("COMMIT");
}

void benchImport(int players, const bench::Options& o, bench::Results& results) {
    const std::string csv = roster(players);
    // A league of teams only, made by the program, so that every player is new.
    auto fresh = [&] {
        fs::remove(db::kDatabaseName);
        fs::remove(std::string(db::kDatabaseName) + "-closed");
        db::League league;
        league.openOrCreate();
        store::Transaction tx(league.database());
        for (int t = 1; t <= kTeams; ++t) {
            league.team.buf = testing::makeTeam(t, "Team " + std::to_string(t), t % 7);
            league.team.insert();
        }
        tx.commit();
        league.close();
        files::writeAtomically("roster.csv", csv);
    };
    const auto program = [&] {
        db::League league;
        league.openOrCreate();
        if (importPlayersFile(league, "roster.csv").added != players)
            throw std::runtime_error("the roster was refused");
        league.close();
    };
    const Added added = addedBy(fresh, program);
    const auto t = timeChecked(o, "import", {}, fresh, program, [&] { importFloor(added); });
    results.add({"import players", players, t, bench::Bar::Ratio, kBar});
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        bench::Results results(o);
        bench::fixClock();  // the set and the page carry the same date and time each run
        for (int players : o.sizes) {
            testing::TempDir dir;
            buildSeason(players);
            benchExport(players, o, results);
            benchNewSeason(players, o, results);
        }
        for (int players : o.sizes) {
            testing::TempDir dir;
            benchImport(players, o, results);
        }
        for (int players : o.sizes) {
            testing::TempDir dir;
            benchSite(players, o, results);
        }
        return results.finish();
    });
}
