// Wrapping text into lines: hard line ends, breaks at blanks, long words, access marks.
#include "platform/ui/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludrix::ui {
namespace {

// One row of the table: the text wrapped at the width under the measure has to give exactly these
// lines. The result is compared as a whole, so the count and order of the lines, their blanks and
// the empty ones matter.
struct WrapCase {
    // Printed when the row fails, to tell which wrapping rule broke.
    const char* what;
    const char* text;
    int width;
    Measure measure;
    std::vector<std::string> lines;
};

class WrapLines : public ::testing::TestWithParam<WrapCase> {};

// Each row runs as a test of its own, so one failing row does not hide the others.
TEST_P(WrapLines, BreaksAsShown) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrapLines(c.text, c.width, c.measure), c.lines) << c.what;
}

constexpr Measure P = Measure::Plain, C = Measure::Caption;

// The blank to break at is sought up to and including the byte just past the width. "abcde fgh" at
// 5 therefore finds the blank at index 5 and keeps "abcde" whole, while "one two three four" at 9
// finds the one at index 7. With marks, "abcd&efgh" at 5 takes six bytes as a caption, since "&e"
// is one column, but five as plain text. The 15-column " 1    2    3   " at 14 loses one blank at
// its end and one at its start, and the 13 columns left fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapLines,
    ::testing::Values(
        WrapCase{"fits", "Save changes?", 20, P, {"Save changes?"}},
        WrapCase{"empty", "", 5, P, {""}},
        WrapCase{"at the last blank that fits",
                 "one two three four",
                 9,
                 P,
                 {"one two", "three", "four"}},
        WrapCase{"a blank right after the width", "abcde fgh", 5, P, {"abcde", "fgh"}},
        WrapCase{"a long word at the width", "abcdefghijkl mn", 5, P, {"abcde", "fghij", "kl mn"}},
        WrapCase{"one blank goes at a break", "abc  de", 3, P, {"abc", " de"}},
        WrapCase{"a leading blank is no break", " abcdef", 5, P, {" abcd", "ef"}},
        WrapCase{
            "CR LF, LF CR, lone CR and LF", "a\r\nb\n\rc\rd\ne", 10, P, {"a", "b", "c", "d", "e"}},
        WrapCase{"an empty line between", "a\r\n\r\nb", 10, P, {"a", "", "b"}},
        WrapCase{"each line wraps on its own", "aa bb\ncc dd", 2, P, {"aa", "bb", "cc", "dd"}},
        WrapCase{"no width: whole lines", "a b c\nd", 0, P, {"a b c", "d"}},
        WrapCase{"marks take no column", "&Print the list", 9, C, {"&Print the", "list"}},
        WrapCase{"nor do they in plain text", "&Print the list", 9, P, {"&Print", "the list"}},
        WrapCase{"a caption that fits with its marks", "E&xit now", 8, C, {"E&xit now"}},
        WrapCase{"a mark stays with its letter", "abcd&efgh", 5, C, {"abcd&e", "fgh"}},
        WrapCase{"&& is one column", "a&&b c&&d", 3, C, {"a&&b", "c&&d"}},
        WrapCase{"plain text counts every &", "a&&b c&&d", 4, P, {"a&&b", "c&&d"}},
        WrapCase{"plain text breaks inside a mark", "abcd&efgh", 5, P, {"abcd&", "efgh"}},
        WrapCase{"a caption's wrapped lines lose their leading blanks",
                 " 1    2    3   ",
                 14,
                 C,
                 {"1    2    3  "}},
        WrapCase{"a caption that fits keeps them", " 1    2    3   ", 15, C, {" 1    2    3   "}},
        WrapCase{"blanks at a caption's break go", "abc   de", 3, C, {"abc", "de"}},
        WrapCase{"in a caption LF CR is two line ends", "a\n\rb", 10, C, {"a", "", "b"}},
        WrapCase{"a wide caption's last blank separates nothing", "ab cd ", 5, C, {"ab cd"}},
        WrapCase{"a message keeps it", "ab cd ", 5, P, {"ab cd", ""}}));

}  // namespace
}  // namespace ludrix::ui
