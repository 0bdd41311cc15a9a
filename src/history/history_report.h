// History.prt: a player's or a team's weeks in the season's ledger as a report, on the
// pages of the league reports (reports/report_page.h): the title line, "Season History
// of" the name, the columns, then the weeks oldest first, each season under a line of
// its own. Written aside and put in place whole, as the other reports.
#pragma once
#include <string_view>
#include <vector>

#include "database/league.h"
#include "history/week_lines.h"
#include "ledger/ledger.h"

namespace ludrix::history {

inline constexpr const char* kHistoryReport = "History.prt";

// The weeks as ledger::playerRounds / ledger::teamWeeks give them (oldest first); `who` is
// the player's name or the team's "Team 3: Eagles". Reads Config for the title and the
// page length. Throws FileError; the old History.prt is then as it was.
void writeHistoryReport(db::League& league, std::string_view who,
                        const std::vector<ledger::PlayerWeek>& weeks, const CourseNames& courses);
void writeHistoryReport(db::League& league, std::string_view who,
                        const std::vector<ledger::TeamPlace>& weeks);

}  // namespace ludrix::history
