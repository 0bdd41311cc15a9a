// Inside the ledger: its tables' SQL, and the rows bound to and read from statements in
// one column order each, so that a write and a read can never disagree.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger.h"
#include "platform/store.h"

namespace ludrix::ledger::sql {

// The statements that make the tables and indexes of a new ledger.
std::vector<std::string> schema();
inline constexpr const char* kTables[] = {"LedgerInfo",  "LedgerSet",   "LedgerSeason",
                                          "LedgerRun",   "LedgerRound", "LedgerName",
                                          "LedgerMatch", "LedgerTeam"};

// The tables the first correction of a past week makes: LedgerCorrection, LedgerSetPatch,
// and for each table of kReplaced its copy for the rows a correction replaced
// (replacedTable), with the correction's set first.
std::vector<std::string> correctionSchema();
inline constexpr const char* kReplaced[] = {"LedgerRun", "LedgerRound", "LedgerName", "LedgerMatch",
                                            "LedgerTeam"};
std::string replacedTable(std::string_view table);  // "LedgerReplacedRound"
std::vector<std::string> correctionTables();        // every table correctionSchema makes

// Values bound to ?1, ?2, ... in turn.
class Binder {
public:
    explicit Binder(store::Query& s, int first = 1) : s_(s), next_(first) {}
    Binder& operator<<(long long v);
    Binder& operator<<(int v) { return *this << static_cast<long long>(v); }
    Binder& operator<<(double v);
    Binder& operator<<(float v) { return *this << static_cast<double>(v); }
    Binder& operator<<(const std::string& utf8);
    Binder& operator<<(const std::optional<std::string>& utf8);  // nullopt: NULL
    Binder& operator<<(std::nullopt_t);                          // NULL

private:
    store::Query& s_;
    int next_;
};

// Columns of the current row read in turn.
class Reader {
public:
    explicit Reader(const store::Query& s, int first = 0) : s_(s), next_(first) {}
    long long integer() { return s_.integer(next_++); }
    int small() { return static_cast<int>(s_.integer(next_++)); }
    double real() { return s_.real(next_++); }
    float single() { return static_cast<float>(s_.real(next_++)); }
    std::string text() { return s_.text(next_++); }
    std::optional<std::string> optionalText();  // nullopt for NULL
    std::optional<double> optionalReal();
    std::optional<long long> optionalInteger();

private:
    const store::Query& s_;
    int next_;
};

// Each row kind: its columns (after the RunID and position the tables key it by), how it
// is bound in that order, and how it is read back.
extern const std::string kRunColumns;    // Season, Week, Date, Time, the settings
extern const std::string kRoundColumns;  // PlayerID ... MatchSeq (the name is in LedgerName)
extern const std::string kMatchColumns;  // CourseID, side A, side B
extern const std::string kTeamColumns;   // TeamID, Name ... TotalPoints

void bind(Binder& b, const Run& r);
void bind(Binder& b, const Round& r);
void bind(Binder& b, const Match& m);
void bind(Binder& b, const TeamWeek& t);
// Run: kRunColumns after RunID, then the set's Number and Stamp.
Run readRun(Reader& c);
Round readRound(Reader& c);  // roundSelect's columns
Match readMatch(Reader& c);
TeamWeek readTeam(Reader& c);

// kRoundColumns of the round table `round`, then the player's name as of its run.
std::string roundSelect(const char* round);
// "r.RunID, r.Season, ..., s.Number, s.Stamp" with the tables as r and s: what readRun reads.
std::string runSelect(const char* run, const char* set);
// "?1, ?2, ..." for each of the columns "Col1, Col2, ...".
std::string placeholders(const std::string& columns);
// "x.Col1, x.Col2, ..." for columns "Col1, Col2, ...".
std::string qualified(const std::string& columns, const char* table);

}  // namespace ludrix::ledger::sql
