// Option buttons: groups per container, the arrows, drawing (with their frame).
#include <gtest/gtest.h>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

// There are three groups here: a1 and a2 in one frame, b1 in another, and c1 and c2 straight on
// the form. Choosing an option may clear only those in its own group.
TEST_F(ControlsTest, OptionGroupsArePerContainer) {
    auto& f1 = form.add<Frame>("fra1", 1, 1, 5, 20);
    auto& f2 = form.add<Frame>("fra2", 7, 1, 5, 20);
    auto& a1 = watch(form.add<OptionButton>("a1", 0, 0, 1, 10, &f1));
    auto& a2 = watch(form.add<OptionButton>("a2", 1, 0, 1, 10, &f1));
    auto& b1 = watch(form.add<OptionButton>("b1", 0, 0, 1, 10, &f2));
    auto& c1 = watch(form.add<OptionButton>("c1", 14, 1, 1, 10));
    auto& c2 = watch(form.add<OptionButton>("c2", 15, 1, 1, 10));
    a1.setValue(true);
    b1.setValue(true);
    c1.setValue(true);
    EXPECT_TRUE(a1.value() && b1.value() && c1.value());
    a2.setValue(true);
    EXPECT_FALSE(a1.value());
    EXPECT_TRUE(a2.value());
    EXPECT_TRUE(b1.value());
    EXPECT_TRUE(c1.value());
    // The one Click counted is from when a1 was chosen.
    EXPECT_EQ(count("a1.Click"), 1);  // the cleared option runs no Click
    EXPECT_EQ(count("a2.Click"), 1);
    c2.handleMouse(press(), 0, 0);
    EXPECT_TRUE(c2.value());
    EXPECT_FALSE(c1.value());
    EXPECT_EQ(count("c2.Click"), 1);
    // Clearing an option from code leaves its whole group without a choice and adds no Click.
    a2.setValue(false);
    EXPECT_FALSE(a2.value());
    EXPECT_EQ(count("a2.Click"), 1);
}

TEST_F(ControlsTest, OptionArrowsMoveWithinTheGroup) {
    auto& o1 = watch(form.add<OptionButton>("o1", 1, 1, 1, 10));
    auto& o2 = watch(form.add<OptionButton>("o2", 2, 1, 1, 10));
    auto& o3 = watch(form.add<OptionButton>("o3", 3, 1, 1, 10));
    auto& fra = form.add<Frame>("fra", 5, 1, 4, 20);
    auto& other = form.add<OptionButton>("other", 0, 0, 1, 10, &fra);
    // This option sits in a frame, so the arrows used on the form's options must neither reach it
    // nor clear it.
    other.setValue(true);
    o1.setValue(true);
    EXPECT_TRUE(o1.handleKey(k(key::Down)));
    EXPECT_TRUE(o2.value());
    EXPECT_FALSE(o1.value());
    o2.handleKey(k(key::Right));
    EXPECT_TRUE(o3.value());
    // From the last of three, (2 + 1 + 3) % 3 = 0 leads back to the first.
    o3.handleKey(k(key::Down));  // round to the first
    EXPECT_TRUE(o1.value());
    o1.handleKey(k(key::Up));
    EXPECT_TRUE(o3.value());
    EXPECT_TRUE(other.value());
    EXPECT_TRUE(o3.handleKey(KeyInput{key::Space, ' ', 0}));
    // The Right key, the Up key and the space bar each chose o3. The space bar counts although o3
    // was already on.
    EXPECT_EQ(count("o3.Click"), 3);
}

TEST_F(ControlsTest, OptionAndFrameDrawing) {
    auto& fra = form.add<Frame>("fra", 1, 1, 4, 16);
    fra.setCaption("&Mode");
    auto& o = form.add<OptionButton>("opt", 0, 0, 1, 12, &fra);
    o.setCaption("&New");
    // The mark takes three columns and a blank follows, so the caption starts at column 4. Its "&"
    // takes no column, and the rest of the 12 is blank.
    EXPECT_EQ(drawOf(o).row(0), "( ) New     ");
    o.setValue(true);
    EXPECT_EQ(drawOf(o).row(0), "(\x07) New     ");
    const Drawn d = drawOf(fra);
    // The caption and a blank on each side of it take columns 1 to 6 of the frame's top line, and
    // the line goes on after them.
    EXPECT_EQ(d.row(0), "\xDA Mode \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(d.row(3), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    // Column 2 holds the "M" that follows the "&", so it has the access key colour.
    EXPECT_EQ(d.at(0, 2).fg, Runtime::initialSettings()[setting::AccessKeyFore]);
}

}  // namespace
}  // namespace ludrix::ui
