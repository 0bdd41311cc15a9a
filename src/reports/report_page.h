// What every league report and the schedule share: the centring rule of their headings,
// the title line at the top of each page, and the page rule of a report file.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/report_writer.h"
#include "database/records.h"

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

// A report file with its page header and running line count.
class Report {
public:
    // Creates the file and writes the first header; `header` writes one and returns the
    // count that follows it.
    Report(std::string_view fileName, const db::ConfigRecord& config,
           std::function<int(ReportWriter&)> header)
        : aside_(std::string(fileName)),
          out_(aside_),
          lines_(config.Lines),
          header_(std::move(header)) {
        count = header_(out_);
    }

    // Before a unit of output: a new page when the count has passed the page length.
    void checkPage() {
        if (count > lines_ - 4) {
            out_.formFeed();
            count = header_(out_);
        }
    }

    // The closing form feed, then the file is closed (reporting any failure) and replaces
    // the old one, which a failure before leaves as it was.
    void finish() {
        if (out_.size() > 20) out_.formFeed();
        out_.close();
        aside_.finish();
        aside_.place();
    }

    ReportWriter& out() { return out_; }
    int count = 0;

private:
    files::AsideFile aside_;  // before the writer, so that the writer is closed first
    ReportWriter out_;
    int lines_;
    std::function<int(ReportWriter&)> header_;
};

}  // namespace ludrix
