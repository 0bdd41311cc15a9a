// Picture boxes: printed cells that stay, the mouse and keys.
#include <gtest/gtest.h>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

TEST_F(ControlsTest, PictureBoxPrintsAndKeepsItsCells) {
    auto& p = form.add<PictureBox>("pic", 1, 1, 3, 6);
    p.setForeColor(0);
    p.setBackColor(3);
    p.cls();
    // Clearing gives every cell a blank in the box's own colours, here 0 on 3.
    EXPECT_EQ(p.cellAt(2, 5), (Cell{' ', 0, 3}));
    p.print("ab");
    p.print("cdefghij", false);  // cut at the right edge
    EXPECT_EQ(p.currentY, 1);
    // Only "cdefgh" fits on the row, yet the position counts all 8 characters.
    EXPECT_EQ(p.currentX, 8);
    // X and Y land in columns 4 and 5, and Z falls past the last column.
    p.printAt(2, 4, "XYZ", 14, 1);
    EXPECT_EQ(p.cellAt(0, 0), (Cell{'a', 0, 3}));
    EXPECT_EQ(p.cellAt(2, 4), (Cell{'X', 14, 1}));
    Drawn d = drawOf(p);
    EXPECT_EQ(d.row(0), "ab    ");
    EXPECT_EQ(d.row(1), "cdefgh");
    EXPECT_EQ(d.row(2), "    XY");
    p.printAt(-1, 0, "no", 0, 0);  // outside: nothing
    // Text that starts left of the box loses only what lies outside: "Q" would be at column -1,
    // and "r" lands in column 0.
    p.printAt(1, -1, "Qr", 0, 7);
    EXPECT_EQ(p.cellAt(1, 0), (Cell{'r', 0, 7}));
    p.cls();
    EXPECT_EQ(drawOf(p).row(1), "      ");
    EXPECT_EQ(p.currentX, 0);
    EXPECT_EQ(p.currentY, 0);
    // Reading outside the 3 by 6 box gives an empty Cell and does not fail.
    EXPECT_EQ(p.cellAt(9, 9), Cell{});
}

TEST_F(ControlsTest, PictureBoxMouseAndKeys) {
    auto& p = watch(form.add<PictureBox>("pic", 1, 1, 5, 20));
    std::vector<int> up;
    p.onMouseUp = [&](int button, int shift, int col, int row) { up = {button, shift, col, row}; };
    p.handleMouse(press(), 3, 7);
    EXPECT_EQ(events, (std::vector<std::string>{"pic.Click"}));
    MouseInput rel = mouse(MouseInput::Action::Release, 2);
    rel.shift = kShiftMask;
    p.handleMouse(rel, 3, 7);
    // The values are button 2, the shift mask, column 7 and row 3, so the column comes before the
    // row although handleMouse takes the row first.
    EXPECT_EQ(up, (std::vector<int>{2, kShiftMask, 7, 3}));
    EXPECT_FALSE(p.handleKey(chr('c')));
    EXPECT_FALSE(p.handleKey(k(key::Down)));
    // Whether the box can take the focus follows its tab stop alone, even though it uses no keys
    // itself.
    EXPECT_TRUE(p.focusable());
    p.setTabStop(false);
    EXPECT_FALSE(p.focusable());
}

}  // namespace
}  // namespace ludrix::ui
