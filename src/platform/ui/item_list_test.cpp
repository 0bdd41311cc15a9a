// The item list on its own: where items go, the selection and the first item shown as items
// come and go, index checks, and the keys.
#include "platform/ui/item_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace ludrix::ui {
namespace {

// Fills a list through assign, so a test starts from known items with no selection call made yet.
// The tests then set the selection and the first item shown through select, which takes the number
// of visible rows, and check both after each change.
ItemList listOf(const std::vector<std::string>& items) {
    ItemList l;
    l.assign(items);
    return l;
}

// One insertion: the list and selection before, the arguments, and the list and selection after.
// An index of -1 gives no place, so the item goes to the end, or to its sorted place if sorted is
// set; as a selection, -1 means none.
struct InsertCase {
    const char* what;
    std::vector<std::string> items;
    int selected;
    const char* item;
    int index;
    bool sorted;
    std::vector<std::string> after;
    int selectedAfter;
};

class ItemListInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(ItemListInsert, PutsTheItemAndKeepsTheSelectionOnItsItem) {
    const InsertCase& c = GetParam();
    ItemList l = listOf(c.items);
    // Five rows hold every case's items, so scrolling plays no part here.
    l.select(c.selected, 5, "lst");
    l.insert(c.item, c.index, c.sorted, "lst");
    EXPECT_EQ(l.items(), c.after) << c.what;
    EXPECT_EQ(l.selected(), c.selectedAfter) << c.what;
}

// The selection follows its item, not its number: "x" put at 0 while "a" at 0 is selected moves
// the selection to 1. An index equal to the count still appends, and a given index wins over
// sorting, so "z" lands before "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemListInsert,
    ::testing::Values(
        InsertCase{"at the end", {"a", "b"}, 1, "c", -1, false, {"a", "b", "c"}, 1},
        InsertCase{"before the selection", {"a", "b"}, 1, "x", 0, false, {"x", "a", "b"}, 2},
        InsertCase{"at the selection's place", {"a", "b"}, 0, "x", 0, false, {"x", "a", "b"}, 1},
        InsertCase{"after the selection", {"a", "b"}, 0, "x", 2, false, {"a", "b", "x"}, 0},
        InsertCase{"sorted, without case",
                   {"Apple", "cherry"},
                   1,
                   "banana",
                   -1,
                   true,
                   {"Apple", "banana", "cherry"},
                   2},
        InsertCase{"sorted, after its equals",
                   {"a", "B", "c"},
                   -1,
                   "b",
                   -1,
                   true,
                   {"a", "B", "b", "c"},
                   -1},
        InsertCase{"sorted but at an index", {"b", "c"}, -1, "z", 0, true, {"z", "b", "c"}, -1}));

TEST(ItemList, InsertOutsideTheListThrowsAndChangesNothing) {
    ItemList l = listOf({"a"});
    EXPECT_THROW(l.insert("x", 2, false, "lst"), std::out_of_range);
    // Only -1 stands for no index; other negative values are refused.
    EXPECT_THROW(l.insert("x", -2, false, "lst"), std::out_of_range);
    EXPECT_EQ(l.count(), 1);
}

TEST(ItemList, RemoveKeepsTheSelectionAndTheTopOnTheirItems) {
    ItemList l = listOf({"a", "b", "c", "d", "e", "f"});
    l.select(4, 2, "lst");  // shows d, e
    EXPECT_EQ(l.top(), 3);
    // "b" lies before both, so the selection goes from 4 to 3 and the top from 3 to 2.
    l.remove(1, "lst");
    EXPECT_EQ(l.at(l.selected()), "e");
    EXPECT_EQ(l.at(l.top()), "d");
    // Removing the selected item clears the selection; no neighbour takes it over.
    l.remove(l.selected(), "lst");
    EXPECT_EQ(l.selected(), -1);
    // Four items are left, so 4 is the first index past the end.
    EXPECT_THROW(l.remove(4, "lst"), std::out_of_range);
    EXPECT_THROW(l.set(-1, "x", "lst"), std::out_of_range);
}

TEST(ItemList, SelectChecksTheIndexAndScrollsAsLittleAsShowsIt) {
    ItemList l = listOf({"a", "b", "c", "d", "e", "f"});
    // Item 5 becomes the last of three rows: 5 - 3 + 1 = 3.
    l.select(5, 3, "lst");
    EXPECT_EQ(l.top(), 3);
    // Item 1 is above the top, so it becomes the first row.
    l.select(1, 3, "lst");
    EXPECT_EQ(l.top(), 1);
    // Rows 1 to 3 already show item 2, so nothing scrolls.
    l.select(2, 3, "lst");
    EXPECT_EQ(l.top(), 1);
    try {
        l.select(6, 3, "lstNames");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "lstNames: ListIndex 6 is outside the list (6 items)");
    }
    // The refused index left the earlier selection in place.
    EXPECT_EQ(l.selected(), 2);
    l.select(-1, 3, "lst");
    EXPECT_EQ(l.selected(), -1);
    EXPECT_EQ(l.top(), 1);
}

TEST(ItemList, ScrollingStaysWithinTheItems) {
    ItemList l = listOf({"a", "b", "c", "d", "e"});
    // The last top that still fills three rows is 5 - 3 = 2.
    l.scrollTo(9, 3);
    EXPECT_EQ(l.top(), 2);
    l.scrollTo(-4, 3);
    EXPECT_EQ(l.top(), 0);
    l.scrollTo(3, 10);  // all fit
    EXPECT_EQ(l.top(), 0);
}

TEST(ItemList, SelectEqualFindsTheFirstEqualItemOnly) {
    ItemList l = listOf({"Ann", "Bob", "Bob"});
    l.selectEqual("Bob");
    EXPECT_EQ(l.selected(), 1);
    l.selectEqual("bob");  // case counts
    // Finding no match clears the selection instead of keeping the old one.
    EXPECT_EQ(l.selected(), -1);
}

// A key pressed with from selected, and the index keyTarget returns: -2 means the key is not one
// for the list.
struct KeyCase {
    const char* what;
    KeyInput key;
    int from;
    int to;
};

class ItemListKeys : public ::testing::TestWithParam<KeyCase> {};

// Eight items, four rows shown.
TEST_P(ItemListKeys, MoveTheSelection) {
    const KeyCase& c = GetParam();
    ItemList l = listOf({"Ann", "bob", "Cid", "Bea", "Dan", "Eve", "Fay", "Gus"});
    l.select(c.from, 4, "lst");
    EXPECT_EQ(l.keyTarget(c.key, 4), c.to) << c.what;
}

// A page of four rows moves by three: 0 to 3, 7 to 4, and -1 to 2. A letter searches from the item
// after the selection and wraps, so "b" goes from 1 to 3 and from 3 back to 1; without a match the
// index stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemListKeys,
    ::testing::Values(KeyCase{"down", {key::Down, 0, 0}, 2, 3},
                      KeyCase{"down on the last", {key::Down, 0, 0}, 7, 7},
                      KeyCase{"up from none", {key::Up, 0, 0}, -1, 0},
                      KeyCase{"page down moves a page less one", {key::PageDown, 0, 0}, 0, 3},
                      KeyCase{"page down from none", {key::PageDown, 0, 0}, -1, 2},
                      KeyCase{"page up", {key::PageUp, 0, 0}, 7, 4},
                      KeyCase{"home", {key::Home, 0, 0}, 5, 0},
                      KeyCase{"end", {key::End, 0, 0}, 1, 7},
                      KeyCase{"a letter, without case", {'B', 'b', 0}, 0, 1},
                      KeyCase{"the same letter again", {'B', 'B', kShiftMask}, 1, 3},
                      KeyCase{"the letter round the end", {'B', 'b', 0}, 3, 1},
                      KeyCase{"a letter no item has", {'Z', 'z', 0}, 2, 2},
                      KeyCase{"not a list key", {key::F2, 0, 0}, 2, -2},
                      KeyCase{"Ctrl is not", {key::Down, 0, kCtrlMask}, 2, -2},
                      KeyCase{"a blank is not", {' ', ' ', 0}, 2, -2}));

TEST(ItemList, KeysOnAnEmptyListStayPut) {
    // A const list suffices because keyTarget only works out an index; selecting it is a separate
    // call.
    const ItemList l;
    // The result is -1, not -2: the key belongs to the list, but there is no item to go to.
    EXPECT_EQ(l.keyTarget({key::Down, 0, 0}, 4), -1);
    EXPECT_EQ(l.keyTarget({key::End, 0, 0}, 4), -1);
    EXPECT_EQ(l.keyTarget({'A', 'a', 0}, 4), -1);
}

}  // namespace
}  // namespace ludrix::ui
