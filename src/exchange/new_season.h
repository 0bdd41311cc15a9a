// A new season: the standings go back to zero while the players, their handicaps and the
// courses stay. A backup set is written first, exactly as a processing run writes one,
// so that Restore Files brings the old season back.
#pragma once
#include <string>

#include "common/progress.h"
#include "database/league.h"
#include "processing/backup_set.h"

namespace ludrix {

inline constexpr const char* kNewSeasonQuestion =
    "Start a new season? The standings go back to zero; players, handicaps and courses stay.";
inline constexpr const char* kClearStatsQuestion = "Also clear every player's results by par?";
inline constexpr const char* kRoundsEntered = "Process or Clear This Week's Rounds First.";

// True while round records are entered for the coming processing run: a new season is
// refused then (the rounds would count for teams whose points are gone).
bool roundsEntered(db::League& league);

// The new season has begun, but its backup set could not be put in place: it waits aside
// for the next start, which puts it there.
using processing::SetNotInPlace;

// Writes a backup set aside, then, in one transaction, sets every team's TotalPoints,
// WeekPoints, Net, Player1, Player2 and Opponent to 0 and, with clearStats, every player's
// results by par (Eagle, Birdie, Par, Bogie, DblBogie, Other), and the season's ledger
// begins the next season (the set recorded as taken before it); then it puts the set in
// place. Returns the set's number. A failure before the commit throws (FileError /
// store::StoreError) and changes nothing, the backup sets and the ledger included; one
// putting the set in place after it throws SetNotInPlace. The caller checks roundsEntered
// first. `progress` is told the percent done: the backup set is most of the work.
int startNewSeason(db::League& league, bool clearStats, const Progress& progress = {});

}  // namespace ludrix
