// "Process Rounds" of the main menu: one processing run with the runtime's message boxes.
#pragma once
#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

void processRounds(ui::Runtime& rt, db::League& league);

}  // namespace ludrix
