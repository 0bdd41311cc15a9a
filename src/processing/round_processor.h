// The weekly processing run: checks the round records, saves a backup set, scores every
// player, plays each match, posts points to the teams, writes Round.Prt and HandCalc.Prt
// and empties the round table.
//
// The run is one transaction over all its database writes: when anything fails (or the
// program is killed) the league stays exactly as it was before the run. "No Teams To
// Process" and "Round Not Processed" change nothing either: the week fields are cleared
// only once the count check has passed. The backup set and the reports are written aside
// and replace the old ones only after the commit (see settleRunReports).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/league.h"

namespace ludrix::processing {

// What the run asks of the user.
class ProcessingDialogs {
public:
    virtual ~ProcessingDialogs() = default;
    virtual void message(std::string_view text) = 0;
    // The Yes/No double check ("Round Entry Double Check", No the default); true for Yes.
    virtual bool confirm(std::string_view text) = 0;
};

enum class RunOutcome {
    Processed,     // the whole run is done
    Incompatible,  // a round record names something that does not exist; nothing changed
    NoTeams,       // "No Teams To Process"; nothing changed
    NotConfirmed,  // "Round Not Processed"; nothing changed
    Failed,        // an error stopped the run; nothing changed
};

// Whether a run records what it did in the season's ledger (ledger/ledger.h). Every run
// does; None is there only to measure what recording costs (bench/process_bench.cpp).
enum class Recording { Ledger, None };

// What a Processed run did: the matches played (a round against the course counts as
// one), the rounds scored, the backup set written, and whether Round.Prt and HandCalc.Prt
// are in place (otherwise the run has said which is not).
struct RunSummary {
    int matches = 0;
    int rounds = 0;
    int backupSet = 0;
    bool reportsPlaced = false;
};

class RoundProcessor {
public:
    RoundProcessor(db::League& league, ProcessingDialogs& dialogs,
                   Recording recording = Recording::Ledger)
        : league_(league), dialogs_(dialogs), recording_(recording) {}
    // One processing run in the current directory, recorded in the season's ledger in the
    // same transaction (see processing/run_core.h for its core). Before any change it refuses round
    // records naming a course (or one whose hole ranks are not 1 to 9), a player, a team or
    // an opposing player that does not exist, and records whose opposing player has no
    // round record of his own ("File Incompatability on ..."). A backup set or report that
    // cannot be written stops the run before any player is scored. Every end but
    // Processed shows its message through the dialogs.
    RunOutcome run();
    // After a Processed run, what it did; all zero after any other outcome.
    const RunSummary& summary() const { return summary_; }

private:
    RunOutcome runInTransaction();
    db::League& league_;
    ProcessingDialogs& dialogs_;
    Recording recording_;
    RunSummary summary_;
};

// The two reports of a run, Round.Prt and HandCalc.Prt. A run writes them aside (see
// files::asideWriting) and puts them in place right after its commit, so a failed run
// leaves last week's reports as they were.
inline constexpr const char* kRunReports[] = {"Round.Prt", "HandCalc.Prt"};

// At start-up, with the league open: a run stopped between its commit and putting its
// backup set and reports in place left them finished under their temporary names. When
// the run committed (the Round table holds no record from Playerid 0 on, as a run leaves
// it) they are put in place; otherwise, and for files still being written, the temporary
// files are removed. A backup set goes by the ledger (settleBackupSets), which also tells
// a set another program left (a new season, a correction).
// Leaves IDIndex current on Round. Throws FileError when a report cannot be put in place
// (it then stays under its temporary name).
void settleRunReports(db::League& league);

// The double check's text for the teams whose count of round records is not exactly two
// (the first 15 of them, in team order).
std::string countCheckText(const std::vector<std::pair<int, int>>& teamCounts);

}  // namespace ludrix::processing
