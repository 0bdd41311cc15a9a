// What a correction's preview says, in words: for each replayed week a heading and one text
// for each player and team whose numbers change, before -> after, and for each field set
// by hand that keeps its value over the replay; then the handicaps as the league would
// hold them. The window shows these lines, Correction.prt prints them, the command gives
// them one change a line.
#pragma once
#include <string>
#include <vector>

#include "correction/correction.h"
#include "database/records.h"

namespace ludrix::correction {

// "Week 4 of season 1 (03-22-2026)"
std::string weekHeading(const ledger::Run& run);

// A week as the list of weeks shows it: "Week 4 of season 1 (03-22-2026)  Course 1, Course 2
// 18 rounds".
std::string weekLine(const Week& week);
// What the list says of the weeks not offered ("" when every week is): the newest of them
// and its reason, "Not offered: the week of 03-08-2026 and the 3 before it: the backup set
// of that week is no longer kept: BackUps Retained is 5."
std::string notOfferedText(const std::vector<Week>& weeks);

// One text for each change of the week, players first:
//   "Bo: gross 45 -> 36, handicap 4.5 -> 0, points 0 -> 9, lost -> halved"
//   "Team 2 Birdies: week points 0 -> 10, total points 0 -> 10, place 2 -> 1"
//   "Cy: Handicap stays 10 as set by hand after this week (the replay gives 10.4)"
std::vector<std::string> changeTexts(const WeekChanges& week);
// "Bo: handicap 4.5 -> 0"
std::vector<std::string> nowTexts(const std::vector<HandicapChange>& now);

// The preview as the window shows it: each week with changes, its heading and its texts
// indented (a text wider than a line broken where one of its items ends, its further
// lines indented more), a blank line after; then "Handicaps now:" and theirs. "No
// changes." alone when nothing changes.
std::vector<std::string> previewLines(const Preview& preview);
// One line per change, each naming its week ("Week 4 of season 1 (03-22-2026): Bo: ...",
// "Now: Bo: handicap 4.5 -> 0"); "No changes." alone when nothing changes.
std::vector<std::string> changeLines(const Preview& preview);

// Correction.prt: previewLines under a page heading (the league's title with the date, and
// "Correction of week 4 of season 1 (03-22-2026)"), with the page rule of the league
// reports (reports/report_page.h); written aside, it replaces the old file whole. Throws
// FileError naming the file.
inline constexpr const char* kCorrectionReport = "Correction.prt";
void writeCorrectionReport(const Preview& preview, const db::ConfigRecord& config);

}  // namespace ludrix::correction
