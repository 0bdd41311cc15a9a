// What every program on a league does first, the window program and the commands alike.
#pragma once
#include <string>

#include "database/league.h"

namespace ludrix::processing {

// With the league open: the reports of a run stopped between its commit and their
// placing are put in place (settleRunReports), then every temporary file a stopped
// program left in the league folder and in its export folder is removed (files::isLeftover,
// a league file built aside). Returns what could not be done, for the program to tell;
// "" when all went well.
std::string settleLeague(db::League& league);

}  // namespace ludrix::processing
