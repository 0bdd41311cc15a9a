// The season's ledger: what every processing run did, kept in tables of ludrix.mdb beside
// the five record tables, with a schema version of its own. The record tables and the
// backup sets know nothing of it.
//
// Tables (STRICT; sqlite3 ludrix.mdb ".schema Ledger%" shows them):
//   LedgerInfo    one row: Version (kSchemaVersion), CompleteFrom (NULL: every run of the
//                 league is in the ledger; otherwise the RunID from which on it holds every
//                 run, earlier ones may be missing: a ledger begun or rebuilt on a league
//                 that had run before it).
//   LedgerSet     every backup set the program wrote or a rebuild found, in that order
//                 (SetID): Number (of N.buf), Stamp (the header's " Date:...  Time:..."),
//                 Purpose: what it was taken before ('run', 'new season', 'correction',
//                 'migration'), NULL where that is not known. Kept through a restore: the
//                 files stay.
//   LedgerSeason  each season after the first: Season (2, 3, ...), SetID of the set
//                 written before it began.
//   LedgerRun     each run: RunID (in run order), SetID of the set it wrote, Season, Week
//                 (1 for a season's first run), Date and Time (the set's stamp, mm-dd-yyyy
//                 and hh:mm:ss), and the settings it scored with.
//   LedgerRound   each scored round (RunID, Seq in scoring order): the player, his team,
//                 opponent (0: the course), course, Hole_1..Hole_9, Gross, Par,
//                 Strokes received, FullHandicap (after the cap, not below 0),
//                 HandicapBefore/HandicapAfter, Used (the history entries averaged, newest
//                 first, blank-separated in their shortest form; the first is the one the
//                 round entered), UsedSum, HighDrops/LowDrops (NULL: no drop tried), Sum and
//                 Count after the drops (NULL when none was made: UsedSum and the number of
//                 Used), and MatchSeq (the Seq of its match in LedgerMatch).
//   LedgerName    each player's name from the run in which the ledger first had it
//                 (PlayerID, RunID, Name): a round's name is the latest one up to its run.
//   LedgerMatch   each match (RunID, Seq in playing order): course; side A and side B
//                 (player, 0 for the course; team; strokes of the side's player; net posted
//                 to the team; ScoreA_1..9 / ScoreB_1..9, each hole's score after the
//                 strokes given; hole points won). Who won a hole follows from its two
//                 scores (Match::winners).
//   LedgerTeam    each team after each run (RunID, TeamID): name, opponent, Net and the
//                 opponent's net, Player1/Player2, MatchPoints (team-match points after the
//                 no-show deduction), Deducted, WeekPoints and TotalPoints after the run.
//
// Made by the first correction of a past week (recordCorrection), and read as none before:
//   LedgerCorrection  each correction in force: SetID of the set taken before it, RunID of
//                 the week it corrected. The runs from that week on were replayed: they
//                 keep their RunIDs, seasons and weeks, with the replayed rows.
//   LedgerReplacedRun, ...Round, ...Name, ...Match, ...Team   the rows a correction
//                 replaced, as they were, each with BySetID (the correction's set) first.
//   LedgerSetPatch  what a retained set holds in the corrected history (BySetID, SetID of
//                 the set, Kind 'P', 'T', 'C', 'R' or 'X', ID, Record: the record's bytes,
//                 NULL for none), as the replay of its week started from it: the set's file
//                 keeps the week as it was first processed.
//
// Every function takes the league's database (db::League::database()). A write is made in
// a transaction of its own, nested in the caller's (the processing run, the restore, the
// new season), so it is kept exactly when the caller's work is. The tables are created by
// the first write; a reader finds a league without them empty. Each list is read in one
// query, never one query an item. Text (names) is PC text in the rows, UTF-8 in the tables.
//
// Reading, in short: runs() / runsOfSeason() / runOfWeek() for the weeks; playerRounds()
// for a player's weeks oldest first, each with its run (date, settings), its round (holes,
// gross, strokes, handicap before and after) and its match hole by hole (scores after the
// strokes, Match::winners(), points); processing::handicapSteps(round, run.settings)
// (processing/ledger_rows.h) gives the round's HandicapSteps, which
// processing/handicap_report.h writes as that week's HandCalc.Prt block; teamWeeks() and
// teamsOfRun() give each team's points and place by week; runRows() everything of one run.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store.h"

namespace ludrix::ledger {

inline constexpr int kSchemaVersion = 1;

enum class SetPurpose { Unknown, Run, NewSeason, Correction, Migration };

// The settings a run scored with.
struct Settings {
    int holePoints = 0, teamPoints = 0, noshowPenalty = 0;
    int hcapnumber = 0, hcappercent = 0, highDrop = 0, lowDrop = 0, handicapCap = 0;
    bool operator==(const Settings&) const = default;
};

struct Run {
    long long id = 0;   // RunID, given when recorded
    int season = 0;     // given when recorded
    int week = 0;       // given when recorded
    std::string date;   // mm-dd-yyyy
    std::string time;   // hh:mm:ss
    int setNumber = 0;  // N of the set N.buf it wrote
    std::string setStamp;
    Settings settings;
    bool operator==(const Run&) const = default;
};

// One scored round, with the steps of its handicap (see processing/ledger_rows.h, which
// turns it back into the HandicapSteps that HandCalc.Prt shows).
struct Round {
    int player = 0;
    std::string name;  // trimmed, as it was in the run
    int team = 0;
    int opponent = 0;  // 0: against the course
    int course = 0;
    std::array<int, 9> holes{};
    int gross = 0, par = 0;
    int strokes = 0;       // handicap strokes received
    int fullHandicap = 0;  // after the cap, not below 0
    double handicapBefore = 0, handicapAfter = 0;
    std::vector<double> used;  // the entries averaged, newest first: the round's own first
    float usedSum = 0;
    std::optional<std::vector<float>> highDrops, lowDrops;  // nullopt: no drop tried
    float sum = 0;                                          // after the drops
    int count = 0;
    int match = 0;  // the position of its match in the run's matches, from 0
    // What entered the history: the newest entry, the first of those averaged.
    double entry() const { return used.empty() ? 0 : used.front(); }
    bool operator==(const Round&) const = default;
};

struct MatchSide {
    int player = 0;  // 0: the course
    int team = 0;
    int strokes = 0;              // the side's handicap strokes
    int net = 0;                  // posted to the team: gross minus strokes, or the par total
    std::array<int, 9> scores{};  // by hole, after the strokes given
    float points = 0;             // hole points won
    bool operator==(const MatchSide&) const = default;
};

struct Match {
    int course = 0;
    MatchSide a, b;
    // Who won each hole: 'A' or 'B', the side with the lower score after the strokes, or
    // '=' for a halved hole.
    std::string winners() const;
    bool operator==(const Match&) const = default;
};

struct TeamWeek {
    int team = 0;
    std::string name;  // trimmed
    int opponent = 0;
    int net = 0, opponentNet = 0;
    int player1 = 0, player2 = 0;
    float matchPoints = 0;  // after the no-show deduction
    int deducted = 0;
    double weekPoints = 0, totalPoints = 0;
    bool operator==(const TeamWeek&) const = default;
};

// Everything one run records.
struct RunRows {
    Run run;
    std::vector<Round> rounds;    // in scoring order
    std::vector<Match> matches;   // in playing order
    std::vector<TeamWeek> teams;  // in team order
    bool operator==(const RunRows&) const = default;
};

// ---- writing ------------------------------------------------------------------------------

// A set just written: its number and its header's stamp. `first`: no set existed before
// it (the first write of a ledger on a league with sets before it makes the ledger
// complete only from then on).
struct SetWritten {
    int number = 0;
    std::string stamp;
    bool first = false;
};

// Records a set the program has just written, taken before `purpose`; gives its SetID.
// Creates the tables on the first write.
long long addSet(store::Database& db, const SetWritten& set, SetPurpose purpose);
// Sets the purpose of a set recorded without one (a rebuild finding what it was).
void setPurpose(store::Database& db, long long setId, SetPurpose purpose);

// Records the run that wrote the set: gives it its RunID, the current season and the next
// week of that season (into rows.run; its setNumber and setStamp are the set's).
void recordRun(store::Database& db, RunRows& rows, long long setId);
// The same with the set it has just written, recorded as taken before the run (addSet):
// the weekly run's one call.
void recordRun(store::Database& db, RunRows& rows, const SetWritten& set);

// A new season begins after the set: the season number goes up by one.
void startSeason(store::Database& db, long long setId);

// Removes the runs from `runId` on and the seasons begun with a set from `setId` on: what
// never happened in a league restored from that set. A ledger complete from a later run
// is then complete from the next run recorded.
void removeFrom(store::Database& db, long long runId, long long setId);
// Records from which run on the ledger is complete (nullopt: from the league's start).
void setCompleteFrom(store::Database& db, std::optional<long long> runId);

// For Restore Files: the ledger of the league file at `fromPath`, copied into the freshly
// built league file `to`, without what happened from the restored set on: each correction
// from that set on is undone, newest first (the rows it replaced put back, its patches
// gone), then the runs are removed (removeFrom). The set is known by its number and stamp,
// or, when the ledger does not know it, by the date and time of its stamp. A league without a
// ledger gives none. Called with no transaction open on `to` (the other file is attached to it for
// the copy); the copy is one transaction of its own, and `to` becomes the league only when the
// restore renames it.
void copyForRestore(store::Database& to, const std::string& fromPath, int number,
                    std::string_view stamp);

// ---- corrections of a past week ------------------------------------------------------------

// What a retained set holds in the corrected history, record by record.
struct SetPatch {
    long long setId = 0;  // the set patched (LedgerSet)
    char kind = 'P';      // 'P', 'T', 'C', 'R', or 'X' for the configuration record
    int id = 0;           // the record's number (the round's player; 0 for 'X')
    std::string record;   // its bytes; empty: the set holds no such record
    bool operator==(const SetPatch&) const = default;
};

// Records a correction in the caller's transaction: the set `correctionSetId` (recorded
// with SetPurpose::Correction) was taken before it; `rows` are the replayed runs, each with
// the RunID of the run it replaces, from the corrected week's on to the newest, whose
// rows they replace (their seasons, weeks, sets, dates and times kept); the rows replaced
// are kept with the correction, so that a restore of its set puts them back; the patches
// say what each retained set holds in the corrected history.
void recordCorrection(store::Database& db, long long correctionSetId,
                      const std::vector<RunRows>& rows, const std::vector<SetPatch>& patches);

// The patches of the corrections in force, the older corrections' first.
std::vector<SetPatch> setPatches(store::Database& db);

// ---- backup set stamps --------------------------------------------------------------------

// A set's stamp " Date:mm-dd-yyyy  Time:hh:mm:ss" (the header after its first "."): its
// date and time; nullopt for a stamp not in that form.
struct StampTime {
    std::string date, time;
};
std::optional<StampTime> stampTime(std::string_view stamp);
// The stamp's date and time in calendar order ("yyyymmddhhmmss"), for comparing sets by
// when they were written; a stamp not in its form compares as it stands.
std::string calendarKey(std::string_view stamp);

// ---- reading ------------------------------------------------------------------------------

bool exists(store::Database& db);        // the ledger's tables are there
int currentSeason(store::Database& db);  // 1 while no new season was started

// From which run on the ledger is complete; nullopt while it holds every run of the league.
// A value past the last run means: from the next run recorded.
std::optional<long long> completeFrom(store::Database& db);

struct KnownSet {
    long long id = 0;
    int number = 0;
    std::string stamp;
    SetPurpose purpose = SetPurpose::Unknown;
    std::optional<long long> run;  // the run that wrote it, while in the ledger
    std::string runDate;           // that run's date
    std::string correctedDate;     // a correction's set: the date of the week it corrected
};
// Every set the ledger knows, in the order written.
std::vector<KnownSet> sets(store::Database& db);
// The set the file `number` holds, known by its stamp (the newest of that number).
std::optional<KnownSet> findSet(const std::vector<KnownSet>& known, int number,
                                std::string_view stamp);

// Runs, oldest first: all, or those of one season; one by season and week.
std::vector<Run> runs(store::Database& db);
std::vector<Run> runsOfSeason(store::Database& db, int season);
std::optional<Run> runOfWeek(store::Database& db, int season, int week);
std::optional<Run> runById(store::Database& db, long long runId);

// What one run recorded, as it recorded it.
RunRows runRows(store::Database& db, long long runId);

// A player's round with its run and its match.
struct PlayerWeek {
    Run run;
    Round round;
    Match match;
};
// A player's rounds, oldest first.
std::vector<PlayerWeek> playerRounds(store::Database& db, int player);

// A team's week with its place in the standings after the run: 1 plus the number of teams
// with more TotalPoints after it (teams of equal points share a place).
struct TeamPlace {
    Run run;
    TeamWeek week;
    int place = 0;
};
// The rounds each run scored, by course: (course, rounds) in course order, by RunID.
std::map<long long, std::vector<std::pair<int, int>>> roundsByCourse(store::Database& db);

// The places of a run's teams, in their order: TeamPlace::place worked out from the rows,
// for a run not (or not yet) in the ledger.
std::vector<int> places(const std::vector<TeamWeek>& teams);

// A team's weeks, oldest first; every team's weeks of one run, in team order.
std::vector<TeamPlace> teamWeeks(store::Database& db, int team);
std::vector<TeamPlace> teamsOfRun(store::Database& db, long long runId);

}  // namespace ludrix::ledger
