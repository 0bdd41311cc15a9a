// The layouts of the four league reports: each page's header and the print templates of
// their lines. The reports and anything that must write the same files (the benchmark
// floors) take them from here.
#pragma once
#include "common/report_writer.h"
#include "database/records.h"

namespace ludrix {

inline constexpr const char* kStandingsFirst =
    "##. \\                       \\  ###        ###    ###     ###.##    ###.##";
inline constexpr const char* kStandingsSecond =
    "    \\                       \\  ###        ###    ###     ###.##    ###.##";
inline constexpr const char* kStandingsName = "##. \\                       \\";
inline constexpr const char* kStandingsPoints = "###.##    ###.##";
inline constexpr int kStandingsPointsColumn = 58;

inline constexpr const char* kListingLine =
    "   \\                       \\   \\              \\  \\         \\     ####.##";

inline constexpr const char* kTeamsFirst =
    "         ##     \\                       \\\\              \\  ###.##";
inline constexpr const char* kTeamsFurther =
    "                \\                       \\\\              \\  ###.##";

// The column (from 1) of the handicap report's history column k (1 to 5).
inline constexpr int handicapColumn(int k) {
    return 7 * k + 25;
}

// Each writes its report's page header and returns the line count that follows it.
int writeStandingsHeader(ReportWriter& out, const db::ConfigRecord& config);
int writeListingHeader(ReportWriter& out, const db::ConfigRecord& config);
int writeTeamsHeader(ReportWriter& out, const db::ConfigRecord& config);
int writeHandicapHeader(ReportWriter& out, const db::ConfigRecord& config);

}  // namespace ludrix
