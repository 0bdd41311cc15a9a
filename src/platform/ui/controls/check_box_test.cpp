// Check boxes: toggling and Click.
#include <gtest/gtest.h>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

TEST_F(ControlsTest, CheckBoxTogglesAndRunsClick) {
    auto& c = watch(form.add<CheckBox>("chk", 1, 1, 1, 21));
    c.setCaption("&Three Dimensional");
    EXPECT_TRUE(c.handleKey(KeyInput{key::Space, ' ', 0}));
    EXPECT_EQ(c.value(), 1);
    c.handleMouse(press(), 0, 5);
    EXPECT_EQ(c.value(), 0);
    // The key and the mouse toggle both end in setValue, so each runs Click once: 0 to 1, then 1
    // to 0.
    EXPECT_EQ(count("chk.Click"), 2);
    c.setValue(0);  // unchanged: no Click
    EXPECT_EQ(count("chk.Click"), 2);
    c.setValue(1);
    EXPECT_EQ(count("chk.Click"), 3);
    EXPECT_THROW(c.setValue(3), std::out_of_range);
    EXPECT_THROW(c.setValue(-1), std::out_of_range);
    // The range check comes before the assignment, so the two refused values leave 1 in place.
    EXPECT_EQ(c.value(), 1);
    EXPECT_EQ(drawOf(c).row(0), "[X] Three Dimensional");
    c.setValue(0);
    EXPECT_EQ(drawOf(c).row(0).substr(0, 9), "[ ] Three");
    // The key code alone does not toggle: handleKey looks at ch, which is 0 here.
    EXPECT_FALSE(c.handleKey(KeyInput{key::Space, 0, 0}));  // a discarded Space
    EXPECT_EQ(c.value(), 0);
}

}  // namespace
}  // namespace ludrix::ui
