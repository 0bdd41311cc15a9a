// Combo boxes: stepping through the items, text and ListIndex from code, the open list,
// editing.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

TEST_F(ControlsTest, ComboUpDownStepWithClick) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    for (const char* s : {"one", "two", "three"}) c.addItem(s);
    // Nothing is selected yet (-1), so Down goes to item 0. The text changes from empty to "one",
    // hence Change, then Click.
    c.handleKey(k(key::Down));
    EXPECT_EQ(c.listIndex(), 0);
    EXPECT_EQ(c.text(), "one");
    EXPECT_EQ(events, (std::vector<std::string>{"Cbo.Change", "Cbo.Click"}));
    c.handleKey(k(key::Down));
    c.handleKey(k(key::Down));
    // A step that finds no other item is still taken, but setListIndex is not called, so four
    // Downs give three Clicks.
    c.handleKey(k(key::Down));  // already on the last
    EXPECT_EQ(c.text(), "three");
    EXPECT_EQ(count("Cbo.Click"), 3);
    c.handleKey(k(key::Up));
    EXPECT_EQ(c.text(), "two");
    EXPECT_EQ(count("Cbo.Click"), 4);
    EXPECT_FALSE(c.droppedDown());
}

TEST_F(ControlsTest, ComboListIndexAndTextFromCode) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    for (const char* s : {"Default", "Dots"}) c.addItem(s);
    c.setListIndex(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Cbo.Change", "Cbo.Click"}));
    c.setListIndex(1);  // the same item: no Change, but Click again
    EXPECT_EQ(count("Cbo.Click"), 2);
    EXPECT_EQ(count("Cbo.Change"), 1);
    events.clear();
    // setText selects the item equal to the text, here item 0, and runs Change but never Click.
    c.setText("Default");
    EXPECT_EQ(c.listIndex(), 0);
    c.setText("Other");
    EXPECT_EQ(c.listIndex(), -1);
    EXPECT_EQ(events, (std::vector<std::string>{"Cbo.Change", "Cbo.Change"}));
    events.clear();
    // Index -1 stands for no item: the text becomes empty, which runs Change, while Click needs an
    // index of 0 or more.
    c.setListIndex(-1);
    EXPECT_EQ(c.text(), "");
    EXPECT_EQ(events, (std::vector<std::string>{"Cbo.Change"}));
    EXPECT_THROW(c.setListIndex(2), std::out_of_range);
    // Removing every item keeps the combo's own text.
    c.setText("typed");
    while (c.listCount() > 0) c.removeItem(0);
    // removeItem works on the list alone and leaves the text as it is.
    EXPECT_EQ(c.text(), "typed");
    EXPECT_EQ(c.list(0), "");
}

TEST_F(ControlsTest, ComboOpensAndCloses) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    c.addItem("a");
    c.addItem("b");
    // Alt+Down opens the list and leaves an open one open, whereas F4 toggles it.
    EXPECT_TRUE(c.handleKey(k(key::Down, kAltMask)));
    EXPECT_TRUE(c.droppedDown());
    EXPECT_TRUE(c.handleKey(k(key::Down)));  // moves within the open list
    EXPECT_EQ(c.text(), "a");
    // Enter in the open list just closes it: the step before has already set the text.
    EXPECT_TRUE(c.handleKey(kEnter));
    EXPECT_FALSE(c.droppedDown());
    EXPECT_EQ(c.text(), "a");
    EXPECT_TRUE(c.handleKey(k(key::F4)));
    EXPECT_TRUE(c.droppedDown());
    EXPECT_TRUE(c.handleKey(KeyInput{key::Escape, 27, 0}));
    EXPECT_FALSE(c.droppedDown());
    EXPECT_FALSE(c.handleKey(kEnter));  // closed: Enter belongs to the form
    // Column 11 is the last of the 12, where the arrow is. In this editable style a press further
    // left would place the caret instead.
    c.handleMouse(press(), 0, 11);      // the arrow
    EXPECT_TRUE(c.droppedDown());
    c.handleMouse(press(), 0, 11);
    EXPECT_FALSE(c.droppedDown());
}

TEST_F(ControlsTest, EditableComboText) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    c.addItem("ab");
    // The text after "a" equals no item. After "ab" it equals item 0, which is selected without a
    // Click.
    for (KeyInput key : {chr('a'), chr('b')}) c.handleKey(key);
    EXPECT_EQ(c.text(), "ab");
    EXPECT_EQ(c.listIndex(), 0);  // the text names an item
    EXPECT_EQ(count("Cbo.Change"), 2);
    EXPECT_EQ(count("Cbo.Click"), 0);
    // Home and End move the caret in the editable style: Delete at the start leaves "b", and "c"
    // typed at the end gives "bc".
    c.handleKey(k(key::Home));
    c.handleKey(k(key::Delete));
    c.handleKey(k(key::End));
    c.handleKey(chr('c'));
    EXPECT_EQ(c.text(), "bc");
    EXPECT_EQ(c.listIndex(), -1);
    c.handleKey(kBack);
    EXPECT_EQ(c.text(), "b");
    // The text has 11 of the 12 columns, so "b" is followed by ten spaces, then character 25, the
    // arrow of a closed list.
    EXPECT_EQ(drawOf(c).row(0), "b          \x19");
}

// A padded name, set from a record or chosen from the list, is edited as a text box edits
// it: the caret after its last letter, and the name still selects its padded item.
TEST_F(ControlsTest, AnEditableComboEditsAPaddedNameAsItLooks) {
    const std::string stored = "Pine Hollow" + std::string(19, ' ');
    auto& c = watch(form.add<ComboBox>("CmbName", 1, 1, 1, 16));
    c.addItem(stored);
    c.setText(stored);
    EXPECT_EQ(c.listIndex(), 0);
    c.setFocus();
    c.handleKey(k(key::End));
    c.handleKey(chr('s'));
    EXPECT_EQ(c.text(), "Pine Hollows");
    EXPECT_EQ(c.listIndex(), -1);
    EXPECT_EQ(drawOf(c).row(0).substr(0, 12), "Pine Hollows");
    c.handleKey(kBack);
    EXPECT_EQ(c.text(), "Pine Hollow");
    c.setListIndex(0);
    c.handleMouse(press(), 0, 14);  // beyond the name
    c.handleKey(chr('!'));
    EXPECT_EQ(c.text(), "Pine Hollow!");
}

TEST_F(ControlsTest, DropDownListTakesLettersAsItems) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    c.style = ComboBox::Style::DropDownList;
    for (const char* s : {"Default", "Shading 1", "Shading 2", "Faces"}) c.addItem(s);
    c.handleKey(chr('s'));
    EXPECT_EQ(c.text(), "Shading 1");
    // The search for a letter goes on from the current item, so a second "s" moves from item 1 to
    // item 2.
    c.handleKey(chr('s'));
    EXPECT_EQ(c.text(), "Shading 2");
    // In this style Home selects the first item, which makes the third Click.
    c.handleKey(k(key::Home));
    EXPECT_EQ(c.text(), "Default");
    EXPECT_EQ(count("Cbo.Click"), 3);
    // Without an editable text Backspace has nothing to do and is left to the caller.
    EXPECT_FALSE(c.handleKey(kBack));
}

}  // namespace
}  // namespace ludrix::ui
