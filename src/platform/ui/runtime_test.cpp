// The runtime on the headless backend: focus and tab order, the keystroke events, default
// and cancel buttons, access letters, modal windows, unloading, exceptions in event
// procedures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/headless.h"

namespace ludrix::ui {
namespace {

// A window with three text boxes, a label, a list and two buttons; a disabled and an
// invisible text box are no tab stops that can take the focus.
class Entry : public Form {
public:
    // The controls are default member initialisers, so add has created them before this body runs
    // and their references can be used here.
    explicit Entry(Runtime& rt) : Form(rt, "frmEntry", "Entry", 3, 5, 16, 50) {
        lblName.setCaption("&Name:");
        cmdOK.setCaption("&Update");
        cmdCancel.setCaption("Cancel");
        txtOff.setEnabled(false);
        txtHidden.setVisible(false);
        // These six controls can take the focus and get logging handlers. txtOff and txtHidden
        // have none, so the tests judge them by the active control and not by the log.
        for (Control* c : {static_cast<Control*>(&txtA), static_cast<Control*>(&txtB),
                           static_cast<Control*>(&txtC), static_cast<Control*>(&lst),
                           static_cast<Control*>(&cmdOK), static_cast<Control*>(&cmdCancel)}) {
            // The handlers run long after this loop has ended, so each keeps its own copy of the
            // name instead of a reference to a loop local.
            const std::string n = c->name();
            c->onGotFocus = [this, n] { log.push_back(n + ".Got"); };
            // The active control is read while the event runs, so the entry tells where the focus
            // is going: "txtA.Lost->txtB" means txtB was already the active control when txtA lost
            // the focus. With no active control the entry ends in "none".
            c->onLostFocus = [this, n] {
                Control* to = runtime().activeControl();
                log.push_back(n + ".Lost->" + (to != nullptr ? to->name() : "none"));
            };
        }
        cmdOK.onClick = [this] { log.push_back("cmdOK.Click"); };
        cmdCancel.onClick = [this] { log.push_back("cmdCancel.Click"); };
        lst.onClick = [this] { log.push_back("lst.Click"); };
        for (const char* s : {"Adams", "Baker", "Clark"}) lst.addItem(s);
    }
    void Form_Load() override { ++loads; }
    // A nonzero cancel refuses the unload. The entry is logged before that choice, so a refused
    // attempt leaves "Unload" in the log just as a successful one does.
    void Form_Unload(int& cancel) override {
        log.push_back("Unload");
        if (refuseUnload) cancel = 1;
    }

    // The order of these declarations is the order of the add calls, and the tests rely on it as
    // the tab order: txtA, txtB, txtC, lst, cmdOK, cmdCancel. The label stands before txtA, which
    // is why its access letter leads there. Moving a line changes the expected results of the Tab
    // cases.
    Label& lblName = add<Label>("lblName", 1, 1, 1, 6);
    TextBox& txtA = add<TextBox>("txtA", 1, 8, 1, 10);
    TextBox& txtOff = add<TextBox>("txtOff", 2, 8, 1, 10);
    TextBox& txtB = add<TextBox>("txtB", 3, 8, 1, 10);
    TextBox& txtHidden = add<TextBox>("txtHidden", 4, 8, 1, 10);
    TextBox& txtC = add<TextBox>("txtC", 5, 8, 1, 10);
    ListBox& lst = add<ListBox>("lst", 7, 1, 3, 12);
    CommandButton& cmdOK = add<CommandButton>("cmdOK", 1, 30, 3, 12);
    CommandButton& cmdCancel = add<CommandButton>("cmdCancel", 5, 30, 3, 12);

    std::vector<std::string> log;
    int loads = 0;
    bool refuseUnload = false;
};

class RuntimeTest : public ::testing::Test {
protected:
    // Showing the form loads it and sets the first focus. The log is cleared after the queue has
    // run dry, so each test sees just the events it causes itself; loads keeps its count of 1.
    RuntimeTest() {
        f.show();
        h.runUntilIdle();
        f.log.clear();
    }
    std::string focused() const {
        Control* c = h.rt.activeControl();
        return c != nullptr ? c->name() : "none";
    }
    // The harness must stand before the form: f is built from h.rt, and as members are destroyed
    // in reverse order the form goes while its runtime still exists.
    Harness h;
    Entry f{h.rt};
};

// The fixture has shown the form once already, so loads is 1 on entry. Hiding does not unload, and
// the second show must leave the count alone.
TEST_F(RuntimeTest, ShowLoadsOnceAndFocusesTheFirstTabStop) {
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(focused(), "txtA");
    EXPECT_EQ(h.rt.activeForm(), &f);
    f.hide();
    f.show();
    EXPECT_EQ(f.loads, 1);
}

struct TabCase {
    std::vector<int> shifts;  // one Tab per entry, with this shift state
    std::string expected;
};

// RuntimeTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class TabOrderTest : public RuntimeTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, SkipsWhatCannotTakeTheFocusAndWraps) {
    // The keys are only queued here; runUntilIdle then handles them in order, each starting from
    // the focus the one before it left.
    for (int s : GetParam().shifts) h.press(key::Tab, s);
    h.runUntilIdle();
    EXPECT_EQ(focused(), GetParam().expected);
}

// Each case starts at txtA. Five Tabs go txtB, txtC, lst, cmdOK, cmdCancel; two Shift+Tabs go
// cmdCancel, cmdOK. A control added to Entry that can take the focus changes these paths.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabOrderTest,
    ::testing::Values(TabCase{{0}, "txtB"},                   // txtOff disabled
                      TabCase{{0, 0}, "txtC"},                // txtHidden invisible
                      TabCase{{0, 0, 0, 0, 0}, "cmdCancel"},  // lst, cmdOK, cmdCancel
                      TabCase{{0, 0, 0, 0, 0, 0}, "txtA"},    // wraps to the start
                      TabCase{{kShiftMask}, "cmdCancel"},     // back wraps to the end
                      TabCase{{kShiftMask, kShiftMask}, "cmdOK"},
                      TabCase{{0, kShiftMask}, "txtA"}));

TEST_F(RuntimeTest, TabIndexChangesTheOrder) {
    // Index 0 puts txtC at the front. Without this line Shift+Tab from txtA would wrap to
    // cmdCancel, as the tab cases show, so landing on txtC proves the new order is used.
    f.txtC.setTabIndex(0);
    h.press(key::Tab, kShiftMask);  // from txtA back to the one before it: txtC
    h.runUntilIdle();
    EXPECT_EQ(focused(), "txtC");
    EXPECT_EQ(f.txtC.tabIndex(), 0);
}

TEST_F(RuntimeTest, LostFocusSeesTheReceivingControlThenGotFocusRuns) {
    h.press(key::Tab);
    h.runUntilIdle();
    EXPECT_EQ(f.log, (std::vector<std::string>{"txtA.Lost->txtB", "txtB.Got"}));
}

TEST_F(RuntimeTest, SetFocusInsideLostFocusRedirects) {
    // This replaces the logging handler from Entry, so it writes the same kind of entry itself. At
    // that moment focused() already answers txtB, and the setFocus call made inside the event
    // overrides that target.
    f.txtA.onLostFocus = [this] {
        f.log.push_back("txtA.Lost->" + focused());
        f.txtC.setFocus();
    };
    h.press(key::Tab);
    h.runUntilIdle();
    EXPECT_EQ(focused(), "txtC");
    // txtB never had the focus: no GotFocus for it, one GotFocus for txtC.
    EXPECT_EQ(f.log, (std::vector<std::string>{"txtA.Lost->txtB", "txtC.Got"}));
}

TEST_F(RuntimeTest, SetFocusFromCodeAndByMouse) {
    // setFocus takes effect before it returns, so the focus can be checked at once. The click
    // below is only queued and needs runUntilIdle.
    f.txtC.setFocus();
    EXPECT_EQ(focused(), "txtC");
    h.click(f.txtB);
    h.runUntilIdle();
    EXPECT_EQ(focused(), "txtB");
    EXPECT_EQ(f.log, (std::vector<std::string>{"txtA.Lost->txtC", "txtC.Got", "txtC.Lost->txtB",
                                               "txtB.Got"}));
    f.txtOff.setFocus();  // disabled: stays where it is
    EXPECT_EQ(focused(), "txtB");
}

TEST_F(RuntimeTest, DisablingTheFocusedControlPassesTheFocusOn) {
    // Disabling moves the focus within the call itself, with no need to run the queue: txtA drops
    // out and the next stop in tab order, past the disabled txtOff, is txtB.
    f.txtA.setEnabled(false);
    EXPECT_EQ(focused(), "txtB");
    // Hiding the frame that holds the focused control does the same.
    Frame& fra = f.add<Frame>("fra", 11, 20, 3, 12);
    // The last argument makes the frame the parent of the box. Hiding the parent must take the
    // focus from the child although the child's own visible setting is not touched.
    TextBox& inner = f.add<TextBox>("txtInner", 0, 0, 1, 8, &fra);
    inner.setFocus();
    EXPECT_EQ(focused(), "txtInner");
    fra.setVisible(false);
    EXPECT_NE(focused(), "txtInner");
    // Which control gets the focus is left open; the rule is only that there is one and that it
    // can hold the focus.
    EXPECT_TRUE(h.rt.activeControl()->canFocus());
}

TEST_F(RuntimeTest, KeyEventsInOrderAndKeyPressCanChangeOrDiscard) {
    std::vector<std::string> events;
    f.txtA.onKeyDown = [&](int code, int) { events.push_back("Down" + std::to_string(code)); };
    f.txtA.onKeyUp = [&](int code, int) { events.push_back("Up" + std::to_string(code)); };
    // The character comes by reference and is logged before it is changed, so the log holds what
    // was typed and the text what came out: 'a' (97) becomes 65, 'A', while 'x' becomes 0 and is
    // dropped.
    f.txtA.onKeyPress = [&](int& ch) {
        events.push_back(std::string("Press") + static_cast<char>(ch));
        if (ch == 'x')
            ch = 0;  // discarded
        else if (ch >= 'a' && ch <= 'z')
            ch -= 32;  // upper case
    };
    h.type("axb");
    h.runUntilIdle();
    EXPECT_EQ(f.txtA.text(), "AB");
    // KeyDown and KeyUp carry the key's code, which is that of the capital letter (65 for a typed
    // 'a'); KeyPress carries the character. Discarding 'x' in KeyPress does not hold back its
    // KeyUp.
    EXPECT_EQ(events, (std::vector<std::string>{"Down65", "Pressa", "Up65", "Down88", "Pressx",
                                                "Up88", "Down66", "Pressb", "Up66"}));
    events.clear();
    h.press(key::Left);  // no character: no KeyPress
    h.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"Down37", "Up37"}));
}

// ---- pasted text

// A paste is typed into the focused text field: each character runs KeyDown, KeyPress and
// KeyUp as a typed one; Tab and line ends never move the focus or press a button.
TEST_F(RuntimeTest, APasteIsTypedIntoAOneLineBox) {
    // With a default and a cancel button in place, a pasted line end or Esc treated as a key press
    // would show up in the log as a click.
    f.cmdOK.setDefault(true);
    f.cmdCancel.setCancel(true);
    std::vector<std::string> events;
    f.txtA.onKeyDown = [&](int code, int) { events.push_back("Down" + std::to_string(code)); };
    f.txtA.onKeyUp = [&](int code, int) { events.push_back("Up" + std::to_string(code)); };
    f.txtA.onKeyPress = [&](int& ch) {
        events.push_back(std::string("Press") + static_cast<char>(ch));
        if (ch == 'x') ch = 0;
    };
    // Traced through: 'a' stays, 'x' is discarded by the handler, Tab is a blank, 'b', CR LF
    // together are one blank, 'c', LF is a blank, 'd', CR is a blank, 'e', and the last two
    // characters add nothing. That leaves "a b c d e".
    h.backend.paste("ax\tb\r\nc\nd\re\x1b\x08");
    h.runUntilIdle();
    EXPECT_EQ(f.txtA.text(), "a b c d e") << "a line end or Tab is a blank; Esc and Backspace "
                                             "are no text";
    EXPECT_EQ(focused(), "txtA");
    EXPECT_EQ(f.log, std::vector<std::string>{}) << "no button pressed, no focus moved";
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 6),
              (std::vector<std::string>{"Down65", "Pressa", "Up65", "Down88", "Pressx", "Up88"}));
    // "Press " is a KeyPress with a blank. There are four, one each for the Tab, the CR LF pair,
    // the lone LF and the lone CR, so a blank made from a line end also runs through KeyPress.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Press "), 4);
}

// A character the PC set cannot hold is refused with the bell, typed or pasted: the box
// keeps what it had, and the rest of a paste goes in.
TEST_F(RuntimeTest, ACharacterThePcSetCannotHoldRingsTheBellAndTypesNothing) {
    std::vector<int> pressed;
    f.txtA.onKeyPress = [&](int& ch) { pressed.push_back(ch); };
    // A refused key carries a flag in place of a character. It is queued behind "ab", so the text
    // and the list of pressed characters show that it changed neither.
    KeyInput refused;
    refused.refused = true;
    h.type("ab");
    h.backend.push(refused);
    h.runUntilIdle();
    EXPECT_EQ(f.txtA.text(), "ab");
    EXPECT_EQ(pressed, (std::vector<int>{'a', 'b'})) << "no key event for the refused one";
    EXPECT_EQ(h.backend.beeps, 1);
    PasteInput partly;  // "cd" and two characters left out
    partly.text = "cd";
    // For a paste, refused is a count and not a flag. Two characters were left out here, yet the
    // bell total only goes from 1 to 2, and "cd" still follows "ab" in the box.
    partly.refused = 2;
    h.backend.push(partly);
    h.runUntilIdle();
    EXPECT_EQ(f.txtA.text(), "abcd");
    EXPECT_EQ(h.backend.beeps, 2) << "one bell for a paste";
    h.paste("ef");
    h.runUntilIdle();
    EXPECT_EQ(h.backend.beeps, 2) << "a paste that loses nothing is quiet";
}

TEST_F(RuntimeTest, APasteKeepsTabsAndLinesInAMultiLineBox) {
    TextBox& memo = f.add<TextBox>("txtMemo", 11, 1, 3, 20);
    // Set before any input arrives, as this property decides whether Tab and line ends are kept or
    // turned into blanks.
    memo.multiLine = true;
    int changes = 0;
    memo.onChange = [&] { ++changes; };
    memo.setFocus();
    h.type("<");
    // The paste is queued between two typed characters, so the result also shows that typed and
    // pasted input keep their order. CR LF, LF and CR each end up as CR LF in the text, and the
    // Tab stays a Tab.
    h.backend.paste("a\tb\r\nc\nd\re");
    h.type(">");
    h.runUntilIdle();
    EXPECT_EQ(memo.text(), "<a\tb\r\nc\r\nd\r\ne>");
    EXPECT_EQ(h.rt.activeControl(), &memo);
    EXPECT_GT(changes, 0);
}

TEST_F(RuntimeTest, APasteGoesIntoAnEditableComboButNotADropDownList) {
    ComboBox& cbo = f.add<ComboBox>("cbo", 11, 1, 1, 12);
    ComboBox& fixed = f.add<ComboBox>("cboFixed", 12, 1, 1, 12);
    fixed.style = ComboBox::Style::DropDownList;
    for (const char* s : {"Adams", "Baker"}) fixed.addItem(s);
    cbo.setFocus();
    // The edit part of the combo follows the one-line rule: the closing CR LF is one blank, so the
    // text ends in "Smith " and the focus stays.
    h.backend.paste("Smith\r\n");
    h.runUntilIdle();
    EXPECT_EQ(cbo.text(), "Smith ");
    fixed.setFocus();
    // 'b' is the first letter of "Baker", so a paste read as a key that searches the list would
    // show as index 1. The index must stay at -1, no selection.
    h.backend.paste("b");
    h.runUntilIdle();
    EXPECT_EQ(fixed.listIndex(), -1);
    EXPECT_EQ(h.rt.activeControl(), &fixed);
}

// Without a text field to take it, a paste is dropped: it never selects, presses or answers.
TEST_F(RuntimeTest, APasteWithoutATextFieldIsDropped) {
    f.lst.setFocus();
    f.log.clear();
    // "b" could find "Baker", and the blank and the line end could act on the list as Space and
    // Enter do. An index still at -1 shows that none of them came through.
    h.backend.paste("b c\r");
    h.runUntilIdle();
    EXPECT_EQ(f.lst.listIndex(), -1);
    f.cmdOK.setFocus();
    f.log.clear();
    // Typed Space and Enter both click a focused button, as other tests here show. The same two
    // characters pasted must leave the log empty.
    h.backend.paste(" \r");
    h.runUntilIdle();
    EXPECT_EQ(f.log, std::vector<std::string>{});
    f.menuBar().add("mnuFile", "&File").add("mnuUpdate", "&Update", [&] {
        f.log.push_back("menu");
    });
    // Focus is set first and the log cleared afterwards, so the focus events of this call do not
    // count against the empty log expected below.
    f.txtA.setFocus();
    f.log.clear();
    h.press(key::F10);
    // F10 goes to the menu bar and Down opens the drop-down, so the paste arrives while "&Update"
    // is on show. Its 'u' would run that entry if it counted as a key.
    h.press(key::Down);
    h.backend.paste("u\r");
    h.press(key::Escape);
    h.runUntilIdle();
    EXPECT_EQ(f.log, std::vector<std::string>{}) << "an open menu takes no paste";
    EXPECT_EQ(f.txtA.text(), "");
    // The paste stands in the queue ahead of the answer. If the box took the 'y' as a key it would
    // return kYes before reaching the queued kNo.
    h.backend.paste("y");
    h.answer(kNo);
    EXPECT_EQ(h.rt.msgBox("Delete?", kYesNo), kNo) << "a message box takes no paste";
}

TEST_F(RuntimeTest, AnInputBoxFieldTakesAPaste) {
    // inputBox does not return until it is answered, so its whole input has to be queued before
    // the call. The pasted text replaces the default "Adams", and the line end in it is a blank.
    h.backend.paste("Smith\r\nJones");
    h.press(key::Return);
    EXPECT_EQ(h.rt.inputBox("Name?", "", "Adams"), "Smith Jones");
    // Tab takes the focus off the field, so the pasted "x" has no text field to go to. Return then
    // accepts the default unchanged.
    h.press(key::Tab);  // to OK: the paste is dropped
    h.backend.paste("x");
    h.press(key::Return);
    EXPECT_EQ(h.rt.inputBox("Name?", "", "Adams"), "Adams");
}

TEST_F(RuntimeTest, ListIndexFromCodeAndFromKeysRunsClick) {
    // Setting the index from code runs Click before the call returns, and once only. From index 1
    // the Down key below then moves to 2 and runs it once more.
    f.lst.setListIndex(1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"lst.Click"}));
    f.lst.setFocus();
    f.log.clear();
    h.press(key::Down);
    h.runUntilIdle();
    EXPECT_EQ(f.lst.listIndex(), 2);
    EXPECT_EQ(f.log, (std::vector<std::string>{"lst.Click"}));
}

struct EnterEscCase {
    std::string focus;  // control that has the focus
    bool withDefault, withCancel;
    int keyCode;
    std::string expected;  // the click, or "keypress 13/27" that reached the text box
};

class EnterEscTest : public RuntimeTest, public ::testing::WithParamInterface<EnterEscCase> {};

TEST_P(EnterEscTest, DefaultAndCancelButtons) {
    const EnterEscCase& c = GetParam();
    if (c.withDefault) f.cmdOK.setDefault(true);
    if (c.withCancel) f.cmdCancel.setCancel(true);
    // The control is looked up by name, so a case may only name a control that Entry has; control
    // returns null for a name it does not find.
    f.control(c.focus)->setFocus();
    // Only txtA reports key presses. Together with the click handlers of Entry this makes both
    // possible outcomes of a key visible in the same log.
    f.txtA.onKeyPress = [this](int& ch) { f.log.push_back("keypress " + std::to_string(ch)); };
    f.log.clear();
    h.press(c.keyCode);
    h.runUntilIdle();
    // Exactly one entry is required: a key taken by a default or cancel button must not reach the
    // text box as well. The message checks for an empty log before it reads the first entry.
    ASSERT_EQ(f.log.size(), 1u) << (f.log.empty() ? "" : f.log[0]);
    EXPECT_EQ(f.log[0], c.expected);
}

// Return on a focused button clicks that button even when another one is the default: the third
// case has cmdOK as default but expects cmdCancel. Without a matching default or cancel button the
// key reaches the text box as character 13 or 27.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnterEscTest,
    ::testing::Values(EnterEscCase{"txtA", true, true, key::Return, "cmdOK.Click"},
                      EnterEscCase{"txtA", false, true, key::Return, "keypress 13"},
                      EnterEscCase{"cmdCancel", true, true, key::Return, "cmdCancel.Click"},
                      EnterEscCase{"txtA", true, true, key::Escape, "cmdCancel.Click"},
                      EnterEscCase{"txtA", true, false, key::Escape, "keypress 27"}));

TEST_F(RuntimeTest, SpaceOnAButtonClicksIt) {
    f.cmdOK.setFocus();
    f.log.clear();
    h.press(key::Space);
    h.runUntilIdle();
    EXPECT_EQ(f.log, (std::vector<std::string>{"cmdOK.Click"}));
}

// The main window: a menu bar whose "&Utilities" shares its letter with "&Update".
class MainWindow : public Form {
public:
    explicit MainWindow(Runtime& rt) : Form(rt, "Ludrix", "Ludrix", 0, 0, 3, 80) {
        Menu& files = menuBar().add("mnuFILES", "&Files");
        files.add("mnuFilesCourses", "&Courses", [this] { log.push_back("Courses"); });
        files.add("mnuSep", "-");
        // add returns the new entry, so it can be disabled in place. It keeps a handler and the
        // letter O, so running it by mistake would leave "Off" in the log.
        files.add("mnuOff", "&Off", [this] { log.push_back("Off"); }).enabled = false;
        files.add("mnuFilesExit", "E&xit Ludrix", [this] { log.push_back("Exit"); });
        Menu& util = menuBar().add("mnuUtil", "&Utilities");
        util.add("mnuUtilRestore", "&Restore Files", [this] { log.push_back("Restore"); });
        util.add("mnuControl", "&Screen Control", [this] { log.push_back("Screen"); });
        menuBar().add("mnuHelpMain", "&Help").add("mnuHelp", "&OnLine Help", [this] {
            log.push_back("Help");
        });
    }
    std::vector<std::string> log;
};

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        main.show();
        h.runUntilIdle();
    }
    // As in the other fixture, the harness comes first because the window needs its runtime both
    // when built and when destroyed.
    Harness h;
    MainWindow main{h.rt};
};

struct MenuKeysCase {
    std::vector<KeyInput> keys;
    std::vector<std::string> expected;
};

// Builds one key for the tables below. A ch of 0 stands for a key without a character, as with
// F10, the arrows and Alt+letter; keys such as Return and Escape pass theirs (13, 27) explicitly.
KeyInput K(int code, int ch = 0, int shift = 0) {
    return KeyInput{code, ch, shift};
}

class MenuKeysTest : public MenuTest, public ::testing::WithParamInterface<MenuKeysCase> {};

TEST_P(MenuKeysTest, RunTheEntry) {
    for (const KeyInput& k : GetParam().keys) h.backend.push(k);
    h.runUntilIdle();
    EXPECT_EQ(main.log, GetParam().expected);
}

// In the Exit case the first Down opens Files on "Courses" and the second passes the separator and
// the disabled "Off". In the first Alt+U case Escape closes the menu, and the Return after it
// finds no menu open, so nothing is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeysTest,
    ::testing::Values(
        // F10, Enter opens Files, Enter runs its first entry.
        MenuKeysCase{{K(key::F10), K(key::Return, 13), K(key::Return, 13)}, {"Courses"}},
        // Down skips the separator and the disabled entry.
        MenuKeysCase{{K(key::F10), K(key::Down), K(key::Down), K(key::Return, 13)}, {"Exit"}},
        // Up from the first entry wraps to the last.
        MenuKeysCase{{K(key::F10), K(key::Down), K(key::Up), K(key::Return, 13)}, {"Exit"}},
        // Right moves to the next drop-down; a letter runs its entry.
        MenuKeysCase{{K(key::F10), K(key::Down), K(key::Right), K('S', 's')}, {"Screen"}},
        // Left from the first entry wraps to Help.
        MenuKeysCase{{K(key::F10), K(key::Left), K(key::Down), K(key::Return, 13)}, {"Help"}},
        // Alt+letter opens that drop-down; Esc closes without running anything.
        MenuKeysCase{{K('U', 0, kAltMask), K(key::Escape, 27), K(key::Return, 13)}, {}},
        MenuKeysCase{{K('U', 0, kAltMask), K('R', 'r')}, {"Restore"}},
        // The disabled entry's letter does nothing.
        MenuKeysCase{{K('F', 0, kAltMask), K('O', 'o'), K(key::Escape, 27)}, {}}));

TEST_F(MenuTest, TheMouseOpensADropDownAndRunsAnEntry) {
    // "Utilities" on the menu bar row (row 1), then its second entry.
    const std::string bar = h.screenRow(1);
    // If the title is not on the row, find gives npos, which turns into -1 here and is stopped by
    // the assertion below instead of becoming a click at a wrong cell.
    const int col = static_cast<int>(bar.find("Utilities"));
    ASSERT_GT(col, 0);
    h.backend.clickCell(1, col + 2);
    h.runUntilIdle();
    // The row of the entry is searched for on the screen instead of being assumed. The result is
    // the first match in rows 2 to 9, or -1 if the drop-down did not open.
    const int itemRow = [&] {
        for (int r = 2; r < 10; ++r)
            if (h.screenRow(r).find("Screen Control") != std::string::npos) return r;
        return -1;
    }();
    ASSERT_GT(itemRow, 1) << "the drop-down is not shown";
    h.backend.clickCell(itemRow, col + 3);
    h.runUntilIdle();
    EXPECT_EQ(main.log, (std::vector<std::string>{"Screen"}));
    // A click elsewhere closes an open menu without running anything.
    h.backend.clickCell(1, col + 2);
    // The two clicks are queued together: the first opens the menu again, the second lands far
    // away from it. The log must keep its single entry from before.
    h.backend.clickCell(20, 70);
    h.runUntilIdle();
    for (int r = 2; r < 10; ++r)
        EXPECT_EQ(h.screenRow(r).find("Screen Control"), std::string::npos);
    EXPECT_EQ(main.log.size(), 1u);
}

TEST_F(MenuTest, MenuColoursFollowTheSettings) {
    const auto& s = Runtime::initialSettings();
    // Column of the 'F', which is drawn in the access letter's colour. The checks on the plain
    // menu colours therefore use the next cell, the 'i'.
    const int files = static_cast<int>(h.screenRow(1).find("Files"));
    EXPECT_EQ(h.backend.cell(1, files).fg, s[setting::AccessKeyFore]);  // the F
    EXPECT_EQ(h.backend.cell(1, files + 1).fg, s[setting::MenuFore]);
    EXPECT_EQ(h.backend.cell(1, files + 1).bg, s[setting::MenuBack]);
    h.alt('F');
    h.runUntilIdle();
    EXPECT_EQ(h.backend.cell(1, files + 1).bg, s[setting::MenuSelectedBack]);
    // Alt+F opens Files with its first entry selected, so "Courses" must show the selected colours
    // and "Off" the disabled one. Both rows start at -1, so an entry that is not drawn stops the
    // test before a cell is read.
    int offRow = -1, coursesRow = -1;
    for (int r = 2; r < 10; ++r) {
        if (h.screenRow(r).find("Off") != std::string::npos) offRow = r;
        if (h.screenRow(r).find("Courses") != std::string::npos) coursesRow = r;
    }
    ASSERT_GT(offRow, 0);
    ASSERT_GT(coursesRow, 0);
    const int col = static_cast<int>(h.screenRow(offRow).find("Off"));
    // The cell checked is the second letter again, since the first one is the access letter.
    EXPECT_EQ(h.backend.cell(offRow, col + 1).fg, s[setting::DisabledFore]);
    const int c2 = static_cast<int>(h.screenRow(coursesRow).find("Courses"));
    EXPECT_EQ(h.backend.cell(coursesRow, c2 + 1).fg, s[setting::MenuSelectedFore]);
    EXPECT_EQ(h.backend.cell(coursesRow, c2 + 1).bg, s[setting::MenuSelectedBack]);
    h.press(key::Escape);
    h.runUntilIdle();
    EXPECT_EQ(h.screenRow(coursesRow).find("Courses"), std::string::npos);
}

TEST_F(MenuTest, AWindowsAccessLetterWinsOverTheMenu) {
    Entry e(h.rt);
    e.show();
    // The main window owns the menu but Entry is the active window, and its access letters are
    // tried first. The empty menu log shows that the letter is not handled twice.
    h.alt('U');  // "&Update" on the window, "&Utilities" on the menu
    h.runUntilIdle();
    EXPECT_EQ(e.log.back(), "cmdOK.Click");
    EXPECT_TRUE(main.log.empty());
    h.press(key::Return);  // no menu open: Enter goes to the window (cmdOK has the focus)
    // Alt+H opens the Help drop-down with its first entry selected, so a single Return runs it.
    h.alt('H');            // no "H" on the window: the menu opens
    h.press(key::Return);
    h.runUntilIdle();
    EXPECT_EQ(main.log, (std::vector<std::string>{"Help"}));
    EXPECT_EQ(h.rt.activeForm(), &e) << "the window stays active after the menu";
}

TEST_F(RuntimeTest, AccessLettersOfLabelsCheckBoxesAndOptions) {
    CheckBox& chk = f.add<CheckBox>("chk", 11, 1, 1, 16);
    OptionButton& opt = f.add<OptionButton>("opt", 12, 1, 1, 16);
    chk.setCaption("Window &Shadow");
    opt.setCaption("&Old");
    // The focus starts on txtC so that the move to txtA, the first stop after the label, can be
    // seen.
    f.txtC.setFocus();
    h.alt('N');  // the label hands the focus to the next control in tab order
    h.runUntilIdle();
    EXPECT_EQ(focused(), "txtA");
    // The letter toggles the check box, so pressing it again below takes the value from 1 back to
    // 0. The option button is switched on by its letter.
    h.alt('S');
    h.alt('O');
    h.runUntilIdle();
    EXPECT_EQ(chk.value(), 1);
    EXPECT_TRUE(opt.value());
    h.alt('S');
    h.runUntilIdle();
    EXPECT_EQ(chk.value(), 0);
}

// ---- modal windows, unloading

class Picker : public Form {
public:
    // The two buttons end the window in different ways: cmdYes sets tag and hides, so the form
    // stays loaded, while cmdDrop unloads it and leaves tag alone.
    explicit Picker(Runtime& rt) : Form(rt, "frmPick", "Pick One", 6, 20, 8, 30) {
        cmdYes.setCaption("&Take");
        cmdYes.onClick = [this] {
            tag = "taken";
            hide();
        };
        cmdDrop.setCaption("&Drop");
        cmdDrop.onClick = [this] { unload(); };
    }
    CommandButton& cmdYes = add<CommandButton>("cmdYes", 1, 1, 3, 10);
    CommandButton& cmdDrop = add<CommandButton>("cmdDrop", 1, 12, 3, 10);
};

TEST_F(RuntimeTest, ModalShowReturnsWhenHiddenOrUnloaded) {
    Picker p(h.rt);
    std::vector<std::string> seen;
    f.cmdOK.onClick = [&] {
        // showModal does not return until the picker is hidden or unloaded, so the line after it
        // records the state in which it ended.
        p.showModal();
        seen.push_back(p.tag + (p.loaded() ? " loaded" : " unloaded"));
    };
    f.cmdOK.setFocus();
    // The first Return is handled by the outer loop and clicks cmdOK; Alt+T is then read while
    // showModal is waiting. The second round needs the focus back on cmdOK. Nothing resets tag, so
    // "taken" is still there after the unload: "taken unloaded".
    h.press(key::Return);  // opens the picker
    h.alt('T');            // hides it
    h.press(key::Return);  // again
    h.alt('D');            // unloads it
    h.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"taken loaded", "taken unloaded"}));
    EXPECT_EQ(h.rt.activeForm(), &f);
}

TEST_F(RuntimeTest, ClicksOutsideAModalWindowAreIgnored) {
    Picker p(h.rt);
    int shown = 0;
    f.cmdOK.onClick = [&] {
        ++shown;
        p.showModal();
    };
    f.cmdOK.setFocus();
    h.press(key::Return);
    // The modal window reads this click while it is open. Had it reached cmdOK, its handler would
    // have run a second time and shown would be 2.
    h.click(f.cmdOK);  // under the modal window's reach: nothing
    h.alt('T');
    h.runUntilIdle();
    EXPECT_EQ(shown, 1);
}

TEST_F(RuntimeTest, ModalStallNamesTheWindow) {
    Picker p(h.rt);
    try {
        // Nothing is queued, so the modal window would wait for ever; on the headless backend that
        // ends in a ModalStall with the window's caption in its text.
        p.showModal();
        FAIL() << "no stall";
    } catch (const ModalStall& e) {
        EXPECT_NE(std::string(e.what()).find("Pick One"), std::string::npos) << e.what();
    }
    // The stall leaves showModal as an exception, and the form must not stay marked as modal after
    // it.
    EXPECT_FALSE(p.isModal());
}

TEST_F(RuntimeTest, UnloadCanBeCancelledAndRemovesTheWindow) {
    f.refuseUnload = true;
    // Ctrl+F4 asks the form to unload. Form_Unload refuses, so the form stays loaded and drawn.
    h.press(key::F4, kCtrlMask);
    h.runUntilIdle();
    EXPECT_TRUE(f.loaded());
    // The form's top is row 3, so its frame with the caption is on that screen row.
    EXPECT_NE(h.screenText()[3].find("Entry"), std::string::npos);
    f.refuseUnload = false;
    // The close box at the top left of the frame.
    h.backend.clickCell(f.top(), f.left() + 2);
    h.runUntilIdle();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(f.log, (std::vector<std::string>{"Unload", "Unload"}));
    EXPECT_EQ(h.screenText()[3].find("Entry"), std::string::npos);
    // Entry was the only window, so after its unload there is none left to become active.
    EXPECT_EQ(h.rt.activeForm(), nullptr);
    f.show();  // loads again
    EXPECT_EQ(f.loads, 2);
}

TEST_F(RuntimeTest, ADestroyedFormLeavesTheScreen) {
    {
        Picker p(h.rt);
        p.show();
        h.runUntilIdle();
        EXPECT_EQ(h.rt.activeForm(), &p);
        // The picker is unloaded and then destroyed at the end of this block, before the queue
        // runs again. The next pass must work without it: the older window is active again and no
        // row still shows the caption.
        p.unload();
    }
    h.runUntilIdle();
    EXPECT_EQ(h.rt.activeForm(), &f);
    for (const std::string& row : h.screenText())
        EXPECT_EQ(row.find("Pick One"), std::string::npos);
}

TEST_F(RuntimeTest, ClickAndF6BringAWindowForward) {
    Picker p(h.rt);
    p.show();
    EXPECT_EQ(h.rt.activeForm(), &p);
    h.click(f.txtB);  // visible part of the entry window, outside the picker
    h.runUntilIdle();
    EXPECT_EQ(h.rt.activeForm(), &f);
    EXPECT_EQ(focused(), "txtB");
    // With two windows, next and previous are the same one. These lines show that F6 and Shift+F6
    // both switch windows, but cannot tell their directions apart.
    h.press(key::F6);
    h.runUntilIdle();
    EXPECT_EQ(h.rt.activeForm(), &p);
    h.press(key::F6, kShiftMask);
    h.runUntilIdle();
    EXPECT_EQ(h.rt.activeForm(), &f);
}

// ---- dialogs

struct MsgCase {
    // A button set, to which a default-button flag may be joined with |, as in kYesNo |
    // kDefaultButton2.
    int buttons;
    std::vector<KeyInput> keys;
    int expected;
};

class MsgBoxTest : public ::testing::TestWithParam<MsgCase> {};

TEST_P(MsgBoxTest, AnswersByKey) {
    Harness h;
    // msgBox returns only when it is answered, so the keys must be waiting before the call. No
    // form is needed for a box to be shown.
    for (const KeyInput& k : GetParam().keys) h.backend.push(k);
    EXPECT_EQ(h.rt.msgBox("Delete this player?", GetParam().buttons, "Players"),
              GetParam().expected);
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].title, "Players");
    EXPECT_EQ(h.dialogs()[0].answer, GetParam().expected);
}

// With Yes, No and Cancel, Tab moves from Yes to No and Left wraps from Yes to Cancel. Esc gives
// kOk with a lone OK button, kNo for Yes/No and kCancel where there is a Cancel. Letters work
// without Alt, and one that fits no button leaves the box open for the next key.
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgBoxTest,
    ::testing::Values(MsgCase{kOkOnly, {K(key::Return, 13)}, kOk},
                      MsgCase{kOkOnly, {K(key::Escape, 27)}, kOk},
                      MsgCase{kYesNo, {K('Y', 'y')}, kYes}, MsgCase{kYesNo, {K('N', 'n')}, kNo},
                      MsgCase{kYesNo, {K(key::Escape, 27)}, kNo},
                      MsgCase{kYesNo, {K(key::Return, 13)}, kYes},
                      MsgCase{kYesNo | kDefaultButton2, {K(key::Return, 13)}, kNo},
                      MsgCase{kYesNoCancel, {K(key::Escape, 27)}, kCancel},
                      MsgCase{kYesNoCancel, {K(key::Tab, 9), K(key::Return, 13)}, kNo},
                      MsgCase{kYesNoCancel, {K(key::Left), K(key::Return, 13)}, kCancel},
                      MsgCase{kYesNoCancel | kDefaultButton3, {K(key::Space, ' ')}, kCancel},
                      MsgCase{kOkCancel, {K('C', 'c')}, kCancel},
                      MsgCase{kOkCancel, {K('X', 'x'), K('O', 'o')}, kOk},  // X: no button
                      MsgCase{kRetryCancel, {K('R', 'r')}, kRetry}));

TEST(MsgBox, HarnessAnswersAndTheBoxIsDrawnCentred) {
    Harness h;
    h.answer(kNo);
    EXPECT_EQ(
        h.rt.msgBox("Save current settings in CONTROLP.INI file?", kYesNoCancel, "Control Panel"),
        kNo);
    // Answers wait in a queue and each box takes the next one, in order: kYes goes to "One" and
    // kCancel to "Two".
    h.answer(kYes);
    h.answer(kCancel);
    EXPECT_EQ(h.rt.msgBox("One", kYesNo), kYes);
    EXPECT_EQ(h.rt.msgBox("Two", kOkCancel), kCancel);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"Save current settings in CONTROLP.INI file?",
                                                      "One", "Two"}));
}

TEST(MsgBox, LinesBreakAtCrLfAndTheBoxShowsThem) {
    Harness h;
    std::vector<std::string> shown;
    Form f(h.rt, "frm", "Memory", 2, 2, 5, 20);
    CommandButton& b = f.add<CommandButton>("cmd", 0, 0, 1, 10);
    // The text mixes CR LF and a lone LF on purpose; both must break the line, giving three rows
    // one below the other.
    b.onClick = [&] { h.rt.msgBox("Far Memory: 1\r\nStack Space: 2\nCurrent Form: 3"); };
    f.show();
    // The screen is refreshed before each wait, so at the stall it still shows the box.
    h.press(key::Return);
    // The box opens inside the click procedure. Other exceptions thrown there turn into a message,
    // but a ModalStall passes through and reaches this test.
    try {
        h.runUntilIdle();
        FAIL() << "no stall";
    } catch (const ModalStall& e) {
        EXPECT_NE(std::string(e.what()).find("Far Memory"), std::string::npos);
    }
    const auto rows = h.screenText();
    int first = -1;
    for (int r = 0; r < 25; ++r)
        if (rows[static_cast<size_t>(r)].find("Far Memory: 1") != std::string::npos) first = r;
    ASSERT_GE(first, 0);
    EXPECT_NE(rows[static_cast<size_t>(first + 1)].find("Stack Space: 2"), std::string::npos);
    EXPECT_NE(rows[static_cast<size_t>(first + 2)].find("Current Form: 3"), std::string::npos);
    // Centred: as many columns left of the box as right of it (within one).
    const std::string& r = rows[static_cast<size_t>(first)];
    // 0xBA is the double vertical line of code page 437, the sides of the box.
    const size_t left = r.find('\xBA'), right = r.rfind('\xBA');
    ASSERT_NE(left, std::string::npos);
    // On columns 0 to 79, left is the number of free columns before the box and 79 - right the
    // number after it. Sides at 20 and 59 give 20 and 20; sides at 20 and 58 give 20 and 21, which
    // still passes.
    EXPECT_LE(std::abs(static_cast<int>(left) - static_cast<int>(79 - right)), 1);
}

// However long the text, the box stays on the screen: the text is wrapped and cut, and the
// buttons always show on a row of their own.
struct LongTextCase {
    bool inputBox;
    // Height of the screen the box has to fit on; the width is 80 in each case.
    int rows;
    std::string text;
};

class LongTextTest : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(LongTextTest, TheBoxFitsTheScreenAndShowsItsButtons) {
    const LongTextCase& c = GetParam();
    Harness h(c.rows, 80);
    // No input is queued, so either box stalls at its first wait, and the screen still holds it
    // when the rows are read below.
    try {
        if (c.inputBox)
            h.rt.inputBox(c.text, "Title");
        else
            h.rt.msgBox(c.text, kOkOnly, "Title");
        FAIL() << "no stall";
    } catch (const ModalStall&) {
    }
    const auto rows = h.screenText();
    int top = -1, bottom = -1, buttons = -1;
    for (int r = 0; r < c.rows; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        // The corners and lines are code page 437 double-frame characters: 0xC9 top left, 0xC8
        // bottom left, 0xBC bottom right, 0xCD horizontal. If one of the marks is not found, its
        // row stays at -1 and an assertion below fails.
        if (row.find('\xC9') != std::string::npos) top = r;     // the box's top corner
        if (row.find('\xC8') != std::string::npos) bottom = r;  // its bottom corner
        if (row.find(" OK ") != std::string::npos) buttons = r;
    }
    ASSERT_GE(top, 0);
    ASSERT_GT(bottom, top) << "the bottom frame is on the screen";
    ASSERT_GT(buttons, top);
    EXPECT_LT(buttons, bottom);
    // The texts are made of "word" or of 'x', and neither "OK" nor "Cancel" contains a 'w' or an
    // 'x'. Either letter on this row would mean that the text runs into the buttons.
    EXPECT_EQ(rows[static_cast<size_t>(buttons)].find_first_of("wx"), std::string::npos)
        << "no text over the buttons";
    const std::string& frame = rows[static_cast<size_t>(bottom)];
    const size_t from = frame.find('\xC8'), to = frame.find('\xBC');
    ASSERT_LT(from, to);
    // The first character after the left corner that is not a horizontal line must be the right
    // corner itself, so the bottom edge has no gap.
    EXPECT_EQ(frame.find_first_not_of('\xCD', from + 1), to) << "no text over the frame";
    if (c.inputBox) {
        EXPECT_NE(rows[static_cast<size_t>(buttons)].find("Cancel"), std::string::npos);
        // The input field stands two rows above the buttons, and long text must be cut before it
        // gets there.
        EXPECT_EQ(rows[static_cast<size_t>(buttons - 2)].find_first_of("wx"), std::string::npos)
            << "the field's row holds no text";
    }
    // Every row of the box between the frames starts and ends with the frame.
    for (int r = top + 1; r < bottom; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        // Exactly two side characters on a row mean that the text has neither overwritten a side
        // nor pushed it away.
        EXPECT_EQ(std::count(row.begin(), row.end(), '\xBA'), 2) << "row " << r << ": " << row;
    }
}

// The separator also follows the last word. words(60, "\n") makes 60 lines, far more than the 23
// to 25 rows tested, while words(200, " ") is 1000 characters that have to be wrapped.
std::string words(int n, const std::string& between) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "word" + between;
    return s;
}

// The 1000 'x' have no blank to wrap at, so that text has to be broken inside the word.
INSTANTIATE_TEST_SUITE_P(Cases, LongTextTest,
                         ::testing::Values(LongTextCase{false, 25, words(200, " ")},
                                           LongTextCase{false, 23, words(200, " ")},
                                           LongTextCase{false, 23, std::string(1000, 'x')},
                                           LongTextCase{false, 24, words(60, "\r\n")},
                                           LongTextCase{true, 23, words(200, " ")},
                                           LongTextCase{true, 25, words(60, "\n")}));

TEST(MsgBox, NoInputLeftIsAModalStallNamingTheBox) {
    Harness h;
    try {
        h.rt.msgBox("Player not found.", kOkOnly, "Players");
        FAIL() << "no stall";
    } catch (const ModalStall& e) {
        EXPECT_NE(std::string(e.what()).find("'Players'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Player not found."), std::string::npos);
    }
    // The dialog is gone from the screen after the stall.
    h.rt.refresh();
    for (const std::string& row : h.screenText())
        EXPECT_EQ(row.find("Player not found."), std::string::npos);
}

struct InputCase {
    std::string defaultText;
    std::vector<KeyInput> keys;
    std::string typed;  // typed before the keys
    std::string expected;
};

class InputBoxTest : public ::testing::TestWithParam<InputCase> {};

// The typed text is queued ahead of the keys. The same expected value is checked twice: as
// returned and as recorded for the dialog.
TEST_P(InputBoxTest, Returns) {
    Harness h;
    h.type(GetParam().typed);
    for (const KeyInput& k : GetParam().keys) h.backend.push(k);
    EXPECT_EQ(h.rt.inputBox("Enter the week:", "Schedule", GetParam().defaultText),
              GetParam().expected);
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_TRUE(h.dialogs()[0].isInputBox);
    EXPECT_EQ(h.dialogs()[0].input, GetParam().expected);
}

// The default starts out selected, so "7" replaces "12" and Backspace empties the field, whereas
// End drops the selection and '3' makes "123". Two Tabs go from the field over OK to Cancel, where
// Return gives an empty string, as Esc does whatever was typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputBoxTest,
    ::testing::Values(
        InputCase{"12", {K(key::Return, 13)}, "", "12"},               // the default as it is
        InputCase{"12", {K(key::Return, 13)}, "7", "7"},               // typing replaces it
        InputCase{"12", {K(key::End), K(key::Return, 13)}, "", "12"},  // End deselects
        InputCase{"12", {K(key::End), K('3', '3'), K(key::Return, 13)}, "", "123"},
        InputCase{"12", {K(key::Back, 8), K(key::Return, 13)}, "", ""},
        InputCase{"12", {K(key::Escape, 27)}, "99", ""},  // Esc: cancelled
        InputCase{"", {K(key::Tab, 9), K(key::Tab, 9), K(key::Return, 13)}, "ab", ""},  // Cancel
        InputCase{"", {K('O', 0, kAltMask)}, "ab", "ab"}));

TEST(InputBox, HarnessHelpers) {
    Harness h;
    h.answerInput("Smith");
    EXPECT_EQ(h.rt.inputBox("Name?", "", "Jones"), "Smith");
    h.cancelInput();
    EXPECT_EQ(h.rt.inputBox("Name?", "", "Jones"), "");
    // A cancelled box and an emptied field both return "", so the recorded answer is what tells
    // them apart. Index 1 is the second box of this harness.
    EXPECT_EQ(h.dialogs()[1].answer, kCancel);
}

TEST_F(RuntimeTest, AnExceptionInAnEventProcedureBecomesAMessage) {
    // The first Return runs this and opens the message box, the second answers it. Exactly one
    // message is expected, so the second Return must not click the button again.
    f.cmdOK.onClick = [] { throw std::runtime_error("Table Player is not open."); };
    f.cmdOK.setFocus();
    h.press(key::Return);
    h.press(key::Return);  // answers the message box
    h.type("z");           // the program goes on
    h.runUntilIdle();
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"Table Player is not open."}));
    f.txtA.setFocus();
    h.type("ok");
    h.runUntilIdle();
    EXPECT_EQ(f.txtA.text(), "ok");
}

TEST_F(RuntimeTest, AnExceptionInFormLoadBecomesAMessage) {
    struct Broken : Form {
        using Form::Form;
        void Form_Load() override { throw std::runtime_error("cannot open ludrix.mdb"); }
    } b(h.rt, "frmB", "Broken", 2, 2, 6, 20);
    // The message box opens inside show, which would have no input to answer it, so the Return is
    // queued beforehand.
    h.press(key::Return);
    b.show();
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"cannot open ludrix.mdb"}));
    // The failed load does not keep the window from being shown.
    EXPECT_TRUE(b.isVisible());
}

TEST_F(RuntimeTest, ControlLookupIgnoresCaseAndUsesTheIndex) {
    // Two controls share one name and differ in the index, the last argument. A lookup by name
    // alone finds the one with index 0, and an index that does not exist gives null. cmdOK, added
    // without an index, is found by its name.
    TextBox& t0 = f.add<TextBox>("txtHole", 12, 1, 1, 3, nullptr, 0);
    TextBox& t1 = f.add<TextBox>("txtHole", 12, 5, 1, 3, nullptr, 1);
    EXPECT_EQ(f.control("TXTHOLE", 1), &t1);
    EXPECT_EQ(f.control("txthole", 0), &t0);
    EXPECT_EQ(f.control("txtHole"), &t0);
    EXPECT_EQ(f.control("txtHole", 2), nullptr);
    EXPECT_EQ(f.control("cmdok"), &f.cmdOK);
}

TEST_F(RuntimeTest, RunEndsWithEnd) {
    f.cmdOK.onClick = [this] { h.rt.end(); };
    f.cmdOK.setFocus();
    h.press(key::Return);
    // runUntilIdle returns as soon as the program has ended, so these characters stay in the queue
    // and the backend is not idle afterwards.
    h.type("abc");  // not handled: the program has ended
    h.runUntilIdle();
    EXPECT_TRUE(h.rt.ended());
    EXPECT_FALSE(h.backend.idle());
}

TEST(Runtime, FreeMemoryFigures) {
    Harness h;
    EXPECT_GT(h.rt.freeMemory(-1), 0);
    EXPECT_GT(h.rt.freeMemory(-2), 0);
    EXPECT_GT(h.rt.freeMemory(-4), 0);
    // The two figures come from separate calls and need not match exactly, so the comparison
    // allows a margin of 64 << 20 = 67,108,864.
    EXPECT_LE(h.rt.freeMemory(-4), h.rt.freeMemory(-1) + (64LL << 20));
}

TEST(Runtime, ClipboardGoesToTheBackendToo) {
    Harness h;
    // The text must be readable from the runtime and also have been handed on to the backend's own
    // clipboard.
    h.rt.setClipboardText("Adams");
    EXPECT_EQ(h.rt.clipboardText(), "Adams");
    EXPECT_EQ(h.backend.clipboard, "Adams");
}

}  // namespace
}  // namespace ludrix::ui
