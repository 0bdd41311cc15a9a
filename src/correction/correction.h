// The correction of a past week, without any window: the week's cards are changed, that
// week is replayed through the processing core with them and every later week with its
// own cards, each from the league the replay before it left, with what was changed by
// hand between the runs carried over (correction/carry.h); the current league likewise
// takes the replayed league with the changes made since the newest run, and keeps the
// rounds entered for the coming run as they are.
//
// preview() works on scratch leagues in memory and changes nothing; it tells, week by
// week, what changes (correction/changes.h). apply() stores it: a backup set of the league
// as it stands first (taken before the correction, so Restore Files undoes it whole), then,
// in one transaction, the league's changed records, the replayed runs in the ledger (what
// they replace kept with the correction) and what each later week's set holds in the
// corrected history (ledger::recordCorrection); the undo steps start afresh.
#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "correction/carry.h"
#include "database/league.h"
#include "history/replay.h"
#include "ledger/ledger.h"

namespace ludrix::correction {

// A correction that cannot be made, in plain words; nothing was changed.
class CorrectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A processed week as the correction lists it.
struct Week {
    ledger::Run run;
    std::string courses;  // the courses played, by name in number order, ", " between
    int rounds = 0;       // the rounds scored
    // Why the week cannot be corrected ("the backup set of that week is no longer kept:
    // BackUps Retained is 5"); "" when it can.
    std::string refusal;
};

// The weeks of the ledger, newest first. A week can be corrected while its backup set and
// the set of every later week are kept: each file holds the set its run wrote.
std::vector<Week> pastWeeks(db::League& league);
// "week 4 of season 1 (03-22-2026)"
std::string weekName(const ledger::Run& run);

// The week's set as the history in force holds it (history::applyPatches): the league
// before its run, with its cards in the rounds. Throws CorrectionError when it cannot be
// read.
history::LeagueRecords weekSet(db::League& league, const Week& week);

// Fills a scratch league (opened in memory) with the set's records, so that Round Entry's
// form shows the week's cards and checks them on the week's players, teams and courses.
// Throws CorrectionError when the records do not load.
void loadWeek(db::League& scratch, const history::LeagueRecords& set);
// The round records of a league (the cards of a scratch league), in player order.
std::vector<db::RoundRecord> roundsOf(db::League& league);

// What a week's replay changes.
struct Played {
    int gross = 0;
    double handicap = 0;  // after the round
    float points = 0;     // hole points won
    std::string result;   // "won", "lost" or "halved" (his side's points against the other's)
    std::string card;     // the holes, blank-separated
    bool operator==(const Played&) const = default;
};
struct PlayerChange {
    int player = 0;
    std::string name;
    std::optional<Played> before, after;  // nullopt: he did not play that week
};
struct TeamChange {
    int team = 0;
    std::string name;
    double weekBefore = 0, weekAfter = 0;    // the week's points
    double totalBefore = 0, totalAfter = 0;  // after the week
    int placeBefore = 0, placeAfter = 0;
};
struct WeekChanges {
    ledger::Run run;
    std::vector<PlayerChange> players;  // in player order
    std::vector<TeamChange> teams;      // in team order
    std::vector<KeptEdit> kept;         // set by hand after the week, kept over the replay
    bool newSeasonAfter = false;        // a new season began after the week (it set some)
};
// The players whose handicap in the league changes, before and after; nothing else of
// theirs is in `before`/`after` but the handicap.
struct HandicapChange {
    int player = 0;
    std::string name;
    double before = 0, after = 0;
};

struct Preview {
    Week week;
    std::vector<WeekChanges> weeks;   // the corrected week first
    std::vector<HandicapChange> now;  // the league's handicaps as they would stand
    // What apply() stores.
    history::LeagueRecords before, after;     // the league now, and corrected
    std::vector<ledger::RunRows> runsBefore;  // as first processed, the corrected week's first
    std::vector<ledger::RunRows> runsAfter;   // replayed, with their RunIDs
    std::vector<ledger::SetPatch> patches;
    // Whether the correction changes the league or its ledger at all.
    bool changesAnything() const { return before != after || runsBefore != runsAfter; }
};

// "Replaying week 4 of 10...": called before each week's replay, from 1.
using Progress = std::function<void(int week, int weeks)>;

// Replays the week with the cards (its round records, any number, as Round Entry stores
// them) and every later week. Nothing of the league is changed. Throws CorrectionError for
// a week that cannot be corrected or a set that cannot be read, history::ReplayError when
// a week does not go through (with its message).
Preview preview(db::League& league, const Week& week, const std::vector<db::RoundRecord>& cards,
                const Progress& progress = {});

struct Applied {
    int backupSet = 0;    // the set taken before the correction
    std::string problem;  // the set could not be put in place yet: why ("" when it is)
};
// Stores the correction (see the top). The league must be as the preview found it (a
// CorrectionError says to preview again otherwise). A failure before the commit throws
// (FileError / store::StoreError) and changes nothing: the backup sets and the ledger as
// they were, no file left aside. A set that cannot be put in place after the commit waits
// aside for the next start (Applied::problem says so).
Applied apply(db::League& league, const Preview& preview);

}  // namespace ludrix::correction
