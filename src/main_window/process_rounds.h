// "Process Rounds" of the main menu: one processing run with the runtime's message boxes.
#pragma once
#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

void processRounds(ui::Runtime& rt, db::League& league);

// At start-up, once the league is open: puts in place (or removes) the reports of a run
// that was stopped before they were in place, and removes the temporary files a stopped
// program left (processing::settleLeague); a failure is shown in a message box.
void settleInterruptedRun(ui::Runtime& rt, db::League& league);

}  // namespace ludrix
