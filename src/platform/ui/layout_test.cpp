// A window built from a layout table: each line makes its control as it says, and the tab
// indexes of the lines are the window's tab order.
#include "platform/ui/layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/headless.h"

namespace ludrix::ui {
namespace {

// Made in the order Caption, Later, Sooner, Box, Mode, New, Old; tabbed Sooner, Later, Box,
// Old, New, then the frame and the label: an order that setting the tab indexes one by one
// as the controls are made would not reach.
class Table : public Form {
public:
    explicit Table(Runtime& rt) : Form(rt, "Table", "Table", 0, 0, 20, 60) {}
    std::vector<std::string> log;
    Label& caption = add<Label>({"lblCaption", 1, 2, 1, 10, "&Caption:", 6});
    CommandButton& later = add<CommandButton>({"CmdLater", 3, 2, 3, 10, "&Later", 1},
                                              {.onClick = [this] { log.push_back("later"); }});
    CommandButton& sooner = add<CommandButton>({"CmdSooner", 3, 14, 3, 10, "&Sooner", 0});
    TextBox& box = add<TextBox>({"TxtBox", 1, 14, 1, 10, {}, 2},
                                {.onChange = [this] { log.push_back("change " + box.text()); },
                                 .onKeyPress =
                                     [](int& ch) {
                                         if (ch == 'x') ch = 0;
                                     }});
    Frame& mode = add<Frame>({"fraMode", 7, 2, 4, 14, "Mode", 5});
    OptionButton& optNew = add<OptionButton>({"OptMode", 0, 0, 1, 10, "&New", 4, 0, &mode},
                                             {.onClick = [this] { log.push_back("new"); }});
    OptionButton& optOld = add<OptionButton>({"OptMode", 1, 0, 1, 10, "&Old", 3, 1, &mode});
};

class LayoutTable : public ::testing::Test {
protected:
    Harness h;
    Table t{h.rt};
};

TEST_F(LayoutTable, EachLineMakesItsControlAsItSays) {
    struct Case {
        const Control* c;
        std::string name;
        int index;
        const Frame* container;
        std::array<int, 5> geometryAndTab;
    };
    const Case cases[] = {
        {&t.caption, "lblCaption", -1, nullptr, {1, 2, 1, 10, 6}},
        {&t.later, "CmdLater", -1, nullptr, {3, 2, 3, 10, 1}},
        {&t.sooner, "CmdSooner", -1, nullptr, {3, 14, 3, 10, 0}},
        {&t.box, "TxtBox", -1, nullptr, {1, 14, 1, 10, 2}},
        {&t.mode, "fraMode", -1, nullptr, {7, 2, 4, 14, 5}},
        {&t.optNew, "OptMode", 0, &t.mode, {0, 0, 1, 10, 4}},
        {&t.optOld, "OptMode", 1, &t.mode, {1, 0, 1, 10, 3}},
    };
    ASSERT_EQ(t.controls().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& e = cases[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(t.controls()[i].get(), e.c);  // made in the order of the lines
        EXPECT_EQ(e.c->name(), e.name);
        EXPECT_EQ(e.c->index(), e.index);
        EXPECT_EQ(e.c->container(), e.container);
        EXPECT_EQ(
            (std::array{e.c->top(), e.c->left(), e.c->height(), e.c->width(), e.c->tabIndex()}),
            e.geometryAndTab);
    }
    EXPECT_EQ(t.control("OptMode", 1), &t.optOld);
}

TEST_F(LayoutTable, CaptionsGoToTheirControls) {
    EXPECT_EQ(t.caption.caption(), "&Caption:");
    EXPECT_EQ(t.later.caption(), "&Later");
    EXPECT_EQ(t.sooner.caption(), "&Sooner");
    EXPECT_EQ(t.mode.caption(), "Mode");
    EXPECT_EQ(t.optNew.caption(), "&New");
    EXPECT_EQ(t.optOld.caption(), "&Old");
}

TEST_F(LayoutTable, EventProceduresAreAttachedToTheirOwnControl) {
    t.show();
    t.box.setFocus();
    h.type("axb");
    h.runUntilIdle();
    EXPECT_EQ(t.box.text(), "ab");  // the KeyPress procedure dropped the x
    h.click(t.later);
    h.alt('N');
    h.alt('S');  // Sooner has no Click procedure: nothing is logged
    h.runUntilIdle();
    EXPECT_EQ(t.log, (std::vector<std::string>{"change a", "change ab", "later", "new"}));
}

TEST_F(LayoutTable, TabGoesInTheOrderOfTheTabIndexes) {
    t.show();
    std::vector<const Control*> seen{t.activeControl()};
    for (int i = 0; i < 5; ++i) {
        h.press(key::Tab);
        h.runUntilIdle();
        seen.push_back(t.activeControl());
    }
    // The labels and the frame take their places but never the focus.
    EXPECT_EQ(seen, (std::vector<const Control*>{&t.sooner, &t.later, &t.box, &t.optOld, &t.optNew,
                                                 &t.sooner}));
}

TEST(LayoutLine, WithoutATabIndexTakesTheNextInCreationOrder) {
    Harness h;
    Form f(h.rt, "F", "F", 0, 0, 10, 40);
    TextBox& a = f.add<TextBox>({"A", 1, 1, 1, 5});
    TextBox& b = f.add<TextBox>({"B", 2, 1, 1, 5});
    EXPECT_EQ(a.tabIndex(), 0);
    EXPECT_EQ(b.tabIndex(), 1);
    // The numbering stays whole when code moves a control later.
    b.setTabIndex(0);
    EXPECT_EQ(a.tabIndex(), 1);
    EXPECT_EQ(b.tabIndex(), 0);
}

TEST(LayoutLine, AKindWithoutACaptionRefusesOne) {
    Harness h;
    Form f(h.rt, "F", "F", 0, 0, 10, 40);
    EXPECT_THROW(f.add<TextBox>({"Txt", 1, 1, 1, 5, "Name"}), std::logic_error);
    EXPECT_THROW(f.add<ListBox>({"Lst", 2, 1, 3, 5, "Items"}), std::logic_error);
    EXPECT_NO_THROW(f.add<CheckBox>({"chk", 6, 1, 1, 9, "&Check"}));
}

TEST(LayoutLine, PassesExtraArgumentsToTheControl) {
    Harness h;
    Form f(h.rt, "F", "F", 0, 0, 10, 40);
    ScrollBar& v = f.add<ScrollBar>({"vsc", 1, 30, 5, 1, {}, 0}, {}, Kind::VScrollBar);
    ScrollBar& s = f.add<ScrollBar>({"hsc", 8, 1, 1, 20, {}, 1}, {}, Kind::HScrollBar);
    EXPECT_TRUE(v.vertical());
    EXPECT_FALSE(s.vertical());
}

}  // namespace
}  // namespace ludrix::ui
