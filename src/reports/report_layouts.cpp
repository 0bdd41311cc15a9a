/*
 * Writes the page headers of the four reports, each starting with the shared title line and ending
 * with the column headings. The returned number is where the report's running line count starts on
 * the new page, so it takes part in deciding when the next page begins. The headings must stay in
 * step with the print templates and handicapColumn in the header.
 */
#include "reports/report_layouts.h"

#include "reports/report_page.h"

namespace ludrix {

int writeStandingsHeader(ReportWriter& out, const db::ConfigRecord& config) {
    writeTitleLine(out, config.Title.view(), 15);
    writeCentred(out, "Team Standings Report");
    out.line(" ");
    out.line("    Player                   GROSS       HDCP    NET     POINTS     TOTAL");
    out.line("    ------                   -----       ----    ---     ------     -----");
    return 5;
}

int writeListingHeader(ReportWriter& out, const db::ConfigRecord& config) {
    writeTitleLine(out, config.Title.view(), 8);
    // A fixed column, one to the left of where writeCentred would put these 14 characters (35 - 7
    // = 28).
    out.writeAt(27);
    out.line("Player Listing");
    out.line(" ");
    out.line("        Player                 Phone              Team          Handicap");
    out.line("   -------------------    ----------------     ----------       --------");
    return 5;
}

int writeTeamsHeader(ReportWriter& out, const db::ConfigRecord& config) {
    writeTitleLine(out, config.Title.view(), 16);
    out.line("                           Teams Report");
    out.line(" ");
    out.line("       Team #   Player                   Phone           Handicap");
    out.line("       ------   -------------------      ----------      --------");
    return 4;
}

int writeHandicapHeader(ReportWriter& out, const db::ConfigRecord& config) {
    writeTitleLine(out, config.Title.view(), 15);
    out.line("                    Player Handicap Report");
    out.line(" ");
    out.write("Player                 ");
    for (int k = 1; k <= 5; ++k) {
        out.writeAt(handicapColumn(k));
        out.write(" HIST");
    }
    out.line("  HCap");
    out.write("------------------ ");
    // Each piece is seven characters, the step of handicapColumn, so it ends just where the next
    // begins: 32, 39, 46, 53, 60.
    for (int k = 1; k <= 5; ++k) {
        out.writeAt(handicapColumn(k));
        out.write("------ ");
    }
    out.line(" ------");
    return 5;
}

}  // namespace ludrix
