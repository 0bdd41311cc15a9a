// What every benchmark shares: its options, the leagues it runs on, the timing of the
// program against its floor in the same run, and the one table of results.
//
// A benchmark measures an operation of the program and a floor: the least work that gives
// the same result (the same record bytes, the same file bytes), done directly on SQLite.
// Each row is either a ratio (program / floor, failing above its bar) or milliseconds per
// action (failing above its bar); the floor is shown beside it either way.
//
//   --small  one small league, few repetitions: only shows that the benchmark works (a
//            floor that does not give the program's result still fails; the bars do not)
//   --rows   the rows only, without the heading (make bench prints one heading for all)
//   --heading  the heading only
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "database/league.h"
#include "platform/store.h"
#include "processing/round_processor.h"

namespace ludrix::bench {

struct Options {
    bool small = false;
    bool rowsOnly = false;
    bool headingOnly = false;
    // Players per league: 1,000, 10,000, 32,000 (--small: 100; --players N: N alone, to
    // profile one size).
    std::vector<int> sizes;
    int repetitions = 15;    // --small: 2
};
Options parseOptions(int argc, char** argv);

// The program's clock fixed to 12-22-2026 19:30:00, so that files it dates are the same in
// every run and a floor can write the same date.
inline constexpr const char* kFixedDate = "12-22-2026";
void fixClock();

// Median seconds of each of two operations, run in turn `repetitions` times after one
// warm-up run each, so that both see the same machine and the same page cache.
// `prepare` runs before each run of either, outside the time.
struct Timing {
    double program = 0, floor = 0;
};
Timing timeBoth(int repetitions, const std::function<void()>& program,
                const std::function<void()>& floor, const std::function<void()>& prepare = {});
// The same for operations that need work of their own before and after the part that is
// timed: each returns the seconds of that part.
Timing timeEach(int repetitions, const std::function<double()>& program,
                const std::function<double()>& floor);
// The seconds that f takes.
double secondsOf(const std::function<void()>& f);

// Megabytes: a size rather than a time; the row's `seconds` then hold the program's and
// the floor's megabytes, and the bar is the most megabytes the program may take.
enum class Bar { Ratio, Milliseconds, Megabytes };
struct Row {
    std::string what;
    int players = 0;
    Timing seconds;
    Bar kind = Bar::Ratio;
    double bar = 0;  // the highest ratio, or the most milliseconds per action
    double perAction = 1;  // actions in one timed run (milliseconds are per action)
};

// Collects the rows and prints each as it comes; finish() gives the exit status: 2 when
// a row is past its bar (never in --small runs), else 0.
class Results {
public:
    explicit Results(const Options& options);
    void add(const Row& row);
    int finish() const;

private:
    const Options& options_;
    bool failed_ = false;
};

// Parses the options and runs the benchmark body with them; a fault (an exception, a floor
// that disagrees with the program) is printed and gives exit status 1.
int runMain(int argc, char** argv, const std::function<int(const Options&)>& body);

// A league in the current folder: 4 courses, teams of equal size (100 teams, or one per
// 10 players in smaller leagues), the players left over as substitutes, players with full
// histories and names spread over the alphabet ("Quinlan, Mara B."), and `rounds` round
// records (two per match, paired teams; at most one per player).
struct LeagueSize {
    int players = 1000;
    int rounds = 400;
};
int teamsFor(int players);
std::string playerName(int id);
void buildLeague(db::League& league, LeagueSize size);

// A season of `weeks` processing runs in the ledger of a league buildLeague made, as the
// runs would have recorded them: every player plays every week (the teams paired 1-2, 3-4,
// ..., each player against the one in his place on the other team, or the course when his
// team has no partner), his handicap going down a little each week. One transaction.
void buildLedger(db::League& league, int weeks);

// ---- weeks of a league --------------------------------------------------------------------

// A run's double check answered Yes; a message is a run that does not go through, which
// stops the benchmark.
struct YesToRuns : processing::ProcessingDialogs {
    void message(std::string_view text) override;
    bool confirm(std::string_view) override { return true; }
};
// The clock at 7 p.m. of week w of 2026, a week apart: every set has a stamp of its own.
void atWeek(int week);
// The league's round records in player order, and the same entered again for a later week
// (in one transaction).
std::vector<db::RoundRecord> roundRecords(db::League& league);
void enterRounds(db::League& league, const std::vector<db::RoundRecord>& rounds);
// The configuration's BackUps Retained.
void setBackUpsRetained(db::League& league, int sets);

// The floors' own SQLite: a connection to the league file with the store's settings.
class RawDb {
public:
    explicit RawDb(const std::string& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3* get() const { return db_; }
    void exec(const std::string& sql) const;

private:
    sqlite3* db_ = nullptr;
};

class RawStatement {
public:
    RawStatement(const RawDb& db, const std::string& sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    sqlite3_stmt* get() const { return st_; }
    bool step();  // true for a row; throws on an error
    void reset();

private:
    sqlite3_stmt* st_ = nullptr;
};

// "Name","Address1",...: every column of the layout in field order.
std::string columnList(const store::Layout& layout);
// A row of columnList(layout) from column `first` on, into the record's packed bytes,
// with the store's conversion: integers and doubles as they are, text from UTF-8 to the
// PC character set (plain ASCII copied), blank-padded to its field.
void readRecord(sqlite3_stmt* st, int first, const store::Layout& layout, uint8_t* out);
// The record's packed bytes bound as parameters first, first + 1, ... in columnList order,
// as the store binds them (text without trailing blanks, as UTF-8).
void bindRecord(sqlite3_stmt* st, int first, const store::Layout& layout, const uint8_t* in);
// Every record of the table in the order given, packed as the store packs it.
std::string packedRecords(const RawDb& db, const store::Layout& layout, const std::string& order);

// A value as SQLite holds it, with its type.
struct SqlValue {
    int type = SQLITE_NULL;
    long long i = 0;
    double d = 0;
    std::string s;
    bool operator==(const SqlValue&) const = default;
};

// Tables the program keeps beside the record tables (the season's ledger, the steps Undo
// takes back), as the file holds them: the SQL that makes them and their indexes in the
// order made, and each table's rows in the order of its first two columns.
struct SideTables {
    std::vector<std::string> schema;
    std::map<std::string, std::vector<std::vector<SqlValue>>> rows;
    bool operator==(const SideTables&) const = default;
};
// Those of the file whose names begin with `prefix` ("Ledger", "Step").
SideTables sideTables(const std::string& path, const std::string& prefix);
// The floors' part of them: the tables made, as the program makes them the first time, and
// the rows inserted one by one.
void writeSideTables(const RawDb& db, const SideTables& tables);

// The floors' own way of writing files as the program must: each file written beside its
// target and synced, then all renamed into place and the folder synced. Throws on a fault.
void writeDurably(const std::vector<std::pair<std::string, std::string>>& files);

// A number as text, the least a floor does to show one: std::to_chars.
void appendNumber(std::string& out, double v);
void appendNumber(std::string& out, long long v);

// A text column as a PC text field.
void textInto(sqlite3_stmt* st, int column, char* out, int size);
template <std::size_t N>
db::Text<N> textColumn(sqlite3_stmt* st, int column) {
    db::Text<N> t;
    textInto(st, column, t.data(), static_cast<int>(N));
    return t;
}

}  // namespace ludrix::bench
