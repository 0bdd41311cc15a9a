// The keyboard and event rules checked end to end through the headless runtime: function
// keys with Alt, a disabled control's access letter, F6 round three windows, Ctrl+F4 and
// the close box, the key events of every keystroke, Enter and Esc without default or cancel
// button, message box letters, a window shown from a LostFocus, and every screen setting
// changing the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/headless.h"

namespace ludrix::ui {
namespace {

class Win : public Form {
public:
    Win(Runtime& rt, std::string name, int top, int left)
        : Form(rt, name, name, top, left, 10, 40) {
        cmdSave.setCaption("&Save");
        chkPaid.setCaption("&Paid");
        cmdSave.onClick = [this] { log.push_back("Save.Click"); };
        chkPaid.onClick = [this] { log.push_back("Paid.Click"); };
        txt.onKeyDown = [this](int code, int) { log.push_back("Down " + std::to_string(code)); };
        txt.onKeyPress = [this](int& ch) { log.push_back("Press " + std::to_string(ch)); };
        txt.onKeyUp = [this](int code, int) { log.push_back("Up " + std::to_string(code)); };
    }
    void Form_Unload(int&) override { log.push_back("Unload"); }
    TextBox& txt = add<TextBox>("txt", 1, 1, 1, 10);
    CommandButton& cmdSave = add<CommandButton>("cmdSave", 3, 1, 3, 12);
    CheckBox& chkPaid = add<CheckBox>("chkPaid", 7, 1, 1, 12);
    std::vector<std::string> log;
};

class KeyboardTest : public ::testing::Test {
protected:
    Harness h;
};

// Alt with a function key is no access letter (F1-F11 have the codes of "p"-"z").
TEST_F(KeyboardTest, AltWithAFunctionKeyPressesNoAccessLetter) {
    Win w(h.rt, "w", 2, 2);
    w.show();
    for (int code = key::F1; code <= key::F12; ++code) h.press(code, kAltMask);
    h.runUntilIdle();
    EXPECT_EQ(w.chkPaid.value(), 0);
    for (const std::string& s : w.log)
        EXPECT_TRUE(s.rfind("Down", 0) == 0 || s.rfind("Up", 0) == 0) << s;
    EXPECT_TRUE(h.rt.dialogLog().empty());
    h.alt('S');
    h.alt('P');
    h.runUntilIdle();
    EXPECT_EQ(w.log.back(), "Paid.Click");
    EXPECT_EQ(w.chkPaid.value(), 1);
}

TEST_F(KeyboardTest, AltWithAFunctionKeyInAMessageBoxAnswersNothing) {
    Win w(h.rt, "w", 2, 2);
    w.show();
    int answer = 0;
    w.cmdSave.onClick = [&] { answer = h.rt.msgBox("Retry?", kRetryCancel); };
    h.click(w.cmdSave);
    h.press(key::F3, kAltMask);  // code 114, "r"
    h.press(key::F10, kAltMask);
    h.press(key::Return);  // the focused first button: Retry
    h.runUntilIdle();
    EXPECT_EQ(answer, kRetry);
}

class MenuWin : public Form {
public:
    explicit MenuWin(Runtime& rt) : Form(rt, "main", "Main", 0, 0, 25, 80) {
        Menu& file = menuBar().add("mnuFile", "&File");
        file.add("mnuSave", "&Save", [this] { log.push_back("mnuSave"); });
        file.add("mnuTee", "&Tee times", [this] { log.push_back("mnuTee"); });
        menuBar().add("mnuSetup", "&Setup", [this] { log.push_back("mnuSetup"); });
    }
    std::vector<std::string> log;
};

TEST_F(KeyboardTest, AltWithAFunctionKeyInAnOpenMenuRunsNoEntry) {
    MenuWin m(h.rt);
    m.show();
    h.press(key::F10);
    h.press(key::Down);
    h.press(key::F4, kAltMask);  // 115, "s"
    h.press(key::F5, kAltMask);  // 116, "t"
    h.runUntilIdle();
    EXPECT_TRUE(m.log.empty());
    h.press(key::Return);
    h.runUntilIdle();
    EXPECT_EQ(m.log, std::vector<std::string>{"mnuSave"});
}

// A drop-down's entry runs its Click as the drop-down opens, so its items show and act as
// the Click left them, each time it opens.
TEST_F(KeyboardTest, AnEntrysClickSetsItsItemsAsItsDropDownOpens) {
    MenuWin m(h.rt);
    Menu& file = *m.menuBar().find("mnuFile");
    int opened = 0;
    file.onClick = [&] {
        ++opened;
        Menu& save = *file.find("mnuSave");
        save.caption = opened == 1 ? "&Save" : "&Save: Pine Valley";
        save.enabled = opened != 1;
    };
    m.show();
    h.alt('F');
    h.press('S');  // greyed: not run
    h.press(key::Escape);
    h.runUntilIdle();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(m.log.empty());
    h.press(key::F10);
    h.press(key::Down);
    h.runUntilIdle();
    EXPECT_EQ(opened, 2);
    bool shown = false;
    for (const std::string& row : h.screenText())
        shown |= row.find("Save: Pine Valley") != std::string::npos;
    EXPECT_TRUE(shown);
    h.press(key::Return);  // the first selectable item is Save now
    h.runUntilIdle();
    EXPECT_EQ(m.log, std::vector<std::string>{"mnuSave"});
    EXPECT_EQ(opened, 2);  // choosing an item runs no Click of its entry
}

// A disabled "&Save" still owns Alt+S in its window: the menu's "&Setup" does not open, and
// nothing is clicked; a hidden control owns no letter.
TEST_F(KeyboardTest, ADisabledControlsLetterDoesNotOpenTheMenu) {
    MenuWin m(h.rt);
    m.show();
    Win w(h.rt, "w", 4, 4);
    w.show();
    w.cmdSave.setEnabled(false);
    h.alt('S');
    h.press(key::Return);  // would run the menu's first entry if a menu were open
    h.runUntilIdle();
    EXPECT_TRUE(m.log.empty());
    EXPECT_TRUE(std::find(w.log.begin(), w.log.end(), "Save.Click") == w.log.end());
    w.cmdSave.setVisible(false);
    h.alt('S');
    h.press(key::Return);
    h.runUntilIdle();
    EXPECT_EQ(m.log, std::vector<std::string>{"mnuSetup"});
}

// F1 is the program's help key wherever the user is: in a window (whose controls do not see
// it), in the open menu (which closes); a message box keeps it, and with no help key set
// it is an ordinary key of the window.
TEST_F(KeyboardTest, F1RunsTheHelpKeyInAnyWindowAndInTheMenu) {
    MenuWin m(h.rt);
    m.show();
    Win w(h.rt, "w", 4, 4);
    w.show();
    h.runUntilIdle();
    w.log.clear();
    std::vector<std::string> asked;
    h.rt.setHelpKey([&] { asked.push_back(h.rt.activeForm()->name()); });
    h.press(key::F1);
    h.runUntilIdle();
    EXPECT_EQ(asked, std::vector<std::string>{"w"});
    EXPECT_TRUE(w.log.empty()) << "the text box gets no key events of F1";

    h.press(key::F10);
    h.press(key::F1);
    h.press(key::Return);  // would run the menu's first entry if the menu were still open
    h.runUntilIdle();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(m.log.empty());

    w.cmdSave.onClick = [&] { h.rt.msgBox("Saved"); };
    h.click(w.cmdSave);
    h.press(key::F1);
    h.answer(kOk);
    h.runUntilIdle();
    EXPECT_EQ(asked.size(), 2u) << "the message box keeps F1";

    for (const int shift : {kShiftMask, kCtrlMask, kAltMask}) h.press(key::F1, shift);
    h.runUntilIdle();
    EXPECT_EQ(asked.size(), 2u) << "only F1 alone";

    h.rt.setHelpKey({});
    w.txt.setFocus();
    w.log.clear();
    h.press(key::F1);
    h.runUntilIdle();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Down 112", "Up 112"}));
}

TEST_F(KeyboardTest, F6AndShiftF6GoRoundEveryWindow) {
    Win a(h.rt, "a", 1, 1), b(h.rt, "b", 3, 10), c(h.rt, "c", 5, 20);
    a.show();
    b.show();
    c.show();
    std::vector<std::string> forward, backward;
    for (int i = 0; i < 3; ++i) {
        h.press(key::F6);
        h.runUntilIdle();
        forward.push_back(h.rt.activeForm()->name());
    }
    for (int i = 0; i < 3; ++i) {
        h.press(key::F6, kShiftMask);
        h.runUntilIdle();
        backward.push_back(h.rt.activeForm()->name());
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(backward, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(KeyboardTest, CtrlF4AndTheCloseBoxCloseTheActiveWindow) {
    Win a(h.rt, "a", 1, 1), b(h.rt, "b", 3, 10);
    a.show();
    b.show();
    h.press(key::F4, kCtrlMask);
    h.runUntilIdle();
    EXPECT_FALSE(b.loaded());
    EXPECT_EQ(b.log.back(), "Unload");
    EXPECT_EQ(h.rt.activeForm(), &a);
    h.backend.clickCell(a.top(), a.left() + 2);
    h.runUntilIdle();
    EXPECT_FALSE(a.loaded());
}

// KeyDown and KeyUp for keys that type nothing, KeyPress only for characters; Enter and
// Esc reach the control as KeyPress 13 / 27 when the form has no default / cancel button.
TEST_F(KeyboardTest, KeyEventsOfEveryKeystroke) {
    Win w(h.rt, "w", 2, 2);
    w.show();
    h.press(key::Left);
    h.type("a");
    h.press(key::Return);
    h.press(key::Escape);
    h.runUntilIdle();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Down 37", "Up 37", "Down 65", "Press 97", "Up 65",
                                               "Down 13", "Press 13", "Up 13", "Down 27",
                                               "Press 27", "Up 27"}));
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonBeforeTheDefault) {
    Win w(h.rt, "w", 2, 2);
    CommandButton& other = w.add<CommandButton>("cmdOther", 3, 20, 3, 12);
    other.setDefault(true);
    other.onClick = [&] { w.log.push_back("Other.Click"); };
    w.show();
    h.press(key::Return);  // the text box has the focus: the default button
    h.press(key::Tab);     // the Save button
    h.press(key::Return);
    h.runUntilIdle();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Down 13", "Other.Click", "Up 13", "Down 9",
                                               "Save.Click"}));
}

TEST_F(KeyboardTest, MessageBoxDefaultButtonHasTheFocusAndLettersAnswer) {
    Win w(h.rt, "w", 2, 2);
    w.show();
    std::vector<int> answers;
    w.cmdSave.onClick = [&] {
        answers.push_back(h.rt.msgBox("Sure?", kYesNo | kDefaultButton2));
        answers.push_back(h.rt.msgBox("Sure?", kYesNoCancel));
        answers.push_back(h.rt.msgBox("Sure?", kYesNoCancel));
        answers.push_back(h.rt.msgBox("Sure?", kOkCancel));
        answers.push_back(h.rt.msgBox("Disk?", kRetryCancel));
    };
    h.click(w.cmdSave);
    h.press(key::Return);
    h.type("y");
    h.type("C");
    h.type("o");
    h.type("r");
    h.runUntilIdle();
    EXPECT_EQ(answers, (std::vector<int>{kNo, kYes, kCancel, kOk, kRetry}));
}

// A window shown from a LostFocus takes the focus on its own: the move that ran the
// LostFocus still ends on its own window's control, and each control gets one GotFocus.
TEST_F(KeyboardTest, AWindowShownFromLostFocusKeepsBothFocusMovesApart) {
    Win a(h.rt, "a", 1, 1), b(h.rt, "b", 12, 30);
    a.show();
    std::vector<std::string> got;
    a.txt.onLostFocus = [&] { b.show(); };
    a.cmdSave.onGotFocus = [&] { got.push_back("a.cmdSave"); };
    b.txt.onGotFocus = [&] { got.push_back("b.txt"); };
    h.press(key::Tab);
    h.runUntilIdle();
    EXPECT_EQ(a.activeControl(), &a.cmdSave);
    EXPECT_EQ(b.activeControl(), &b.txt);
    EXPECT_EQ(h.rt.activeForm(), &b);
    EXPECT_EQ(got, (std::vector<std::string>{"b.txt", "a.cmdSave"}));
}

// Each screen setting changes some cell of a scene that shows every element.
class Scene : public Form {
public:
    explicit Scene(Runtime& rt) : Form(rt, "scene", "Scene", 2, 4, 16, 60) {
        Menu& file = menuBar().add("mnuFile", "&File");
        file.add("mnuOpen", "&Open");
        file.add("mnuOff", "&Off").enabled = false;
        cmd.setCaption("&Go");
        lblOff.setCaption("Off");
        lblOff.setEnabled(false);
        bar.max = 10;
    }
    CommandButton& cmd = add<CommandButton>("cmd", 2, 20, 3, 10);
    Label& lblOff = add<Label>("lblOff", 6, 20, 1, 6);
    ScrollBar& bar = add<ScrollBar>("bar", 8, 20, 1, 20, nullptr, -1, Kind::HScrollBar);
};

class SettingTest : public ::testing::TestWithParam<int> {};

TEST_P(SettingTest, ChangingItChangesTheScreen) {
    Harness h;
    Scene s(h.rt);
    Win inactive(h.rt, "other", 18, 50);
    inactive.show();
    s.show();
    h.press(key::F10);
    h.press(key::Down);  // the drop-down open, its first item selected
    h.runUntilIdle();
    h.rt.refresh();
    const std::vector<Cell> before = h.rt.screen();
    const int i = GetParam();
    const int old = h.rt.screenSetting(i);
    const int changed = i == setting::Shadow || i == setting::ThreeD ? (old == -1 ? 0 : -1)
                        : i == setting::DesktopPattern               ? (old == 177 ? 178 : 177)
                                                                     : (old + 5) % 16;
    const long long sent = h.backend.cellsWritten();
    h.rt.setScreenSetting(i, changed);
    EXPECT_NE(h.rt.screen(), before) << "setting " << i;
    EXPECT_GT(h.backend.cellsWritten(), sent) << "setting " << i << " not redrawn at once";
}

INSTANTIATE_TEST_SUITE_P(All, SettingTest, ::testing::Range(0, setting::Count));

}  // namespace
}  // namespace ludrix::ui
