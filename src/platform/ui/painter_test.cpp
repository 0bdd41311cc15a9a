// The painter: captions with their access letters, clipping, underlining.
#include "platform/ui/painter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/ui.h"

namespace ludrix::ui {
namespace {

TEST(Painter, CaptionMarksTheAccessLetter) {
    std::vector<Cell> cells(10 * 20);
    std::array<int, setting::Count> s = Runtime::initialSettings();
    s[setting::AccessKeyFore] = 1;  // blue: it stands out on the grey
    s[setting::DisabledFore] = 8;
    Theme th;
    Painter p(cells, 10, 20, s, th);
    Painter sub = p.within(2, 3, 2, 5);
    EXPECT_EQ(sub.caption(0, 0, "E&xit && go", 0, 7), 9);
    EXPECT_EQ(sub.caption(1, 0, "E&xit && go", 0, 7, true, 3), 3);
    EXPECT_EQ(cells[2 * 20 + 3].ch, 'E');
    EXPECT_EQ(cells[2 * 20 + 4].ch, 'x');
    EXPECT_EQ(cells[2 * 20 + 4].fg, 1);
    EXPECT_EQ(cells[2 * 20 + 3].fg, 0);
    EXPECT_EQ(cells[2 * 20 + 8].ch, ' ') << "outside the clip";
    sub.caption(1, 0, "&Off", 0, 7, false);
    EXPECT_EQ(cells[3 * 20 + 3].ch, 'O');
    EXPECT_EQ(cells[3 * 20 + 3].fg, 8);
    EXPECT_EQ(cells[3 * 20 + 3].attr, 0) << "a disabled caption has no access letter to show";
    EXPECT_EQ(accessLetter("E&xit"), 'X');
    EXPECT_EQ(accessLetter("A && B"), 0);
    EXPECT_EQ(plainCaption("&Save && Exit"), "Save & Exit");
}

// The terminal underlines the access letter where it can: only that cell carries the
// underline, and a cell drawn over later loses it.
TEST(Painter, TheAccessLetterIsUnderlinedAndRedrawingClearsIt) {
    std::vector<Cell> cells(2 * 10);
    const auto s = Runtime::initialSettings();
    Theme th;
    Painter p(cells, 2, 10, s, th);
    p.caption(0, 0, "E&xit", 0, 7);
    EXPECT_EQ(cells[1].attr, kUnderline);
    for (int c : {0, 2, 3}) EXPECT_EQ(cells[static_cast<size_t>(c)].attr, 0) << c;
    p.put(0, 1, 'y', 0, 7);
    EXPECT_EQ(cells[1].attr, 0);
}

}  // namespace
}  // namespace ludrix::ui
