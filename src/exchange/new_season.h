// A new season: the standings go back to zero while the players, their handicaps and the
// courses stay. A backup set is written first, exactly as a processing run writes one,
// so that Restore Files brings the old season back.
#pragma once
#include <string>

#include "common/progress.h"
#include "database/league.h"

namespace ludrix {

inline constexpr const char* kNewSeasonQuestion =
    "Start a new season? The standings go back to zero; players, handicaps and courses stay.";
inline constexpr const char* kClearStatsQuestion = "Also clear every player's results by par?";
inline constexpr const char* kRoundsEntered = "Process or Clear This Week's Rounds First.";

// True while round records are entered for the coming processing run: a new season is
// refused then (the rounds would count for teams whose points are gone).
bool roundsEntered(db::League& league);

// Writes a backup set, then, in one transaction, sets every team's TotalPoints,
// WeekPoints, Net, Player1, Player2 and Opponent to 0 and, with clearStats, every player's
// results by par (Eagle, Birdie, Par, Bogie, DblBogie, Other). Returns the set's number.
// A failure throws (FileError / store::StoreError): when the backup set cannot be written
// nothing is changed; when a write fails every change is rolled back (the set stays).
// The caller checks roundsEntered first.
// `progress` is told the percent done: the backup set is most of the work.
int startNewSeason(db::League& league, bool clearStats, const Progress& progress = {});

}  // namespace ludrix
