#include "processing/league_start.h"

#include <exception>
#include <vector>

#include "common/files.h"
#include "processing/round_processor.h"

namespace ludrix::processing {

std::string settleLeague(db::League& league) {
    std::string problem;
    std::vector<std::string> kept;
    try {
        settleRunReports(league);
    } catch (const std::exception& e) {
        problem = std::string("The reports of the last run are not in place: ") + e.what();
        // A finished file that could not be placed waits for the next start.
        kept = files::list(".*.done");
    }
    files::removeLeftovers(".", kept);
    files::removeLeftovers(db::kExportFolder);
    db::League::removeLeftovers();
    return problem;
}

}  // namespace ludrix::processing
