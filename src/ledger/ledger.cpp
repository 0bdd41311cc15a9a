/*
 * Keeps the history of a league's weekly runs in SQLite tables beside its other data: backup sets,
 * runs with their rounds, matches, names and team weeks, season starts and corrections. Writers
 * work inside a store::Transaction and commit last; the first write creates the tables, while
 * readers answer with nothing when there are none. Both refuse a ledger of another schema version.
 * SetID and RunID carry the order of time, so a correction or a restore acts on everything from
 * one ID on. A correction moves the rows it replaces into copies, and a restore puts those back
 * before it cuts off what came later.
 */
#include "ledger/ledger.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "common/cp437.h"
#include "ledger/ledger_sql.h"

namespace ludrix::ledger {
namespace {

using Sql = store::Query;
using sql::Binder;
using sql::Reader;

// The index is the numeric value of SetPurpose, so the order here must follow the enum; slot 0 has
// no text and is stored as NULL. The words are kept in the database, and copyForRestore looks for
// 'run' in its SQL, so changing one would orphan the rows already written.
constexpr const char* kPurposes[] = {nullptr, "run", "new season", "correction", "migration"};

std::optional<std::string> purposeText(SetPurpose p) {
    const char* text = kPurposes[static_cast<int>(p)];
    return text ? std::optional<std::string>(text) : std::nullopt;
}

SetPurpose purposeOf(const std::optional<std::string>& text) {
    // Starts at 1 because slot 0 is a null pointer, which cannot be compared as text. NULL and
    // words not in the table both end as Unknown.
    for (std::size_t p = 1; p < std::size(kPurposes); ++p) {
        if (text == kPurposes[p]) return static_cast<SetPurpose>(p);
    }
    return SetPurpose::Unknown;
}

bool tablesExist(store::Database& db) {
    // LedgerInfo stands for the whole ledger, since ensureTables creates the tables together.
    Sql s(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'LedgerInfo'");
    const bool found = s.next();
    return found;
}

// The schema version of the ledger's LedgerInfo in the schema `in` ("main", ...); a ledger
// of a version this program does not know is not touched.
void checkVersion(store::Database& db, const std::string& in = "main") {
    // A schema name cannot be a bound parameter, so it is joined into the text. An empty
    // LedgerInfo counts as version 0.
    Sql s(db, "SELECT Version FROM " + in + ".LedgerInfo");
    const long long version = s.next() ? s.integer(0) : 0;
    if (version != kSchemaVersion) {
        throw store::StoreError("The season's ledger in ludrix.mdb has the version " +
                                std::to_string(version) +
                                ", which this program does not know (it knows " +
                                std::to_string(kSchemaVersion) + "); it was left as it is");
    }
}

// Whether there is a ledger to read (of this version).
bool present(store::Database& db) {
    if (!tablesExist(db)) return false;
    checkVersion(db);
    return true;
}

// Creates the tables on the first write. A ledger begun on a league with sets from before
// it is complete from its first run on (RunID 1); otherwise from the league's start.
void ensureTables(store::Database& db, bool firstSet) {
    // The callers have a transaction open, so the tables and the row with their version appear
    // together.
    if (present(db)) return;
    for (const std::string& statement : sql::schema()) Sql(db, statement).run();
    Sql info(db, "INSERT INTO LedgerInfo (Version, CompleteFrom) VALUES (?1, ?2)");
    info.bind(1, kSchemaVersion);
    // NULL in CompleteFrom means that nothing is missing since the league's start; a number is the
    // first RunID from which the ledger is complete.
    if (firstSet) {
        info.bindNull(2);
    } else {
        info.bind(2, 1);
    }
    info.run();
}

// Runs a query with one parameter and returns the first column of its first row, or 0 if there is
// no row.
long long singleValue(store::Database& db, const std::string& text, long long key) {
    Sql s(db, text);
    s.bind(1, key);
    const long long value = s.next() ? s.integer(0) : 0;
    return value;
}

template <class Row, class Read>
std::vector<Row> readAll(Sql& s, Read read) {
    std::vector<Row> rows;
    while (s.next()) {
        // A new Reader for each row starts again at the first column; read must then take the
        // columns in the order of the SELECT.
        Reader c(s);
        rows.push_back(read(c));
    }
    return rows;
}

// The names of the run's players where the ledger has none for them yet or another one:
// each name is kept from the run that first had it. One query finds the names it has.
void recordNames(store::Database& db, const RunRows& rows) {
    std::map<int, std::string> names;  // PC text
    // emplace keeps the first name if a player has several rounds in the run.
    for (const Round& r : rows.rounds) names.emplace(r.player, r.name);
    // Builds a JSON array such as [3,7] for json_each, so one bound text carries any number of
    // players. Past the opening bracket the size is above 1, which is when a comma is needed.
    std::string players = "[";
    for (const auto& [player, name] : names) {
        players += (players.size() > 1 ? "," : "") + std::to_string(player);
    }
    // The latest name before the run: of the runs recorded so far, or, for a run that a
    // correction records anew, of those before it.
    Sql known(db,
              "SELECT j.value, (SELECT n.Name FROM LedgerName n WHERE n.PlayerID = j.value "
              "AND n.RunID < ?2 ORDER BY n.RunID DESC LIMIT 1) FROM json_each(?1) j");
    known.bind(1, std::string_view(players + "]"));
    known.bind(2, rows.run.id);
    while (known.next()) {
        const int player = static_cast<int>(known.integer(0));
        // Names are stored as UTF-8 but compared as PC text. What stays in the map is a player
        // without an earlier name or with a different one, and just those are inserted.
        if (!known.isNull(1) && cp437::fromUtf8(known.text(1)) == names[player])
            names.erase(player);
    }
    Sql add(db, "INSERT INTO LedgerName (PlayerID, RunID, Name) VALUES (?1, ?2, ?3)");
    for (const auto& [player, name] : names) {
        Binder(add) << player << rows.run.id << cp437::toUtf8(name);
        add.run();
    }
}

}  // namespace

std::string Match::winners() const {
    std::string w;
    // One letter for each of the nine holes; the lower score wins. Scores of 4 and 5 give 'A', 5
    // and 4 give 'B', and equal scores give '='.
    for (int h = 0; h < 9; ++h)
        w += a.scores[h] < b.scores[h] ? 'A' : b.scores[h] < a.scores[h] ? 'B' : '=';
    return w;
}

// ---- backup set stamps --------------------------------------------------------------------

std::optional<StampTime> stampTime(std::string_view stamp) {
    // The layout is fixed: 6 characters of " Date:", 10 of date, 7 of "  Time:" and 8 of time, 31
    // in all. The length is tested first, because substr throws when its start lies beyond the
    // end. The digits themselves are not checked.
    if (stamp.size() != 31 || !stamp.starts_with(" Date:") || stamp.substr(16, 7) != "  Time:") {
        return std::nullopt;
    }
    return StampTime{std::string(stamp.substr(6, 10)), std::string(stamp.substr(23, 8))};
}

std::string calendarKey(std::string_view stamp) {
    const auto t = stampTime(stamp);
    if (!t) return std::string(stamp);
    // Puts the year first, then the two leading pairs of the date without their separators, then
    // the time, so that comparing keys as text compares them in time. A stamp of another layout is
    // its own key.
    return t->date.substr(6, 4) + t->date.substr(0, 2) + t->date.substr(3, 2) + t->time;
}

// ---- writing ------------------------------------------------------------------------------

namespace {

long long insertSet(store::Database& db, const SetWritten& set, SetPurpose purpose) {
    Sql s(db, "INSERT INTO LedgerSet (Number, Stamp, Purpose) VALUES (?1, ?2, ?3) RETURNING SetID");
    Binder(s) << set.number << set.stamp << purposeText(purpose);
    s.next();
    // The new ID has to be read while the RETURNING row is current, before run() takes the
    // statement on.
    const long long id = s.integer(0);
    s.run();
    return id;
}

// The season now and the number of its runs so far, in one query.
std::pair<int, int> seasonAndWeeks(store::Database& db) {
    // The season is the highest one found in either table, and at least 1. LedgerSeason counts
    // too, because a season just started has no runs yet: with season 2 started and all runs in
    // season 1 the result is 2 and 0. Each coalesce is needed because SQLite's max of several
    // values is NULL as soon as one of them is.
    Sql s(db,
          "SELECT s, (SELECT count(*) FROM LedgerRun WHERE Season = s) FROM (SELECT max(1, "
          "coalesce((SELECT max(Season) FROM LedgerSeason), 1), coalesce((SELECT max(Season) "
          "FROM LedgerRun), 1)) AS s)");
    s.next();
    const std::pair<int, int> now{static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1))};
    return now;
}

// The rows of the run rows.run.id: its rounds, names, matches and team weeks.
void insertRows(store::Database& db, const RunRows& rows) {
    // The column list gives both the names and the number of placeholders, so these stay in step;
    // sql::bind must bind an item's values in that same order. With seq, an item's position in its
    // vector, counted from 0, is stored as Seq. Rounds refer to their match by that number, so the
    // order of rows.matches must not change between filling and storing.
    const auto insertEach = [&](const char* table, const std::string& columns, bool seq,
                                const auto& items) {
        const std::string key = seq ? "RunID, Seq, " : "RunID, ";
        Sql s(db, std::string("INSERT INTO ") + table + " (" + key + columns + ") VALUES (" +
                      sql::placeholders(key + columns) + ")");
        for (std::size_t i = 0; i < items.size(); ++i) {
            Binder b(s);
            b << rows.run.id;
            if (seq) b << static_cast<long long>(i);
            sql::bind(b, items[i]);
            s.run();
        }
    };
    insertEach("LedgerRound", sql::kRoundColumns, true, rows.rounds);
    recordNames(db, rows);
    insertEach("LedgerMatch", sql::kMatchColumns, true, rows.matches);
    insertEach("LedgerTeam", sql::kTeamColumns, false, rows.teams);
}

// The run's rows, the tables there and of this version.
void insertRun(store::Database& db, RunRows& rows, long long setId) {
    Run& run = rows.run;
    const auto [season, weeks] = seasonAndWeeks(db);
    run.season = season;
    // Weeks are counted, not stored as a running number: after four runs in the season this one is
    // week 5, and the first run of a new season is week 1.
    run.week = weeks + 1;
    const std::string columns = "SetID, " + sql::kRunColumns;
    Sql r(db, "INSERT INTO LedgerRun (" + columns + ") VALUES (" + sql::placeholders(columns) +
                  ") RETURNING RunID");
    Binder rb(r);
    rb << setId;
    sql::bind(rb, run);
    r.next();
    run.id = r.integer(0);
    r.run();
    // The detail rows carry the RunID, so they can be written only after run.id is set. The caller
    // finds season, week and ID in its own rows afterwards.
    insertRows(db, rows);
}

// Whether the first correction has made its tables, in the schema `in`.
bool correctionsKept(store::Database& db, const std::string& in = "main") {
    Sql s(db, "SELECT 1 FROM " + in +
                  ".sqlite_master WHERE type = 'table' AND name = " + "'LedgerCorrection'");
    const bool found = s.next();
    return found;
}

// "a, b, c": the columns of the table.
std::string columnsOf(store::Database& db, const std::string& table) {
    Sql s(db, "SELECT name FROM pragma_table_info(?1)");
    s.bind(1, std::string_view(table));
    std::string columns;
    while (s.next()) columns += (columns.empty() ? "" : ", ") + s.text(0);
    return columns;
}

// Undoes each correction whose set is `setId` or later, newest first: the rows it replaced
// come back (with whatever followed them), its patches and copies go.
void undoCorrectionsFrom(store::Database& db, long long setId) {
    if (!correctionsKept(db)) return;
    // The IDs are collected first, so that the query on LedgerCorrection is over before rows are
    // deleted from that table. Newest first matters because a later correction's copies may hold
    // rows that an earlier one wrote: undoing the later one puts those back, and undoing the
    // earlier one then replaces them with the rows from before both.
    std::vector<long long> undone;
    {
        Sql s(db, "SELECT SetID FROM LedgerCorrection WHERE SetID >= ?1 ORDER BY SetID DESC");
        s.bind(1, setId);
        while (s.next()) undone.push_back(s.integer(0));
    }
    for (const long long by : undone) {
        Sql first(db, "SELECT min(RunID) FROM " + sql::replacedTable("LedgerRun") +
                          " WHERE BySetID = ?1");
        first.bind(1, by);
        // min() over no rows still returns one row, holding NULL, so both tests are needed.
        // Without copies no ledger rows are deleted, and just the traces of the correction go.
        const bool replaced = first.next() && !first.isNull(0);
        const long long from = replaced ? first.integer(0) : 0;
        for (const char* table : sql::kReplaced) {
            const std::string copy = sql::replacedTable(table);
            if (replaced) {
                // This also deletes runs recorded after the correction; the copies hold those that
                // existed when it was made.
                Sql drop(db, std::string("DELETE FROM ") + table + " WHERE RunID >= ?1");
                drop.bind(1, from);
                drop.run();
                // The columns are named because the copy has BySetID in front of them, so SELECT *
                // would give one value too many.
                const std::string columns = columnsOf(db, table);
                Sql back(db, std::string("INSERT INTO ") + table + " (" + columns + ") SELECT " +
                                 columns + " FROM " + copy + " WHERE BySetID = ?1");
                back.bind(1, by);
                back.run();
            }
            Sql gone(db, "DELETE FROM " + copy + " WHERE BySetID = ?1");
            gone.bind(1, by);
            gone.run();
        }
        for (const char* done : {"DELETE FROM LedgerSetPatch WHERE BySetID = ?1",
                                 "DELETE FROM LedgerCorrection WHERE SetID = ?1"}) {
            Sql s(db, done);
            s.bind(1, by);
            s.run();
        }
    }
}

}  // namespace

long long addSet(store::Database& db, const SetWritten& set, SetPurpose purpose) {
    store::Transaction tx(db);
    // set.first tells whether the league had no sets before this one, which decides what a new
    // ledger says about its completeness.
    ensureTables(db, set.first);
    const long long id = insertSet(db, set, purpose);
    tx.commit();
    return id;
}

void setPurpose(store::Database& db, long long setId, SetPurpose purpose) {
    store::Transaction tx(db);
    // Checks the version without asking whether there is a ledger, so one must already exist. The
    // same holds for the other writers that do not call ensureTables.
    checkVersion(db);
    Sql s(db, "UPDATE LedgerSet SET Purpose = ?2 WHERE SetID = ?1");
    // Bound by number, not by place in the text: the set is ?1 although ?2 comes first in the
    // statement.
    Binder(s) << setId << purposeText(purpose);
    s.run();
    tx.commit();
}

void recordRun(store::Database& db, RunRows& rows, long long setId) {
    store::Transaction tx(db);
    checkVersion(db);
    insertRun(db, rows, setId);
    tx.commit();
}

void recordRun(store::Database& db, RunRows& rows, const SetWritten& set) {
    store::Transaction tx(db);
    ensureTables(db, set.first);
    // The set and its run go into one transaction, so no set can be left marked as a run that was
    // not recorded. The other overload is for a set already stored by addSet.
    insertRun(db, rows, insertSet(db, set, SetPurpose::Run));
    tx.commit();
}

void startSeason(store::Database& db, long long setId) {
    store::Transaction tx(db);
    checkVersion(db);
    Sql s(db, "INSERT INTO LedgerSeason (Season, SetID) VALUES (?1, ?2)");
    // The + binds tighter than <<, so the value bound is the current season plus one. The next run
    // then belongs to that season, which has no runs yet, and becomes its week 1.
    Binder(s) << seasonAndWeeks(db).first + 1 << setId;
    s.run();
    tx.commit();
}

void recordCorrection(store::Database& db, long long correctionSetId,
                      const std::vector<RunRows>& rows, const std::vector<SetPatch>& patches) {
    store::Transaction tx(db);
    checkVersion(db);
    if (rows.empty()) throw store::StoreError("A correction replays at least its own week");
    // The replayed runs stand for the runs from the corrected week's on, one for one.
    const long long from = rows.front().run.id;
    // If the ledger has runs 5, 6 and 7 and the correction starts at 5, rows must hold exactly 5,
    // 6 and 7 in that order. A missing, extra or misplaced run would lose or mix up weeks once the
    // old rows are deleted, so this is checked before anything is changed.
    std::vector<long long> kept;
    for (const Run& r : runs(db)) {
        if (r.id >= from) kept.push_back(r.id);
    }
    bool oneForOne = kept.size() == rows.size();
    for (std::size_t i = 0; oneForOne && i < kept.size(); ++i)
        oneForOne = kept[i] == rows[i].run.id;
    if (!oneForOne) {
        throw store::StoreError(
            "The replayed weeks are not the runs of the ledger from the "
            "corrected week on");
    }
    if (!correctionsKept(db)) {
        for (const std::string& statement : sql::correctionSchema()) Sql(db, statement).run();
    }
    for (const char* table : sql::kReplaced) {
        // SELECT ?1, * relies on each copy having BySetID as its first column, followed by the
        // columns of the original in the same order.
        Sql keep(db, "INSERT INTO " + sql::replacedTable(table) + " SELECT ?1, * FROM " + table +
                         " WHERE RunID >= ?2");
        Binder(keep) << correctionSetId << from;
        keep.run();
    }
    // LedgerRun is not in this list: its rows are updated below, so that SetID, season and week
    // stay. LedgerName must be emptied before insertRows, which would otherwise find the names of
    // the old rows.
    for (const char* table : {"LedgerRound", "LedgerName", "LedgerMatch", "LedgerTeam"}) {
        Sql drop(db, std::string("DELETE FROM ") + table + " WHERE RunID >= ?1");
        drop.bind(1, from);
        drop.run();
    }
    // The run keeps its set, season, week, date and time; the settings are the replay's.
    Sql settings(db,
                 "UPDATE LedgerRun SET HolePoints = ?2, TeamPoints = ?3, NoshowPenalty = ?4, "
                 "hcapnumber = ?5, hcappercent = ?6, HighDrop = ?7, LowDrop = ?8, "
                 "HandicapCap = ?9 WHERE RunID = ?1");
    // Goes upwards by RunID, because recordNames compares each run with the names of the runs
    // before it; a name recorded for run 5 is then not repeated for run 6.
    for (const RunRows& r : rows) {
        const Settings& v = r.run.settings;
        Binder(settings) << r.run.id << v.holePoints << v.teamPoints << v.noshowPenalty
                         << v.hcapnumber << v.hcappercent << v.highDrop << v.lowDrop
                         << v.handicapCap;
        settings.run();
        insertRows(db, r);
    }
    Sql correction(db, "INSERT INTO LedgerCorrection (SetID, RunID) VALUES (?1, ?2)");
    // The RunID stored is that of the corrected week, from which sets() takes the date it shows
    // for the correction.
    Binder(correction) << correctionSetId << from;
    correction.run();
    Sql patch(db,
              "INSERT INTO LedgerSetPatch (BySetID, SetID, Kind, ID, Record) VALUES (?1, ?2, ?3, "
              "?4, ?5)");
    for (const SetPatch& p : patches) {
        Binder(patch) << correctionSetId << p.setId << std::string(1, p.kind) << p.id;
        // Bound as bytes and not as text, so that a record may contain zero bytes.
        patch.bindBytes(5, {reinterpret_cast<const uint8_t*>(p.record.data()), p.record.size()});
        patch.run();
    }
    tx.commit();
}

std::vector<SetPatch> setPatches(store::Database& db) {
    if (!present(db) || !correctionsKept(db)) return {};
    // Patches of a later correction come after those of an earlier one, so applying them in this
    // order leaves the latest record in place.
    Sql s(db,
          "SELECT SetID, Kind, ID, Record FROM LedgerSetPatch ORDER BY BySetID, SetID, Kind, ID");
    std::vector<SetPatch> patches;
    while (s.next()) {
        const std::vector<uint8_t> record = s.bytes(3);
        patches.push_back({s.integer(0), s.text(1).empty() ? 'P' : s.text(1)[0],
                           static_cast<int>(s.integer(2)),
                           std::string(record.begin(), record.end())});
    }
    return patches;
}

void removeFrom(store::Database& db, long long runId, long long setId) {
    store::Transaction tx(db);
    checkVersion(db);
    // LedgerSet is left out on purpose: the sets stay known after a restore, so that a later
    // restore can still find them by number and stamp.
    for (const char* table :
         {"LedgerRound", "LedgerName", "LedgerMatch", "LedgerTeam", "LedgerRun"}) {
        Sql s(db, std::string("DELETE FROM ") + table + " WHERE RunID >= ?1");
        s.bind(1, runId);
        s.run();
    }
    Sql seasons(db, "DELETE FROM LedgerSeason WHERE SetID >= ?1");
    seasons.bind(1, setId);
    seasons.run();
    // A start of completeness that lies beyond the cut is moved back to it: 12 becomes 8 when the
    // runs from 8 on are removed. NULL does not pass the comparison, so a ledger complete from the
    // league's start stays so.
    Sql complete(db, "UPDATE LedgerInfo SET CompleteFrom = ?1 WHERE CompleteFrom > ?1");
    complete.bind(1, runId);
    complete.run();
    tx.commit();
}

// Without a value NULL is stored, which stands for complete from the league's start.
void setCompleteFrom(store::Database& db, std::optional<long long> runId) {
    store::Transaction tx(db);
    checkVersion(db);
    Sql s(db, "UPDATE LedgerInfo SET CompleteFrom = ?1");
    if (runId) {
        s.bind(1, *runId);
    } else {
        s.bindNull(1);
    }
    s.run();
    tx.commit();
}

// Brings the ledger in the file fromPath into the restored database and cuts it back to the moment
// of the backup set. The ledger is copied whole first; then corrections, runs and seasons from
// that set on are taken out. The sets themselves stay.
void copyForRestore(store::Database& to, const std::string& fromPath, int number,
                    std::string_view stamp) {
    // Attached outside a transaction (SQLite allows it only there), read in one.
    {
        Sql attach(to, "ATTACH DATABASE ?1 AS restoredFrom");
        attach.bind(1, std::string_view(fromPath));
        attach.run();
    }
    // Declared before the transaction and so destroyed after it, since the database can be
    // detached only once the transaction is over. The destructor swallows errors because throwing
    // from it could end the program.
    struct Detach {
        store::Database& db;
        ~Detach() {
            try {
                Sql(db, "DETACH DATABASE restoredFrom").run();
            } catch (...) {  // the file is closed with the connection all the same
            }
        }
    } detach{to};
    {
        // The inner block ends this query before the copying starts and, on the early return,
        // before the detach. A file without a ledger leaves the restored database without one too.
        Sql has(to, "SELECT 1 FROM restoredFrom.sqlite_master WHERE name = 'LedgerInfo'");
        const bool found = has.next();
        if (!found) return;
        checkVersion(to, "restoredFrom");
    }
    store::Transaction tx(to);
    std::vector<std::string> tables(std::begin(sql::kTables), std::end(sql::kTables));
    for (const std::string& statement : sql::schema()) Sql(to, statement).run();
    // The correction tables are created and copied just when the source has them, because their
    // presence is what correctionsKept tests.
    if (correctionsKept(to, "restoredFrom")) {
        for (const std::string& statement : sql::correctionSchema()) Sql(to, statement).run();
        for (const std::string& table : sql::correctionTables()) tables.push_back(table);
    }
    for (const std::string& table : tables) {
        // SELECT * needs the same columns in the same order on both sides, which the version check
        // above stands for.
        Sql(to, "INSERT INTO main." + table + " SELECT * FROM restoredFrom." + table).run();
    }
    // Where the restored league's past ends: at the set, or at the first set taken at or
    // after its date and time.
    const std::vector<KnownSet> known = sets(to);
    const std::optional<KnownSet> set = findSet(known, number, stamp);
    // One past the last known set, so that nothing is cut off if the set is not found and none is
    // as late as its stamp.
    long long setId = known.empty() ? 1 : known.back().id + 1;
    if (set) {
        setId = set->id;
    } else {
        // With five known sets and a stamp between the third and the fourth, setId becomes 4: what
        // belongs to the first three stays. The list is in SetID order, so the first match is the
        // earliest set.
        const std::string at = calendarKey(stamp);
        for (const KnownSet& k : known) {
            if (calendarKey(k.stamp) >= at) {
                setId = k.id;
                break;
            }
        }
    }
    // Must come before runId is worked out, since undoing a correction deletes and puts back rows
    // of LedgerRun.
    undoCorrectionsFrom(to, setId);
    // The first run whose set is setId or later; the run that wrote the set itself goes as well,
    // because a backup set holds the league from before its run. If there is no such run, the
    // inner query gives one past the last: after 12 runs it is 13, in an empty table 1, and
    // nothing is removed.
    const long long runId =
        singleValue(to,
                    "SELECT coalesce(min(RunID), (SELECT coalesce(max(RunID), 0) + 1 FROM "
                    "LedgerRun)) FROM LedgerRun WHERE SetID >= ?1",
                    setId);
    removeFrom(to, runId, setId);
    // A set from a past that an earlier restore undid (restored "forward"): the runs that
    // wrote the sets between the last run kept and it happened in the league it holds, but
    // the ledger no longer has them. It is then complete only from the next run on.
    const long long missed =
        singleValue(to,
                    "SELECT count(*) FROM LedgerSet s WHERE s.SetID < ?1 AND s.Purpose = 'run' AND "
                    "s.SetID > (SELECT coalesce(max(SetID), 0) FROM LedgerRun) AND "
                    "NOT EXISTS (SELECT 1 FROM LedgerRun r WHERE r.SetID = s.SetID)",
                    setId);
    if (missed > 0) setCompleteFrom(to, runId);  // the RunID the next run is given
    tx.commit();
}

// ---- reading ------------------------------------------------------------------------------

bool exists(store::Database& db) {
    return present(db);
}

int currentSeason(store::Database& db) {
    // A league without a ledger is in season 1.
    return present(db) ? seasonAndWeeks(db).first : 1;
}

std::optional<long long> completeFrom(store::Database& db) {
    // No value has two meanings, no ledger at all or one complete from the league's start;
    // exists() tells them apart.
    if (!present(db)) return std::nullopt;
    Sql s(db, "SELECT CompleteFrom FROM LedgerInfo");
    std::optional<long long> from;
    if (s.next() && !s.isNull(0)) from = s.integer(0);
    return from;
}

std::vector<KnownSet> sets(store::Database& db) {
    if (!present(db)) return {};
    // A correction's set with the date of the week it corrected.
    const bool corrections = correctionsKept(db);
    // The LEFT JOINs keep sets that belong to no run or correction. NULL stands in for the
    // corrected date when the correction tables are not there, so the reader below finds seven
    // columns either way.
    Sql s(db, std::string("SELECT s.SetID, s.Number, s.Stamp, s.Purpose, r.RunID, r.Date, ") +
                  (corrections ? "cr.Date" : "NULL") +
                  " FROM LedgerSet s LEFT JOIN LedgerRun r ON r.SetID = s.SetID " +
                  (corrections ? "LEFT JOIN LedgerCorrection c ON c.SetID = s.SetID LEFT JOIN "
                                 "LedgerRun cr ON cr.RunID = c.RunID "
                               : "") +
                  "ORDER BY s.SetID");
    return readAll<KnownSet>(s, [&](Reader& c) {
        KnownSet k;
        k.id = c.integer();
        k.number = c.small();
        k.stamp = c.text();
        k.purpose = purposeOf(c.optionalText());
        // Read by index because the column may be NULL; the c.integer() after it just moves the
        // reader past the same column.
        if (!s.isNull(4)) k.run = s.integer(4);
        c.integer();
        k.runDate = c.text();
        k.correctedDate = c.text();
        return k;
    });
}

std::optional<KnownSet> findSet(const std::vector<KnownSet>& known, int number,
                                std::string_view stamp) {
    // Searched from the newest back, as set numbers are used again. With sets numbered 1, 2 and 1,
    // asking for number 1 with the first one's stamp gives nothing, because the third has taken
    // its place.
    for (auto k = known.rbegin(); k != known.rend(); ++k) {
        if (k->number == number) {
            if (k->stamp == stamp) return *k;
            return std::nullopt;  // the file holds a newer set of that number
        }
    }
    return std::nullopt;
}

namespace {

// The aliases r and s must be the ones given to sql::runSelect.
const std::string kRunFrom = "FROM LedgerRun r LEFT JOIN LedgerSet s ON s.SetID = r.SetID ";

// where is joined into the statement as it stands, so it has to be fixed text; values go in
// through a and b as ?1 and ?2.
std::vector<Run> selectRuns(store::Database& db, const std::string& where,
                            std::optional<long long> a = {}, std::optional<long long> b = {}) {
    if (!present(db)) return {};
    Sql s(db, "SELECT " + sql::runSelect("r", "s") + " " + kRunFrom + where + " ORDER BY r.RunID");
    if (a) s.bind(1, *a);
    if (b) s.bind(2, *b);
    return readAll<Run>(s, sql::readRun);
}

}  // namespace

std::vector<Run> runs(store::Database& db) {
    return selectRuns(db, "");
}

std::vector<Run> runsOfSeason(store::Database& db, int season) {
    return selectRuns(db, "WHERE r.Season = ?1", season);
}

std::optional<Run> runOfWeek(store::Database& db, int season, int week) {
    auto found = selectRuns(db, "WHERE r.Season = ?1 AND r.Week = ?2", season, week);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::optional<Run> runById(store::Database& db, long long runId) {
    auto found = selectRuns(db, "WHERE r.RunID = ?1", runId);
    if (found.empty()) return std::nullopt;
    return found.front();
}

RunRows runRows(store::Database& db, long long runId) {
    RunRows rows;
    const std::optional<Run> run = runById(db, runId);
    // An unknown RunID, or no ledger, gives empty rows with a default Run, not an error.
    if (!run) return rows;
    rows.run = *run;
    const auto ofRun = [&](const std::string& columns, const char* table, const char* order) {
        // Held by pointer so that the lambda can hand the statement out; the temporary then lives
        // until readAll in the same expression has finished.
        auto s = std::make_unique<Sql>(
            db, "SELECT " + columns + " FROM " + table + " WHERE RunID = ?1 ORDER BY " + order);
        s->bind(1, runId);
        return s;
    };
    {
        // Not made by ofRun, because roundSelect needs the table under the alias d. Ordering by
        // Seq gives the rounds back in the order insertRows stored them.
        Sql rounds(db, "SELECT " + sql::roundSelect("d") +
                           " FROM LedgerRound d WHERE d.RunID = ?1 ORDER BY d.Seq");
        rounds.bind(1, runId);
        rows.rounds = readAll<Round>(rounds, sql::readRound);
    }
    rows.matches = readAll<Match>(*ofRun(sql::kMatchColumns, "LedgerMatch", "Seq"), sql::readMatch);
    rows.teams =
        readAll<TeamWeek>(*ofRun(sql::kTeamColumns, "LedgerTeam", "TeamID"), sql::readTeam);
    return rows;
}

std::vector<PlayerWeek> playerRounds(store::Database& db, int player) {
    if (!present(db)) return {};
    // The match is joined by LEFT JOIN, so a round without one still counts. The three column
    // groups follow each other in one row, and the reads below must take them in the same order.
    Sql s(db, "SELECT " + sql::runSelect("r", "s") + ", " + sql::roundSelect("d") + ", " +
                  sql::qualified(sql::kMatchColumns, "m") +
                  " FROM LedgerRound d JOIN LedgerRun r ON r.RunID = d.RunID "
                  "LEFT JOIN LedgerSet s ON s.SetID = r.SetID "
                  "LEFT JOIN LedgerMatch m ON m.RunID = d.RunID AND m.Seq = d.MatchSeq "
                  "WHERE d.PlayerID = ?1 ORDER BY d.RunID, d.Seq");
    s.bind(1, player);
    return readAll<PlayerWeek>(s, [](Reader& c) {
        PlayerWeek w;
        w.run = sql::readRun(c);
        w.round = sql::readRound(c);
        w.match = sql::readMatch(c);
        return w;
    });
}

namespace {

std::vector<TeamPlace> selectTeams(store::Database& db, const char* where, long long key) {
    if (!present(db)) return {};
    // A team's place is one more than the number of teams in the same run with more points, so
    // equal totals share a place: 10, 8, 8 and 5 give 1, 2, 2 and 4. places() follows the same
    // rule for teams in memory.
    Sql s(db, "SELECT " + sql::runSelect("r", "s") + ", " + sql::qualified(sql::kTeamColumns, "t") +
                  ", (SELECT 1 + count(*) FROM LedgerTeam o WHERE o.RunID = t.RunID AND "
                  "o.TotalPoints > t.TotalPoints) FROM LedgerTeam t JOIN LedgerRun r ON "
                  "r.RunID = t.RunID LEFT JOIN LedgerSet s ON s.SetID = r.SetID WHERE " +
                  std::string(where) + " ORDER BY t.RunID, t.TeamID");
    s.bind(1, key);
    return readAll<TeamPlace>(s, [](Reader& c) {
        TeamPlace p;
        p.run = sql::readRun(c);
        p.week = sql::readTeam(c);
        p.place = c.small();
        return p;
    });
}

}  // namespace

std::map<long long, std::vector<std::pair<int, int>>> roundsByCourse(store::Database& db) {
    std::map<long long, std::vector<std::pair<int, int>>> played;
    if (!present(db)) return played;
    Sql s(db,
          "SELECT RunID, CourseID, count(*) FROM LedgerRound GROUP BY RunID, CourseID "
          "ORDER BY RunID, CourseID");
    while (s.next()) {
        // Each pair is a course and the number of rounds played on it in that run. A run without
        // rounds has no entry in the map.
        played[s.integer(0)].emplace_back(static_cast<int>(s.integer(1)),
                                          static_cast<int>(s.integer(2)));
    }
    return played;
}

std::vector<int> places(const std::vector<TeamWeek>& teams) {
    std::vector<double> totals;
    for (const TeamWeek& t : teams) totals.push_back(t.totalPoints);
    std::sort(totals.begin(), totals.end(), std::greater<>());
    std::vector<int> out;
    for (const TeamWeek& t : teams) {
        // In the descending totals this finds the first one that is not greater, and its index is
        // the number of teams ahead. Totals of 8, 10, 8 and 5 sort to 10, 8, 8, 5 and give places
        // 2, 1, 2 and 4, in the order of the teams passed in.
        const auto ahead =
            std::lower_bound(totals.begin(), totals.end(), t.totalPoints, std::greater<>()) -
            totals.begin();
        out.push_back(1 + static_cast<int>(ahead));
    }
    return out;
}

std::vector<TeamPlace> teamWeeks(store::Database& db, int team) {
    // Not limited to a season: the team's weeks of all recorded runs come back, oldest run first.
    return selectTeams(db, "t.TeamID = ?1", team);
}

std::vector<TeamPlace> teamsOfRun(store::Database& db, long long runId) {
    return selectTeams(db, "t.RunID = ?1", runId);
}

}  // namespace ludrix::ledger
