// Scroll bars: keys within the bounds, Value from code, the mouse and drawing.
#include <gtest/gtest.h>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

// One row of the key table. min may be above max, and wantChanges counts only the Change events
// that the keys cause.
struct BarCase {
    const char* what;
    int min, max, start;
    std::vector<KeyInput> keys;
    int want;
    int wantChanges;
};
class ScrollBarTest : public ControlsTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ScrollBarTest, KeysStayWithinTheBounds) {
    const BarCase& c = GetParam();
    auto& s = watch(form.add<ScrollBar>("vsc", 1, 1, 10, 1, nullptr, -1, Kind::VScrollBar));
    // The bounds have to be set before the value, because setValue clamps to the bounds it finds
    // at that moment.
    s.min = c.min;
    s.max = c.max;
    s.smallChange = 1;
    s.largeChange = 5;
    s.setValue(c.start);
    // Setting the start value may fire Change too, so the log is emptied before the keys.
    events.clear();
    for (const KeyInput& key : c.keys) EXPECT_TRUE(s.handleKey(key)) << c.what;
    EXPECT_EQ(s.value(), c.want) << c.what;
    EXPECT_EQ(count("vsc.Change"), c.wantChanges) << c.what;
}

// The large change of 5 is cut at the bounds: 18 + 5 stops at 20, and 3 - 5 stops at 1. Keys that
// leave the value where it was expect no Change. With Min 10 and Max 0, Down still moves towards
// Max, so 5 becomes 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBarTest,
    ::testing::Values(BarCase{"Down adds the small change", 1, 20, 1, {k(key::Down)}, 2, 1},
                      BarCase{"Up at Min stays", 1, 20, 1, {k(key::Up)}, 1, 0},
                      BarCase{"PgDn adds the large change", 1, 20, 3, {k(key::PageDown)}, 8, 1},
                      BarCase{"PgDn stops at Max", 1, 20, 18, {k(key::PageDown)}, 20, 1},
                      BarCase{"PgUp stops at Min", 1, 20, 3, {k(key::PageUp)}, 1, 1},
                      BarCase{"Down at Max stays", 1, 20, 20, {k(key::Down)}, 20, 0},
                      BarCase{"End and Home", 1, 20, 5, {k(key::End), k(key::Home)}, 1, 2},
                      BarCase{"Right and Left as Down and Up",
                              0,
                              10,
                              5,
                              {k(key::Right), k(key::Right), k(key::Left)},
                              6,
                              3},
                      BarCase{"Min above Max counts down", 10, 0, 5, {k(key::Down)}, 4, 1},
                      BarCase{"Min above Max: End goes to Max", 10, 0, 5, {k(key::End)}, 0, 1}));

TEST_F(ControlsTest, ScrollBarValueFromCodeIsClamped) {
    auto& s = watch(form.add<ScrollBar>("hsc", 1, 1, 1, 10, nullptr, -1, Kind::HScrollBar));
    s.min = 1;
    s.max = 5;
    s.setValue(1);
    s.setValue(9);
    EXPECT_EQ(s.value(), 5);
    s.setValue(5);
    // The two changes are the first value of 1 and the 9 that was cut to 5. Setting 5 again adds
    // none.
    EXPECT_EQ(count("hsc.Change"), 2);
    s.setValue(-3);
    EXPECT_EQ(s.value(), 1);
    EXPECT_FALSE(s.vertical());
}

TEST_F(ControlsTest, ScrollBarMouseAndDrawing) {
    auto& s = watch(form.add<ScrollBar>("vsc", 1, 1, 6, 1, nullptr, -1, Kind::VScrollBar));
    s.min = 0;
    s.max = 30;
    s.largeChange = 10;
    Drawn d = drawOf(s);
    std::string column;
    for (int r = 0; r < 6; ++r) column += static_cast<char>(d.at(r, 0).ch);
    // Six rows leave a track of four between the arrows, and value 0 puts the thumb on the first
    // of them.
    EXPECT_EQ(column, "\x18\xDB\xB0\xB0\xB0\x19");
    EXPECT_EQ(d.at(0, 0).fg, Runtime::initialSettings()[setting::ScrollFore]);
    s.handleMouse(press(), 5, 0);  // the down arrow
    EXPECT_EQ(s.value(), 1);
    // At value 1 of 30 the thumb is still on row 1, as (1 * 3 + 15) / 30 rounds down to 0. Row 4
    // is therefore track below it, and the press adds the large change of 10.
    s.handleMouse(press(), 4, 0);  // the track below the thumb
    EXPECT_EQ(s.value(), 11);
    s.handleMouse(press(), 0, 0);
    EXPECT_EQ(s.value(), 10);
    // Row 4 is the last track cell, index 3, which stands for (3 * 30 + 1) / 3 = 30, exactly Max.
    s.handleMouse(mouse(MouseInput::Action::Drag), 4, 0);  // the thumb dragged to the end
    EXPECT_EQ(s.value(), 30);
    d = drawOf(s);
    EXPECT_EQ(d.at(4, 0).ch, 0xDB);
    // The four changes went to 1, 11, 10 and 30, one for each mouse action.
    EXPECT_EQ(count("vsc.Change"), 4);
}

}  // namespace
}  // namespace ludrix::ui
