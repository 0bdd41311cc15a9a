// Tests of the control kinds: editing, list navigation, the event rules of assignments
// from code, option groups, scroll bar bounds, picture boxes, file lists and drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/headless.h"
#include "platform/ui/painter.h"
#include "testing/temp_dir.h"

namespace ludrix::ui {
namespace {

// Sends made-up keys and mouse actions straight to the controls of a test form, and checks the
// state they leave, the order of the events they run and the cells they draw. The short functions
// at the top build the inputs: a key has a code, a character and a shift mask, and the character
// is 0 for keys that type nothing. ControlsTest holds the runtime, the form and the log that watch
// fills, while drawOf paints one control on a screen of its own. Tables of cases run through
// parameterised tests derived from that fixture.
KeyInput chr(char c) {
    // A letter key has the code of its capital in either case, and the character tells them apart:
    // 'b' gives code 66 with character 98, 'B' gives 66 with 66. Other characters use their own
    // value as the code.
    const int code = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
    // The cast keeps a character above 127 positive where char is signed.
    return KeyInput{code, static_cast<unsigned char>(c), 0};
}
// For keys that type nothing, such as the arrows, Home and F4. Text keys need chr, as a character
// of 0 reads as one that KeyPress discarded.
KeyInput k(int code, int shift = 0) {
    return KeyInput{code, 0, shift};
}
// Carries its control character 8 beside the code; the text box ignores the same code with
// character 0.
const KeyInput kBack{key::Back, 8, 0};
const KeyInput kEnter{key::Return, 13, 0};
// The character is the control code of the letter, so 'C' gives 'C' - 'A' + 1 = 3. The sum holds
// for capitals, so callers pass those.
KeyInput ctrl(char letter) {
    return KeyInput{letter, letter - 'A' + 1, kCtrlMask};
}

// The button is left at MouseInput's default. Where the press lands is not part of the input: the
// row and column go to handleMouse beside it, relative to the control. A double click is one press
// with clicks set to 2.
MouseInput press(int clicks = 1, int shift = 0) {
    MouseInput m;
    m.action = MouseInput::Action::Press;
    m.clicks = clicks;
    m.shift = shift;
    return m;
}
// For actions other than a plain press, or for another button. Clicks and shift keep their
// defaults unless the test sets them afterwards.
MouseInput mouse(MouseInput::Action a, int button = 1) {
    MouseInput m;
    m.action = a;
    m.button = button;
    return m;
}

// What a control draws, as text rows and cells, on a screen of its own size.
struct Drawn {
    // Row after row, rows * cols cells in all, so the cell at r, c has the index r * cols + c.
    std::vector<Cell> cells;
    int rows = 0, cols = 0;
    // Gives the characters alone, as raw bytes, so that frame and arrow characters can be compared
    // with hex escapes in a string. The row must be below rows, as nothing checks it.
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < cols; ++c) s += static_cast<char>(cells[r * cols + c].ch);
        return s;
    }
    Cell at(int r, int c) const { return cells[r * cols + c]; }
};

// The settings come from the argument and not from the fixture's runtime, so a test that wants
// another look passes a changed copy. The control's state is just read, as draw is const, and a
// test can draw before and after a change.
Drawn drawOf(const Control& c,
             std::array<int, setting::Count> settings = Runtime::initialSettings()) {
    Drawn d;
    d.rows = c.height();
    d.cols = c.width();
    // Question marks in colour 0 fill the screen first, so a cell that the control leaves out
    // shows up in a comparison where a blank was wanted.
    d.cells.assign(static_cast<size_t>(d.rows * d.cols), Cell{'?', 0, 0});
    static const Theme theme;
    Painter p(d.cells, d.rows, d.cols, settings, theme);
    // The painter covers the control's own area from 0, 0, so the place of the control on the form
    // plays no part in the cells checked.
    Painter inside = p.within(0, 0, d.rows, d.cols);
    c.draw(inside);
    return d;
}

class ControlsTest : public ::testing::Test {
protected:
    // Declared before form, which is built with h.rt. Members are destroyed in reverse order, so
    // the runtime outlives the form.
    Harness h;
    Form form{h.rt, "Test", "Test", 0, 0, 22, 70};
    // Counts of the events fired, and their order.
    std::vector<std::string> events;
    // Returns the control it was given, so that it can wrap form.add in one expression. The
    // handlers log "name.event", so two watched controls of one test need different names to be
    // told apart. They keep a reference to the control, not a copy.
    template <class C>
    C& watch(C& c) {
        c.onClick = [this, &c] { events.push_back(c.name() + ".Click"); };
        c.onChange = [this, &c] { events.push_back(c.name() + ".Change"); };
        c.onDblClick = [this, &c] { events.push_back(c.name() + ".DblClick"); };
        return c;
    }
    // An event that did not run counts 0. Tests that care about the order compare the whole log
    // instead.
    int count(const std::string& what) const {
        return static_cast<int>(std::count(events.begin(), events.end(), what));
    }
};

// ---- text box ------------------------------------------------------------------------------

struct EditCase {
    // Shown with a failed check, to say in words which row of the table it was.
    const char* what;
    std::string text;
    bool multiLine;
    // Characters allowed in the box, or 0 for no limit.
    int maxLength;
    // The selection before the first key, as offsets into the whole text. With a length of 0 it is
    // just the caret.
    int selStart, selLength;
    std::vector<KeyInput> keys;
    std::string wantText;
    // The caret itself is not compared, just the lower end and the length, so a selection made
    // leftwards and one made rightwards over the same characters look alike here.
    int wantSelStart, wantSelLength;
    // Counted by key and not by character: Enter in a multi-line box inserts CR and LF but runs
    // one Change.
    int wantChanges;
};

class TextEditTest : public ControlsTest, public ::testing::WithParamInterface<EditCase> {};

// Each row gets a new form and box. The keys go in one after another, and the outcome is checked
// once, after the last.
TEST_P(TextEditTest, KeysEditTheText) {
    const EditCase& c = GetParam();
    // Twenty columns hold each line of the table, and four rows are the page that PgUp and PgDn
    // move by in the multi-line rows.
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, c.multiLine ? 4 : 1, 20));
    // handleKey and setText both split the text by this flag, so it has to be right before either
    // is called.
    t.multiLine = c.multiLine;
    t.maxLength = c.maxLength;
    t.setText(c.text);
    t.setSelStart(c.selStart);
    // Must follow setSelStart, which resets the length to 0. The row with text abc, start 1 and
    // length 1 thus begins with the b selected.
    t.setSelLength(c.selLength);
    // Drops the Change that setText ran, leaving an empty log for the keys.
    events.clear();
    for (const KeyInput& key : c.keys) t.handleKey(key);
    EXPECT_EQ(t.text(), c.wantText) << c.what;
    EXPECT_EQ(t.selStart(), c.wantSelStart) << c.what;
    EXPECT_EQ(t.selLength(), c.wantSelLength) << c.what;
    EXPECT_EQ(count("Txt.Change"), c.wantChanges) << c.what;
}

const KeyInput kShiftLeft = k(key::Left, kShiftMask), kShiftRight = k(key::Right, kShiftMask);

// The rows with maxLength 3 show that a replacement is measured without the selected part: with
// the b of abc selected, X fits and gives aXc, and the Y after it is refused. Backspace at offset
// 4 of the lines ab and c removes CR and LF together and leaves the caret at 2. Up from offset 8,
// column 2 of the second line, goes to column 2 of the first; Down from column 4 stops at the end
// of the shorter line, 6 + 2 = 8.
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

// The two boxes differ in multiLine, which decides over Up and Enter: the one-line box returns
// false for both, the other uses them. Tab and Alt+X are left unused as well, so that the form can
// act on them.
TEST_F(ControlsTest, TextBoxKeysThatAreNotItsOwnAreLeftToTheForm) {
    auto& one = form.add<TextBox>("One", 1, 1, 1, 10);
    auto& many = form.add<TextBox>("Many", 3, 1, 3, 10);
    many.multiLine = true;
    EXPECT_FALSE(one.handleKey(k(key::Up)));
    EXPECT_FALSE(one.handleKey(k(key::PageDown)));
    EXPECT_FALSE(one.handleKey(kEnter));
    EXPECT_FALSE(one.handleKey(KeyInput{key::Tab, 9, 0}));
    EXPECT_FALSE(one.handleKey(KeyInput{'X', 0, kAltMask}));
    EXPECT_TRUE(many.handleKey(k(key::Up)));
    EXPECT_TRUE(many.handleKey(kEnter));
    // A character that KeyPress discarded arrives as character 0 and changes nothing.
    EXPECT_FALSE(one.handleKey(KeyInput{'A', 0, 0}));
    EXPECT_FALSE(one.handleKey(KeyInput{key::Back, 0, 0}));
    EXPECT_EQ(one.text(), "");
}

TEST_F(ControlsTest, LockedTextBoxMovesButDoesNotChange) {
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, 1, 10));
    t.setText("abc");
    // Keys alone are held back by this field; text set by code goes in whether it is true or not.
    t.locked = true;
    events.clear();
    // The order matters to the check below: the keys before Home must leave the text alone with
    // the caret at its end, the two after it with the caret at 0.
    for (KeyInput key : {chr('x'), kBack, k(key::Delete), k(key::Home), ctrl('V'), ctrl('X')})
        t.handleKey(key);
    EXPECT_EQ(t.text(), "abc");
    EXPECT_EQ(t.selStart(), 0);
    EXPECT_TRUE(events.empty());
}

// A program can set the same text again without starting its own Change handler. Three calls, two
// of which alter the text, leave a count of 2.
TEST_F(ControlsTest, TextFromCodeRunsChangeOnlyWhenItChanges) {
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, 1, 10));
    t.setText("abc");
    t.setText("abc");
    EXPECT_EQ(count("Txt.Change"), 1);
    EXPECT_EQ(t.selStart(), 3);  // the caret goes to the end
    t.setText("");
    EXPECT_EQ(count("Txt.Change"), 2);
}

TEST_F(ControlsTest, SelectionPropertiesFromCode) {
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, 1, 10));
    t.setText("hello world");
    t.setSelStart(6);
    // The most that can be selected is what follows the start: 11 characters less 6 leaves 5.
    t.setSelLength(50);  // limited to the text
    EXPECT_EQ(t.selLength(), 5);
    EXPECT_EQ(t.selText(), "world");
    events.clear();
    t.setSelText("there");
    EXPECT_EQ(t.text(), "hello there");
    EXPECT_EQ(t.selStart(), 11);
    EXPECT_EQ(t.selLength(), 0);
    EXPECT_EQ(count("Txt.Change"), 1);
    // The setter limits both ends, -4 to 0 and 99 to 11, and clears the selection each time.
    t.setSelStart(-4);
    EXPECT_EQ(t.selStart(), 0);
    t.setSelStart(99);
    EXPECT_EQ(t.selStart(), 11);
    t.setSelStart(0);
    t.setSelLength(0);
    t.setSelText("");  // nothing replaced by nothing: no Change
    EXPECT_EQ(count("Txt.Change"), 1);
}

// The editor reaches the clipboard through two callbacks into the runtime, so what the box copies
// can be read from h.rt, and text put there by the test can be pasted.
TEST_F(ControlsTest, ClipboardKeys) {
    auto& t = watch(form.add<TextBox>("Txt", 1, 1, 1, 20));
    t.setText("one two");
    t.setSelStart(4);
    t.setSelLength(3);
    t.handleKey(ctrl('C'));
    EXPECT_EQ(h.rt.clipboardText(), "two");
    EXPECT_EQ(t.text(), "one two");
    // The selection outlived the copy; the cut removes it and leaves the blank before it, which
    // makes "one " of four characters.
    t.handleKey(ctrl('X'));
    EXPECT_EQ(t.text(), "one ");
    t.handleKey(k(key::Home));
    t.handleKey(ctrl('V'));
    EXPECT_EQ(t.text(), "twoone ");
    EXPECT_EQ(t.selStart(), 3);
    // A one-line box pastes only the first line; maxLength cuts what does not fit.
    h.rt.setClipboardText("abc\r\ndef");
    // The box has seven characters, the caret is at 3 and two more may go in, so the c of the
    // pasted line is dropped and the text after the caret is kept.
    t.maxLength = 9;
    t.handleKey(ctrl('V'));
    EXPECT_EQ(t.text(), "twoabone ");
    // The same keys as Ctrl with the letter code only.
    t.setSelStart(0);
    t.setSelLength(3);
    // The usual form of this key carries character 3. Here the character is 0, and the code with
    // the Ctrl mask has to be enough.
    t.handleKey(KeyInput{'C', 0, kCtrlMask});
    EXPECT_EQ(h.rt.clipboardText(), "two");
}

// Unlike the one-line box, this one takes the whole clipboard, with the line end as CR LF.
TEST_F(ControlsTest, MultiLinePasteKeepsLines) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 4, 20);
    t.multiLine = true;
    h.rt.setClipboardText("a\r\nb");
    t.handleKey(ctrl('V'));
    EXPECT_EQ(t.text(), "a\r\nb");
}

// A click becomes an offset in two steps: the row picks a line, and the column is limited to that
// line's length. The second line starts at 7, so columns 3 and 6 give 10 and 13.
TEST_F(ControlsTest, MouseSetsTheCaretAndDragSelects) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 3, 20);
    t.multiLine = true;
    t.setText("first\r\nsecond line");
    t.handleMouse(press(), 1, 3);  // row 1, column 3: "sec|ond"
    EXPECT_EQ(t.selStart(), 10);
    EXPECT_EQ(t.selLength(), 0);
    t.handleMouse(mouse(MouseInput::Action::Drag), 1, 6);
    EXPECT_EQ(t.selText(), "ond");
    t.handleMouse(press(), 0, 15);  // beyond a line's end: the end of that line
    EXPECT_EQ(t.selStart(), 5);
    // With Shift the press moves the caret and leaves the anchor at 5, where the press before put
    // it; row 1, column 0 is offset 7.
    t.handleMouse(press(1, kShiftMask), 1, 0);  // Shift+click extends
    EXPECT_EQ(t.selText(), "\r\n");
    // The press first sets the caret at 7 + 8 = 15, then the ends move outwards while the
    // neighbouring character belongs to a word, which stops at 14 and 18.
    t.handleMouse(press(2), 1, 8);  // a double click selects the word
    EXPECT_EQ(t.selText(), "line");
}

// The trailing blanks stay in the text; they are left out just when the place of the caret is
// worked out. With the caret at 5 the eight columns start at the first letter.
TEST_F(ControlsTest, APaddedFieldSetByCodeIsSeenFromItsStart) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 1, 8);
    t.setText("Adams" + std::string(25, ' '));  // a 30-character stored name
    EXPECT_EQ(t.selStart(), 5);
    EXPECT_EQ(drawOf(t).row(0).substr(0, 5), "Adams");
    t.setText(std::string(30, ' '));  // blanks only: the caret at the start
    EXPECT_EQ(t.selStart(), 0);
}

// Each move of the caret shifts the view no further than needed to show it. With eight letters in
// five columns the caret at 8 takes the last cell, which leaves room for four letters before it.
TEST_F(ControlsTest, TextBoxScrollsToKeepTheCaretInView) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 1, 5);
    t.setText("abcdefgh");
    EXPECT_EQ(drawOf(t).row(0), "efgh ");
    t.handleKey(k(key::Home));
    EXPECT_EQ(drawOf(t).row(0), "abcde");
    auto& m = form.add<TextBox>("Many", 3, 1, 2, 4);
    m.multiLine = true;
    m.setText("1\r\n2\r\n3");
    // Three lines in two rows with the caret on the last one make the second line the first
    // visible.
    EXPECT_EQ(drawOf(m).row(0), "2   ");
    EXPECT_EQ(drawOf(m).row(1), "3   ");
    m.handleKey(k(key::Home, kCtrlMask));
    EXPECT_EQ(drawOf(m).row(0), "1   ");
    // A step of three rows is limited to 1, the last first row that still fills the view. The
    // caret remains on the line that scrolled away.
    m.handleMouse(mouse(MouseInput::Action::WheelDown), 0, 0);
    EXPECT_EQ(drawOf(m).row(0), "2   ");
}

// Selected cells take the theme's selection colours, the rest the text colours. Column 3, just
// behind the selection, is where a box with the focus would draw its caret, so the plain
// background there also shows that this box has no focus.
TEST_F(ControlsTest, TextBoxColoursAndSelection) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 1, 6);
    t.setText("abcd");
    t.setSelStart(1);
    t.setSelLength(2);
    const Theme th;
    const Drawn d = drawOf(t);
    EXPECT_EQ(d.row(0), "abcd  ");
    EXPECT_EQ(d.at(0, 0), (Cell{'a', uint8_t(th.textFore), uint8_t(th.textBack)}));
    EXPECT_EQ(d.at(0, 1), (Cell{'b', uint8_t(th.selectedFore), uint8_t(th.selectedBack)}));
    EXPECT_EQ(d.at(0, 3).bg, th.textBack);
    // A disabled box takes its text colour from the settings and no longer from the theme; drawOf
    // paints with the initial settings.
    t.setEnabled(false);
    EXPECT_EQ(drawOf(t).at(0, 0).fg, Runtime::initialSettings()[setting::DisabledFore]);
}

// The frame costs a row and a column on each side, so eight columns hold six of text, and the four
// letters are followed by two blanks.
TEST_F(ControlsTest, ThreeRowOneLineTextBoxHasABorder) {
    auto& t = form.add<TextBox>("Txt", 1, 1, 3, 8);
    t.setText("name");
    const Drawn d = drawOf(t);
    EXPECT_EQ(d.row(0), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(d.row(1), "\xB3name  \xB3");
    t.handleMouse(press(), 1, 3);  // inside the border: after "na"
    EXPECT_EQ(t.selStart(), 2);
}

// ---- list box ------------------------------------------------------------------------------

struct NavCase {
    const char* what;
    // -1 starts with no item selected.
    int start;
    std::vector<KeyInput> keys;
    // After the last key; the steps in between show through the number of clicks.
    int wantIndex;
    // A key that leaves the selection where it was adds none, although the list still uses it.
    int wantClicks;
};

class ListNavTest : public ControlsTest, public ::testing::WithParamInterface<NavCase> {};

// Three rows show six items, so moves near the end also have to scroll the list. Besides the
// index, the test checks that the selected item is among the visible ones.
TEST_P(ListNavTest, KeysMoveTheSelection) {
    const NavCase& c = GetParam();
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    // Three items start with b, two of them with a capital, at 1, 3 and 5, so that the letter
    // search has something to step through and a case to ignore.
    for (const char* s : {"Alpha", "bravo", "Charlie", "Bison", "echo", "Beta"}) l.addItem(s);
    if (c.start >= 0) l.setListIndex(c.start);
    // setListIndex runs Click like a key does, so that one is removed from the log.
    events.clear();
    // Up on the first item and a letter without items must return true as well: the list keeps its
    // keys even when nothing moves.
    for (const KeyInput& key : c.keys) EXPECT_TRUE(l.handleKey(key)) << c.what;
    EXPECT_EQ(l.listIndex(), c.wantIndex) << c.what;
    EXPECT_EQ(count("Lst.Click"), c.wantClicks) << c.what;
    // The index less topIndex must be 0, 1 or 2. Compared with whether anything is selected, the
    // line would also hold for an index of -1, which is not in view.
    EXPECT_EQ(l.listIndex() - l.topIndex() >= 0 && l.listIndex() - l.topIndex() < 3,
              l.listIndex() >= 0)
        << c.what << ": the selection is in view";
}

// A page is the three rows less one, so PgDn from 0 reaches 2 and one row stays in sight; from 4
// it would reach 6 and stops at 5. From item 1 the letter b finds 3 and then 5, with a Click for
// each, and from 5 it wraps round to 1. The search for c from item 2 comes back to 2 itself, which
// moves nothing and runs no Click.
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

// False hands the key back to the caller, for instance Enter for a default button. Alt+A is left
// alone although an item starts with that letter.
TEST_F(ControlsTest, ListKeysItDoesNotUse) {
    auto& l = form.add<ListBox>("Lst", 1, 1, 3, 12);
    l.addItem("a");
    EXPECT_FALSE(l.handleKey(kEnter));
    EXPECT_FALSE(l.handleKey(KeyInput{key::Space, ' ', 0}));
    EXPECT_FALSE(l.handleKey(KeyInput{'A', 0, kAltMask}));
    EXPECT_FALSE(l.handleKey(k(key::Left)));
}

// Code that sets the index gets a Click even when the index stays the same, whereas a key that
// moves nothing runs none. Going to -1 clears the text and runs no Click.
TEST_F(ControlsTest, ListIndexFromCodeRunsClick) {
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    l.addItem("a");
    l.addItem("b");
    l.setListIndex(1);
    EXPECT_EQ(count("Lst.Click"), 1);
    EXPECT_EQ(l.text(), "b");
    l.setListIndex(1);  // the same index again still runs Click
    EXPECT_EQ(count("Lst.Click"), 2);
    l.setListIndex(-1);
    EXPECT_EQ(count("Lst.Click"), 2);
    EXPECT_EQ(l.text(), "");
    // With two items the valid values are -1, 0 and 1. A refused value leaves the index as it was.
    EXPECT_THROW(l.setListIndex(2), std::out_of_range);
    EXPECT_THROW(l.setListIndex(-2), std::out_of_range);
    EXPECT_EQ(l.listIndex(), -1);
}

// The handler reads the list while the event runs, so the index has to be stored before Click is
// fired.
TEST_F(ControlsTest, ClickSeesTheNewIndex) {
    auto& l = form.add<ListBox>("Lst", 1, 1, 3, 12);
    l.addItem("a");
    l.addItem("b");
    std::string seen;
    l.onClick = [&] { seen = l.text(); };
    l.handleKey(k(key::End));
    EXPECT_EQ(seen, "b");
}

// One removal from a list of four items: the index selected before, the index removed, and the
// selection wanted afterwards.
struct RemoveCase {
    // -1 stands for no selection, both before and after.
    int selected, removed, wantIndex;
};
class ListRemoveTest : public ControlsTest, public ::testing::WithParamInterface<RemoveCase> {};

// The selection belongs to the item and not to the number, so the index changes when an item above
// it goes.
TEST_P(ListRemoveTest, RemoveItemKeepsTheSelectionOnItsItem) {
    const RemoveCase& c = GetParam();
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    for (const char* s : {"a", "b", "c", "d"}) l.addItem(s);
    if (c.selected >= 0) l.setListIndex(c.selected);
    // Takes away the Click of setListIndex; removeItem itself must leave the log empty, even when
    // the selected item is the one that goes.
    events.clear();
    l.removeItem(c.removed);
    EXPECT_EQ(l.listCount(), 3);
    EXPECT_EQ(l.listIndex(), c.wantIndex);
    EXPECT_TRUE(events.empty());
}

// With c selected at 2, removing index 0 moves the selection to 1, removing 3 leaves it at 2, and
// removing 2 clears it instead of passing it to a neighbour. With nothing selected, -1 must not be
// shifted to -2 by a removal.
INSTANTIATE_TEST_SUITE_P(Cases, ListRemoveTest,
                         ::testing::Values(RemoveCase{2, 2, -1}, RemoveCase{2, 0, 1},
                                           RemoveCase{2, 3, 2}, RemoveCase{-1, 1, -1},
                                           RemoveCase{3, 3, -1}));

TEST_F(ControlsTest, RemoveClearAndTopIndex) {
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    for (int i = 0; i < 10; ++i) l.addItem("item " + std::to_string(i));
    l.setListIndex(9);
    // Item 9 has to be visible in three rows, so the first of them is 9 - 2 = 7.
    EXPECT_EQ(l.topIndex(), 7);
    l.removeItem(9);
    EXPECT_EQ(l.listIndex(), -1);
    EXPECT_EQ(l.topIndex(), 6);  // the list still fills its rows
    EXPECT_THROW(l.removeItem(9), std::out_of_range);
    // Limited instead of refused, unlike an index given to removeItem: nine items in three rows
    // allow 6 at most.
    l.setTopIndex(100);
    EXPECT_EQ(l.topIndex(), 6);
    // Removing item 0 until the list is empty (as the windows do).
    while (l.listCount() > 0) l.removeItem(0);
    EXPECT_EQ(l.topIndex(), 0);
    l.addItem("x");
    l.setListIndex(0);
    events.clear();
    // Clears the selection along with the items and runs no event.
    l.clear();
    EXPECT_EQ(l.listIndex(), -1);
    EXPECT_EQ(l.listCount(), 0);
    EXPECT_TRUE(events.empty());
    // Reading an item that does not exist gives an empty string, where setting or removing one
    // throws.
    EXPECT_EQ(l.list(0), "");
}

TEST_F(ControlsTest, AddItemAtIndexAndSorted) {
    auto& l = form.add<ListBox>("Lst", 1, 1, 3, 12);
    l.addItem("b");
    l.addItem("d");
    l.setListIndex(1);
    // The insertion moves d from 1 to 2, and the index follows it.
    l.addItem("a", 0);  // before the selection: it stays on "d"
    EXPECT_EQ(l.listIndex(), 2);
    EXPECT_EQ(l.text(), "d");
    // Three items are present, so 5 is beyond even the place behind the last one.
    EXPECT_THROW(l.addItem("z", 5), std::out_of_range);
    auto& s = form.add<ListBox>("Sorted", 5, 1, 3, 12);
    // Set before the first addItem, which then finds the place for each new item.
    s.sorted = true;
    for (const char* x : {"delta", "Bravo", "alpha", "Charlie", "bravo"}) s.addItem(x);
    std::vector<std::string> got;
    for (int i = 0; i < s.listCount(); ++i) got.push_back(s.list(i));
    // The order ignores case. The two spellings of bravo count as equal and keep the order in
    // which they were added, the capital one first.
    EXPECT_EQ(got, (std::vector<std::string>{"alpha", "Bravo", "bravo", "Charlie", "delta"}));
    // Replaces the text at the index; the new one also sorts first, so the order still holds.
    s.setList(0, "aardvark");
    EXPECT_EQ(s.list(0), "aardvark");
    EXPECT_THROW(s.setList(5, "x"), std::out_of_range);
}

TEST_F(ControlsTest, ListMouse) {
    auto& l = watch(form.add<ListBox>("Lst", 1, 1, 3, 12));
    for (int i = 0; i < 6; ++i) l.addItem("item " + std::to_string(i));
    // The row of the press plus the first visible item gives the index, here 1 + 0.
    l.handleMouse(press(), 1, 2);
    EXPECT_EQ(l.listIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"Lst.Click"}));
    events.clear();
    l.handleMouse(press(), 2, 2);
    // A double click arrives as a first press, which selects and runs Click, and a second one with
    // clicks 2, which runs DblClick and no further Click.
    l.handleMouse(press(2), 2, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"Lst.Click", "Lst.DblClick"}));
    EXPECT_EQ(l.listIndex(), 2);
    events.clear();
    // The wheel moves the view and not the selection: six items in three rows let it go down to 3,
    // and item 2 stays selected above the view.
    l.handleMouse(mouse(MouseInput::Action::WheelDown), 0, 0);
    EXPECT_EQ(l.topIndex(), 3);
    EXPECT_EQ(l.listIndex(), 2);
    EXPECT_TRUE(events.empty());
    // Six items do not fit three rows, so the last column is a scroll bar and a press there
    // selects nothing. Its first cell is the arrow that moves the view back by one, from 3 to 2.
    l.handleMouse(press(), 0, 11);  // the scroll bar's up arrow
    EXPECT_EQ(l.topIndex(), 2);
    EXPECT_TRUE(events.empty());
    l.clear();
    l.addItem("only");
    l.handleMouse(press(), 2, 0);  // below the last item: nothing
    EXPECT_EQ(l.listIndex(), -1);
}

// Two items fit the three rows and use the full width of twelve; with four, the last column goes
// to the scroll bar and eleven remain for the text. Items keep their own trailing blanks and are
// cut, not wrapped.
TEST_F(ControlsTest, ListDrawsItemsExactlyAndAScrollBarWhenTheyDoNotFit) {
    auto& l = form.add<ListBox>("Lst", 1, 1, 3, 12);
    l.addItem("Smith, John  ");  // 13 characters, cut at the width
    l.addItem("Doe");
    Drawn d = drawOf(l);
    EXPECT_EQ(d.row(0), "Smith, John ");
    EXPECT_EQ(d.row(1), "Doe         ");
    EXPECT_EQ(d.row(2), "            ");
    l.addItem("Roe");
    l.addItem("Poe");
    // Selecting the last of four items scrolls by one, so the view starts with the second.
    l.setListIndex(3);
    d = drawOf(l);
    EXPECT_EQ(d.row(0), "Doe        \x18");
    EXPECT_EQ(d.row(2), "Poe        \x19");
    const Theme th;
    EXPECT_EQ(d.at(2, 0).bg, th.selectedBack);
    // Column 10 is the last one before the bar: the selection colour fills the whole row and not
    // just the three letters.
    EXPECT_EQ(d.at(2, 10).bg, th.selectedBack);
    EXPECT_EQ(d.at(1, 0).bg, th.textBack);
    EXPECT_EQ(d.at(0, 11).fg, Runtime::initialSettings()[setting::ScrollFore]);
    EXPECT_EQ(d.at(0, 11).bg, Runtime::initialSettings()[setting::ScrollBack]);
}

// ---- combo box -----------------------------------------------------------------------------

TEST_F(ControlsTest, ComboUpDownStepWithClick) {
    // The events of a step are two, and their order counts: Change for the new text first, then
    // Click for the new item.
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    for (const char* s : {"one", "two", "three"}) c.addItem(s);
    c.handleKey(k(key::Down));
    EXPECT_EQ(c.listIndex(), 0);
    EXPECT_EQ(c.text(), "one");
    EXPECT_EQ(events, (std::vector<std::string>{"Cbo.Change", "Cbo.Click"}));
    c.handleKey(k(key::Down));
    c.handleKey(k(key::Down));
    // The fourth Down finds the last item selected already, so the count of clicks stays at 3.
    c.handleKey(k(key::Down));  // already on the last
    EXPECT_EQ(c.text(), "three");
    EXPECT_EQ(count("Cbo.Click"), 3);
    c.handleKey(k(key::Up));
    EXPECT_EQ(c.text(), "two");
    EXPECT_EQ(count("Cbo.Click"), 4);
    // Without Alt the arrows step through the items while the list stays closed.
    EXPECT_FALSE(c.droppedDown());
}

// Follows text and index as they keep each other up to date. Setting the index sets the text and
// runs Click; setting the text looks for an item of that name and runs Change without a Click.
TEST_F(ControlsTest, ComboListIndexAndTextFromCode) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    for (const char* s : {"Default", "Dots"}) c.addItem(s);
    c.setListIndex(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Cbo.Change", "Cbo.Click"}));
    c.setListIndex(1);  // the same item: no Change, but Click again
    EXPECT_EQ(count("Cbo.Click"), 2);
    EXPECT_EQ(count("Cbo.Change"), 1);
    events.clear();
    c.setText("Default");
    EXPECT_EQ(c.listIndex(), 0);
    // No item has this text, so the index goes to -1 while the text stays as it was given.
    c.setText("Other");
    EXPECT_EQ(c.listIndex(), -1);
    EXPECT_EQ(events, (std::vector<std::string>{"Cbo.Change", "Cbo.Change"}));
    events.clear();
    // The index is -1 already, but the text is still "Other"; clearing it is what runs the single
    // Change.
    c.setListIndex(-1);
    EXPECT_EQ(c.text(), "");
    EXPECT_EQ(events, (std::vector<std::string>{"Cbo.Change"}));
    EXPECT_THROW(c.setListIndex(2), std::out_of_range);
    // Removing every item keeps the combo's own text.
    c.setText("typed");
    while (c.listCount() > 0) c.removeItem(0);
    EXPECT_EQ(c.text(), "typed");
    EXPECT_EQ(c.list(0), "");
}

// Three ways to open the list are tried: Alt+Down, F4 and a press on the arrow. Enter, Escape and
// a second press on the arrow close it again.
TEST_F(ControlsTest, ComboOpensAndCloses) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    c.addItem("a");
    c.addItem("b");
    EXPECT_TRUE(c.handleKey(k(key::Down, kAltMask)));
    EXPECT_TRUE(c.droppedDown());
    EXPECT_TRUE(c.handleKey(k(key::Down)));  // moves within the open list
    // The text follows the move at once, before Enter, which then just closes the list.
    EXPECT_EQ(c.text(), "a");
    EXPECT_TRUE(c.handleKey(kEnter));
    EXPECT_FALSE(c.droppedDown());
    EXPECT_EQ(c.text(), "a");
    EXPECT_TRUE(c.handleKey(k(key::F4)));
    EXPECT_TRUE(c.droppedDown());
    EXPECT_TRUE(c.handleKey(KeyInput{key::Escape, 27, 0}));
    EXPECT_FALSE(c.droppedDown());
    // The same key that was used a few lines above is refused now, because there is no open list
    // to close.
    EXPECT_FALSE(c.handleKey(kEnter));  // closed: Enter belongs to the form
    c.handleMouse(press(), 0, 11);      // the arrow
    EXPECT_TRUE(c.droppedDown());
    c.handleMouse(press(), 0, 11);
    EXPECT_FALSE(c.droppedDown());
}

// Each edit looks the text up among the items again. After a there is no match, after ab the index
// is 0. The match by typing runs Change for each letter, but no Click.
TEST_F(ControlsTest, EditableComboText) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    c.addItem("ab");
    for (KeyInput key : {chr('a'), chr('b')}) c.handleKey(key);
    EXPECT_EQ(c.text(), "ab");
    EXPECT_EQ(c.listIndex(), 0);  // the text names an item
    EXPECT_EQ(count("Cbo.Change"), 2);
    EXPECT_EQ(count("Cbo.Click"), 0);
    // Home and End move within the text in this style, so Delete removes the a and the c goes in
    // behind the b.
    c.handleKey(k(key::Home));
    c.handleKey(k(key::Delete));
    c.handleKey(k(key::End));
    c.handleKey(chr('c'));
    EXPECT_EQ(c.text(), "bc");
    EXPECT_EQ(c.listIndex(), -1);
    c.handleKey(kBack);
    EXPECT_EQ(c.text(), "b");
    // The last of the twelve columns holds the arrow, which leaves eleven for the text.
    EXPECT_EQ(drawOf(c).row(0), "b          \x19");
}

// In this style there is no text to edit. A letter goes to the next item that starts with it, Home
// goes to the first item, and Backspace is left unused.
TEST_F(ControlsTest, DropDownListTakesLettersAsItems) {
    auto& c = watch(form.add<ComboBox>("Cbo", 1, 1, 1, 12));
    c.style = ComboBox::Style::DropDownList;
    for (const char* s : {"Default", "Shading 1", "Shading 2", "Faces"}) c.addItem(s);
    c.handleKey(chr('s'));
    EXPECT_EQ(c.text(), "Shading 1");
    c.handleKey(chr('s'));
    EXPECT_EQ(c.text(), "Shading 2");
    c.handleKey(k(key::Home));
    EXPECT_EQ(c.text(), "Default");
    // One Click for each of the three keys that moved to another item.
    EXPECT_EQ(count("Cbo.Click"), 3);
    EXPECT_FALSE(c.handleKey(kBack));
}

// ---- check boxes and option buttons --------------------------------------------------------

TEST_F(ControlsTest, CheckBoxTogglesAndRunsClick) {
    // Twenty-one columns are just enough: four for the box and its blank, seventeen for the
    // caption without its access key mark.
    auto& c = watch(form.add<CheckBox>("chk", 1, 1, 1, 21));
    c.setCaption("&Three Dimensional");
    EXPECT_TRUE(c.handleKey(KeyInput{key::Space, ' ', 0}));
    EXPECT_EQ(c.value(), 1);
    c.handleMouse(press(), 0, 5);
    EXPECT_EQ(c.value(), 0);
    EXPECT_EQ(count("chk.Click"), 2);
    // Click runs on a change of the value alone, while a list runs it even for the same index.
    c.setValue(0);  // unchanged: no Click
    EXPECT_EQ(count("chk.Click"), 2);
    c.setValue(1);
    EXPECT_EQ(count("chk.Click"), 3);
    // Values outside the range are refused with an exception, not limited as a scroll bar does,
    // and the old value 1 survives.
    EXPECT_THROW(c.setValue(3), std::out_of_range);
    EXPECT_THROW(c.setValue(-1), std::out_of_range);
    EXPECT_EQ(c.value(), 1);
    EXPECT_EQ(drawOf(c).row(0), "[X] Three Dimensional");
    c.setValue(0);
    EXPECT_EQ(drawOf(c).row(0).substr(0, 9), "[ ] Three");
    // Character 0 marks a Space that KeyPress discarded, so the value must not toggle.
    EXPECT_FALSE(c.handleKey(KeyInput{key::Space, 0, 0}));  // a discarded Space
    EXPECT_EQ(c.value(), 0);
}

// Three groups exist side by side: the two frames and the form itself, for options without a
// container. Setting one option clears the others of its own group and no other.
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
    // Clears a1 in the same frame, silently: the Click counted for a1 is the one from its own
    // setValue.
    a2.setValue(true);
    EXPECT_FALSE(a1.value());
    EXPECT_TRUE(a2.value());
    EXPECT_TRUE(b1.value());
    EXPECT_TRUE(c1.value());
    EXPECT_EQ(count("a1.Click"), 1);  // the cleared option runs no Click
    EXPECT_EQ(count("a2.Click"), 1);
    c2.handleMouse(press(), 0, 0);
    EXPECT_TRUE(c2.value());
    EXPECT_FALSE(c1.value());
    EXPECT_EQ(count("c2.Click"), 1);
    // Setting false leaves the group with no option chosen and runs no Click.
    a2.setValue(false);
    EXPECT_FALSE(a2.value());
    EXPECT_EQ(count("a2.Click"), 1);
}

// An arrow chooses the next option as it moves, so the key goes each time to the option that the
// one before has set. The option in the frame is there to show that the round leaves it out.
TEST_F(ControlsTest, OptionArrowsMoveWithinTheGroup) {
    auto& o1 = watch(form.add<OptionButton>("o1", 1, 1, 1, 10));
    auto& o2 = watch(form.add<OptionButton>("o2", 2, 1, 1, 10));
    auto& o3 = watch(form.add<OptionButton>("o3", 3, 1, 1, 10));
    auto& fra = form.add<Frame>("fra", 5, 1, 4, 20);
    auto& other = form.add<OptionButton>("other", 0, 0, 1, 10, &fra);
    other.setValue(true);
    o1.setValue(true);
    EXPECT_TRUE(o1.handleKey(k(key::Down)));
    EXPECT_TRUE(o2.value());
    EXPECT_FALSE(o1.value());
    o2.handleKey(k(key::Right));
    EXPECT_TRUE(o3.value());
    o3.handleKey(k(key::Down));  // round to the first
    EXPECT_TRUE(o1.value());
    // Backwards from the first option the round ends at the last one.
    o1.handleKey(k(key::Up));
    EXPECT_TRUE(o3.value());
    EXPECT_TRUE(other.value());
    EXPECT_TRUE(o3.handleKey(KeyInput{key::Space, ' ', 0}));
    // Two arrow moves onto o3 and the Space make three: Space runs Click even though the option is
    // set already.
    EXPECT_EQ(count("o3.Click"), 3);
}

TEST_F(ControlsTest, OptionAndFrameDrawing) {
    auto& fra = form.add<Frame>("fra", 1, 1, 4, 16);
    fra.setCaption("&Mode");
    auto& o = form.add<OptionButton>("opt", 0, 0, 1, 12, &fra);
    o.setCaption("&New");
    EXPECT_EQ(drawOf(o).row(0), "( ) New     ");
    o.setValue(true);
    EXPECT_EQ(drawOf(o).row(0), "(\x07) New     ");
    const Drawn d = drawOf(fra);
    // One corner, the caption with a blank on each side, eight line characters and the other
    // corner make up the sixteen columns.
    EXPECT_EQ(d.row(0), "\xDA Mode \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(d.row(3), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    // Column 2 is the M, after the corner and the blank; the mark before it in the caption is not
    // drawn and gives it the access key colour.
    EXPECT_EQ(d.at(0, 2).fg, Runtime::initialSettings()[setting::AccessKeyFore]);
}

// ---- scroll bars ---------------------------------------------------------------------------

struct BarCase {
    const char* what;
    // min may lie above max; the start value is set after both, as setValue keeps it between them.
    int min, max, start;
    std::vector<KeyInput> keys;
    int want;
    // A key that finds the value at its bound changes nothing and counts 0, though the bar still
    // uses the key.
    int wantChanges;
};
class ScrollBarTest : public ControlsTest, public ::testing::WithParamInterface<BarCase> {};

// The small change of 1 and the large one of 5 differ, so the result shows which of them a key
// applied.
TEST_P(ScrollBarTest, KeysStayWithinTheBounds) {
    const BarCase& c = GetParam();
    auto& s = watch(form.add<ScrollBar>("vsc", 1, 1, 10, 1, nullptr, -1, Kind::VScrollBar));
    // The bounds come before setValue, which limits the start value by them.
    s.min = c.min;
    s.max = c.max;
    s.smallChange = 1;
    s.largeChange = 5;
    s.setValue(c.start);
    events.clear();
    for (const KeyInput& key : c.keys) EXPECT_TRUE(s.handleKey(key)) << c.what;
    EXPECT_EQ(s.value(), c.want) << c.what;
    EXPECT_EQ(count("vsc.Change"), c.wantChanges) << c.what;
}

// PgDn from 3 gives 3 + 5 = 8, and from 18 the sum 23 is cut to 20. With min 10 and max 0, Down
// still means towards max, so 5 becomes 4 and End goes to 0.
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

// The value is limited first and compared afterwards: 9 becomes 5 and runs Change, and a further 5
// runs none. The first setValue(1) accounts for the other Change counted.
TEST_F(ControlsTest, ScrollBarValueFromCodeIsClamped) {
    auto& s = watch(form.add<ScrollBar>("hsc", 1, 1, 1, 10, nullptr, -1, Kind::HScrollBar));
    s.min = 1;
    s.max = 5;
    s.setValue(1);
    s.setValue(9);
    EXPECT_EQ(s.value(), 5);
    s.setValue(5);
    EXPECT_EQ(count("hsc.Change"), 2);
    s.setValue(-3);
    EXPECT_EQ(s.value(), 1);
    EXPECT_FALSE(s.vertical());
}

// Six cells are two arrows and a track of four. The thumb starts in cell 1 for value 0 and reaches
// cell 4 for 30.
TEST_F(ControlsTest, ScrollBarMouseAndDrawing) {
    auto& s = watch(form.add<ScrollBar>("vsc", 1, 1, 6, 1, nullptr, -1, Kind::VScrollBar));
    s.min = 0;
    s.max = 30;
    s.largeChange = 10;
    Drawn d = drawOf(s);
    std::string column;
    for (int r = 0; r < 6; ++r) column += static_cast<char>(d.at(r, 0).ch);
    EXPECT_EQ(column, "\x18\xDB\xB0\xB0\xB0\x19");
    EXPECT_EQ(d.at(0, 0).fg, Runtime::initialSettings()[setting::ScrollFore]);
    s.handleMouse(press(), 5, 0);  // the down arrow
    EXPECT_EQ(s.value(), 1);
    // At value 1 the thumb is still in cell 1, since 1 of 30 rounds to the first place on the
    // track. Cell 4 is therefore beyond it and adds the large change of 10.
    s.handleMouse(press(), 4, 0);  // the track below the thumb
    EXPECT_EQ(s.value(), 11);
    s.handleMouse(press(), 0, 0);
    EXPECT_EQ(s.value(), 10);
    // A drag sets the value from the cell alone, whatever the press before it hit: cell 4 is the
    // end of the track, so it gives the full 30.
    s.handleMouse(mouse(MouseInput::Action::Drag), 4, 0);  // the thumb dragged to the end
    EXPECT_EQ(s.value(), 30);
    d = drawOf(s);
    EXPECT_EQ(d.at(4, 0).ch, 0xDB);
    // Three presses and one drag, each of which changed the value.
    EXPECT_EQ(count("vsc.Change"), 4);
}

// ---- picture box ---------------------------------------------------------------------------

TEST_F(ControlsTest, PictureBoxPrintsAndKeepsItsCells) {
    // The box keeps what is printed in cells of its own, with the colours of the moment, so later
    // drawing needs no handler to paint it again.
    auto& p = form.add<PictureBox>("pic", 1, 1, 3, 6);
    p.setForeColor(0);
    p.setBackColor(3);
    // Fills the cells with blanks in the colours just set; the cell at the far corner is checked
    // to see that the whole area was reached.
    p.cls();
    EXPECT_EQ(p.cellAt(2, 5), (Cell{' ', 0, 3}));
    p.print("ab");
    // The false keeps the position on this line. It moves on by all eight characters, to 8,
    // although six fit, so currentX can lie beyond the right edge.
    p.print("cdefghij", false);  // cut at the right edge
    EXPECT_EQ(p.currentY, 1);
    EXPECT_EQ(p.currentX, 8);
    // Row, column and colours are given with the text; the box's own colours 0 and 3 are not used.
    // X and Y take the last two columns and Z is cut.
    p.printAt(2, 4, "XYZ", 14, 1);
    EXPECT_EQ(p.cellAt(0, 0), (Cell{'a', 0, 3}));
    EXPECT_EQ(p.cellAt(2, 4), (Cell{'X', 14, 1}));
    Drawn d = drawOf(p);
    EXPECT_EQ(d.row(0), "ab    ");
    EXPECT_EQ(d.row(1), "cdefgh");
    EXPECT_EQ(d.row(2), "    XY");
    p.printAt(-1, 0, "no", 0, 0);  // outside: nothing
    // A text that starts left of the box loses just the part outside: Q would stand at -1, and r
    // lands in column 0.
    p.printAt(1, -1, "Qr", 0, 7);
    EXPECT_EQ(p.cellAt(1, 0), (Cell{'r', 0, 7}));
    // Clears the cells and also takes the print position back to 0, 0.
    p.cls();
    EXPECT_EQ(drawOf(p).row(1), "      ");
    EXPECT_EQ(p.currentX, 0);
    EXPECT_EQ(p.currentY, 0);
    // Reading outside the box gives a default cell instead of failing.
    EXPECT_EQ(p.cellAt(9, 9), Cell{});
}

TEST_F(ControlsTest, PictureBoxMouseAndKeys) {
    auto& p = watch(form.add<PictureBox>("pic", 1, 1, 5, 20));
    std::vector<int> up;
    // This handler gets the column before the row, while handleMouse takes the row first, so 3, 7
    // arrives as 7, 3.
    p.onMouseUp = [&](int button, int shift, int col, int row) { up = {button, shift, col, row}; };
    p.handleMouse(press(), 3, 7);
    EXPECT_EQ(events, (std::vector<std::string>{"pic.Click"}));
    MouseInput rel = mouse(MouseInput::Action::Release, 2);
    rel.shift = kShiftMask;
    p.handleMouse(rel, 3, 7);
    EXPECT_EQ(up, (std::vector<int>{2, kShiftMask, 7, 3}));
    // Keys are not used by the box itself, even though it can have the focus.
    EXPECT_FALSE(p.handleKey(chr('c')));
    EXPECT_FALSE(p.handleKey(k(key::Down)));
    EXPECT_TRUE(p.focusable());
    // Without a tab stop the box no longer counts as focusable.
    p.setTabStop(false);
    EXPECT_FALSE(p.focusable());
}

// ---- file list box -------------------------------------------------------------------------

TEST_F(ControlsTest, FileListMatchesWithoutCase) {
    // The names mix capitals and small letters to test both the match and the order. The file
    // named just prt has no dot, so "*.prt" must pass it over.
    testing::TempDir dir;
    for (const char* n : {"Teams.Prt", "stats.prt", "PLAYSTAT.PRT", "notes.txt", "prt"})
        dir.write(n, "x");
    auto& f = watch(form.add<FileListBox>("File1", 1, 1, 6, 19));
    // Setting the pattern fills the list at once, in an order that ignores case.
    f.setPattern("*.prt");
    std::vector<std::string> got;
    for (int i = 0; i < f.listCount(); ++i) got.push_back(f.list(i));
    EXPECT_EQ(got, (std::vector<std::string>{"PLAYSTAT.PRT", "stats.prt", "Teams.Prt"}));
    // Empty until an item is selected, even though the list has items.
    EXPECT_EQ(f.fileName(), "");
    f.setListIndex(1);
    EXPECT_EQ(f.fileName(), "stats.prt");
    EXPECT_EQ(count("File1.Click"), 1);
    dir.write("able.PRT", "x");
    // A file written later appears only after this call; able.PRT then sorts before the other
    // three.
    f.refresh();
    EXPECT_EQ(f.list(0), "able.PRT");
    EXPECT_EQ(f.listCount(), 4);
    // A semicolon separates two patterns, and a file is listed if either fits. The second one
    // takes Teams.Prt and leaves out the names that do not start with t.
    f.setPattern("*.TXT;t*.prt");
    EXPECT_EQ(f.listCount(), 2);
    EXPECT_EQ(f.list(0), "notes.txt");
    EXPECT_EQ(f.list(1), "Teams.Prt");
    // The pattern is handed back as it was given, with its capitals.
    EXPECT_EQ(f.pattern(), "*.TXT;t*.prt");
}

// ---- labels and buttons --------------------------------------------------------------------

TEST_F(ControlsTest, LabelAlignmentAndWrapping) {
    // One row of ten columns and a caption of five characters leave five blanks for the alignment
    // to place.
    auto& l = form.add<Label>("lbl", 1, 1, 1, 10);
    l.setCaption("Name:");
    EXPECT_EQ(drawOf(l).row(0), "Name:     ");
    l.alignment = 1;
    EXPECT_EQ(drawOf(l).row(0), "     Name:");
    // Centred, the odd blank goes to the right: two before the caption and three after it.
    l.alignment = 2;
    EXPECT_EQ(drawOf(l).row(0), "  Name:   ");
    auto& m = form.add<Label>("lbl2", 3, 1, 3, 10);
    // Lines break at blanks. "Select text" would need eleven columns and "text to copy" twelve, so
    // each of the three rows ends before the word that does not fit.
    m.setCaption("Select text to copy");
    Drawn d = drawOf(m);
    EXPECT_EQ(d.row(0), "Select    ");
    EXPECT_EQ(d.row(1), "text to   ");
    EXPECT_EQ(d.row(2), "copy      ");
    // CR LF forces a break, a doubled & is drawn as one, and a single & marks the next letter as
    // access key. "two & three" would need eleven columns, so the last word moves down and its t
    // is found at row 2, column 0.
    m.setCaption("one\r\ntwo && &three");
    d = drawOf(m);
    EXPECT_EQ(d.row(0), "one       ");
    EXPECT_EQ(d.row(1), "two &     ");
    EXPECT_EQ(d.row(2), "three     ");
    EXPECT_EQ(d.at(2, 0).fg, Runtime::initialSettings()[setting::AccessKeyFore]);
    m.setCaption("abcdefghijklmn");  // a word longer than the width is cut
    d = drawOf(m);
    EXPECT_EQ(d.row(0), "abcdefghij");
    EXPECT_EQ(d.row(1), "klmn      ");
}

// Draws one button flat and with a shadow from two copies of the settings, so the runtime's own
// settings stay untouched.
TEST_F(ControlsTest, ButtonDrawing) {
    auto& b = form.add<CommandButton>("CmdAdd", 1, 1, 3, 10);
    b.setCaption("&Add");
    auto flat = Runtime::initialSettings();
    flat[setting::ThreeD] = 0;
    Drawn d = drawOf(b, flat);
    EXPECT_EQ(d.row(0), "          ");
    // Ten columns less three letters leave seven blanks: three before the caption, four after it.
    EXPECT_EQ(d.row(1), "   Add    ");
    const Theme th;
    EXPECT_EQ(d.at(1, 3), (Cell{'A', uint8_t(flat[setting::AccessKeyFore]), uint8_t(th.buttonBack),
                                kUnderline}));
    EXPECT_EQ(d.at(1, 4), (Cell{'d', uint8_t(flat[setting::ButtonFore]), uint8_t(th.buttonBack)}));
    // The button is entered on the form as the default one, which the form reports back, and it
    // shows brackets in its first and last column.
    b.setDefault(true);
    EXPECT_TRUE(b.isDefault());
    EXPECT_EQ(form.defaultButton(), &b);
    EXPECT_EQ(drawOf(b, flat).row(1), "[  Add   ]");
    auto threeD = flat;
    threeD[setting::ThreeD] = -1;
    d = drawOf(b, threeD);
    EXPECT_EQ(d.row(0), "         \xDC");
    // The shadow takes the last column, so the brackets close one column earlier and the caption
    // is centred in the seven columns between them.
    EXPECT_EQ(d.row(1), "[  Add  ]\xDB");
    EXPECT_EQ(d.at(2, 0).bg, th.windowBack);  // the form shows under the shadow edge
    EXPECT_EQ(d.row(2), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    b.setEnabled(false);
    d = drawOf(b, flat);
    EXPECT_EQ(d.at(1, 3).fg, flat[setting::DisabledFore]);
    // Takes the button off the form again, which then has no default button.
    b.setDefault(false);
    EXPECT_EQ(form.defaultButton(), nullptr);
    auto& c = form.add<CommandButton>("CmdExit", 5, 1, 3, 8);
    // The cancel button is kept by the form separately from the default one; setting it here
    // concerns another button.
    c.setCancel(true);
    EXPECT_TRUE(c.isCancel());
    EXPECT_EQ(form.cancelButton(), &c);
}

// The caption is three columns wide with its two leading blanks. The shadow leaves two columns, so
// the blanks are dropped to keep the letter in sight.
TEST_F(ControlsTest, ASmallButtonShowsItsLetterWithoutThePaddingBlanks) {
    auto& b = form.add<CommandButton>("CmdRemove", 1, 1, 2, 3);
    b.setCaption("  &R");
    auto threeD = Runtime::initialSettings();
    threeD[setting::ThreeD] = -1;
    EXPECT_EQ(drawOf(b, threeD).row(0), "R \xDC");
    auto flat = threeD;
    flat[setting::ThreeD] = 0;
    EXPECT_EQ(drawOf(b, flat).row(0), "  R");  // it fits: shown as it stands
}

TEST_F(ControlsTest, ButtonClicksOnSpaceEnterAndMouse) {
    auto& b = watch(form.add<CommandButton>("Cmd", 1, 1, 3, 10));
    EXPECT_TRUE(b.handleKey(KeyInput{key::Space, ' ', 0}));
    // With the focus on a button, Enter belongs to it and is reported as used; a plain letter is
    // not.
    EXPECT_TRUE(b.handleKey(kEnter));
    EXPECT_FALSE(b.handleKey(chr('x')));
    b.handleMouse(press(), 1, 1);
    b.handleMouse(mouse(MouseInput::Action::Press, 2), 1, 1);  // the right button: nothing
    // Space, Enter and the left press make three; the letter and the right button add nothing.
    EXPECT_EQ(count("Cmd.Click"), 3);
}

}  // namespace
}  // namespace ludrix::ui
