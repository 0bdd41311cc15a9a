/*
 * Runs the three text conversions over small tables of input and expected output, with every CR,
 * LF and form feed written out. Two further tests chain them, taking a report through editorTextOf
 * and then on to the file or the printer, to show what a loaded report turns into on each path.
 */
#include "report_editor/edit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ludrix::edit {
namespace {

// One conversion: the input, the exact output, and a description that is printed if they differ.
struct Case {
    const char* what;
    std::string in, out;
};

// Whatever ended a line in the file, the editor text ends it with CR LF. A form feed is cut out
// onto a "[New Page]" line, and no empty line appears where nothing stood before or after it.
TEST(EditorTextOf, LinesAndPageBreaks) {
    const Case cases[] = {
        {"empty file", "", ""},
        {"CR LF lines", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"last line without its end", "one\r\ntwo", "one\r\ntwo\r\n"},
        {"LF and lone CR end lines too", "one\ntwo\rthree\r\n", "one\r\ntwo\r\nthree\r\n"},
        {"empty lines stay", "\r\n\r\nx\r\n", "\r\n\r\nx\r\n"},
        {"form feed before a heading", "\fHeading\r\nline\r\n",
         "[New Page]\r\nHeading\r\nline\r\n"},
        {"form feed inside a line", "abc\fdef", "abc\r\n[New Page]\r\ndef\r\n"},
        {"form feed ending a line", "total\f\r\n", "total\r\n[New Page]\r\n"},
        {"form feed alone", "\f", "[New Page]\r\n"},
        {"only the first form feed", "a\fb\fc\r\n", "a\r\n[New Page]\r\nb\fc\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(editorTextOf(c.in), c.out) << c.what;
}

// Only a line that consists entirely of "[New Page]" turns back into a form feed; the same words
// within a longer line are ordinary text.
TEST(FileTextOf, LinesAndPageBreaks) {
    const Case cases[] = {
        {"empty text", "", ""},
        {"text ending with its line end", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"last line without line end", "one\r\ntwo", "one\r\ntwo\r\n"},
        {"page break line", "[New Page]\r\nHeading\r\n", "\f\r\nHeading\r\n"},
        {"page break as last line without end", "x\r\n[New Page]", "x\r\n\f\r\n"},
        {"page break text inside a line stays", "a [New Page]\r\n", "a [New Page]\r\n"},
        {"empty lines stay", "\r\n\r\n", "\r\n\r\n"},
        {"single character", "x", "x\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(fileTextOf(c.in), c.out) << c.what;
}

// Loading and saving is not an exact round trip: "\fPage 2" is split into two lines by the editor
// text, so the form feed comes back with a CR LF of its own.
TEST(FileTextOf, LoadedReportComesBackWithFormFeedLines) {
    const std::string report = "\fLeague Standings\r\nTeam 1\r\n\fPage 2\r\n";
    EXPECT_EQ(fileTextOf(editorTextOf(report)),
              "\f\r\nLeague Standings\r\nTeam 1\r\n\f\r\nPage 2\r\n");
}

// Unlike the saved file, the printer's form feed carries no CR LF, and the output otherwise ends
// with an added CR and CR LF: "one\r\ntwo" becomes "one\r\ntwo\r\r\n".
TEST(PrinterTextOf, PiecesAndTheTrailingCr) {
    const Case cases[] = {
        {"empty text: a lone CR and a line end", "", "\r\r\n"},
        {"text ending with its line end", "one\r\ntwo\r\n", "one\r\ntwo\r\n\r\r\n"},
        {"last line keeps the CR", "one\r\ntwo", "one\r\ntwo\r\r\n"},
        {"page break without line end", "a\r\n[New Page]\r\nb\r\n", "a\r\n\fb\r\n\r\r\n"},
        {"page break last", "a\r\n[New Page]", "a\r\n[New Page]\r\r\n"},
        // A page printer would feed a blank sheet for anything after the last form feed.
        {"ending with a page break: nothing after it", "a\r\n[New Page]\r\n", "a\r\n\f"},
        {"a lone page break", "[New Page]\r\n", "\f"},
        {"an empty line after the page break", "a\r\n[New Page]\r\n\r\n", "a\r\n\f\r\n\r\r\n"},
        {"text after the page break", "[New Page]\r\nb", "\fb\r\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(printerTextOf(c.in), c.out) << c.what;
}

// Comes back byte for byte because the report ends with a form feed. One ending with CR LF would
// gain the added CR and line end.
TEST(PrinterTextOf, LoadedReportEndsWithItsFormFeed) {
    const std::string report = "\fLeague Standings\r\nTeam 1\r\n\f";
    EXPECT_EQ(printerTextOf(editorTextOf(report)), report);
}

}  // namespace
}  // namespace ludrix::edit
