// What every league report and the schedule share: the centring rule of their headings
// and the title line at the top of each page.
#pragma once
#include <cstddef>
#include <string_view>

#include "common/report_writer.h"

namespace ludrix {

// The column (from 1) at which a text of the given length is centred on a report page:
// 35 less half the length, rounded to the nearest integer, halves to the even one
// (21 characters start at column 24, 20 at column 25).
int centredColumn(std::size_t length);

// Writes the page's title line: the title without its trailing blanks, centred, then the
// given number of blanks and today's date (mm-dd-yyyy), then the line end.
// Throws FileError when the file cannot be written.
void writeTitleLine(ReportWriter& out, std::string_view title, int blanksBeforeDate);

// Writes the text centred on a line of its own.
void writeCentred(ReportWriter& out, std::string_view text);

}  // namespace ludrix
