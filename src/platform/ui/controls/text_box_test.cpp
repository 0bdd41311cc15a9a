// Text boxes: editing keys, assignments from code, the clipboard, the mouse, the view and
// drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/control_test_support.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

// One row of the table: the state code gives the box, the keys pressed one after another, and the
// state wanted after the last of them. Rows are filled by position, so a new member in the middle
// shifts the values in the rows below.
struct EditCase {
    // Printed when a check fails, since the parameter alone would not tell which row it was.
    const char* what;
    std::string text;
    bool multiLine;
    // Zero sets no limit: the first case types three characters with it and keeps them all.
    int maxLength;
    // Offsets from 0 into the text, where a line end counts as two characters: in "ab\r\nc" the c
    // is at 4. A selection given here has its anchor at selStart and its caret at the far end.
    int selStart, selLength;
    std::vector<KeyInput> keys;
    std::string wantText;
    // The start is the lower end of the selection whichever way it was made: two Shift+Left from 4
    // leave the caret at 2 and give start 2, length 2.
    int wantSelStart, wantSelLength;
    // Changes fired by the keys alone. A key that only moves or selects adds none, and neither
    // does one that finds nothing to delete.
    int wantChanges;
};

// ControlsTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base and make the fixture ambiguous.
class TextEditTest : public ControlsTest, public ::testing::WithParamInterface<EditCase> {};

// Sets the box up through the same properties a program uses, then sends the keys straight to
// handleKey, without the form choosing which control gets them. The order of the setup matters:
// the line mode before the text, the text before the selection, and the start of the selection
// before its length.
TEST_P(TextEditTest, KeysEditTheText) {
    const EditCase& c = GetParam();
    // One row keeps a one-line box below the three rows at which it would draw a border. Four rows
    // are what PgUp and PgDn move by in the multi-line cases.
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, c.multiLine ? 4 : 1, 20));
    // Goes before setText, which hands the flag to the field along with the text: trailing blanks
    // are padding in a one-line box and text in a multi-line one.
    t.multiLine = c.multiLine;
    t.maxLength = c.maxLength;
    t.setText(c.text);
    // The start goes first, because setSelStart sets the length back to 0 and setSelLength limits
    // the length by what follows the start.
    t.setSelStart(c.selStart);
    t.setSelLength(c.selLength);
    // setText fires Change whenever it alters the value, so without this the setup would be
    // counted with the keys.
    events.clear();
    // The result is left unread because some cases press keys that the box does not use, such as
    // Enter in a one-line box.
    for (const KeyInput& key : c.keys) t.handleKey(key);
    // The whole value is compared, padding included, so a move that dropped the blanks of a padded
    // field would fail here.
    EXPECT_EQ(t.text(), c.wantText) << c.what;
    EXPECT_EQ(t.selStart(), c.wantSelStart) << c.what;
    EXPECT_EQ(t.selLength(), c.wantSelLength) << c.what;
    EXPECT_EQ(count("Txt.Change"), c.wantChanges) << c.what;
}

// With Shift the anchor stays where it was and only the caret moves, so pressing one of these
// twice selects two characters.
const KeyInput kShiftLeft = k(key::Left, kShiftMask), kShiftRight = k(key::Right, kShiftMask);

// Some rows need counting. Shift+Down from 1 in "ab\r\ncd" keeps column 1 and reaches 5, so the
// selection of 4 holds b, CR, LF and c. PgDn goes down four lines of three characters each, from 0
// to 12. With maxLength 4, Enter after "abc" would need five characters, so neither half of the
// line end goes in. In the word case Ctrl+Left goes from 14 to 9 and then to 4; X moves the third
// word on to 10, where Ctrl+Right stops, and Y leaves the caret at 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEditTest,
    ::testing::Values(
        EditCase{
            "typing inserts", "", false, 0, 0, 0, {chr('a'), chr('b'), chr('c')}, "abc", 3, 0, 3},
        EditCase{"typing in the middle", "ac", false, 0, 1, 0, {chr('b')}, "abc", 2, 0, 1},
        EditCase{"backspace at 0 does nothing", "abc", false, 0, 0, 0, {kBack}, "abc", 0, 0, 0},
        EditCase{
            "backspace deletes before the caret", "abc", false, 0, 2, 0, {kBack}, "ac", 1, 0, 1},
        EditCase{"delete at the end does nothing",
                 "abc",
                 false,
                 0,
                 3,
                 0,
                 {k(key::Delete)},
                 "abc",
                 3,
                 0,
                 0},
        EditCase{"delete after the caret",
                 "abcd",
                 false,
                 0,
                 4,
                 0,
                 {k(key::Left), k(key::Left), k(key::Delete)},
                 "abd",
                 2,
                 0,
                 1},
        EditCase{"Home then type", "bc", false, 0, 2, 0, {k(key::Home), chr('a')}, "abc", 1, 0, 1},
        EditCase{"End after Home", "abc", false, 0, 0, 0, {k(key::End), chr('d')}, "abcd", 4, 0, 1},
        EditCase{"Left at 0 and Right at the end stay",
                 "ab",
                 false,
                 0,
                 0,
                 0,
                 {k(key::Left), k(key::End), k(key::Right)},
                 "ab",
                 2,
                 0,
                 0},
        EditCase{"Shift+Left selects",
                 "abcd",
                 false,
                 0,
                 4,
                 0,
                 {kShiftLeft, kShiftLeft},
                 "abcd",
                 2,
                 2,
                 0},
        EditCase{"typing replaces the selection",
                 "abcd",
                 false,
                 0,
                 4,
                 0,
                 {kShiftLeft, kShiftLeft, chr('X')},
                 "abX",
                 3,
                 0,
                 1},
        EditCase{"Shift+Home selects to the start",
                 "abcd",
                 false,
                 0,
                 3,
                 0,
                 {k(key::Home, kShiftMask)},
                 "abcd",
                 0,
                 3,
                 0},
        EditCase{"Shift+End then backspace deletes the selection",
                 "abcd",
                 false,
                 0,
                 1,
                 0,
                 {k(key::End, kShiftMask), kBack},
                 "a",
                 1,
                 0,
                 1},
        EditCase{"Left collapses a selection to its start",
                 "abcd",
                 false,
                 0,
                 1,
                 0,
                 {kShiftRight, kShiftRight, k(key::Left)},
                 "abcd",
                 1,
                 0,
                 0},
        EditCase{"Right collapses a selection to its end",
                 "abcd",
                 false,
                 0,
                 1,
                 0,
                 {kShiftRight, kShiftRight, k(key::Right)},
                 "abcd",
                 3,
                 0,
                 0},
        EditCase{"maxLength refuses more",
                 "",
                 false,
                 3,
                 0,
                 0,
                 {chr('a'), chr('b'), chr('c'), chr('d')},
                 "abc",
                 3,
                 0,
                 3},
        EditCase{"maxLength lets a character replace a selection",
                 "abc",
                 false,
                 3,
                 1,
                 1,
                 {chr('X'), chr('Y')},
                 "aXc",
                 2,
                 0,
                 1},
        EditCase{"Enter is no character of a one-line box",
                 "ab",
                 false,
                 0,
                 2,
                 0,
                 {kEnter},
                 "ab",
                 2,
                 0,
                 0},
        EditCase{"control characters are not inserted",
                 "ab",
                 false,
                 0,
                 2,
                 0,
                 {KeyInput{key::Tab, 9, 0}, KeyInput{key::Escape, 27, 0}},
                 "ab",
                 2,
                 0,
                 0},
        EditCase{
            "Enter inserts CR LF", "ab", true, 0, 2, 0, {kEnter, chr('c')}, "ab\r\nc", 5, 0, 2},
        EditCase{"backspace at a line start joins the lines",
                 "ab\r\nc",
                 true,
                 0,
                 4,
                 0,
                 {kBack},
                 "abc",
                 2,
                 0,
                 1},
        EditCase{"delete at a line end joins the lines",
                 "ab\r\nc",
                 true,
                 0,
                 2,
                 0,
                 {k(key::Delete)},
                 "abc",
                 2,
                 0,
                 1},
        EditCase{"Left from a line start goes to the end of the line above",
                 "ab\r\nc",
                 true,
                 0,
                 4,
                 0,
                 {k(key::Left), chr('X')},
                 "abX\r\nc",
                 3,
                 0,
                 1},
        EditCase{"Right at a line end goes to the next line",
                 "ab\r\nc",
                 true,
                 0,
                 2,
                 0,
                 {k(key::Right), chr('X')},
                 "ab\r\nXc",
                 5,
                 0,
                 1},
        EditCase{"Up keeps the column",
                 "abcd\r\nxy",
                 true,
                 0,
                 8,
                 0,
                 {k(key::Up)},
                 "abcd\r\nxy",
                 2,
                 0,
                 0},
        EditCase{"Down to a shorter line stops at its end",
                 "abcd\r\nxy",
                 true,
                 0,
                 4,
                 0,
                 {k(key::Down)},
                 "abcd\r\nxy",
                 8,
                 0,
                 0},
        EditCase{"Up on the first line stays",
                 "abcd\r\nxy",
                 true,
                 0,
                 1,
                 0,
                 {k(key::Up)},
                 "abcd\r\nxy",
                 1,
                 0,
                 0},
        EditCase{"Home and End act on the line",
                 "ab\r\ncd",
                 true,
                 0,
                 5,
                 0,
                 {k(key::Home), chr('1'), k(key::End), chr('2')},
                 "ab\r\n1cd2",
                 8,
                 0,
                 2},
        EditCase{"Ctrl+Home and Ctrl+End go to the text's ends",
                 "ab\r\ncd",
                 true,
                 0,
                 5,
                 0,
                 {k(key::Home, kCtrlMask), chr('1'), k(key::End, kCtrlMask), chr('2')},
                 "1ab\r\ncd2",
                 8,
                 0,
                 2},
        EditCase{"Shift+Down selects across a line end",
                 "ab\r\ncd",
                 true,
                 0,
                 1,
                 0,
                 {k(key::Down, kShiftMask)},
                 "ab\r\ncd",
                 1,
                 4,
                 0},
        EditCase{"PgDn moves by the rows shown",
                 "1\r\n2\r\n3\r\n4\r\n5\r\n6",
                 true,
                 0,
                 0,
                 0,
                 {k(key::PageDown)},
                 "1\r\n2\r\n3\r\n4\r\n5\r\n6",
                 12,
                 0,
                 0},
        EditCase{"PgUp stops at the first line",
                 "1\r\n2\r\n3",
                 true,
                 0,
                 6,
                 0,
                 {k(key::PageUp)},
                 "1\r\n2\r\n3",
                 0,
                 0,
                 0},
        EditCase{"Ctrl+Left and Ctrl+Right jump by words",
                 "one two  three",
                 false,
                 0,
                 14,
                 0,
                 {k(key::Left, kCtrlMask), k(key::Left, kCtrlMask), chr('X'),
                  k(key::Right, kCtrlMask), chr('Y')},
                 "one Xtwo  Ythree",
                 11,
                 0,
                 2},
        EditCase{
            "maxLength keeps a line end whole", "abc", true, 4, 3, 0, {kEnter}, "abc", 3, 0, 0}));

// A value set with trailing blanks is a fixed-length field as the records hold it: its
// blanks are padding, which the keys do not reach, and which goes once the text is edited.
const std::string kPadded = "Adams Bob" + std::string(11, ' ');

// kPadded is 9 characters and 11 blanks, 20 in all, yet End stops at 9, because the editor is
// given only the text before the padding. Moves leave the value at 20 characters. The first edit
// stores the edited text in its place, so typing b and y gives 11 characters and two Changes, and
// deleting the letters leaves an empty value, not 11 blanks. The last two rows mark the limits of
// the rule: blanks that were typed count as text, and so do the trailing blanks of a multi-line
// box.
INSTANTIATE_TEST_SUITE_P(PaddedFields, TextEditTest,
                         ::testing::Values(EditCase{"End goes after the last letter",
                                                    kPadded,
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    {k(key::End)},
                                                    kPadded,
                                                    9,
                                                    0,
                                                    0},
                                           EditCase{"Right stops after the last letter",
                                                    kPadded,
                                                    false,
                                                    0,
                                                    8,
                                                    0,
                                                    {k(key::Right), k(key::Right)},
                                                    kPadded,
                                                    9,
                                                    0,
                                                    0},
                                           EditCase{"typed letters go after the last one",
                                                    kPadded,
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    {k(key::End), chr('b'), chr('y')},
                                                    "Adams Bobby",
                                                    11,
                                                    0,
                                                    2},
                                           EditCase{"Shift+End selects the letters only",
                                                    kPadded,
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    {k(key::End, kShiftMask)},
                                                    kPadded,
                                                    0,
                                                    9,
                                                    0},
                                           EditCase{"deleting every letter leaves no blanks",
                                                    kPadded,
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    {k(key::End, kShiftMask), k(key::Delete)},
                                                    "",
                                                    0,
                                                    0,
                                                    1},
                                           EditCase{"Delete after the letters does nothing",
                                                    kPadded,
                                                    false,
                                                    0,
                                                    9,
                                                    0,
                                                    {k(key::Delete)},
                                                    kPadded,
                                                    9,
                                                    0,
                                                    0},
                                           EditCase{"blanks only: nothing to edit, the value kept",
                                                    std::string(9, ' '),
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    {k(key::End)},
                                                    std::string(9, ' '),
                                                    0,
                                                    0,
                                                    0},
                                           EditCase{"blanks the user types are text",
                                                    "",
                                                    false,
                                                    0,
                                                    0,
                                                    0,
                                                    {chr('a'), chr(' '), chr(' ')},
                                                    "a  ",
                                                    3,
                                                    0,
                                                    3},
                                           EditCase{"a multi-line text keeps its trailing blanks",
                                                    "ab  ",
                                                    true,
                                                    0,
                                                    0,
                                                    0,
                                                    {k(key::End)},
                                                    "ab  ",
                                                    4,
                                                    0,
                                                    0}));

// handleKey returns false for a key the editor reports as unused, and does so before it touches
// the selection, the view or the events. Its caller can then tell that the key is still free for
// something else.
TEST_F(ControlsTest, TextBoxKeysThatAreNotItsOwnAreLeftToTheForm) {
    auto& one = form.add<TextBox>("One", 1, 1, 1, 10);
    auto& many = form.add<TextBox>("Many", 3, 1, 3, 10);
    // Both boxes are empty, so the line mode alone makes the difference in what they accept.
    many.multiLine = true;
    EXPECT_FALSE(one.handleKey(k(key::Up)));
    EXPECT_FALSE(one.handleKey(k(key::PageDown)));
    EXPECT_FALSE(one.handleKey(kEnter));
    EXPECT_FALSE(one.handleKey(KeyInput{key::Tab, 9, 0}));
    // A letter code with Alt held and no character is not typing.
    EXPECT_FALSE(one.handleKey(KeyInput{'X', 0, kAltMask}));
    // Taken although the caret is already on the only line and cannot move: a multi-line box uses
    // the arrow keys up and down even at its edge.
    EXPECT_TRUE(many.handleKey(k(key::Up)));
    EXPECT_TRUE(many.handleKey(kEnter));
    // A character that KeyPress discarded arrives as character 0 and changes nothing.
    EXPECT_FALSE(one.handleKey(KeyInput{'A', 0, 0}));
    // Backspace needs its character as well as its key code, so discarding the character stops the
    // deletion too.
    EXPECT_FALSE(one.handleKey(KeyInput{key::Back, 0, 0}));
    EXPECT_EQ(one.text(), "");
}

// handleKey passes the locked flag to the editor, which then refuses edits but still moves the
// caret. Only the keys are held back: setText does not look at the flag.
TEST_F(ControlsTest, LockedTextBoxMovesButDoesNotChange) {
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, 1, 10));
    t.setText("abc");
    t.locked = true;
    events.clear();
    // The caret starts at 3, after the text, so Backspace has a character it could delete. Home
    // comes after the first three keys, and the caret found at 0 below shows that it still worked.
    for (KeyInput key : {chr('x'), kBack, k(key::Delete), k(key::Home), ctrl('V'), ctrl('X')})
        t.handleKey(key);
    EXPECT_EQ(t.text(), "abc");
    EXPECT_EQ(t.selStart(), 0);
    // Stronger than counting Change: nothing at all that the watched box reports was recorded.
    EXPECT_TRUE(events.empty());
}

// setText compares the new text with the stored value before it replaces it, and fires Change only
// when they differ. The caret and the view are set anew in either case.
TEST_F(ControlsTest, TextFromCodeRunsChangeOnlyWhenItChanges) {
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, 1, 10));
    t.setText("abc");
    // Equal to the value held, so the count stays at 1.
    t.setText("abc");
    EXPECT_EQ(count("Txt.Change"), 1);
    EXPECT_EQ(t.selStart(), 3);  // the caret goes to the end
    t.setText("");
    EXPECT_EQ(count("Txt.Change"), 2);
}

// The setters accept numbers outside the text and bring them within it, so a program may pass a
// length or a position that is too large. Replacing the selection puts the caret after the new
// text and leaves nothing selected.
TEST_F(ControlsTest, SelectionPropertiesFromCode) {
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, 1, 10));
    t.setText("hello world");
    t.setSelStart(6);
    t.setSelLength(50);  // limited to the text
    // The text has 11 characters and the selection starts at 6, which leaves 11 - 6 = 5.
    EXPECT_EQ(t.selLength(), 5);
    EXPECT_EQ(t.selText(), "world");
    // Drops the Change of the first setText, so the count below belongs to setSelText.
    events.clear();
    t.setSelText("there");
    EXPECT_EQ(t.text(), "hello there");
    // The start 6 plus the five characters put in.
    EXPECT_EQ(t.selStart(), 11);
    EXPECT_EQ(t.selLength(), 0);
    EXPECT_EQ(count("Txt.Change"), 1);
    // Below the text the position becomes 0, and beyond it the length of the text, here 11.
    t.setSelStart(-4);
    EXPECT_EQ(t.selStart(), 0);
    t.setSelStart(99);
    EXPECT_EQ(t.selStart(), 11);
    t.setSelStart(0);
    t.setSelLength(0);
    t.setSelText("");  // nothing replaced by nothing: no Change
    // Still the one from "there": setSelText compares the value before and after the replacement,
    // and moving the selection fires no Change.
    EXPECT_EQ(count("Txt.Change"), 1);
}

// The keys reach the clipboard through the runtime of the form, so the test reads and fills it
// there. The steps build on each other: the text and the caret that one leaves are the start of
// the next.
TEST_F(ControlsTest, ClipboardKeys) {
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, 1, 20));
    t.setText("one two");
    t.setSelStart(4);
    t.setSelLength(3);
    t.handleKey(ctrl('C'));
    EXPECT_EQ(h.rt.clipboardText(), "two");
    EXPECT_EQ(t.text(), "one two");
    // Copying left the selection in place, so the cut takes the same three characters.
    t.handleKey(ctrl('X'));
    // The blank at the end stays, since after an edit it is part of the text and not padding.
    EXPECT_EQ(t.text(), "one ");
    t.handleKey(k(key::Home));
    t.handleKey(ctrl('V'));
    EXPECT_EQ(t.text(), "twoone ");
    // The caret ends up after the three pasted characters, and the next paste goes in there.
    EXPECT_EQ(t.selStart(), 3);
    // A one-line box pastes only the first line; maxLength cuts what does not fit.
    h.rt.setClipboardText("abc\r\ndef");
    // The text has 7 characters, so two more fit: of the first line "abc" only "ab" goes in, at 3,
    // which gives the 9 characters below.
    t.maxLength = 9;
    t.handleKey(ctrl('V'));
    EXPECT_EQ(t.text(), "twoabone ");
    // The same keys as Ctrl with the letter code only.
    t.setSelStart(0);
    t.setSelLength(3);
    t.handleKey(KeyInput{'C', 0, kCtrlMask});
    // The clipboard held the two lines set above, so finding "two" proves that this key copied.
    EXPECT_EQ(h.rt.clipboardText(), "two");
}

// The counterpart of the one-line paste: the same kind of text goes in whole, with its CR LF.
TEST_F(ControlsTest, MultiLinePasteKeepsLines) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 4, 20);
    // Needed before the paste, because handleKey passes the line mode to the editor with each key.
    t.multiLine = true;
    h.rt.setClipboardText("a\r\nb");
    t.handleKey(ctrl('V'));
    EXPECT_EQ(t.text(), "a\r\nb");
}

// The cell of the pointer becomes a line and a column, and the column is held to the length of
// that line. The second line starts at 7, after the five letters of "first" and the CR LF. Three
// rows would give a one-line box a border; a multi-line one has none, so cells count from 0, 0.
TEST_F(ControlsTest, MouseSetsTheCaretAndDragSelects) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 3, 20);
    t.multiLine = true;
    t.setText("first\r\nsecond line");
    t.handleMouse(press(), 1, 3);  // row 1, column 3: "sec|ond"
    // Line start 7 plus column 3.
    EXPECT_EQ(t.selStart(), 10);
    EXPECT_EQ(t.selLength(), 0);
    // The press left the anchor at 10, and a drag moves only the caret, here to 7 + 6 = 13.
    t.handleMouse(mouse(MouseInput::Action::Drag), 1, 6);
    EXPECT_EQ(t.selText(), "ond");
    t.handleMouse(press(), 0, 15);  // beyond a line's end: the end of that line
    EXPECT_EQ(t.selStart(), 5);
    // The anchor is still at 5 from the press before and the caret goes to 7, so exactly the two
    // characters of the line end are selected.
    t.handleMouse(press(1, kShiftMask), 1, 0);  // Shift+click extends
    EXPECT_EQ(t.selText(), "\r\n");
    // Column 8 is position 15, inside the word. The selection grows both ways while it meets word
    // characters, from 14 to 18.
    t.handleMouse(press(2), 1, 8);  // a double click selects the word
    EXPECT_EQ(t.selText(), "line");
}

// The caret goes after the last letter, not after the padding. At 30 it would pull the view of
// this 8-cell box along to the blanks, and the name would be out of sight.
TEST_F(ControlsTest, APaddedFieldSetByCodeIsSeenFromItsStart) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 1, 8);
    t.setText("Adams" + std::string(25, ' '));  // a 30-character stored name
    EXPECT_EQ(t.selStart(), 5);
    EXPECT_EQ(drawOf(t).row(0).substr(0, 5), "Adams");
    t.setText(std::string(30, ' '));  // blanks only: the caret at the start
    EXPECT_EQ(t.selStart(), 0);
}

// A stored name of 30 characters in a box of 25: End and a click beyond the name put the
// caret after its last letter, and the box goes on showing the name from its start, as it
// would show a name typed in.
TEST_F(ControlsTest, APaddedNameIsEditedAsItLooks) {
    const std::string stored = "Adams Bob" + std::string(21, ' ');
    auto& t = watch(form.add<TextBox>("TxtName", 1, 1, 1, 25));
    t.setText(stored);
    // setText has already put the caret at 9, so it is moved away first to give End something to
    // do.
    t.setSelStart(0);
    t.handleKey(k(key::End));
    EXPECT_EQ(t.selStart(), 9);
    // 9 letters and 16 blanks fill the 25 cells, with the first letter still in the first cell.
    EXPECT_EQ(drawOf(t).row(0), "Adams Bob" + std::string(16, ' '));
    t.handleKey(k(key::Home));
    // Cell 20 is within the box but beyond the text, so the position is held to the length 9.
    t.handleMouse(press(), 0, 20);
    EXPECT_EQ(t.selStart(), 9) << "a click beyond the name";
    EXPECT_EQ(t.text(), stored) << "untouched, the value is as it was set";
    // The first letter drops the 21 blanks of padding; the second finds a plain text of 10
    // characters.
    for (KeyInput key : {chr('b'), chr('y')}) t.handleKey(key);
    EXPECT_EQ(t.text(), "Adams Bobby");
    EXPECT_EQ(drawOf(t).row(0), "Adams Bobby" + std::string(14, ' '));
    t.setSelStart(0);
    // The limit is now 11, the length of the edited text, with no padding left to count.
    t.setSelLength(40);  // as far as the text goes
    EXPECT_EQ(t.selText(), "Adams Bobby");
    t.setSelText("Smith");
    EXPECT_EQ(t.text(), "Smith");
}

// The view follows the caret after a key or an assignment, in columns and in rows, while the wheel
// moves the view and leaves the caret alone.
TEST_F(ControlsTest, TextBoxScrollsToKeepTheCaretInView) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 1, 5);
    t.setText("abcdefgh");
    // The caret stands at 8, after the last letter, and needs a cell of its own. The view
    // therefore starts at column 4: four letters and the blank cell of the caret.
    EXPECT_EQ(drawOf(t).row(0), "efgh ");
    t.handleKey(k(key::Home));
    EXPECT_EQ(drawOf(t).row(0), "abcde");
    auto& m = form.add<TextBox>("Many", 3, 1, 2, 4);
    m.multiLine = true;
    m.setText("1\r\n2\r\n3");
    // The caret is on the third line and two rows are shown, so the first visible line is the
    // second.
    EXPECT_EQ(drawOf(m).row(0), "2   ");
    EXPECT_EQ(drawOf(m).row(1), "3   ");
    m.handleKey(k(key::Home, kCtrlMask));
    EXPECT_EQ(drawOf(m).row(0), "1   ");
    // The wheel asks for three rows down, but three lines in two rows allow a first row of 1 at
    // most. The caret stays on the first line, now out of view.
    m.handleMouse(mouse(MouseInput::Action::WheelDown), 0, 0);
    EXPECT_EQ(drawOf(m).row(0), "2   ");
}

// Cells in the selection take the selection colours, and the others take the colours of the box
// or, when it is disabled, the disabled foreground.
TEST_F(ControlsTest, TextBoxColoursAndSelection) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 1, 6);
    t.setText("abcd");
    t.setSelStart(1);
    t.setSelLength(2);
    // The colours are compared with those of a default theme, so the check holds whatever values
    // the defaults have.
    const Theme th;
    const Drawn d = drawOf(t);
    EXPECT_EQ(d.row(0), "abcd  ");
    EXPECT_EQ(d.at(0, 0), (Cell{'a', uint8_t(th.textFore), uint8_t(th.textBack)}));
    EXPECT_EQ(d.at(0, 1), (Cell{'b', uint8_t(th.selectedFore), uint8_t(th.selectedBack)}));
    // The first cell after the selection, which is also where the caret is. In a box with the
    // focus it would have its colours reversed, so this expects one without the focus.
    EXPECT_EQ(d.at(0, 3).bg, th.textBack);
    t.setEnabled(false);
    // Read from a cell outside the selection on purpose: selected cells keep the selection colours
    // in a disabled box as well.
    EXPECT_EQ(drawOf(t).at(0, 0).fg, Runtime::initialSettings()[setting::DisabledFore]);
}

// A one-line box at least three rows high and three columns wide gives its outer cells to a border
// and puts the text on the middle row. Here that is row (3 - 1) / 2 = 1, with 8 - 2 = 6 columns
// starting at column 1.
TEST_F(ControlsTest, ThreeRowOneLineTextBoxHasABorder) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 3, 8);
    t.setText("name");
    const Drawn d = drawOf(t);
    EXPECT_EQ(d.row(0), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    // The n ends the hexadecimal escape before it. A text starting with a letter from a to f would
    // be read as part of the escape, so keep that in mind when changing the name.
    EXPECT_EQ(d.row(1), "\xB3name  \xB3");
    t.handleMouse(press(), 1, 3);  // inside the border: after "na"
    // The column of the border is taken off: 3 - 1 = 2.
    EXPECT_EQ(t.selStart(), 2);
}

}  // namespace
}  // namespace ludrix::ui
