/*
 * Times operations against minimal SQLite and file-system counterparts, prints a verdict for each,
 * and builds the leagues they run on. Control enters at runMain, which hands parsed options to a
 * body; the body times pairs through timeBoth or timeEach, adds them to a Results and returns the
 * status of finish(). buildLeague has to come before buildLedger, which counts the players in the
 * table and takes IDs to run from 1, team by team. columnList, readRecord and bindRecord walk a
 * layout's fields in the same order, so a change to one has to be made in all three. Errors travel
 * as exceptions, which runMain turns into status 1.
 */
#include "bench/bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <set>
#include <stdexcept>

#include "common/clock.h"
#include "common/cp437.h"
#include "ledger/ledger.h"
#include "testing/large_league.h"

namespace ludrix::bench {

// A --players with no number after it, or with one that is not above zero, falls through to the
// last branch and is reported as unknown.
Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--small") {
            o.small = true;
        } else if (a == "--rows") {
            o.rowsOnly = true;
        } else if (a == "--heading") {
            o.headingOnly = true;
        } else if (a == "--players" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            o.sizes = {std::atoi(argv[++i])};
        } else {
            throw std::invalid_argument("unknown option " + a +
                                        " (--small, --rows, --heading, --players N)");
        }
    }
    // The defaults are chosen after the loop, so the order of the options does not matter:
    // --players keeps its size beside --small, which then only lowers the repetitions and lifts
    // the bars.
    if (o.sizes.empty()) {
        o.sizes = o.small ? std::vector<int>{100} : std::vector<int>{1000, 10000, 32000};
    }
    if (o.small) o.repetitions = 2;
    return o;
}

namespace {

using Clock = std::chrono::steady_clock;


// Takes a copy because it sorts. Needs at least one value; an even count gives the mean of the
// middle two, so 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

// tm counts years from 1900 and months from 0, so 11 is December. The date has to stay equal to
// kFixedDate, which floors write.
void fixClock() {
    std::tm at{};
    at.tm_year = 2026 - 1900;
    at.tm_mon = 11;
    at.tm_mday = 22;
    at.tm_hour = 19;
    at.tm_min = 30;
    clock::setFixed(at);
}

double secondsOf(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The two operations alternate within one loop, so a slow spell of the machine falls on both and
// not on one alone. The first call of each only warms the caches and its time is dropped.
// repetitions must be at least 1 for the medians.
Timing timeEach(int repetitions, const std::function<double()>& program,
                const std::function<double()>& floor) {
    program();
    floor();
    std::vector<double> a, b;
    for (int i = 0; i < repetitions; ++i) {
        a.push_back(program());
        b.push_back(floor());
    }
    return {median(a), median(b)};
}

Timing timeBoth(int repetitions, const std::function<void()>& program,
                const std::function<void()>& floor, const std::function<void()>& prepare) {
    // Wraps an operation as one that returns its own seconds, so that timeEach can do the rest.
    // prepare runs before secondsOf starts its clock; an empty one tests false and is skipped.
    auto timed = [&](const std::function<void()>& f) {
        return [&] {
            if (prepare) prepare();
            return secondsOf(f);
        };
    };
    return timeEach(repetitions, timed(program), timed(floor));
}

// Keeps a reference to the options, which must outlive this object. Printing the heading here is
// what lets runMain serve --heading by constructing a Results and nothing more.
Results::Results(const Options& options) : options_(options) {
    if (options_.rowsOnly) return;
    std::printf("%-40s %7s %11s %11s %7s %9s  %s\n", "benchmark", "players", "program ms",
                "floor ms", "ratio", "bar", "");
}

void Results::add(const Row& row) {
    // Turns seconds into milliseconds per action: 0.5 s for 100 actions is 0.5 * 1000 / 100 = 5
    // ms. Megabytes pass through unscaled.
    const double scale = row.kind == Bar::Megabytes ? 1 : 1e3 / row.perAction;
    const double programMs = row.seconds.program * scale;
    const double floorMs = row.seconds.floor * scale;
    // Taken from the unscaled figures, so perAction has no effect on it. A floor of zero gives 0
    // instead of a division by zero.
    const double ratio = row.seconds.floor > 0 ? row.seconds.program / row.seconds.floor : 0;
    const double measured = row.kind == Bar::Ratio ? ratio : programMs;
    // A value equal to its bar still passes.
    const bool past = measured > row.bar;
    char bar[32];
    std::snprintf(bar, sizeof bar,
                  row.kind == Bar::Ratio          ? "%.2f"
                  : row.kind == Bar::Milliseconds ? "%.0f ms"
                                                  : "%.0f MB",
                  row.bar);
    const char* verdict = options_.small ? "(small run)" : past ? "PAST THE BAR" : "ok";
    std::printf("%-40s %7d %11.4f %11.4f %7.2f %9s  %s\n", row.what.c_str(), row.players,
                programMs, floorMs, ratio, bar, verdict);
    // Flushed row by row, so that a long run shows its progress through a pipe and the rows stay
    // ahead of an error that runMain prints later.
    std::fflush(stdout);
    if (past && !options_.small) failed_ = true;
}

// 2 keeps a missed bar apart from the 1 that runMain returns for an exception.
int Results::finish() const {
    return failed_ ? 2 : 0;
}

int runMain(int argc, char** argv, const std::function<int(const Options&)>& body) {
    const char* name = argc > 0 ? argv[0] : "benchmark";
    try {
        const Options options = parseOptions(argc, argv);
        if (options.headingOnly) {
            Results heading(options);
            return 0;
        }
        return body(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

// ---- the league -------------------------------------------------------------------------

int teamsFor(int players) {
    // 100 players make 10 teams, 1,000 and more make 100, and fewer than 20 make one.
    return std::clamp(players / 10, 1, 100);
}

// Reads id - 1 as a number of mixed base: the surname changes fastest, then the first name, then
// the initial. ID 53 is "Abbott, Ben A." and ID 2081 is "Abbott, Ada B.". Names repeat only after
// 52 * 40 * 26 = 54,080 IDs; id starts at 1.
std::string playerName(int id) {
    // Two surnames for each letter, so that a first letter narrows a list to about 1/26.
    static const char* const kSurnames[] = {
        "Abbott",  "Avery",   "Barlow",  "Brennan", "Carver",  "Colby",   "Dalton",  "Drake",
        "Easton",  "Ellis",   "Fenwick", "Foster",  "Garner",  "Grady",   "Hale",    "Hutton",
        "Ingram",  "Irwin",   "Jarvis",  "Joyce",   "Keller",  "Kirby",   "Lang",    "Lowell",
        "Mercer",  "Morrow",  "Nash",    "Norris",  "Oakley",  "Orton",   "Parrish", "Porter",
        "Quinlan", "Quimby",  "Radley",  "Rowe",    "Sawyer",  "Stroud",  "Talbot",  "Tucker",
        "Upton",   "Usher",   "Vance",   "Vickers", "Walsh",   "Wheeler", "Xavier",  "Xiong",
        "Yates",   "York",    "Zeller",  "Zimmer"};
    static const char* const kFirst[] = {
        "Ada",   "Ben",  "Cora", "Dale", "Edna", "Finn", "Gail", "Hugh", "Iris", "Jack",
        "Kay",   "Leon", "Mara", "Ned",  "Opal", "Pete", "Rita", "Sam",  "Tess", "Ulf",
        "Vera",  "Walt", "Yvon", "Zane", "Alma", "Bart", "Cleo", "Dirk", "Eva",  "Fred",
        "Greta", "Hank", "Ines", "Joel", "Kurt", "Lena", "Milo", "Nora", "Otto", "Paula"};
    constexpr int kS = std::size(kSurnames), kF = std::size(kFirst);
    const int i = id - 1;
    const char initial = static_cast<char>('A' + (i / (kS * kF)) % 26);
    return std::string(kSurnames[i % kS]) + ", " + kFirst[(i / kS) % kF] + " " + initial + ".";
}

void buildLeague(db::League& league, LeagueSize size) {
    const int teams = teamsFor(size.players);
    testing::LargeLeagueSize s;
    s.teams = teams;
    // Whole division: 1,234 players in 100 teams are 12 to a team, and the 34 left over become
    // substitutes.
    s.playersPerTeam = size.players / teams;
    // Capped at the players who have a team, so substitutes do not count towards the rounds.
    s.rounds = std::min(size.rounds, s.playersPerTeam * teams);
    s.substitutes = size.players - s.playersPerTeam * teams;
    s.name = playerName;
    testing::buildLargeLeague(league, s);
    // Each team names its first two players as those of its last processed round, as the
    // standings show them; the players have the addresses of a mailing list.
    store::Transaction tx(league.database());
    // The edits go through the table's own buffer, which is what update() writes, so the loop
    // variable is unused. This relies on each step of records() leaving the current row in that
    // buffer.
    for (const db::PlayerRecord& p : league.player.records("IDIndex")) {
        (void)p;
        db::PlayerRecord& r = league.player.buf;
        r.Address1 = std::to_string(r.ID % 900 + 1) + " Main Street";
        if (r.ID % 3 == 0) r.Address2 = "Apartment " + std::to_string(r.ID % 40 + 1);
        r.City = r.ID % 2 ? "Springfield" : "Riverside";
        r.State = "IL";
        r.ZipCode = std::to_string(62700 + r.ID % 90);
        r.Phone = "555-" + std::to_string(1000 + r.ID % 9000);
        league.player.update();
    }
    league.team.setIndex("IDIndex");
    for (league.team.moveFirst(); !league.team.eof(); league.team.moveNext()) {
        league.team.retrieve();
        // IDs run team by team, so with 10 players to a team, team 3 starts at 21. At 32,000
        // players the highest value stored is 31,682, which still fits int16_t.
        const int first = (league.team.buf.ID - 1) * s.playersPerTeam + 1;
        league.team.buf.Player1 = static_cast<int16_t>(first);
        // Zero stands for no second player when a team has only one.
        league.team.buf.Player2 = static_cast<int16_t>(s.playersPerTeam > 1 ? first + 1 : 0);
        league.team.update();
    }
    tx.commit();
}

// ---- weeks of a league --------------------------------------------------------------------

void YesToRuns::message(std::string_view text) {
    throw std::runtime_error("the run said: " + std::string(text));
}

void atWeek(int week) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mday = 1 + 7 * week;
    t.tm_hour = 19;
    // Normalizes the day of the month: week 5 sets January 36, which becomes February 5. Without
    // this call the clock would be given a date that does not exist.
    std::mktime(&t);
    clock::setFixed(t);
}

// Returns copies, so the rounds can be entered again after processing has changed the table or the
// league has been closed.
std::vector<db::RoundRecord> roundRecords(db::League& league) {
    std::vector<db::RoundRecord> rounds;
    for (const db::RoundRecord& r : league.round.records("IDIndex")) rounds.push_back(r);
    return rounds;
}

void enterRounds(db::League& league, const std::vector<db::RoundRecord>& rounds) {
    store::Transaction tx(league.database());
    for (const db::RoundRecord& r : rounds) {
        league.round.buf = r;
        league.round.insert();
    }
    tx.commit();
}

// Carries two things from week to week: each player's handicap and each team's total. Both are
// indexed by ID, hence the extra element at 0. Substitutes have a handicap here but play no
// rounds, since the loops cover perTeam players of each team.
void buildLedger(db::League& league, int weeks) {
    const int players = static_cast<int>(league.player.table().count());
    const int teams = teamsFor(players), perTeam = players / teams;
    std::vector<double> handicap(static_cast<std::size_t>(players) + 1);
    // Starting handicaps run from 2.4 to 16.8.
    for (int p = 1; p <= players; ++p) handicap[p] = (p % 19) * 0.8 + 2.4;
    std::vector<double> total(static_cast<std::size_t>(teams) + 1, 0);
    store::Transaction tx(league.database());
    for (int w = 1; w <= weeks; ++w) {
        char date[32];
        // Four weeks to a month from March, on days 1, 8, 15 and 22: week 6 is 04-08-2026. Up to
        // 40 weeks stay within December.
        std::snprintf(date, sizeof date, "%02d-%02d-2026", 3 + (w - 1) / 4, 1 + 7 * ((w - 1) % 4));
        ledger::RunRows rows;
        rows.run.date = date;
        rows.run.time = "19:00:00";
        rows.run.settings = {2, 4, 0, 5, 80, 0, 0, 99};
        // Builds one player's round and also moves his handicap on, so it must be called once per
        // player and week. It stores a copy in the rows and returns another for the match.
        const auto round = [&](int p, int team, int opponent, int match) {
            ledger::Round r;
            r.player = p;
            r.name = db::Text<30>(playerName(p)).trimmed();
            r.team = team;
            r.opponent = opponent;
            r.course = w % 4 + 1;
            for (int h = 0; h < 9; ++h) r.holes[h] = 3 + (p + h * 5 + w) % 5;
            for (int h : r.holes) r.gross += h;
            r.par = 36;
            // Cut to whole strokes, and read before the handicap is replaced below: both this and
            // handicapBefore need the old value.
            r.strokes = static_cast<int>(handicap[p]);
            r.fullHandicap = std::max(0, r.gross - r.par);
            r.handicapBefore = handicap[p];
            // One new value and four times the old handicap, averaged over five. Player 1 in week
            // 1 has 3.2 and a gross of 45, so 9 over par: (7.2 + 4 * 3.2) / 5 = 4.0 is his
            // handicap for week 2.
            r.used = {r.fullHandicap * 0.8, handicap[p], handicap[p], handicap[p], handicap[p]};
            for (double u : r.used) r.usedSum += static_cast<float>(u);
            r.sum = r.usedSum;
            r.count = 5;
            handicap[p] = r.sum / 5;
            r.handicapAfter = handicap[p];
            r.match = match;
            rows.rounds.push_back(r);
            return r;
        };
        for (int t = 1; t <= teams; t += 2) {
            const bool paired = t + 1 <= teams;
            for (int slot = 0; slot < perTeam; ++slot) {
                // The opponent holds the same place on the next team, perTeam IDs further on: with
                // 10 to a team, team 3 and slot 4 give players 25 and 35. Zero means no opponent.
                const int a = (t - 1) * perTeam + slot + 1, b = paired ? a + perTeam : 0;
                // The position this match will take in rows.matches. Both rounds carry it, so
                // exactly one match has to be pushed for each slot, after its rounds.
                const int match = static_cast<int>(rows.matches.size());
                const ledger::Round ra = round(a, t, b, match);
                ledger::Match m;
                m.course = ra.course;
                m.a = {a, t, ra.strokes, ra.gross - ra.strokes, ra.holes, 9.f};
                if (paired) {
                    const ledger::Round rb = round(b, t + 1, a, match);
                    m.b = {b, t + 1, rb.strokes, rb.gross - rb.strokes, rb.holes, 9.f};
                } else {
                    // The course as opponent: no player or team, no strokes, and nine fours for a
                    // net 36.
                    m.b = {0, 0, 0, 36, {4, 4, 4, 4, 4, 4, 4, 4, 4}, 9.f};
                }
                rows.matches.push_back(m);
            }
        }
        for (int t = 1; t <= teams; ++t) {
            const double week = 9.0 * perTeam + (t % 3) * 2;
            // Added before the row is built, so the total in the row includes the week itself.
            total[t] += week;
            rows.teams.push_back({t, "Team " + std::to_string(t), t % 2 ? t + 1 : t - 1, 70, 72,
                                  (t - 1) * perTeam + 1, (t - 1) * perTeam + 2,
                                  static_cast<float>((t % 3) * 2), 0, week, total[t]});
        }
        const std::string stamp = std::string(" Date:") + date + "  Time:19:00:00";
        // The number cycles through 1 to 20: week 1 gives 2, week 19 gives 20 and week 20 gives 1.
        // The last value is true for the first week only.
        ledger::recordRun(league.database(), rows, {w % 20 + 1, stamp, w == 1});
    }
    tx.commit();
}

void setBackUpsRetained(db::League& league, int sets) {
    // Loaded first because storeConfig takes a whole record: the other settings have to be carried
    // over unchanged.
    league.loadConfig();
    db::ConfigRecord settings = league.config.buf;
    settings.Bufiles = static_cast<int16_t>(sets);
    league.storeConfig(settings);
}

// ---- the floors' SQLite -------------------------------------------------------------------

RawDb::RawDb(const std::string& path) {
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
    // SQLITE_OPEN_NOMUTEX means that one connection must not be used by two threads at once.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open " + path);
    }
    // These decide what a commit costs, so a floor is only comparable while they match the
    // store's. A negative cache size is in KiB: 32 MiB.
    exec("PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE; PRAGMA cache_size=-32768");
}

RawDb::~RawDb() {
    // The v2 form accepts statements that are still open and finishes closing once they are
    // finalized.
    sqlite3_close_v2(db_);
}

void RawDb::exec(const std::string& sql) const {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    }
}

RawStatement::RawStatement(const RawDb& db, const std::string& sql) {
    if (sqlite3_prepare_v3(db.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) !=
        SQLITE_OK) {
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db.get()));
    }
}

RawStatement::~RawStatement() {
    sqlite3_finalize(st_);
}

// For an INSERT, false means that it succeeded, so callers may ignore the result: failures leave
// as exceptions.
bool RawStatement::step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(sqlite3_db_handle(st_)));
}

void RawStatement::reset() {
    // The return code only repeats the error of the last step, which step() has already thrown.
    // Bound values survive a reset.
    sqlite3_reset(st_);
}

// A field with count 3 named Hole becomes "Hole_1","Hole_2","Hole_3". readRecord and bindRecord
// use one column for a text field whatever its count, so text fields need a count of 1.
std::string columnList(const store::Layout& layout) {
    std::string s;
    for (const auto& f : layout.fields) {
        for (int i = 0; i < f.count; ++i) {
            if (!s.empty()) s += ",";
            s += "\"" + (f.count == 1 ? f.name : f.name + "_" + std::to_string(i + 1)) + "\"";
        }
    }
    return s;
}

// order is pasted into the SQL as it stands, so it can name several columns. The result is the
// number of rows times layout.length bytes long.
std::string packedRecords(const RawDb& db, const store::Layout& layout, const std::string& order) {
    RawStatement st(
        db, "SELECT " + columnList(layout) + " FROM \"" + layout.table + "\" ORDER BY " + order);
    std::string bytes;
    // Reused for each row. Every field is overwritten in full, and bytes that belong to no field
    // keep the zeros set here, so equal rows give equal bytes.
    std::vector<uint8_t> record(static_cast<std::size_t>(layout.length));
    while (st.step()) {
        readRecord(st.get(), 0, layout, record.data());
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return bytes;
}

SideTables sideTables(const std::string& path, const std::string& prefix) {
    SideTables t;
    RawDb db(path);
    // substr compares the prefix exactly, where LIKE would ignore case and treat an underscore as
    // a wildcard. Entries without SQL, such as SQLite's automatic indexes, are left out because
    // they could not be replayed.
    RawStatement schema(db,
                        "SELECT name, type, sql FROM sqlite_master WHERE substr(name, 1, ?1) = ?2 "
                        "AND sql IS NOT NULL ORDER BY rowid");
    sqlite3_bind_int(schema.get(), 1, static_cast<int>(prefix.size()));
    sqlite3_bind_text(schema.get(), 2, prefix.c_str(), -1, SQLITE_TRANSIENT);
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
        // Sorting by columns 1 and 2 makes two files comparable whatever their insertion order; a
        // table needs at least two columns for it.
        RawStatement st(db, "SELECT * FROM \"" + table + "\" ORDER BY 1, 2");
        // Creates the entry even for a table without rows, so an empty table still counts when two
        // SideTables are compared.
        auto& rows = t.rows[table];
        while (st.step()) {
            std::vector<SqlValue> row;
            for (int c = 0; c < sqlite3_column_count(st.get()); ++c) {
                SqlValue v;
                // Asked before the value is read, because SQLite leaves the type undefined once a
                // read has converted the column.
                v.type = sqlite3_column_type(st.get(), c);
                if (v.type == SQLITE_INTEGER) v.i = sqlite3_column_int64(st.get(), c);
                if (v.type == SQLITE_FLOAT) v.d = sqlite3_column_double(st.get(), c);
                if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
                    // SQLite returns a null pointer for a zero-length blob, hence the empty string
                    // in its place.
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st.get(), c));
                    v.s.assign(bytes ? bytes : "",
                               static_cast<std::size_t>(sqlite3_column_bytes(st.get(), c)));
                }
                row.push_back(v);
            }
            rows.push_back(std::move(row));
        }
    }
    return t;
}

// Replays the schema before the rows, so the inserts also pay for keeping the indexes up to date.
// It opens no transaction; unless the caller has one open, each statement commits by itself.
void writeSideTables(const RawDb& db, const SideTables& tables) {
    for (const std::string& sql : tables.schema) db.exec(sql);
    for (const auto& [table, rows] : tables.rows) {
        // An empty table has no first row from which to count the columns.
        if (rows.empty()) continue;
        std::string values = "?";
        for (std::size_t c = 1; c < rows.front().size(); ++c) values += ", ?";
        RawStatement st(db, "INSERT INTO \"" + table + "\" VALUES (" + values + ")");
        for (const auto& row : rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                const SqlValue& v = row[c];
                const int p = static_cast<int>(c) + 1;
                const int n = static_cast<int>(v.s.size());
                if (v.type == SQLITE_INTEGER) sqlite3_bind_int64(st.get(), p, v.i);
                if (v.type == SQLITE_FLOAT) sqlite3_bind_double(st.get(), p, v.d);
                // SQLITE_STATIC makes no copy: the strings belong to tables, which outlives the
                // step.
                if (v.type == SQLITE_TEXT)
                    sqlite3_bind_text(st.get(), p, v.s.data(), n, SQLITE_STATIC);
                if (v.type == SQLITE_BLOB)
                    sqlite3_bind_blob(st.get(), p, v.s.data(), n, SQLITE_STATIC);
                // Bindings outlast reset(), so without this a null would take the value of the row
                // before.
                if (v.type == SQLITE_NULL) sqlite3_bind_null(st.get(), p);
            }
            st.step();
            // SQLite refuses new bindings on a stepped statement until it is reset.
            st.reset();
        }
    }
}

// The order gives the durability: contents reach the disk before any rename, so an interruption
// leaves each target with its old or its new contents, whole.
void writeDurably(const std::vector<std::pair<std::string, std::string>>& files) {
    auto fail = [](const std::string& name) {
        throw std::runtime_error("the floor cannot write " + name + ": " + std::strerror(errno));
    };
    for (const auto& [name, bytes] : files) {
        // Beside the target, so that the rename stays within one file system.
        const std::string temp = name + ".floor";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) fail(temp);
        std::size_t done = 0;
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) fail(temp);
            done += static_cast<std::size_t>(n);
        }
        // Many files are flushed with one sync of the file system after the last.
        if ((files.size() == 1 && ::fsync(fd) != 0) || ::close(fd) != 0) fail(temp);
    }
    if (files.size() > 1) {
        // Any descriptor on the file system will do for syncfs. The current folder is used, so a
        // set of several files has to lie on the same file system as it.
        const int any = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (any < 0 || ::syncfs(any) != 0) fail("the file system");
        ::close(any);
    }
    std::set<std::string> folders;  // each synced once
    for (const auto& [name, bytes] : files) {
        if (::rename((name + ".floor").c_str(), name.c_str()) != 0) fail(name);
        const auto slash = name.rfind('/');
        folders.insert(slash == std::string::npos ? "." : name.substr(0, slash));
    }
    // A rename is an entry in its folder, so the folder needs a sync of its own.
    for (const std::string& folder : folders) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

// Gives the shortest digits that read back as the same double, whatever the locale. to_chars
// writes no terminator, so r.ptr marks the end.
void appendNumber(std::string& out, double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendNumber(std::string& out, long long v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Fills exactly size bytes: "Ed" in a field of 5 becomes "Ed" and three blanks, a null column
// becomes all blanks, and longer text is cut.
void textInto(sqlite3_stmt* st, int column, char* out, int size) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes(st, column));
    std::string_view text(p ? p : "", p ? n : 0);
    std::string pc;
    if (std::any_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F;
        })) {
        pc = cp437::fromUtf8(text);
        // text now points into pc, which is declared outside the block to live until the copy.
        // Converting before the cut makes the limit count PC characters, not UTF-8 bytes.
        text = pc;
    }
    const std::size_t k = std::min(text.size(), static_cast<std::size_t>(size));
    std::memcpy(out, text.data(), k);
    std::memset(out + k, ' ', static_cast<std::size_t>(size) - k);
}

// The reverse of readRecord. SQLite numbers parameters from 1 but columns from 0, so first
// normally differs between the two. A blank text field is bound as an empty string, not as null.
void bindRecord(sqlite3_stmt* st, int first, const store::Layout& layout, const uint8_t* in) {
    int p = first;
    for (const auto& f : layout.fields) {
        if (f.type == store::FieldType::Text) {
            const char* text = reinterpret_cast<const char*>(in + f.offset);
            std::size_t n = static_cast<std::size_t>(f.textLength);
            while (n > 0 && text[n - 1] == ' ') --n;
            const std::string utf8 = cp437::toUtf8(std::string_view(text, n));
            // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 ends with this pass of the
            // loop.
            sqlite3_bind_text(st, p++, utf8.data(), static_cast<int>(utf8.size()),
                              SQLITE_TRANSIENT);
            continue;
        }
        for (int i = 0; i < f.count; ++i, ++p) {
            if (f.type == store::FieldType::Int16) {
                int16_t v;
                // Copied with memcpy because a packed field may lie at an unaligned offset. Types
                // other than Text and Int16 are handled as 8-byte doubles.
                std::memcpy(&v, in + f.offset + 2 * i, 2);
                sqlite3_bind_int(st, p, v);
            } else {
                double v;
                std::memcpy(&v, in + f.offset + 8 * i, 8);
                sqlite3_bind_double(st, p, v);
            }
        }
    }
}

void readRecord(sqlite3_stmt* st, int first, const store::Layout& layout, uint8_t* out) {
    int c = first;
    for (const auto& f : layout.fields) {
        if (f.type == store::FieldType::Text) {
            textInto(st, c++, reinterpret_cast<char*>(out + f.offset), f.textLength);
            continue;
        }
        for (int i = 0; i < f.count; ++i, ++c) {
            if (f.type == store::FieldType::Int16) {
                // A null column reads as 0, and the value is narrowed to the 16 bits the record
                // holds.
                const auto v = static_cast<int16_t>(sqlite3_column_int(st, c));
                std::memcpy(out + f.offset + 2 * i, &v, 2);
            } else {
                const double v = sqlite3_column_double(st, c);
                std::memcpy(out + f.offset + 8 * i, &v, 8);
            }
        }
    }
}

}  // namespace ludrix::bench
