// The bare screen (printing, wrapping, scrolling, resizing) and the flush of only the
// changed cells, without a runtime.
#include "platform/ui/screen_buffers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ludrix::ui {
namespace {

// The characters of one row of cells.
std::string rowText(const std::vector<Cell>& cells, int cols, int row) {
    std::string out;
    for (int c = 0; c < cols; ++c)
        out += static_cast<char>(cells[static_cast<size_t>(row * cols + c)].ch);
    return out;
}

TEST(BareScreen, PrintWrapsAtTheLastColumnAndScrollsPastTheLastRow) {
    BareScreen s(3, 4);
    s.print("abcdef", true);  // wraps after "abcd"; the line end goes to row 2
    s.print("gh\nij", false);
    EXPECT_EQ(rowText(s.cells(), 4, 0), "ef  ");
    EXPECT_EQ(rowText(s.cells(), 4, 1), "gh  ");
    EXPECT_EQ(rowText(s.cells(), 4, 2), "ij  ");
}

TEST(BareScreen, ColoursApplyToWhatIsPrintedAndToTheBlanksOfClearAndScroll) {
    BareScreen s(2, 3);
    s.color(14, 1);
    s.print("x", false);
    s.color(-1, 4);  // a negative value keeps that colour
    s.clear();
    EXPECT_EQ(s.cells()[0], (Cell{' ', 14, 4}));
    s.print("y", true);
    s.print("z", true);  // scrolls: the new last row is blank in the current colours
    EXPECT_EQ(s.cells()[0], (Cell{'z', 14, 4}));
    EXPECT_EQ(s.cells()[3], (Cell{' ', 14, 4}));
    s.color(31, -1);  // colours are 0-15
    s.print("w", false);
    EXPECT_EQ(s.cells()[3].fg, 15);
}

TEST(BareScreen, LocateStaysOnTheScreen) {
    struct Case {
        int row, col, cell;
    };
    for (const Case& c : {Case{1, 2, 6}, Case{-3, -1, 0}, Case{9, 9, 11}}) {
        BareScreen s(3, 4);
        s.locate(c.row, c.col);
        s.print("*", false);
        EXPECT_EQ(s.cells()[static_cast<size_t>(c.cell)].ch, '*') << c.row << "," << c.col;
    }
}

TEST(BareScreen, ResizeKeepsWhatFits) {
    BareScreen s(2, 3);
    s.print("abc", false);
    s.print("def", false);
    s.resize(3, 2);
    EXPECT_EQ(rowText(s.cells(), 2, 0), "ab");
    EXPECT_EQ(rowText(s.cells(), 2, 1), "de");
    EXPECT_EQ(rowText(s.cells(), 2, 2), "  ");
}

// A cursor left beyond the new size stays on the screen: printing after the screen shrank
// writes into its last row and column, never past its cells.
TEST(BareScreen, ACursorBeyondAShrunkScreenIsBroughtBackOnIt) {
    BareScreen s(5, 6);
    s.locate(4, 1);
    s.resize(2, 3);
    s.print("x", false);
    EXPECT_EQ(rowText(s.cells(), 3, 0), "   ");
    EXPECT_EQ(rowText(s.cells(), 3, 1), " x ");
    s.locate(0, 5);
    s.resize(2, 2);
    s.print("y", false);
    EXPECT_EQ(rowText(s.cells(), 2, 0), " y");
}

// A backend that records the runs of cells written to it.
class Recorder : public Backend {
public:
    struct Run {
        int row, col;
        std::string text;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    int rows() const override { return 2; }
    int cols() const override { return 5; }
    void write(int row, int col, const Cell* cells, int count) override {
        std::string t;
        for (int i = 0; i < count; ++i) t += static_cast<char>(cells[i].ch);
        runs.push_back(Run{row, col, t});
    }
    void setCaret(int, int, bool) override {}
    void flush() override {}
    std::optional<Input> nextInput(bool) override { return std::nullopt; }
};

void put(ScreenBuffers& s, int row, int col, char ch) {
    s.back()[static_cast<size_t>(row * s.cols() + col)].ch = static_cast<uint8_t>(ch);
}

TEST(ScreenBuffers, OnlyTheRunsOfChangedCellsAreSent) {
    ScreenBuffers s(2, 5);
    Recorder b;
    EXPECT_FALSE(s.upToDate());
    s.sendChanges(b);  // the first flush sends every cell
    EXPECT_EQ(b.runs, (std::vector<Recorder::Run>{{0, 0, "     "}, {1, 0, "     "}}));
    EXPECT_TRUE(s.upToDate());
    b.runs.clear();
    put(s, 0, 1, 'a');
    put(s, 0, 2, 'b');
    put(s, 0, 4, 'c');
    put(s, 1, 0, 'd');
    s.invalidate();
    EXPECT_FALSE(s.upToDate());
    s.sendChanges(b);
    EXPECT_EQ(b.runs, (std::vector<Recorder::Run>{{0, 1, "ab"}, {0, 4, "c"}, {1, 0, "d"}}));
    b.runs.clear();
    s.sendChanges(b);  // nothing changed: nothing sent
    EXPECT_TRUE(b.runs.empty());
}

TEST(ScreenBuffers, AfterAResizeEveryCellIsSentAgain) {
    ScreenBuffers s(2, 5);
    Recorder b;
    s.sendChanges(b);
    s.resize(1, 3);
    EXPECT_FALSE(s.upToDate());
    b.runs.clear();
    s.sendChanges(b);
    EXPECT_EQ(b.runs, (std::vector<Recorder::Run>{{0, 0, "   "}}));
}

}  // namespace
}  // namespace ludrix::ui
