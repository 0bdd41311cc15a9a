// Command buttons: drawing and Click from Space, Enter and the mouse.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

TEST_F(ControlsTest, ButtonDrawing) {
    // At this size the flat face is all 10 columns, so the three visible letters of "&Add" start
    // at (10 - 3) / 2 = 3, on row (3 - 1) / 2 = 1.
    auto& b = form.add<CommandButton>("CmdAdd", 1, 1, 3, 10);
    b.setCaption("&Add");
    auto flat = Runtime::initialSettings();
    flat[setting::ThreeD] = 0;
    Drawn d = drawOf(b, flat);
    EXPECT_EQ(d.row(0), "          ");
    EXPECT_EQ(d.row(1), "   Add    ");
    const Theme th;
    EXPECT_EQ(d.at(1, 3), (Cell{'A', uint8_t(flat[setting::AccessKeyFore]), uint8_t(th.buttonBack),
                                kUnderline}));
    EXPECT_EQ(d.at(1, 4), (Cell{'d', uint8_t(flat[setting::ButtonFore]), uint8_t(th.buttonBack)}));
    b.setDefault(true);
    EXPECT_TRUE(b.isDefault());
    EXPECT_EQ(form.defaultButton(), &b);
    EXPECT_EQ(drawOf(b, flat).row(1), "[  Add   ]");
    auto threeD = flat;
    threeD[setting::ThreeD] = -1;
    d = drawOf(b, threeD);
    EXPECT_EQ(d.row(0), "         \xDC");
    // The shadow edge leaves a face 9 columns wide: the caption still starts at (9 - 3) / 2 = 3,
    // the brackets move to columns 0 and 8, and column 9 is shadow.
    EXPECT_EQ(d.row(1), "[  Add  ]\xDB");
    EXPECT_EQ(d.at(2, 0).bg, th.windowBack);  // the form shows under the shadow edge
    EXPECT_EQ(d.row(2), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    b.setEnabled(false);
    d = drawOf(b, flat);
    EXPECT_EQ(d.at(1, 3).fg, flat[setting::DisabledFore]);
    // Clearing works here because b is the form's current default; on another button the call
    // would leave the form's choice alone.
    b.setDefault(false);
    EXPECT_EQ(form.defaultButton(), nullptr);
    auto& c = form.add<CommandButton>("CmdExit", 5, 1, 3, 8);
    c.setCancel(true);
    EXPECT_TRUE(c.isCancel());
    EXPECT_EQ(form.cancelButton(), &c);
}

TEST_F(ControlsTest, ASmallButtonShowsItsLetterWithoutThePaddingBlanks) {
    auto& b = form.add<CommandButton>("CmdRemove", 1, 1, 2, 3);
    b.setCaption("  &R");
    auto threeD = Runtime::initialSettings();
    threeD[setting::ThreeD] = -1;
    // The face is only 2 columns wide and "  &R" needs 3, so draw strips the blanks and puts the R
    // at (2 - 1) / 2 = 0.
    EXPECT_EQ(drawOf(b, threeD).row(0), "R \xDC");
    auto flat = threeD;
    flat[setting::ThreeD] = 0;
    EXPECT_EQ(drawOf(b, flat).row(0), "  R");  // it fits: shown as it stands
}

TEST_F(ControlsTest, ButtonClicksOnSpaceEnterAndMouse) {
    auto& b = watch(form.add<CommandButton>("Cmd", 1, 1, 3, 10));
    EXPECT_TRUE(b.handleKey(KeyInput{key::Space, ' ', 0}));
    EXPECT_TRUE(b.handleKey(kEnter));
    EXPECT_FALSE(b.handleKey(chr('x')));
    b.handleMouse(press(), 1, 1);
    b.handleMouse(mouse(MouseInput::Action::Press, 2), 1, 1);  // the right button: nothing
    // One each for Space, Enter and the left press; the x and the second button add none.
    EXPECT_EQ(count("Cmd.Click"), 3);
}

}  // namespace
}  // namespace ludrix::ui
