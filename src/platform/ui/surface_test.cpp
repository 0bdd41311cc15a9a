// Surfaces on their own: flowing print, text on a row cut at the edges, the owner's colours.
#include "platform/ui/surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludrix::ui {
namespace {

// The colours passed to at() do not matter here, as only the characters are read.
std::string rowOf(const Surface& s, int r) {
    std::string out;
    for (int c = 0; c < s.cols(); ++c) out += static_cast<char>(s.at(r, c, 0, 0).ch);
    return out;
}

TEST(FlowText, SkipsCrBreaksAtLfAndAtTheLastColumn) {
    std::string out;
    int col = 0, feeds = 0;
    const auto lineFeed = [&] {
        out += '|';
        col = 0;
        ++feeds;
    };
    // The CR adds nothing, the LF feeds once, 'f' finds the column at 3 and feeds again, and
    // newLine makes the third.
    flowText("ab\r\ncdefg", true, 3, col, lineFeed, [&](char ch) { out += ch; });
    EXPECT_EQ(out, "ab|cde|fg|");
    EXPECT_EQ(feeds, 3);
    EXPECT_EQ(col, 0);
    out.clear();
    col = 2;
    // Starting in the last column, 'x' still fits and moves col to 3; 'y' then wraps and leaves it
    // at 1.
    flowText("xy", false, 3, col, lineFeed, [&](char ch) { out += ch; });
    EXPECT_EQ(out, "x|y");
    EXPECT_EQ(col, 1);
}

TEST(Surface, PrintFlowsOnAndDropsWhatFallsBelow) {
    Surface s;
    s.reset(2, 4, Cell{'.', 1, 2});
    int row = 0, col = 1;
    // "abc" fills row 0 from column 1 and "def" goes to row 1. After the LF, "ghij" falls on row 2
    // and 'k' on row 3, both dropped, and newLine moves the cursor to row 4.
    s.print(row, col, "abcdef\nghijk", true, 3, 4);
    EXPECT_EQ(rowOf(s, 0), ".abc");
    EXPECT_EQ(rowOf(s, 1), "def.");
    EXPECT_EQ(row, 4);  // the cursor goes on below the cells
    EXPECT_EQ(col, 0);
    EXPECT_EQ(s.at(0, 1, 0, 0), (Cell{'a', 3, 4}));
    EXPECT_EQ(s.at(0, 0, 0, 0), (Cell{'.', 1, 2}));
}

TEST(Surface, PutTextIsCutAtTheEdges) {
    Surface s;
    s.reset(2, 4, Cell{'.', 1, 2});
    // Columns -2 and -1 take 'a' and 'b', so 'c' is the first character kept.
    s.putText(0, -2, "abcdef", 5, 6);
    s.putText(1, 2, "xyz", 5, 6);
    s.putText(2, 0, "gone", 5, 6);
    s.putText(-1, 0, "gone", 5, 6);
    EXPECT_EQ(rowOf(s, 0), "cdef");
    EXPECT_EQ(rowOf(s, 1), "..xy");
}

TEST(Surface, TheOwnersColoursFillTheMarkers) {
    Surface s;
    s.fit(1, 2);
    // Just the foreground is a marker, so at() replaces it with 7 and leaves the background at 12.
    s.putText(0, 0, "a", Surface::colourOf(kDefaultColor), Surface::colourOf(12));
    EXPECT_EQ(s.at(0, 0, 7, 1), (Cell{'a', 7, 12}));
    EXPECT_EQ(s.at(0, 1, 7, 1), (Cell{' ', 7, 1}));
    EXPECT_EQ(s.at(0, 2, 7, 1), Cell{});
    EXPECT_EQ(Surface::colourOf(17), 1);
}

TEST(Surface, FitKeepsTheCellsWhileTheirNumberStays) {
    Surface s;
    s.fit(2, 3);
    s.putText(0, 0, "abc", 1, 1);
    s.fit(3, 2);  // the same six cells, read in rows of two
    EXPECT_EQ(rowOf(s, 0), "ab");
    EXPECT_EQ(rowOf(s, 1), "c ");
    // Nine cells instead of six: the text is lost and the blanks carry markers, which at() shows
    // as 7 and 1.
    s.fit(3, 3);
    EXPECT_EQ(rowOf(s, 0), "   ");
    EXPECT_EQ(s.at(0, 0, 7, 1), (Cell{' ', 7, 1}));
}

}  // namespace
}  // namespace ludrix::ui
