// The weekly processing run: checks the round records, saves a backup set, scores every
// player, plays each match, posts points to the teams, writes Round.Prt and HandCalc.Prt
// and empties the round table.
//
// The run is one transaction over all its database writes: when anything fails (or the
// program is killed) the league stays exactly as it was before the run; only a backup
// set written by it may remain. The two ends the league has always had stay as they were:
// "No Teams To Process" and "Round Not Processed" keep the cleared week fields.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/league.h"

namespace ludrix {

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
    NoTeams,       // "No Teams To Process"; week fields cleared
    NotConfirmed,  // "Round Not Processed"; week fields cleared
    Failed,        // an error stopped the run; nothing changed (a backup set may exist)
};

class RoundProcessor {
public:
    RoundProcessor(db::League& league, ProcessingDialogs& dialogs)
        : league_(league), dialogs_(dialogs) {}
    // One processing run in the current directory. Before any change it refuses round
    // records naming a course (or one whose hole ranks are not 1 to 9), a player, a team or
    // an opposing player that does not exist, and records whose opposing player has no
    // round record of his own ("File Incompatability on ..."). A backup set or report that
    // cannot be written stops the run before any player is scored. Every end but
    // Processed shows its message through the dialogs.
    RunOutcome run();

private:
    RunOutcome runInTransaction();
    db::League& league_;
    ProcessingDialogs& dialogs_;
};

// The double check's text for the teams whose count of round records is not exactly two
// (the first 15 of them, in team order).
std::string countCheckText(const std::vector<std::pair<int, int>>& teamCounts);

}  // namespace ludrix
