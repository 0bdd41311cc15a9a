// The menu entries that take the league's data out and in: Export (CSV, HTML) of the
// Generate Reports menu, and Import Players and New Season of the Utilities menu. Each
// asks and tells through the runtime's message and input boxes; the work is the exchange
// folder's.
#pragma once
#include "common/progress.h"
#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

// Each of the three runs tells its progress as a line through `notice` (progressLine).

// Writes the export files into export/ and names them in one message; a failure is shown
// instead, and no file is left half written.
void exportLeague(ui::Runtime& rt, db::League& league, const NoticeLine& notice = {});

// Asks for a CSV file (players.csv by default) and adds its players, all or, when any
// record is refused, none: the refusals are listed with their line numbers.
void importPlayersFromFile(ui::Runtime& rt, db::League& league, const NoticeLine& notice = {});

// Refused while round records are entered; otherwise asks the two questions (No the
// default for both), writes a backup set and sets the standings to zero.
void startNewSeasonFromMenu(ui::Runtime& rt, db::League& league, const NoticeLine& notice = {});

}  // namespace ludrix
