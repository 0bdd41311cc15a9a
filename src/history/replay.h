// The replay of a past processing run: the league rebuilt from the backup set that run
// wrote, in a scratch league in memory, and the processing core itself (processing/
// run_core.h) run on it, so that it scores exactly as the run did. Nothing is written into
// the league folder: no backup set, no report, no change to ludrix.mdb.
//
// For a correction of a past week, a set's league is read as records (readSetLeague),
// changed (the week's cards in place of its round records; a later week's hand edits
// carried over), and replayed; the result comes back as a set's bytes, to be read the
// same way and given to the next week's replay.
#pragma once
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"
#include "database/records.h"
#include "ledger/ledger.h"

namespace ludrix::history {

// A set that cannot be replayed (corrupted, or its run does not go through), in words.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A backup set's league as records, in the order the set holds them.
struct SetLeague {
    std::string header;  // the set's 100-byte header
    std::vector<db::PlayerRecord> players;
    std::vector<db::TeamRecord> teams;
    std::vector<db::CourseRecord> courses;
    std::vector<db::RoundRecord> rounds;
    std::optional<db::ConfigRecord> config;
};

// nullopt for bytes that are not a whole set (processing::parseBackupSet).
std::optional<SetLeague> readSetLeague(std::string_view bytes);
// The set's bytes: the header, then the records in the order of a set (players, teams,
// courses, rounds, the configuration record), each as it is packed.
std::string setBytes(const SetLeague& league);

// What a replay gives.
struct Replayed {
    // The league as the run left it, as the bytes of a backup set: the replayed set's
    // header, then every record as the run's league file holds them (processing::setBytes).
    std::string league;
    // What the run records in the ledger; its RunID, season and week are the ledger's to
    // give (0 here).
    ledger::RunRows rows;
};

// Replays the run that followed the set `league`, whose number and stamp `set` gives (they
// go into the rows as the set the run wrote). The double check is answered Yes, as the run
// it replays went ahead. Throws ReplayError when the records do not load or the run ends
// without processing (with its message).
Replayed replay(const SetLeague& league, const ledger::SetWritten& set);

// ---- a league replayed week after week ---------------------------------------------------
//
// A correction replays a run of weeks, each from the league the one before left with that
// week's own cards (and any hand edits since). Rather than a scratch league made anew for
// each week, one is kept: it is brought to the next week's league by writing only the
// records that differ, and what each run writes is followed, so the league it holds is
// known without reading it back.

// A league's records as a backup set holds them, each packed as stored, by number (the
// rounds by their player), and the configuration record ("" when there is none).
struct LeagueRecords {
    std::string header;  // the set's 100-byte header
    std::map<int, std::string> players, teams, courses, rounds;
    std::string config;
    bool operator==(const LeagueRecords&) const = default;
};

// The numbered kinds of records, in a set's order, each with its table's layout.
struct RecordKind {
    char type;  // 'P', 'T', 'C', 'R'
    const store::Layout& layout;
    std::map<int, std::string> LeagueRecords::*records;
};
std::span<const RecordKind> recordKinds();

// The records of a set's bytes; nullopt for bytes that are not a whole set, or that hold
// a number twice (which the league's tables refuse).
std::optional<LeagueRecords> readRecords(std::string_view bytes);
// The set's bytes: the header, then the records in a set's order.
std::string setBytes(const LeagueRecords& league);
// The set `setId` as the history in force holds it: the records the corrections in force
// changed in it (ledger::setPatches, of any set) put in place.
void applyPatches(LeagueRecords& set, long long setId,
                  const std::vector<ledger::SetPatch>& patches);
// The records a run works on: the teams, courses and settings, the cards (the rounds),
// and the players the cards name, as player or opponent. A run on them alone leaves them
// as it leaves them in the whole league, and the other players are no part of what it
// does: what a replay takes when only the run's own doings are wanted.
LeagueRecords weekRecords(const LeagueRecords& league);
// The league's records as its tables hold them now, under the header given.
LeagueRecords leagueRecords(db::League& league, std::string_view header = {});

class WeekReplay {
public:
    // Loads the league into a scratch league in memory. Throws ReplayError when its
    // records do not load (naming the set of that number).
    WeekReplay(const LeagueRecords& league, int setNumber);
    // The league as the scratch league holds it now.
    const LeagueRecords& league() const { return league_; }
    // Makes the scratch league hold `next`, writing only the records that differ.
    void become(LeagueRecords next);
    // Replays the run from the league held, which stands for the set `set` (its number and
    // stamp go into the rows); afterwards league() is the league the run left. Throws
    // ReplayError when the run does not go through; the replay is then not to be used.
    ledger::RunRows run(const ledger::SetWritten& set);

private:
    db::League scratch_;
    LeagueRecords league_;
};

// Whether the set was written by a processing run, judged from its records alone: a run
// writes its set with every team's week cleared (no net, opponent, players or week points);
// a new season and a correction write the league as the last run left it. A guess for sets
// older than the ledger, whose purpose it does not know.
bool looksTakenBeforeRun(const SetLeague& league);
// Whether the set's run begins a season: no team has any points yet.
bool beginsSeason(const SetLeague& league);

}  // namespace ludrix::history
