// List boxes: navigation keys, ListIndex and Click, removing and adding items, the mouse
// and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

// One row of the key table. A start of -1 leaves nothing selected, and wantClicks counts only the
// Clicks that the keys cause.
struct NavCase {
    const char* what;
    int start;
    std::vector<KeyInput> keys;
    int wantIndex;
    int wantClicks;
};

class ListNavTest : public ControlsTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(ListNavTest, KeysMoveTheSelection) {
    const NavCase& c = GetParam();
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    // The order gives three items with the same first letter in mixed case: bravo at 1, Bison at 3
    // and Beta at 5. The letter search cases rest on these places.
    for (const char* s : {"Alpha", "bravo", "Charlie", "Bison", "echo", "Beta"}) l.addItem(s);
    if (c.start >= 0) l.setListIndex(c.start);
    // Choosing the start index runs Click as well, so the log is emptied before the keys are sent.
    events.clear();
    // A key the list understands must return true even when it moves nothing, such as Up on the
    // first item.
    for (const KeyInput& key : c.keys) EXPECT_TRUE(l.handleKey(key)) << c.what;
    EXPECT_EQ(l.listIndex(), c.wantIndex) << c.what;
    EXPECT_EQ(count("Lst.Click"), c.wantClicks) << c.what;
    // With three rows the selected item is in view when its distance from the top item is 0 to 2.
    // With no selection the distance is negative, so both sides of the comparison must be false.
    EXPECT_EQ(l.listIndex() - l.topIndex() >= 0 && l.listIndex() - l.topIndex() < 3,
              l.listIndex() >= 0)
        << c.what << ": the selection is in view";
}

// A page of 3 rows moves by 2, so PgDn goes from 0 to 2, and from 4 the sum 6 is held at the last
// index, 5. The letter search starts after the selection and ignores case: from 1, 'b' finds 3 and
// 'B' then finds 5. Where the index ends up unchanged after a single key, no Click is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListNavTest,
    ::testing::Values(
        NavCase{"Down from none selects the first", -1, {k(key::Down)}, 0, 1},
        NavCase{"Up from none selects the first", -1, {k(key::Up)}, 0, 1},
        NavCase{"Down twice", 0, {k(key::Down), k(key::Down)}, 2, 2},
        NavCase{"Up at the top moves nothing", 0, {k(key::Up)}, 0, 0},
        NavCase{"Down at the bottom moves nothing", 5, {k(key::Down)}, 5, 0},
        NavCase{"End then Home", 2, {k(key::End), k(key::Home)}, 0, 2},
        NavCase{"PgDn moves a page less one", 0, {k(key::PageDown)}, 2, 1},
        NavCase{"PgDn stops at the last", 4, {k(key::PageDown)}, 5, 1},
        NavCase{"PgUp stops at the first", 1, {k(key::PageUp)}, 0, 1},
        NavCase{"a letter finds the next item with it", -1, {chr('b')}, 1, 1},
        NavCase{"the letter search goes on from the selection", 1, {chr('b'), chr('B')}, 5, 2},
        NavCase{"the letter search wraps round", 5, {chr('b')}, 1, 1},
        NavCase{"a letter without items moves nothing", 2, {chr('z')}, 2, 0},
        NavCase{"the only item with a letter stays", 2, {chr('c')}, 2, 0}));

// These keys must come back as unused. Alt with A is refused although the item "a" begins with
// that letter, so the letter search must tell a typed character from an Alt combination.
TEST_F(ControlsTest, ListKeysItDoesNotUse) {
    auto& l = form.add<ListBox>("Lst", 1, 1, 3, 12);
    l.addItem("a");
    EXPECT_FALSE(l.handleKey(kEnter));
    EXPECT_FALSE(l.handleKey(KeyInput{key::Space, ' ', 0}));
    EXPECT_FALSE(l.handleKey(KeyInput{'A', 0, kAltMask}));
    EXPECT_FALSE(l.handleKey(k(key::Left)));
}

TEST_F(ControlsTest, ListIndexFromCodeRunsClick) {
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    l.addItem("a");
    l.addItem("b");
    l.setListIndex(1);
    EXPECT_EQ(count("Lst.Click"), 1);
    EXPECT_EQ(l.text(), "b");
    l.setListIndex(1);  // the same index again still runs Click
    EXPECT_EQ(count("Lst.Click"), 2);
    // Taking the selection away runs no Click, unlike choosing an item, and leaves the text empty.
    l.setListIndex(-1);
    EXPECT_EQ(count("Lst.Click"), 2);
    EXPECT_EQ(l.text(), "");
    // With two items the accepted indexes are -1 to 1, so 2 and -2 are the nearest ones outside. A
    // refused index leaves the selection as it was.
    EXPECT_THROW(l.setListIndex(2), std::out_of_range);
    EXPECT_THROW(l.setListIndex(-2), std::out_of_range);
    EXPECT_EQ(l.listIndex(), -1);
}

TEST_F(ControlsTest, ClickSeesTheNewIndex) {
    auto& l = form.add<ListBox>("Lst", 1, 1, 3, 12);
    l.addItem("a");
    l.addItem("b");
    std::string seen;
    // The handler reads the list while Click is running, so the new index has to be stored before
    // the event is fired.
    l.onClick = [&] { seen = l.text(); };
    l.handleKey(k(key::End));
    EXPECT_EQ(seen, "b");
}

// Here too -1 stands for no selection, both before and after the removal.
struct RemoveCase {
    int selected, removed, wantIndex;
};
class ListRemoveTest : public ControlsTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(ListRemoveTest, RemoveItemKeepsTheSelectionOnItsItem) {
    const RemoveCase& c = GetParam();
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    for (const char* s : {"a", "b", "c", "d"}) l.addItem(s);
    if (c.selected >= 0) l.setListIndex(c.selected);
    events.clear();
    l.removeItem(c.removed);
    EXPECT_EQ(l.listCount(), 3);
    EXPECT_EQ(l.listIndex(), c.wantIndex);
    // Removing an item fires nothing, even when the selected item itself goes or its index shifts.
    EXPECT_TRUE(events.empty());
}

// With four items, removing the selected one leaves none selected. Removing item 0 shifts a
// selection at 2 down to 1, and removing item 3 behind it changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ListRemoveTest,
                         ::testing::Values(RemoveCase{2, 2, -1}, RemoveCase{2, 0, 1},
                                           RemoveCase{2, 3, 2}, RemoveCase{-1, 1, -1},
                                           RemoveCase{3, 3, -1}));

TEST_F(ControlsTest, RemoveClearAndTopIndex) {
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    for (int i = 0; i < 10; ++i) l.addItem("item " + std::to_string(i));
    l.setListIndex(9);
    // Item 9 must be the last of three visible rows, so the top is 9 - 3 + 1 = 7.
    EXPECT_EQ(l.topIndex(), 7);
    l.removeItem(9);
    EXPECT_EQ(l.listIndex(), -1);
    // Nine items in three rows allow a top of at most 9 - 3 = 6.
    EXPECT_EQ(l.topIndex(), 6);  // the list still fills its rows
    EXPECT_THROW(l.removeItem(9), std::out_of_range);
    // A top index that is too large is brought back into range, where setListIndex would throw.
    l.setTopIndex(100);
    EXPECT_EQ(l.topIndex(), 6);
    // Removing item 0 until the list is empty (as the windows do).
    while (l.listCount() > 0) l.removeItem(0);
    EXPECT_EQ(l.topIndex(), 0);
    l.addItem("x");
    l.setListIndex(0);
    events.clear();
    // Clearing drops the selection without a Click, although an item was selected.
    l.clear();
    EXPECT_EQ(l.listIndex(), -1);
    EXPECT_EQ(l.listCount(), 0);
    EXPECT_TRUE(events.empty());
    // Reading an item that is not there gives an empty string and does not throw.
    EXPECT_EQ(l.list(0), "");
}

TEST_F(ControlsTest, AddItemAtIndexAndSorted) {
    auto& l = form.add<ListBox>("Lst", 1, 1, 3, 12);
    l.addItem("b");
    l.addItem("d");
    l.setListIndex(1);
    l.addItem("a", 0);  // before the selection: it stays on "d"
    EXPECT_EQ(l.listIndex(), 2);
    EXPECT_EQ(l.text(), "d");
    EXPECT_THROW(l.addItem("z", 5), std::out_of_range);
    auto& s = form.add<ListBox>("Sorted", 5, 1, 3, 12);
    s.sorted = true;
    for (const char* x : {"delta", "Bravo", "alpha", "Charlie", "bravo"}) s.addItem(x);
    std::vector<std::string> got;
    for (int i = 0; i < s.listCount(); ++i) got.push_back(s.list(i));
    // Sorting ignores case, and items equal but for case keep the order they were added in:
    // "Bravo" came before "bravo".
    EXPECT_EQ(got, (std::vector<std::string>{"alpha", "Bravo", "bravo", "Charlie", "delta"}));
    s.setList(0, "aardvark");
    EXPECT_EQ(s.list(0), "aardvark");
    // Five items have the indexes 0 to 4, so 5 is the first one refused.
    EXPECT_THROW(s.setList(5, "x"), std::out_of_range);
}

// setItems leaves a list as clearing it and adding each item would, sorted or not, and
// whatever was selected or scrolled before.
TEST_F(ControlsTest, SetItemsIsClearThenAddItemOfEach) {
    // "Bravo", "bravo" and "BRAVO" differ only in case, so the comparison also covers the order of
    // equal items.
    const std::vector<std::string> items = {"delta", "Bravo", "alpha", "bravo", "Charlie", "BRAVO"};
    for (bool sorted : {false, true}) {
        auto& added = form.add<ListBox>(sorted ? "AddedSorted" : "Added", 1, 1, 3, 12);
        auto& set = form.add<ListBox>(sorted ? "SetSorted" : "Set", 5, 1, 3, 12);
        for (ListBox* l : {&added, &set}) {
            l->sorted = sorted;
            for (const char* x : {"old", "older", "oldest", "very old"}) l->addItem(x);
            // Both lists start with the last of four items selected, so a selection or scroll
            // position left over from the old items would show up below.
            l->setListIndex(3);
        }
        added.clear();
        for (const std::string& x : items) added.addItem(x);
        set.setItems(items);
        EXPECT_EQ(set.items(), added.items()) << sorted;
        EXPECT_EQ(set.listIndex(), -1);
        EXPECT_EQ(set.topIndex(), 0);
    }
}

TEST_F(ControlsTest, ListMouse) {
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    for (int i = 0; i < 6; ++i) l.addItem("item " + std::to_string(i));
    l.handleMouse(press(), 1, 2);
    EXPECT_EQ(l.listIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"Lst.Click"}));
    events.clear();
    // A double click arrives as two presses. The first selects and runs Click, and the second,
    // with a click count of 2, runs DblClick alone.
    l.handleMouse(press(), 2, 2);
    l.handleMouse(press(2), 2, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"Lst.Click", "Lst.DblClick"}));
    EXPECT_EQ(l.listIndex(), 2);
    events.clear();
    // The wheel scrolls the view and leaves the selection alone. Six items in three rows allow a
    // top of 3 at most, which puts the selected item 2 out of view.
    l.handleMouse(mouse(MouseInput::Action::WheelDown), 0, 0);
    EXPECT_EQ(l.topIndex(), 3);
    EXPECT_EQ(l.listIndex(), 2);
    EXPECT_TRUE(events.empty());
    // Column 11 is the last of the twelve. It belongs to the scroll bar because six items do not
    // fit, so the press scrolls by one row and selects nothing.
    l.handleMouse(press(), 0, 11);  // the scroll bar's up arrow
    EXPECT_EQ(l.topIndex(), 2);
    EXPECT_TRUE(events.empty());
    l.clear();
    l.addItem("only");
    l.handleMouse(press(), 2, 0);  // below the last item: nothing
    EXPECT_EQ(l.listIndex(), -1);
}

TEST_F(ControlsTest, ListDrawsItemsExactlyAndAScrollBarWhenTheyDoNotFit) {
    auto& l = form.add<ListBox>("Lst", 1, 1, 3, 12);
    l.addItem("Smith, John  ");  // 13 characters, cut at the width
    l.addItem("Doe");
    // Two items fit in three rows, so there is no scroll bar and the text may use all 12 columns.
    Drawn d = drawOf(l);
    EXPECT_EQ(d.row(0), "Smith, John ");
    EXPECT_EQ(d.row(1), "Doe         ");
    EXPECT_EQ(d.row(2), "            ");
    l.addItem("Roe");
    l.addItem("Poe");
    // The fourth item brings up the scroll bar, which takes the last column. Selecting item 3
    // scrolls the top to 1, so "Doe" is now on the first row.
    l.setListIndex(3);
    d = drawOf(l);
    EXPECT_EQ(d.row(0), "Doe        \x18");
    EXPECT_EQ(d.row(2), "Poe        \x19");
    const Theme th;
    EXPECT_EQ(d.at(2, 0).bg, th.selectedBack);
    // The selection colour covers the whole text row, up to column 10, the last one before the
    // scroll bar.
    EXPECT_EQ(d.at(2, 10).bg, th.selectedBack);
    EXPECT_EQ(d.at(1, 0).bg, th.textBack);
    EXPECT_EQ(d.at(0, 11).fg, Runtime::initialSettings()[setting::ScrollFore]);
    EXPECT_EQ(d.at(0, 11).bg, Runtime::initialSettings()[setting::ScrollBack]);
}

}  // namespace
}  // namespace ludrix::ui
