/*
 * Turns the ledger's structs into table rows and back, and supplies the SQL text both directions
 * share. The column lists are the common contract: a bind function writes its values in the order
 * of its list, placeholders() numbers the parameters from the same list, and the read functions
 * take the columns in the order the select builders put them. Binder and Reader work by position
 * alone, so a column added, dropped or moved has to change in the list, in bind, in read and in
 * the table definition together. Names are converted between PC text and UTF-8 on the way through.
 */
#include "ledger/ledger_sql.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "common/cp437.h"

namespace ludrix::ledger::sql {
namespace {

// "Hole_1, Hole_2, ..., Hole_9"
std::string nine(const std::string& prefix) {
    std::string s;
    for (int h = 1; h <= 9; ++h) s += (h > 1 ? ", " : "") + prefix + std::to_string(h);
    return s;
}

// " INTEGER NOT NULL" after each column.
std::string typed(const std::string& columns, const char* type) {
    // Cuts the list at its commas and skips the blanks after each, so "Net, Player1" with the type
    // INTEGER NOT NULL gives "Net INTEGER NOT NULL, Player1 INTEGER NOT NULL".
    std::string s;
    std::size_t from = 0;
    while (from < columns.size()) {
        std::size_t to = columns.find(',', from);
        if (to == std::string::npos) to = columns.size();
        s += (s.empty() ? "" : ", ") + columns.substr(from, to - from) + " " + type;
        from = to + 1;
        while (from < columns.size() && columns[from] == ' ') ++from;
    }
    return s;
}

// A list of numbers in their shortest form that reads back as the same value, blank-
// separated: the history entries and drops of a round.
template <class T>
std::string numberList(const std::vector<T>& values) {
    std::string s;
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not looked at.
    char buf[32];
    for (T v : values) {
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        if (!s.empty()) s += ' ';
        s.append(buf, end);
    }
    return s;
}

// The reverse of numberList: "4 3.5" gives 4 and 3.5, and an empty text an empty list. Anything
// from_chars cannot take as a number, or a value out of T's range, is reported as a damaged file
// instead of being skipped.
template <class T>
std::vector<T> numbersOf(const std::string& text) {
    std::vector<T> values;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        T v{};
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) {
            throw store::DamagedFile(
                "The ledger in ludrix.mdb is damaged: a list of numbers reads \"" + text + "\"");
        }
        values.push_back(v);
        p = next;
    }
    return values;
}

// Keeps three cases apart: NULL when no drop was tried, an empty text when one was tried but
// nothing dropped, and otherwise the list. dropsOf restores the same three.
std::optional<std::string> dropList(const std::optional<std::vector<float>>& drops) {
    if (!drops) return std::nullopt;
    return numberList(*drops);
}

// A drop tried without result counts as none made: the sum and count then still equal those of the
// entries used.
bool dropsMade(const Round& r) {
    return (r.highDrops && !r.highDrops->empty()) || (r.lowDrops && !r.lowDrops->empty());
}

std::optional<std::vector<float>> dropsOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return numbersOf<float>(*text);
}

std::string utf8(const std::string& pc) {
    return cp437::toUtf8(pc);
}

std::string pc(const std::string& utf8Text) {
    return cp437::fromUtf8(utf8Text);
}

}  // namespace

// Each << fills the next parameter and moves on, so a chain of them must follow the statement's
// column order.
Binder& Binder::operator<<(long long v) {
    s_.bind(next_++, v);
    return *this;
}

Binder& Binder::operator<<(double v) {
    s_.bindReal(next_++, v);
    return *this;
}

Binder& Binder::operator<<(const std::string& utf8Text) {
    s_.bind(next_++, std::string_view(utf8Text));
    return *this;
}

// A missing text still takes up its parameter, as NULL, so the values after it keep their places.
Binder& Binder::operator<<(const std::optional<std::string>& utf8Text) {
    if (utf8Text) return *this << *utf8Text;
    s_.bindNull(next_++);
    return *this;
}

Binder& Binder::operator<<(std::nullopt_t) {
    s_.bindNull(next_++);
    return *this;
}

// On NULL the column has to be stepped over here, since real() is not called; otherwise the next
// read would see the same column again.
std::optional<double> Reader::optionalReal() {
    if (s_.isNull(next_)) {
        ++next_;
        return std::nullopt;
    }
    return real();
}

std::optional<long long> Reader::optionalInteger() {
    if (s_.isNull(next_)) {
        ++next_;
        return std::nullopt;
    }
    return integer();
}

std::optional<std::string> Reader::optionalText() {
    if (s_.isNull(next_)) {
        ++next_;
        return std::nullopt;
    }
    return text();
}

// RunID and SetID are not in this list, so bind(Run) does not write them.
const std::string kRunColumns =
    "Season, Week, Date, Time, HolePoints, TeamPoints, NoshowPenalty, hcapnumber, hcappercent, "
    "HighDrop, LowDrop, HandicapCap";
// The separator in these lists must be a comma and exactly one blank: placeholders() counts the
// commas, and qualified() puts the table name after every blank. The player's name is absent
// because it lives in LedgerName.
const std::string kRoundColumns = "PlayerID, TeamID, OpponentID, CourseID, " + nine("Hole_") +
                                  ", Gross, Par, Strokes, FullHandicap, HandicapBefore, "
                                  "HandicapAfter, Used, UsedSum, HighDrops, LowDrops, Sum, Count, "
                                  "MatchSeq";
// Side A's columns and then side B's, both in the order of bindSide and readSide.
const std::string kMatchColumns = "CourseID, PlayerA, TeamA, StrokesA, NetA, " + nine("ScoreA_") +
                                  ", PointsA, PlayerB, TeamB, StrokesB, NetB, " + nine("ScoreB_") +
                                  ", PointsB";
const std::string kTeamColumns =
    "TeamID, Name, Opponent, Net, OpponentNet, Player1, Player2, MatchPoints, Deducted, "
    "WeekPoints, "
    "TotalPoints";

std::vector<std::string> schema() {
    const std::string ints = "INTEGER NOT NULL";
    // The keys starting with RunID, in tables without a rowid, store a run's rows together and in
    // order; the index on PlayerID and RunID serves the lookup by player. Sum and Count may be
    // NULL, as bind(Round) leaves them when no drop was made.
    const std::string all =
        "CREATE TABLE LedgerInfo (Version INTEGER NOT NULL, CompleteFrom INTEGER) STRICT;"
        "CREATE TABLE LedgerSet (SetID INTEGER PRIMARY KEY, Number INTEGER NOT NULL, "
        "Stamp TEXT NOT NULL, Purpose TEXT CHECK (Purpose IN ('run', 'new season', "
        "'correction', 'migration'))) STRICT;"
        "CREATE TABLE LedgerSeason (Season INTEGER PRIMARY KEY CHECK (Season >= 2), "
        "SetID INTEGER NOT NULL) STRICT;"
        "CREATE TABLE LedgerRun (RunID INTEGER PRIMARY KEY, SetID INTEGER NOT NULL, "
        "Season INTEGER NOT NULL CHECK (Season >= 1), Week INTEGER NOT NULL CHECK (Week >= 1), "
        "Date TEXT NOT NULL, Time TEXT NOT NULL, " +
        typed(
            "HolePoints, TeamPoints, NoshowPenalty, hcapnumber, hcappercent, HighDrop, "
            "LowDrop, HandicapCap",
            ints.c_str()) +
        ") STRICT;"
        "CREATE TABLE LedgerRound (RunID INTEGER NOT NULL, Seq INTEGER NOT NULL, "
        "PlayerID INTEGER NOT NULL, " +
        typed("TeamID, OpponentID, CourseID, " + nine("Hole_") +
                  ", Gross, Par, Strokes, FullHandicap",
              ints.c_str()) +
        ", HandicapBefore REAL NOT NULL, HandicapAfter REAL NOT NULL, "
        "Used TEXT NOT NULL, UsedSum REAL NOT NULL, HighDrops TEXT, LowDrops TEXT, "
        "Sum REAL, Count INTEGER, MatchSeq INTEGER NOT NULL, "
        "PRIMARY KEY (RunID, Seq)) STRICT, WITHOUT ROWID;"
        "CREATE INDEX LedgerRound_PlayerIndex ON LedgerRound (PlayerID, RunID);"
        "CREATE TABLE LedgerName (PlayerID INTEGER NOT NULL, RunID INTEGER NOT NULL, "
        "Name TEXT NOT NULL, PRIMARY KEY (PlayerID, RunID)) STRICT, WITHOUT ROWID;"
        "CREATE TABLE LedgerMatch (RunID INTEGER NOT NULL, Seq INTEGER NOT NULL, " +
        typed("CourseID, PlayerA, TeamA, StrokesA, NetA, " + nine("ScoreA_"), ints.c_str()) +
        ", PointsA REAL NOT NULL, " +
        typed("PlayerB, TeamB, StrokesB, NetB, " + nine("ScoreB_"), ints.c_str()) +
        ", PointsB REAL NOT NULL, "
        "PRIMARY KEY (RunID, Seq)) STRICT, WITHOUT ROWID;"
        "CREATE TABLE LedgerTeam (RunID INTEGER NOT NULL, TeamID INTEGER NOT NULL, "
        "Name TEXT NOT NULL, " +
        typed("Opponent, Net, OpponentNet, Player1, Player2", ints.c_str()) +
        ", MatchPoints REAL NOT NULL, Deducted INTEGER NOT NULL, WeekPoints REAL NOT NULL, "
        "TotalPoints REAL NOT NULL, PRIMARY KEY (RunID, TeamID)) STRICT, WITHOUT ROWID;";
    std::vector<std::string> statements;
    // Splits at every semicolon, so none may stand inside a statement, and the last statement
    // needs its own: without it, find gives npos, end + 1 wraps to 0 and the loop starts over.
    for (std::size_t from = 0; from < all.size();) {
        const std::size_t end = all.find(';', from);
        statements.push_back(all.substr(from, end - from));
        from = end + 1;
    }
    return statements;
}

std::vector<std::string> correctionSchema() {
    std::vector<std::string> statements = {
        "CREATE TABLE LedgerCorrection (SetID INTEGER PRIMARY KEY, RunID INTEGER NOT NULL) "
        "STRICT",
        "CREATE TABLE LedgerSetPatch (BySetID INTEGER NOT NULL, SetID INTEGER NOT NULL, "
        "Kind TEXT NOT NULL CHECK (Kind IN ('P', 'T', 'C', 'R', 'X')), ID INTEGER NOT NULL, "
        "Record BLOB, PRIMARY KEY (BySetID, SetID, Kind, ID)) STRICT, WITHOUT ROWID",
    };
    // The copies take their columns, and the types of their values, from the tables.
    for (const char* table : kReplaced) {
        // WHERE 0 copies the columns but no rows, with BySetID in front. The ledger's tables must
        // therefore exist before these statements run. Keys, NOT NULL and CHECK rules are not
        // carried over by CREATE TABLE AS.
        statements.push_back("CREATE TABLE " + replacedTable(table) +
                             " AS SELECT 0 AS BySetID, * FROM " + table + " WHERE 0");
    }
    return statements;
}

// "LedgerRound" becomes "LedgerReplacedRound". The first six characters are cut off unchecked, so
// the name must begin with "Ledger".
std::string replacedTable(std::string_view table) {
    return "LedgerReplaced" + std::string(table.substr(std::string_view("Ledger").size()));
}

// Names the tables correctionSchema() creates, in the same order; a table added there belongs here
// too.
std::vector<std::string> correctionTables() {
    std::vector<std::string> tables = {"LedgerCorrection", "LedgerSetPatch"};
    for (const char* table : kReplaced) tables.push_back(replacedTable(table));
    return tables;
}

void bind(Binder& b, const Run& r) {
    const Settings& s = r.settings;
    b << r.season << r.week << r.date << r.time << s.holePoints << s.teamPoints << s.noshowPenalty
      << s.hcapnumber << s.hcappercent << s.highDrop << s.lowDrop << s.handicapCap;
}

// r.name is not bound here, as it has no column in kRoundColumns.
void bind(Binder& b, const Round& r) {
    b << r.player << r.team << r.opponent << r.course;
    for (int h : r.holes) b << h;
    b << r.gross << r.par << r.strokes << r.fullHandicap << r.handicapBefore << r.handicapAfter
      << numberList(r.used) << r.usedSum << dropList(r.highDrops) << dropList(r.lowDrops);
    // Without a drop the sum and count are those of the entries used: not stored again.
    if (dropsMade(r)) {
        b << r.sum << r.count;
    } else {
        // Both NULLs must be bound, or the match number would land in the Sum column.
        b << std::nullopt << std::nullopt;
    }
    b << r.match;
}

namespace {

void bindSide(Binder& b, const MatchSide& s) {
    b << s.player << s.team << s.strokes << s.net;
    for (int h : s.scores) b << h;
    b << s.points;
}

MatchSide readSide(Reader& c) {
    MatchSide s;
    s.player = c.small();
    s.team = c.small();
    s.strokes = c.small();
    s.net = c.small();
    for (int& h : s.scores) h = c.small();
    s.points = c.single();
    return s;
}

}  // namespace

void bind(Binder& b, const Match& m) {
    b << m.course;
    bindSide(b, m.a);
    bindSide(b, m.b);
}

void bind(Binder& b, const TeamWeek& t) {
    b << t.team << utf8(t.name) << t.opponent << t.net << t.opponentNet << t.player1 << t.player2
      << t.matchPoints << t.deducted << t.weekPoints << t.totalPoints;
}

// Expects the columns as runSelect() lists them: RunID, kRunColumns, then the set's number and
// stamp.
Run readRun(Reader& c) {
    Run r;
    r.id = c.integer();
    r.season = c.small();
    r.week = c.small();
    r.date = c.text();
    r.time = c.text();
    Settings& s = r.settings;
    // The pointers stand in the order of the settings columns in kRunColumns; swapping two would
    // exchange settings without any error, as all are integers.
    for (int* v : {&s.holePoints, &s.teamPoints, &s.noshowPenalty, &s.hcapnumber, &s.hcappercent,
                   &s.highDrop, &s.lowDrop, &s.handicapCap}) {
        *v = c.small();
    }
    r.setNumber = c.small();
    r.setStamp = c.text();
    return r;
}

// Expects the columns of roundSelect(), where the name comes last, after MatchSeq.
Round readRound(Reader& c) {
    Round r;
    r.player = c.small();
    r.team = c.small();
    r.opponent = c.small();
    r.course = c.small();
    for (int& h : r.holes) h = c.small();
    r.gross = c.small();
    r.par = c.small();
    r.strokes = c.small();
    r.fullHandicap = c.small();
    r.handicapBefore = c.real();
    r.handicapAfter = c.real();
    r.used = numbersOf<double>(c.text());
    r.usedSum = c.single();
    r.highDrops = dropsOf(c.optionalText());
    r.lowDrops = dropsOf(c.optionalText());
    const std::optional<double> sum = c.optionalReal();
    const std::optional<long long> count = c.optionalInteger();
    // NULL means no drop was made, so the values come from the entries used: for 4, 3.5 and 5 with
    // a UsedSum of 12.5, the sum is 12.5 and the count 3.
    r.sum = sum ? static_cast<float>(*sum) : r.usedSum;
    r.count = count ? static_cast<int>(*count) : static_cast<int>(r.used.size());
    r.match = c.small();
    r.name = pc(c.text());
    return r;
}

Match readMatch(Reader& c) {
    Match m;
    m.course = c.small();
    m.a = readSide(c);
    m.b = readSide(c);
    return m;
}

TeamWeek readTeam(Reader& c) {
    TeamWeek t;
    t.team = c.small();
    t.name = pc(c.text());
    t.opponent = c.small();
    t.net = c.small();
    t.opponentNet = c.small();
    t.player1 = c.small();
    t.player2 = c.small();
    t.matchPoints = c.single();
    t.deducted = c.small();
    t.weekPoints = c.real();
    t.totalPoints = c.real();
    return t;
}

// The subquery picks the latest name recorded up to the round's run: with names from runs 3 and 8,
// a round of run 5 gets the one from run 3. The alias passed in must not be "n", which the
// subquery uses itself.
std::string roundSelect(const char* round) {
    const std::string d = round;
    return qualified(kRoundColumns, round) +
           ", (SELECT n.Name FROM LedgerName n WHERE n.PlayerID = " + d +
           ".PlayerID AND n.RunID <= " + d + ".RunID ORDER BY n.RunID DESC LIMIT 1)";
}

// One parameter more than there are commas: "Season, Week, Date" gives "?1, ?2, ?3".
std::string placeholders(const std::string& columns) {
    std::string s = "?1";
    int n = 1;
    for (char ch : columns) {
        if (ch == ',') s += ", ?" + std::to_string(++n);
    }
    return s;
}

// "Date, Time" with the table r gives "r.Date, r.Time".
std::string qualified(const std::string& columns, const char* table) {
    std::string s = std::string(table) + ".";
    for (char ch : columns) {
        s += ch;
        if (ch == ' ') s += std::string(table) + ".";
    }
    return s;
}

// Both arguments are names or aliases the caller's FROM clause must define, the second for the
// LedgerSet row joined to the run.
std::string runSelect(const char* run, const char* set) {
    return std::string(run) + ".RunID, " + qualified(kRunColumns, run) + ", " + set + ".Number, " +
           set + ".Stamp";
}

}  // namespace ludrix::ledger::sql
