// HandCalc.Prt, the handicap report of a processing run: a title line, then one block per
// scored player showing how the new handicap was reached (see processing/scoring.h).
#pragma once
#include <string_view>

#include "common/report_writer.h"
#include "processing/scoring.h"

namespace ludrix::processing {

// The title line with the run's date.
void writeHandicapReportTitle(ReportWriter& out, std::string_view date);

// One player's block: a blank line, the name and a rule, gross and par, the round's 100%
// handicap with its cap conversions, the history entry, the old handicap, the history
// summed, the drops and the new handicap.
void writeHandicapBlock(ReportWriter& out, const HandicapSteps& steps);

}  // namespace ludrix::processing
