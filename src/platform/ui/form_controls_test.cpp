// One window holding every kind of control, drawn by the runtime on the headless screen and
// driven with scripted keys and clicks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/headless.h"
#include "platform/ui/painter.h"
#include "testing/temp_dir.h"

namespace ludrix::ui {
namespace {

// Drives a form with every kind of control through the whole runtime: each test scripts keys or
// clicks, lets runUntilIdle() handle them, then checks the control's state, the events counted by
// its handlers, or the cells drawn on the headless screen. The form fills itself in its
// constructor, and the fixture shows it before each test, so a test starts from a loaded, active
// and drawn window.
class EveryControl : public Form {
public:
    explicit EveryControl(Runtime& rt) : Form(rt, "Every", "Every Control", 0, 0, 22, 70) {
        lbl.setCaption("&Name:");
        // adopt() numbers the controls in the order they are added, which puts the text box behind
        // the label at first. Where indexes are equal, tabOrder() keeps the order of creation.
        txt.setTabIndex(0);
        lst.setTabIndex(1);
        // The items are padded far beyond the list's 12 columns, so the drawing test also sees
        // them cut at its width.
        for (const char* s : {"Adams                         ", "Baker                         ",
                              "Clark                         "})
            lst.addItem(s);
        cbo.setTabIndex(2);
        cbo.addItem("Default");
        cbo.addItem("Dots");
        chk.setCaption("Window &Shadow");
        fra.setCaption("Mode");
        optNew.setCaption("&New");
        optOld.setCaption("&Old");
        optNew.setValue(true);
        ok.setCaption("OK");
        ok.setDefault(true);
        cancel.setCaption("Cancel");
        cancel.setCancel(true);
        vsc.max = 10;
        hsc.max = 10;
        pic.setBackColor(3);
        pic.setForeColor(0);
        pic.cls();
        pic.print("pic");
        pic.setTabStop(false);
    }
    // These initialisers run before the constructor body, which relies on the controls being
    // there. The form owns the controls through unique_ptr, so the references stay valid while
    // more are added. The order is also the drawing order.
    Label& lbl = add<Label>("lbl", 1, 1, 1, 6);
    TextBox& txt = add<TextBox>("Txt", 1, 8, 1, 12);
    ListBox& lst = add<ListBox>("Lst", 3, 1, 3, 12);
    ComboBox& cbo = add<ComboBox>("Cbo", 7, 1, 1, 12);
    CheckBox& chk = add<CheckBox>("chk", 9, 1, 1, 17);
    Frame& fra = add<Frame>("fra", 11, 1, 4, 14);
    // The position counts from inside the frame's border. The frame stands at screen row 12,
    // column 2, so this button is drawn at row 13, column 3. The frame must be declared first, as
    // its address is passed here.
    OptionButton& optNew = add<OptionButton>("OptNew", 0, 0, 1, 10, &fra);
    OptionButton& optOld = add<OptionButton>("OptOld", 1, 0, 1, 10, &fra);
    CommandButton& ok = add<CommandButton>("cmdOK", 1, 30, 3, 10);
    CommandButton& cancel = add<CommandButton>("cmdCancel", 5, 30, 3, 10);
    ScrollBar& vsc = add<ScrollBar>("vsc", 3, 20, 5, 1, nullptr, -1, Kind::VScrollBar);
    ScrollBar& hsc = add<ScrollBar>("hsc", 16, 1, 1, 10, nullptr, -1, Kind::HScrollBar);
    PictureBox& pic = add<PictureBox>("pic", 9, 30, 2, 6);
};

class FormControlsTest : public ::testing::Test {
protected:
    FormControlsTest() {
        // Set before the first drawing. With -1, Form::draw() would recolour the window's border
        // in light and dark.
        h.rt.setScreenSetting(setting::ThreeD, 0);
        // show() also moves the focus to the first tab stop if no control has it yet.
        f.show();
        h.rt.refresh();
    }
    Harness h;
    // Declared after the harness so that it is destroyed first: ~Form still needs the runtime.
    EveryControl f{h.rt};
    // What the screen shows over a control's rectangle, row by row.
    std::string shown(const Control& c, int row = 0) {
        const auto r = c.screenRect();
        h.rt.refresh();
        return h.screenRow(r.top + row).substr(r.left, r.width);
    }
    // The row and column count from the control's own top left cell, not from the screen's.
    Cell cellOf(const Control& c, int row, int col) {
        const auto r = c.screenRect();
        h.rt.refresh();
        return h.backend.cell(r.top + row, r.left + col);
    }
};

TEST_F(FormControlsTest, EachKindDrawsInItsPlace) {
    EXPECT_EQ(shown(f.lbl), "Name: ");
    EXPECT_EQ(shown(f.lst, 0), "Adams       ");
    EXPECT_EQ(shown(f.lst, 2), "Clark       ");
    // Nothing is chosen yet, so 11 blanks come before the arrow in the last of the 12 columns.
    EXPECT_EQ(shown(f.cbo), "           \x19");
    EXPECT_EQ(shown(f.chk), "[ ] Window Shadow");
    EXPECT_EQ(shown(f.fra, 0).substr(0, 7), "\xDA Mode ");
    EXPECT_EQ(shown(f.optNew), "(\x07) New   ");
    EXPECT_EQ(shown(f.optOld), "( ) Old   ");
    EXPECT_EQ(shown(f.ok, 1), "[   OK   ]");  // the default button
    EXPECT_EQ(shown(f.cancel, 1), "  Cancel  ");
    // Ten cells: an arrow, the thumb at the low end, seven cells of track and the other arrow.
    EXPECT_EQ(shown(f.hsc), "\x1B\xDB\xB0\xB0\xB0\xB0\xB0\xB0\xB0\x1A");
    EXPECT_EQ(shown(f.vsc, 0), "\x18");
    EXPECT_EQ(shown(f.vsc, 4), "\x19");
    EXPECT_EQ(shown(f.pic, 0), "pic   ");
    const Theme th;
    // The & is not drawn; it gives the letter after it, here the N, the access key colour.
    EXPECT_EQ(cellOf(f.lbl, 0, 0).fg, h.rt.screenSetting(setting::AccessKeyFore));
    EXPECT_EQ(cellOf(f.txt, 0, 5).bg, th.textBack);
    // The second row has no text, so its colour comes from cls() alone.
    EXPECT_EQ(cellOf(f.pic, 1, 0).bg, 3);
    EXPECT_EQ(cellOf(f.hsc, 0, 3).fg, h.rt.screenSetting(setting::ScrollFore));
}

TEST_F(FormControlsTest, TypingGoesToTheFocusedTextBox) {
    f.txt.setFocus();
    h.type("Smith");
    h.press(key::Left);
    // Left puts the caret between t and h, so Back removes the t.
    h.press(key::Back);
    h.runUntilIdle();
    EXPECT_EQ(f.txt.text(), "Smih");
    EXPECT_EQ(shown(f.txt), "Smih        ");
    // KeyPress can change or discard a character before the box takes it.
    f.txt.onKeyPress = [](int& ch) {
        if (ch == 'x') ch = 0;
        if (ch == 'a') ch = 'A';
    };
    h.type("xa");
    h.runUntilIdle();
    // The caret was still between i and h: the x is dropped and the a goes in there as A.
    EXPECT_EQ(f.txt.text(), "SmiAh");
}

TEST_F(FormControlsTest, ListKeysAndClicksThroughTheRuntime) {
    int clicks = 0, dbl = 0;
    f.lst.onClick = [&] { ++clicks; };
    f.lst.onDblClick = [&] { ++dbl; };
    f.lst.setFocus();
    h.press(key::Down);
    h.press(key::Down);
    h.type("a");
    h.runUntilIdle();
    EXPECT_EQ(f.lst.listIndex(), 0);
    // Both Down keys and the typed letter, which jumps to Adams, raise a Click each.
    EXPECT_EQ(clicks, 3);
    h.clickItem(f.lst, 2);
    h.runUntilIdle();
    EXPECT_EQ(f.lst.listIndex(), 2);
    EXPECT_EQ(clicks, 4);
    h.doubleClickItem(f.lst, 1);
    h.runUntilIdle();
    EXPECT_EQ(f.lst.listIndex(), 1);
    EXPECT_EQ(dbl, 1);
    const Theme th;
    EXPECT_EQ(cellOf(f.lst, 1, 0).bg, th.selectedBack);
}

TEST_F(FormControlsTest, ComboStepsAndCheckBoxSpaceThroughTheRuntime) {
    int clicks = 0;
    f.cbo.onClick = [&] { ++clicks; };
    f.cbo.setFocus();
    h.press(key::Down);
    h.press(key::Down);
    h.runUntilIdle();
    EXPECT_EQ(f.cbo.text(), "Dots");
    // The first Down goes from no choice to Default, the second to Dots, with a Click for each
    // step.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shown(f.cbo).substr(0, 4), "Dots");
    f.chk.setFocus();
    h.press(key::Space);
    h.runUntilIdle();
    EXPECT_EQ(f.chk.value(), 1);
    EXPECT_EQ(shown(f.chk).substr(0, 3), "[X]");
    h.click(f.optOld);
    h.runUntilIdle();
    EXPECT_TRUE(f.optOld.value());
    // Both option buttons sit in the same frame, so choosing one clears the other.
    EXPECT_FALSE(f.optNew.value());
}

TEST_F(FormControlsTest, EscAndEnterCloseAnOpenComboListFirst) {
    int cancels = 0, oks = 0;
    f.cancel.onClick = [&] { ++cancels; };
    f.ok.onClick = [&] { ++oks; };
    f.cbo.setFocus();
    h.press(key::Down, kAltMask);
    h.runUntilIdle();
    EXPECT_TRUE(f.cbo.droppedDown());
    EXPECT_EQ(shown(f.cbo).back(), '\x18');  // the arrow points up while open
    h.press(key::Escape);
    h.runUntilIdle();
    EXPECT_FALSE(f.cbo.droppedDown());
    // The open list used up the Escape, so it did not reach the Cancel button.
    EXPECT_EQ(cancels, 0);
    h.press(key::F4);
    h.press(key::Down);
    h.press(key::Return);
    h.runUntilIdle();
    EXPECT_FALSE(f.cbo.droppedDown());
    // Return keeps the entry that Down had moved to and closes the list without pressing the
    // default button.
    EXPECT_EQ(f.cbo.text(), "Default");
    EXPECT_EQ(oks, 0);
    // With the list closed, the same two keys now press the Cancel and the default button.
    h.press(key::Escape);
    h.press(key::Return);
    h.runUntilIdle();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 1);
}

TEST_F(FormControlsTest, PictureBoxMouseUpInItsOwnCells) {
    std::vector<int> up;
    f.pic.onMouseUp = [&](int button, int shift, int col, int row) {
        up = {button, shift, col, row};
    };
    const auto r = f.pic.screenRect();
    h.backend.clickCell(r.top + 1, r.left + 4);
    h.runUntilIdle();
    // Button 1, no shift keys, then the column before the row, while clickCell() takes the row
    // first.
    EXPECT_EQ(up, (std::vector<int>{1, 0, 4, 1}));
}

TEST_F(FormControlsTest, FocusedButtonIsMarked) {
    f.cancel.setFocus();
    h.rt.refresh();
    EXPECT_EQ(shown(f.cancel, 1), "\x10 Cancel \x11");
    const Theme th;
    // Column 2 is the C of the caption, after the marker and a blank.
    EXPECT_EQ(cellOf(f.cancel, 1, 2).fg, th.focusFore);
}

// Every procedure runs inside the scope, with its arguments as the runtime passes them
// (a KeyPress that sets the key to 0 still discards it); procedures attached later do not.
TEST_F(FormControlsTest, WrappedEventsRunInsideTheirScope) {
    std::vector<std::string> log;
    f.txt.onKeyPress = [&](int& ch) {
        log.push_back("key " + std::string(1, static_cast<char>(ch)));
        if (ch == 'x') ch = 0;
    };
    f.ok.onClick = [&] { log.push_back("click"); };
    // wrapEvents() replaces only the procedures that are already attached, so controls without one
    // log nothing, and those set before this call are bracketed.
    f.wrapEvents([&](const std::function<void()>& procedure) {
        log.push_back("(");
        // The scope has to call the procedure itself, otherwise the handler would not run at all.
        procedure();
        log.push_back(")");
    });
    f.cancel.onClick = [&] { log.push_back("cancel"); };
    f.txt.setFocus();
    h.type("ax");
    h.click(f.ok);
    h.click(f.cancel);
    h.runUntilIdle();
    // The wrapper passes the key by reference, so the 0 set for x still reaches the runtime.
    EXPECT_EQ(f.txt.text(), "a");
    EXPECT_EQ(log, (std::vector<std::string>{"(", "key a", ")", "(", "key x", ")", "(", "click",
                                             ")", "cancel"}));
}

}  // namespace
}  // namespace ludrix::ui
