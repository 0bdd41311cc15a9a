/*
 * Lays out weeks of the ledger as the history report. Both public overloads hand the same template
 * their column heading and a function that turns one week into its line, so players and teams
 * share the paging, the season lines and the counting. The template keeps the weeks in the order
 * given and writes a season line at each change of season, so the weeks of a season must stand
 * together.
 */
#include "history/history_report.h"

#include <string>

#include "common/print_using.h"
#include "reports/report_page.h"

namespace ludrix::history {
namespace {

// The report's pages: the header before each, then per week its number in the season and
// its line; a season's first week is preceded by the season's line.
template <class Week, class Line>
void writeWeeks(db::League& league, std::string_view who, const std::string& heading,
                const std::vector<Week>& weeks, Line line) {
    const std::string title = "Season History of " + std::string(who);
    Report report(kHistoryReport, league.config.buf, [&](ReportWriter& out) {
        writeTitleLine(out, league.config.buf.Title.str(), 12);
        writeCentred(out, title);
        out.line(" ");
        out.line("Wk  " + heading);
        // The 4 is the width of "Wk  ", matched below by the three places of "###" and a space.
        out.line(std::string(4 + heading.size(), '-'));
        return 5;
    });
    ReportWriter& out = report.out();
    if (weeks.empty()) out.line("No week of the season's ledger.");
    // No season is numbered 0, so the first week gets its season line too.
    int season = 0;
    for (const Week& w : weeks) {
        if (w.run.season != season) {
            season = w.run.season;
            report.checkPage();
            out.line("Season " + std::to_string(season));
            ++report.count;
        }
        report.checkPage();
        out.line(printUsing("###", {double(w.run.week)}) + " " + line(w));
        ++report.count;
    }
    report.finish();
}

}  // namespace

void writeHistoryReport(db::League& league, std::string_view who,
                        const std::vector<ledger::PlayerWeek>& weeks, const CourseNames& courses) {
    writeWeeks(league, who, playerWeekHeading(), weeks,
               [&](const ledger::PlayerWeek& w) { return playerWeekLine(w, courses); });
}

void writeHistoryReport(db::League& league, std::string_view who,
                        const std::vector<ledger::TeamPlace>& weeks) {
    writeWeeks(league, who, teamWeekHeading(), weeks, teamWeekLine);
}

}  // namespace ludrix::history
