// A player's scoring statistics: how many holes of par 3, 4 and 5 ended in an eagle, a
// birdie, a par, a bogey, a double bogey or another result, each with its share, as the
// players window shows them and appends them to the statistics file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

namespace ludrix {

// The statistics file of the players window (deleted when the window opens).
inline constexpr const char* kStatisticsFile = "PLAYSTAT.PRT";

// Line separator of the statistics text as shown in the message box: LF, then CR.
inline constexpr std::string_view kStatisticsSeparator = "\n\r";

// True when the sums of the counted holes of par 3, of par 4, of par 5 and of all of them
// are not 0, so that every share has a divisor. Sums are taken wider than 16 bits, so large
// counters cannot wrap.
bool hasStatistics(const db::PlayerRecord& p);

// The twelve lines of the table: three heading lines, the six result rows (Eagles,
// Birdies, Par, Bogies, DblBogie, Other) and three empty lines. A row is its 10-character
// label and four 15-character cells (par 3, par 4, par 5, overall), each "00000 | ##0%":
// the count and its share of the holes of that par (overall: of all holes), the share in
// single precision, rounded to whole percent half to even.
// Precondition: hasStatistics(p).
std::vector<std::string> statisticsLines(const db::PlayerRecord& p);

// The message box text: the twelve lines, each followed by the separator, then the
// question whether to add the table to the statistics file (no separator after it).
std::string statisticsText(const db::PlayerRecord& p);

// Appends one page to the statistics file (created when missing): a heading with the
// name (trailing blanks cut) from column 26 followed by " Statistics" and today's date at
// column 64 (on the next line when the heading already reaches column 64), an empty line,
// the twelve table lines and a line holding a form feed alone. Lines end with CR LF.
// Throws FileError naming the file when it cannot be written; what was written stays.
// Precondition: hasStatistics(p).
void appendStatisticsPage(const db::PlayerRecord& p, std::string_view fileName = kStatisticsFile);

}  // namespace ludrix
