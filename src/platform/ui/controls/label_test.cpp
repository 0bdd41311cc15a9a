// Labels: alignment and wrapping.
#include <gtest/gtest.h>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

TEST_F(ControlsTest, LabelAlignmentAndWrapping) {
    auto& l = form.add<Label>("lbl", 1, 1, 1, 10);
    l.setCaption("Name:");
    EXPECT_EQ(drawOf(l).row(0), "Name:     ");
    l.alignment = 1;
    EXPECT_EQ(drawOf(l).row(0), "     Name:");
    l.alignment = 2;
    // Of the five spare columns the odd one goes to the right.
    EXPECT_EQ(drawOf(l).row(0), "  Name:   ");
    auto& m = form.add<Label>("lbl2", 3, 1, 3, 10);
    m.setCaption("Select text to copy");
    Drawn d = drawOf(m);
    // "Select text" would need 11 columns, one more than the label has.
    EXPECT_EQ(d.row(0), "Select    ");
    EXPECT_EQ(d.row(1), "text to   ");
    EXPECT_EQ(d.row(2), "copy      ");
    m.setCaption("one\r\ntwo && &three");
    d = drawOf(m);
    EXPECT_EQ(d.row(0), "one       ");
    // "&&" shows as a single &. With "three" the line would take 11 columns, so the word wraps.
    EXPECT_EQ(d.row(1), "two &     ");
    EXPECT_EQ(d.row(2), "three     ");
    // The access key's colour follows its letter onto the wrapped row.
    EXPECT_EQ(d.at(2, 0).fg, Runtime::initialSettings()[setting::AccessKeyFore]);
    m.setCaption("abcdefghijklmn");  // a word longer than the width is cut
    d = drawOf(m);
    EXPECT_EQ(d.row(0), "abcdefghij");
    // The rest of the cut word goes on in the next row: 14 letters make 10 and 4.
    EXPECT_EQ(d.row(1), "klmn      ");
}

}  // namespace
}  // namespace ludrix::ui
