/*
 * Places headings by one centring rule, which the title line and the centred lines share.
 */
#include "reports/report_page.h"

#include <string>

#include "common/clock.h"
#include "common/numbers.h"

namespace ludrix {

int centredColumn(std::size_t length) {
    return static_cast<int>(roundHalfEven(35.0 - static_cast<double>(length) / 2.0));
}

// Trailing blanks are dropped before centring, or a padded title would sit too far left. A title
// of blanks alone becomes empty and starts at column 35.
void writeTitleLine(ReportWriter& out, std::string_view title, int blanksBeforeDate) {
    std::size_t n = title.size();
    while (n > 0 && title[n - 1] == ' ') --n;
    std::string_view trimmed = title.substr(0, n);
    out.writeAt(centredColumn(trimmed.size()));
    out.write(trimmed);
    out.write(std::string(static_cast<std::size_t>(blanksBeforeDate), ' '));
    out.line(clock::dateText());
}

void writeCentred(ReportWriter& out, std::string_view text) {
    out.writeAt(centredColumn(text.size()));
    out.line(text);
}

}  // namespace ludrix
