// What the runtime draws: frames, titles, shadows, the desktop and the bare screen, the
// screen settings, clipping inside frames; only changed cells go to the backend; the
// small-terminal notice; the mouse on picture boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/colours.h"
#include "platform/ui/headless.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {
namespace {

// Drives the runtime through a headless harness: keys, clicks and resizes are queued, runUntilIdle
// or refresh brings the picture up to date, and the cells, rows and control state are then read
// back. The fixture's small form sits at row 2, column 4 and measures 5 by 12, so its frame runs
// over rows 2 to 6 and columns 4 to 15; the literal coordinates below depend on that. Message and
// input boxes block inside their call, so their keys must be queued first. With no input left the
// call throws ModalStall, and the box stays readable on the backend.
class Small : public Form {
public:
    explicit Small(Runtime& rt, int top = 2, int left = 4)
        : Form(rt, "frmSmall", "Hi", top, left, 5, 12) {
        lbl.setCaption("Name");
    }
    void Form_Resize() override { ++resizes; }
    // Control positions count from the interior: row 0, column 0 here is screen row 3, column 5
    // when the form stands at 2,4. The initializers run in declaration order, before the
    // constructor body sets the caption.
    Label& lbl = add<Label>("lbl", 0, 0, 1, 4);
    // The control that has the focus once the form is shown, so typed keys land here without a
    // setFocus call.
    TextBox& txt = add<TextBox>("txt", 1, 0, 1, 8);
    int resizes = 0;
};

// Box characters as text for readable expectations.
std::string plain(const std::string& row) {
    std::string out;
    // The bytes must be read as unsigned: where char is signed, 218 would arrive as a negative
    // number and match no case.
    for (unsigned char c : row) {
        switch (c) {
            case 218:
            case 191:
            case 192:
            case 217:
                out += '+';
                break;
            case 196:
                out += '-';
                break;
            case 179:
                out += '|';
                break;
            case 254:
                out += '#';
                break;
            case 176:
                out += ':';
                break;
            default:
                // One byte in gives one character out, so an index into the result is still a
                // screen column.
                out += static_cast<char>(c);
        }
    }
    return out;
}

class DrawTest : public ::testing::Test {
protected:
    DrawTest() {
        // Both effects are switched off so that the expected rows and colours describe a flat
        // window; the tests about them switch one back on.
        h.rt.setScreenSetting(setting::ThreeD, 0);
        h.rt.setScreenSetting(setting::Shadow, 0);
        f.show();
        h.rt.refresh();
    }
    // Takes a zero-based screen row and column. The row is translated before it is cut, which is
    // harmless because translation keeps the columns.
    std::string at(int r, int c, int n) const { return plain(h.screenRow(r)).substr(c, n); }
    Harness h;
    // Must stay below the harness: the form is built on its runtime, and reverse destruction order
    // removes the form first.
    Small f{h.rt};
};

// Sixteen columns from column 2 take in the 12 of the window and two of desktop on either side.
// Row 4 holds the text field, and just its left border is compared there.
TEST_F(DrawTest, AFormAsTextRows) {
    EXPECT_EQ(at(1, 2, 16), "::::::::::::::::");
    EXPECT_EQ(at(2, 2, 16), "::+[#]- Hi --+::");
    EXPECT_EQ(at(3, 2, 16), "::|Name      |::");
    EXPECT_EQ(at(4, 4, 12).substr(0, 1), "|");
    EXPECT_EQ(at(6, 2, 16), "::+----------+::");
    EXPECT_EQ(at(7, 2, 16), "::::::::::::::::");
}

TEST_F(DrawTest, ColoursFollowTheSettings) {
    const auto& s = Runtime::initialSettings();
    const Cell border = h.backend.cell(4, 4);  // left border of the active window
    EXPECT_EQ(border.fg, s[setting::ActiveBorderFore]);
    EXPECT_EQ(border.bg, s[setting::ActiveBorderBack]);
    // The raw row has one byte per cell, so the offset that find returns is the column of the
    // title's first letter.
    const int titleCol = static_cast<int>(h.screenRow(2).find("Hi"));
    const Cell title = h.backend.cell(2, titleCol);
    EXPECT_EQ(title.fg, s[setting::TitleFore]);
    EXPECT_EQ(title.bg, s[setting::TitleBack]);
    const Cell desk = h.backend.cell(20, 70);
    EXPECT_EQ(desk.ch, s[setting::DesktopPattern]);
    EXPECT_EQ(desk.fg, s[setting::DesktopFore]);
    EXPECT_EQ(desk.bg, s[setting::DesktopBack]);

    // A change shows at once, without a refresh by the caller.
    h.rt.setScreenSetting(setting::DesktopPattern, 2);
    h.rt.setScreenSetting(setting::DesktopBack, 4);
    h.rt.setScreenSetting(setting::TitleBack, 5);
    h.rt.setScreenSetting(setting::ActiveBorderFore, 14);
    EXPECT_EQ(h.backend.cell(20, 70).ch, 2);
    EXPECT_EQ(h.backend.cell(20, 70).bg, 4);
    EXPECT_EQ(h.backend.cell(2, titleCol).bg, 5);
    EXPECT_EQ(h.backend.cell(4, 4).fg, 14);
    // An index that names no setting is refused with out_of_range.
    EXPECT_THROW(h.rt.setScreenSetting(18, 0), std::out_of_range);
}

TEST_F(DrawTest, AnInactiveWindowUsesTheThemeColours) {
    // Its frame covers rows 12 to 16 from column 40, clear of the first form. Showing it takes the
    // active state away from that form, so the two left borders can be compared in one picture.
    Small other(h.rt, 12, 40);
    other.show();
    h.rt.refresh();
    // A default-constructed theme supplies the expected values, so this holds as long as the
    // harness runs with the default theme.
    const Theme th;
    EXPECT_EQ(h.backend.cell(4, 4).fg, th.inactiveBorderFore);
    EXPECT_EQ(h.backend.cell(4, 4).bg, th.windowBack);
    EXPECT_EQ(h.backend.cell(14, 40).fg, Runtime::initialSettings()[setting::ActiveBorderFore]);
}

TEST_F(DrawTest, ShadowTwoColumnsRightAndOneRowBelow) {
    const Theme th;
    // Taken while the shadow is still off. It is later compared with row 2, one row higher, which
    // works because both cells are plain desktop.
    const Cell before = h.backend.cell(3, 16);
    h.rt.setScreenSetting(setting::Shadow, -1);
    // The window ends at row 6, column 15. The shadow therefore takes columns 16 and 17 from row 3
    // down, and row 7 from column 6 to column 17. These four cells are the ends of those strips.
    for (const auto& [r, c] :
         {std::pair{3, 16}, std::pair{3, 17}, std::pair{7, 6}, std::pair{7, 17}}) {
        const Cell s = h.backend.cell(r, c);
        EXPECT_EQ(s.fg, th.shadowFore) << r << "," << c;
        EXPECT_EQ(s.bg, th.shadowBack) << r << "," << c;
        EXPECT_EQ(s.ch, 176) << "the desktop character stays";
    }
    EXPECT_EQ(h.backend.cell(2, 16), before) << "the top row casts no shadow";
    // Column 5 lies left of where the bottom strip starts and column 18 lies right of the side
    // strip, so both must keep the desktop background.
    EXPECT_EQ(h.backend.cell(7, 5).bg, Runtime::initialSettings()[setting::DesktopBack]);
    EXPECT_EQ(h.backend.cell(3, 18).bg, Runtime::initialSettings()[setting::DesktopBack]);
}

TEST_F(DrawTest, ThreeDLightsTheTopLeftAndDarkensTheBottomRight) {
    h.rt.setScreenSetting(setting::ThreeD, -1);
    // Column 15 is the right border, 4 + 12 - 1, and row 6 the bottom one, 2 + 5 - 1. The edges
    // are compared with one another rather than with fixed colours, so a change of shades does not
    // break the test.
    const Cell left = h.backend.cell(4, 4), right = h.backend.cell(4, 15);
    const Cell bottom = h.backend.cell(6, 8);
    EXPECT_NE(left.fg, right.fg);
    EXPECT_EQ(right.fg, bottom.fg);
    EXPECT_EQ(left.ch, 179);
}

TEST_F(DrawTest, PatternZeroKeepsTheBareScreenPicture) {
    h.rt.hideAll();
    h.rt.color(14, 0);
    h.rt.cls();
    // locate counts from 1 while the backend counts from 0: 21,20 is cell 20,19, where the text is
    // looked for.
    h.rt.locate(21, 20);
    h.rt.print("LOGO");
    h.rt.refresh();
    EXPECT_EQ(h.screenRow(20).substr(19, 4), "LOGO");
    EXPECT_EQ(h.screenRow(3).find("Name"), std::string::npos) << "the windows are hidden";
    // With pattern 0 the desktop is not painted over the bare screen, so the printed text must
    // survive the windows coming back.
    h.rt.setScreenSetting(setting::DesktopPattern, 0);
    h.rt.showAll();
    h.rt.refresh();
    EXPECT_EQ(h.screenRow(20).substr(19, 4), "LOGO");
    EXPECT_EQ(h.backend.cell(20, 19).fg, 14);
    EXPECT_NE(h.screenRow(3).find("Name"), std::string::npos);
    // A pattern again covers the picture.
    h.rt.setScreenSetting(setting::DesktopPattern, 177);
    EXPECT_EQ(h.backend.cell(20, 19).ch, 177);
}

TEST_F(DrawTest, BarePrintWrapsAndScrolls) {
    h.rt.hideAll();
    h.rt.cls();
    // The last cell of the 25 by 80 screen, counted from 1. The a fills it, and after the scroll
    // it stands one row higher, in row 23 counted from 0.
    h.rt.locate(25, 80);
    h.rt.print("ab", false);  // b wraps to a new row: the screen scrolls up one row
    h.rt.refresh();
    EXPECT_EQ(h.screenRow(23).substr(79, 1), "a");
    EXPECT_EQ(h.screenRow(24).substr(0, 1), "b");
}

TEST_F(DrawTest, FormPrintAndCls) {
    f.currentY = 2;  // the row below the controls
    // The false leaves the print position behind the text, so the next print joins it on the same
    // row. That second call ends the line, which moves currentY from 2 to 3 and currentX back to
    // 0.
    f.print("Cre", false);
    f.print("ating");
    h.rt.refresh();
    // Interior row 2 is screen row 5: the window's top 2, one for its border, and 2.
    EXPECT_EQ(at(5, 5, 9), "Creating ");
    EXPECT_EQ(f.currentY, 3);
    EXPECT_EQ(f.currentX, 0);
    f.cls();
    h.rt.refresh();
    EXPECT_EQ(at(5, 5, 8), "        ");
    EXPECT_EQ(f.currentY, 0);
}

TEST_F(DrawTest, ControlsInsideAFrameAreClippedToItsInterior) {
    Form w(h.rt, "frmW", "W", 10, 30, 10, 30);
    Frame& fra = w.add<Frame>("fra", 1, 1, 4, 10);
    // Twenty columns wide inside a frame of ten, so the label has to be cut. Its position counts
    // from the frame's interior, not from the window's.
    Label& in = w.add<Label>("lblIn", 0, 0, 1, 20, &fra);
    in.setCaption("ABCDEFGHIJKLMNOP");
    fra.setCaption("F");
    w.show();
    h.rt.refresh();
    const auto r = in.screenRect();
    // The window's top, its border, the frame's row in the window and the frame's own border add
    // up to 13; the left edge comes to 33 in the same way.
    EXPECT_EQ(r.top, 10 + 1 + 1 + 1);
    EXPECT_EQ(r.left, 30 + 1 + 1 + 1);
    // Eight interior columns of the frame show the caption; then the frame's right edge.
    EXPECT_EQ(plain(h.screenRow(r.top)).substr(static_cast<size_t>(r.left), 9), "ABCDEFGH|");
}

TEST_F(DrawTest, AKeystrokeSendsOnlyTheChangedCells) {
    h.type("a");
    // The first letter is drawn before the counter is read, so the cost of the earlier drawing
    // does not count towards the second keystroke.
    h.runUntilIdle();
    const long long before = h.backend.cellsWritten();
    h.type("b");
    h.runUntilIdle();
    const long long sent = h.backend.cellsWritten() - before;
    EXPECT_GT(sent, 0);
    // An upper bound, not an exact count: it leaves room for a few cells besides the new letter,
    // but a redrawn field or window would exceed it.
    EXPECT_LE(sent, 4);
    EXPECT_EQ(f.txt.text(), "ab");
    // Nothing changed: nothing is sent.
    const long long idle = h.backend.cellsWritten();
    h.rt.refresh();
    EXPECT_EQ(h.backend.cellsWritten(), idle);
}

TEST_F(DrawTest, ASmallTerminalShowsANoticeAndIgnoresInput) {
    h.backend.resize(20, 70);
    h.type("x");
    h.runUntilIdle();
    std::string all;
    // The rows are joined with blanks and runs of blanks are then squeezed to one, so a phrase is
    // found even if the notice breaks it across two rows.
    for (const auto& row : h.screenText()) all += row + " ";
    all.erase(
        std::unique(all.begin(), all.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        all.end());
    EXPECT_NE(all.find("at least 80 x 23"), std::string::npos);
    EXPECT_NE(all.find("q or Ctrl+C quits"), std::string::npos);
    // The notice gives columns before rows, while resize takes rows first: resize(20, 70) reads as
    // 70 x 20.
    EXPECT_NE(all.find("70 x 20"), std::string::npos);
    EXPECT_EQ(all.find("Name"), std::string::npos);
    EXPECT_EQ(f.txt.text(), "");
    h.backend.resize(30, 100);
    h.runUntilIdle();
    EXPECT_EQ(h.rt.rows(), 30);
    EXPECT_EQ(h.rt.cols(), 100);
    EXPECT_NE(h.screenRow(3).find("Name"), std::string::npos);
    // The count runs from the form's construction, so showing it, shrinking the terminal and
    // enlarging it again come to a single Form_Resize.
    EXPECT_EQ(f.resizes, 1);
    EXPECT_EQ(h.screenText().size(), 30u);
}

// Below 80 x 23 only a resize, q or Ctrl+C do anything: q and Ctrl+C end the program.
class SmallTerminalQuitTest : public ::testing::TestWithParam<KeyInput> {};

TEST_P(SmallTerminalQuitTest, EndsTheProgram) {
    // One row short of the 23 that are needed, with enough columns, so the height alone triggers
    // the small-terminal state.
    Harness h(22, 80);
    Small f(h.rt);
    f.show();
    // The letters around the quitting key check different things: x must be swallowed without
    // ending the program, and y must still be waiting in the queue afterwards.
    h.type("x");
    h.backend.push(GetParam());
    h.type("y");
    h.runUntilIdle();
    EXPECT_TRUE(h.rt.ended());
    EXPECT_EQ(f.txt.text(), "");
    EXPECT_FALSE(h.backend.idle()) << "nothing after the quitting key is handled";
}

// The letter quits in either case, and Ctrl+C is accepted both with character code 3 and with no
// character at all, just the key code and the Ctrl mask.
INSTANTIATE_TEST_SUITE_P(Keys, SmallTerminalQuitTest,
                         ::testing::Values(KeyInput{'Q', 'q', 0}, KeyInput{'Q', 'Q', kShiftMask},
                                           KeyInput{'C', 3, kCtrlMask},
                                           KeyInput{'C', 0, kCtrlMask}));

// A window taller than the screen starts on its top row: its bottom frame falls off, its
// controls stay usable. A 24-row window covers the main window's menu bar.
TEST(SmallTerminal, EightyByTwentyThreeIsEnoughAndTallWindowsStartAtTheTop) {
    for (int rows : {23, 24}) {
        Harness h(rows, 80);
        // Asked for at row 1 with 24 rows, it would need 25. On 24 rows it fits after moving up by
        // one; on 23 it cannot fit, and its top still stops at 0 instead of going negative.
        Form editor(h.rt, "frmEdit", "Edit", 1, 0, 24, 80);
        editor.show();
        EXPECT_EQ(editor.top(), 0) << rows;
        Form tall(h.rt, "frmTall", "Tall", 0, 15, 25, 65);
        TextBox& last = tall.add<TextBox>("txtLast", 21, 1, 1, 10);  // the screen's last row
        tall.show();
        h.type("ok");
        h.runUntilIdle();
        EXPECT_FALSE(h.rt.ended());
        EXPECT_EQ(tall.top(), 0) << rows;
        EXPECT_EQ(last.text(), "ok") << rows;
        // Window top 0, one row of border and control row 21 give 22, the last row of a 23-row
        // screen and the last but one of 24.
        EXPECT_EQ(last.screenRect().top, 22);
        EXPECT_EQ(h.screenRow(22).substr(17, 2), "ok") << rows;
    }
}

TEST_F(DrawTest, AFormIsMovedUpAndLeftToFit) {
    // Row 23 plus 5 rows passes the 25 of the screen and column 75 plus 12 passes its 80, so both
    // coordinates are pulled back until the window's far edges touch the screen's.
    Small big(h.rt, 23, 75);
    big.show();
    EXPECT_EQ(big.top(), 25 - 5);
    EXPECT_EQ(big.left(), 80 - 12);
}

// A window moved up or left to fit goes back to its place once the screen has room: the
// report editor's 24 rows cover the menu bar on a 24-row terminal, not on a taller one.
TEST(SmallTerminal, AWindowMovedToFitGoesBackWhenTheScreenGrows) {
    Harness h(24, 80);
    Form editor(h.rt, "frmEdit", "Edit", 1, 0, 24, 80);
    Form wide(h.rt, "frmWide", "Wide", 2, 75, 5, 12);
    editor.show();
    wide.show();
    const auto place = [&] {
        h.runUntilIdle();
        return std::vector<int>{editor.top(), editor.left(), wide.top(), wide.left()};
    };
    EXPECT_EQ(place(), (std::vector<int>{0, 0, 2, 68}));
    h.backend.resize(30, 100);
    EXPECT_EQ(place(), (std::vector<int>{1, 0, 2, 75}));
    h.backend.resize(24, 80);
    EXPECT_EQ(place(), (std::vector<int>{0, 0, 2, 68}));
    h.backend.resize(10, 40);  // too small: the notice; the windows wait
    h.backend.resize(25, 90);
    EXPECT_EQ(place(), (std::vector<int>{1, 0, 2, 75}));
    wide.move(3, 70);  // a window moved by the program belongs where it was put
    h.backend.resize(24, 80);
    EXPECT_EQ(place(), (std::vector<int>{0, 0, 3, 68}));
    h.backend.resize(25, 82);
    EXPECT_EQ(place(), (std::vector<int>{1, 0, 3, 70}));
}

TEST_F(DrawTest, PictureBoxMouseUpWithCellCoordinates) {
    PictureBox& pic = f.add<PictureBox>("pic", 2, 0, 1, 6);
    std::vector<std::string> ups;
    // Each release is recorded as button:column,row. The cell coordinates count from the box's own
    // corner, so a click four columns in gives 1:4,0 whatever the window's position.
    pic.onMouseUp = [&](int button, int, int col, int row) {
        ups.push_back(std::to_string(button) + ":" + std::to_string(col) + "," +
                      std::to_string(row));
    };
    int clicks = 0;
    pic.onClick = [&] { ++clicks; };
    const auto r = pic.screenRect();
    h.backend.clickCell(r.top, r.left + 4);
    h.backend.clickCell(r.top, r.left + 1, 2);
    h.runUntilIdle();
    EXPECT_EQ(ups, (std::vector<std::string>{"1:4,0", "2:1,0"}));
    // Button 2 raises the click event as well, so two presses with different buttons count two.
    EXPECT_EQ(clicks, 2);
}

TEST_F(DrawTest, TheWheelGoesToTheListUnderTheMouse) {
    // One row high with twenty items, so there is something to scroll to. It never receives the
    // focus, which is what makes the last check meaningful.
    ListBox& lst = f.add<ListBox>("lst", 2, 0, 1, 8);
    for (int i = 0; i < 20; ++i) lst.addItem("item" + std::to_string(i));
    MouseInput m;
    m.action = MouseInput::Action::WheelDown;
    m.row = lst.screenRect().top;
    m.col = lst.screenRect().left + 1;
    h.backend.push(m);
    h.runUntilIdle();
    EXPECT_GT(lst.topIndex(), 0);
    EXPECT_EQ(h.rt.activeControl(), &f.txt) << "the wheel does not move the focus";
}

TEST_F(DrawTest, AnOpenComboListShowsOverTheFrameAndTakesClicks) {
    // A one-row combo on the window's last interior row: its list reaches below the frame.
    ComboBox& cbo = f.add<ComboBox>("cbo", 2, 0, 1, 9);
    cbo.style = ComboBox::Style::DropDownList;
    for (const char* s : {"Default", "Shading 1", "Shading 2", "Faces"}) cbo.addItem(s);
    int clicks = 0;
    cbo.onClick = [&] { ++clicks; };
    cbo.setFocus();
    h.press(key::F4);
    h.runUntilIdle();
    const auto r = cbo.screenRect();
    EXPECT_EQ(cbo.height(), 1);
    // The list starts directly below the combo without a border row, so item i is on row r.top + 1
    // + i: Shading 2 at + 3 and Faces at + 4.
    EXPECT_EQ(h.screenRow(r.top + 3).substr(static_cast<size_t>(r.left), 7), "Shading");
    EXPECT_EQ(h.screenRow(r.top + 4).substr(static_cast<size_t>(r.left), 5), "Faces");
    // Row 9 on the screen, well below the window's last row 6: the click has to reach the open
    // list although it falls outside the form.
    h.backend.clickCell(r.top + 4, r.left + 1);
    h.runUntilIdle();
    EXPECT_EQ(cbo.listIndex(), 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(cbo.droppedDown());
    // Row r.top + 1 is the window's bottom border, which the list had covered; its corner and line
    // must be back once the list closes.
    EXPECT_EQ(plain(h.screenRow(r.top + 1)).substr(static_cast<size_t>(r.left - 1), 3), "+--");
}

// Where the terminal has only 8 colours, the bright field colour 15 would show as the
// window's own grey: fields, combo boxes and lists take another colour there, in every
// window, and their text stays readable.
TEST(EightColours, FieldsAndListsStandApartFromTheirWindow) {
    for (int colours : {8, 16}) {
        Harness h;
        h.backend.colorCount = colours;
        Form f(h.rt, "frm", "Fields", 1, 1, 12, 40);
        TextBox& txt = f.add<TextBox>("txt", 0, 0, 1, 10);
        ComboBox& cbo = f.add<ComboBox>("cbo", 2, 0, 1, 10);
        ListBox& lst = f.add<ListBox>("lst", 4, 0, 3, 10);
        TextBox& own = f.add<TextBox>("own", 8, 0, 1, 10);
        own.setBackColor(15);  // set by the window itself
        txt.setText("abc");
        cbo.setText("def");
        for (const char* s : {"one", "two", "three"}) lst.addItem(s);
        lst.setListIndex(1);
        f.show();
        h.rt.refresh();
        // An interior cell to the right of the ten-column fields, so it shows the window's own
        // background.
        const int window = h.backend.cell(f.top() + 1, f.left() + 20).bg;
        const auto check = [&](const Control& c, const char* what) {
            const auto r = c.screenRect();
            const Cell cell = h.backend.cell(r.top, r.left + 1);  // a cell of text
            if (colours == 16) {
                EXPECT_EQ(cell.bg, 15) << what << ": as drawn today";
                return;
            }
            // The mask drops the bright bit, as a terminal with 8 colours does: 15 & 7 is 7, the
            // same as plain grey. Comparing the unmasked values would miss that clash.
            EXPECT_NE(cell.bg & 7, window & 7) << what;
            EXPECT_NE(cell.fg & 7, cell.bg & 7) << what << ": its text shows";
        };
        check(cbo, "combo box");
        check(lst, "list");
        check(own, "a text box with its own colour");
        txt.setFocus();  // the focused box shows the caret after its text
        h.rt.refresh();
        check(txt, "text box");
        const auto item = [&](int i) {
            return h.backend.cell(lst.screenRect().top + i, lst.screenRect().left);
        };
        EXPECT_NE(item(1).bg & 7, item(0).bg & 7) << "the selected item shows";
        if (colours == 8) {
            try {
                // No key is queued, so the box stalls and throws. It has left the dialog stack by
                // then, but its last picture is still on the backend for the search below.
                h.rt.inputBox("Week?", "", "12");
            } catch (const ModalStall&) {
            }
            bool found = false;
            for (int r = 0; r < h.rt.rows() && !found; ++r) {
                const size_t c = h.screenRow(r).find("12");
                if (c == std::string::npos) continue;
                found = true;
                // The default text is selected and therefore drawn in the selection colours, so a
                // blank further right is sampled. The field is at least 40 columns wide here,
                // which keeps five columns on inside it.
                const int right = static_cast<int>(c) + 5;  // a blank cell of the field
                EXPECT_NE(h.backend.cell(r, right).bg & 7, window & 7) << "input box field";
            }
            EXPECT_TRUE(found);
        }
    }
}

// A text field's view always shows the caret and as much text as fits before it: a long
// text replaced by a short one is seen whole, not scrolled away.
std::string longName() {
    std::string s;
    // Gives 78 characters, far more than the ten or so columns of the text box and combo tested
    // below.
    for (int i = 0; i < 3; ++i) s += "Abcdefghijklmnopqrstuvwxyz";
    return s;
}

TEST(LineView, ATextBoxShowsItsShortenedText) {
    for (bool multiLine : {false, true}) {
        Harness h;
        Form f(h.rt, "frm", "Names", 2, 2, 8, 30);
        TextBox& txt = f.add<TextBox>("txtName", 1, 1, multiLine ? 3 : 1, 10);
        txt.multiLine = multiLine;
        f.show();
        txt.setText(longName());
        const auto shown = [&] {
            h.runUntilIdle();
            const auto r = txt.screenRect();
            return h.screenRow(r.top).substr(static_cast<size_t>(r.left), 10);
        };
        // Nine letters, r to z, and a blank for the caret behind them fill the ten columns.
        EXPECT_EQ(shown(), "rstuvwxyz ") << "the end of the long name, the caret after it";
        h.press(key::Home);
        // Shift+End after Home selects the whole text, so the next letter replaces 78 characters
        // with one. A scroll position kept from the long text would leave the field looking empty.
        h.press(key::End, kShiftMask);
        h.type("Z");
        EXPECT_EQ(shown(), "Z         ");
        h.type("ab");
        EXPECT_EQ(shown(), "Zab       ");
        h.press(key::Home);
        EXPECT_EQ(shown(), "Zab       ");
        h.press(key::End);
        EXPECT_EQ(shown(), "Zab       ");
    }
}

TEST(LineView, AnInputBoxFieldShowsItsShortenedText) {
    Harness h;
    // Queued before the call because inputBox does not return until it is answered. After these
    // three letters the input runs out, and the stall is the expected way out.
    h.type("Zab");  // replaces the selected default text
    try {
        // 156 characters against a field of 40 columns: the view starts far to the right and has
        // to return to the beginning once three letters remain.
        h.rt.inputBox("Name?", "", longName() + longName());
        FAIL() << "no stall";
    } catch (const ModalStall&) {
    }
    bool found = false;
    for (const std::string& row : h.screenText())
        if (row.find("Zab ") != std::string::npos) found = true;
    EXPECT_TRUE(found) << "the field shows Zab";
}

TEST(LineView, AnEditableComboShowsTextBeforeTheCaret) {
    Harness h;
    Form f(h.rt, "frm", "Names", 2, 2, 8, 30);
    ComboBox& cbo = f.add<ComboBox>("cboName", 1, 1, 1, 11);
    f.show();
    cbo.setText(longName());
    // Seventy of the 78 letters go, leaving the eight from A to h. The caret ends behind them, and
    // the view has to move back so that they show before it.
    for (int i = 0; i < 70; ++i) h.press(key::Back);
    h.runUntilIdle();
    const auto r = cbo.screenRect();
    EXPECT_EQ(h.screenRow(r.top).substr(static_cast<size_t>(r.left), 10), "Abcdefgh  ");
}

TEST_F(DrawTest, AccessLettersOfEveryKindAreUnderlinedOnTheScreen) {
    Frame& fra = f.add<Frame>("fra", 0, 5, 3, 5);
    fra.setCaption("&F");
    f.lbl.setCaption("&Name");
    h.rt.refresh();
    const auto underlined = [&](int row, char ch) {
        const std::string text = h.screenRow(row);
        // Takes the first match in the row, so the letter looked for must not occur further left
        // in other text.
        const size_t col = text.find(ch);
        return col != std::string::npos &&
               h.backend.cell(row, static_cast<int>(col)).attr == kUnderline;
    };
    EXPECT_TRUE(underlined(f.top() + 1, 'N')) << "a label";
    EXPECT_TRUE(underlined(f.top() + 1, 'F')) << "a frame";
    Form main(h.rt, "frmMain", "Main", 10, 0, 3, 40);
    main.menuBar().add("mnuFile", "&File").add("mnuOpen", "&Open");
    main.show();
    h.rt.refresh();
    // The main window's top border is on row 10 and its menu bar on row 11; the open menu adds a
    // border row, which puts its first item on row 13.
    EXPECT_TRUE(underlined(11, 'F')) << "the menu bar";
    h.press(key::F10);
    h.press(key::Down);
    h.runUntilIdle();
    EXPECT_TRUE(underlined(13, 'O')) << "a drop-down menu";
    h.press(key::Escape);
    h.runUntilIdle();
    main.hide();
    // The answer has to be supplied before msgBox is called, since the call blocks until the box
    // ends.
    h.answer(kYes);
    h.rt.msgBox("Sure?", kYesNo);
    // The dialog's buttons drew underlined letters; once it is gone no cell keeps one.
    h.rt.refresh();
    int left = 0;
    for (int r = 0; r < h.rt.rows(); ++r)
        for (int c = 0; c < h.rt.cols(); ++c) left += h.backend.cell(r, c).attr != 0;
    // The N of the label and the F of the frame on the small form, which is still shown; the main
    // window with its menu is hidden and the box is gone.
    EXPECT_EQ(left, 2);
}

// Leaves the box unanswered so that it stays on the screen after the stall. Cells are collected
// row by row from the left, so YN also proves the order of the buttons and that nothing else is
// underlined.
TEST(MsgBox, ItsButtonsUnderlineTheirLetters) {
    Harness h;
    try {
        h.rt.msgBox("Delete?", kYesNo);
        FAIL() << "no stall";
    } catch (const ModalStall&) {
    }
    int underlined = 0;
    std::string letters;
    for (int r = 0; r < h.rt.rows(); ++r)
        for (int c = 0; c < h.rt.cols(); ++c)
            if (h.backend.cell(r, c).attr == kUnderline) {
                ++underlined;
                letters += static_cast<char>(h.backend.cell(r, c).ch);
            }
    EXPECT_EQ(letters, "YN");
}

// A window of every kind of caption, with the default settings: a menu bar, a label, a
// frame, a check box, an option, buttons (one focused, one disabled).
class Captions : public Form {
public:
    explicit Captions(Runtime& rt) : Form(rt, "frmCaptions", "Captions", 0, 0, 14, 60) {
        Menu& file = menuBar().add("mnuFile", "&File");
        file.add("mnuOpen", "&Open");
        file.add("mnuOff", "O&ff").enabled = false;
        menuBar().add("mnuHelp", "&Help").add("mnuAbout", "&About");
        lbl.setCaption("&Name");
        fra.setCaption("&Mode");
        chk.setCaption("&Shadow");
        opt.setCaption("&New");
        ok.setCaption("&Add");
        exit.setCaption("E&xit");
        off.setCaption("&Delete");
        off.setEnabled(false);
    }
    Label& lbl = add<Label>("lbl", 1, 1, 1, 10);
    Frame& fra = add<Frame>("fra", 3, 1, 3, 20);
    CheckBox& chk = add<CheckBox>("chk", 7, 1, 1, 12);
    OptionButton& opt = add<OptionButton>("opt", 8, 1, 1, 12);
    CommandButton& ok = add<CommandButton>("cmdAdd", 9, 1, 3, 10);
    CommandButton& exit = add<CommandButton>("cmdExit", 9, 12, 3, 10);
    CommandButton& off = add<CommandButton>("cmdDelete", 9, 23, 3, 10);
};

// Every access letter on the screen: it stands out on its background (a contrast of 3:1
// or more in every palette the screen may use) and from the caption's own colour, or,
// where colours cannot do it, it is bold. Returns the letters seen.
std::string checkAccessLetters(const Harness& h, int colors) {
    std::string seen;
    for (int r = 0; r < h.rt.rows(); ++r)
        for (int c = 0; c < h.rt.cols(); ++c) {
            const Cell cell = h.backend.cell(r, c);
            if ((cell.attr & kUnderline) == 0 || cell.ch == ' ') continue;
            seen += static_cast<char>(cell.ch);
            const std::string where = std::string(1, static_cast<char>(cell.ch)) + " at " +
                                      std::to_string(r) + "," + std::to_string(c) + " with " +
                                      std::to_string(colors) + " colours";
            if (colors <= 2) {
                EXPECT_TRUE(cell.attr & kBold) << where;
                continue;
            }
            EXPECT_FALSE(cell.attr & kBold) << where << ": a colour serves";
            EXPECT_GE(leastContrast(cell.fg, cell.bg, colors), kLetterContrast) << where;
            const Cell next = h.backend.cell(r, c + 1);  // the caption's next letter
            const int shown = colors == 8 ? 7 : 15;      // 8 colours show a colour's dark half
            if (next.ch != ' ' && next.attr == 0 && next.bg == cell.bg) {
                EXPECT_NE(next.fg & shown, cell.fg & shown) << where << ": the caption's colour";
            }
        }
    return seen;
}

TEST(DefaultColours, EveryAccessLetterStandsOutAtEveryNumberOfColours) {
    for (const int colors : {2, 8, 16, 256}) {
        SCOPED_TRACE(colors);
        Harness h;
        h.backend.colorCount = colors;
        Captions f(h.rt);
        f.show();
        f.exit.setFocus();  // a focused button's caption is drawn in the focus colour
        h.runUntilIdle();
        EXPECT_EQ(checkAccessLetters(h, colors), "FHNMSNAx") << "menu bar, captions";
        f.chk.setFocus();  // a focused check box's caption too
        h.runUntilIdle();
        EXPECT_EQ(checkAccessLetters(h, colors), "FHNMSNAx");
        h.alt('F');  // the menu open, its first item selected
        h.runUntilIdle();
        // The open menu covers the label and the frame.
        EXPECT_EQ(checkAccessLetters(h, colors), "FHOSNAx") << "an open menu";
        h.press(key::Escape);
        h.press(key::Escape);
        h.runUntilIdle();
        try {
            h.rt.msgBox("Delete?", kYesNo);  // Yes, the default button, has the focus
        } catch (const ModalStall&) {
        }
        EXPECT_NE(checkAccessLetters(h, colors).find("YN"), std::string::npos) << "a message box";
    }
}

// Without colours every field and list is underlined, so that it shows on its window; the
// caret and the selected item still show; an enabled button's caption is bold, a disabled
// one's plain.
TEST(NoColours, FieldsAndListsAreUnderlinedAndDisabledButtonsArePlain) {
    Harness h;
    h.backend.colorCount = 2;
    Form f(h.rt, "frm", "Fields", 1, 1, 14, 40);
    TextBox& txt = f.add<TextBox>("txt", 0, 0, 1, 10);
    ComboBox& cbo = f.add<ComboBox>("cbo", 2, 0, 1, 10);
    ListBox& lst = f.add<ListBox>("lst", 4, 0, 4, 10);
    CommandButton& on = f.add<CommandButton>("cmdOn", 9, 0, 3, 10);
    CommandButton& off = f.add<CommandButton>("cmdOff", 9, 12, 3, 10);
    on.setCaption("&On");
    off.setCaption("O&ff");
    off.setEnabled(false);
    txt.setText("abc");
    cbo.setText("def");
    for (const char* s : {"one", "two"}) lst.addItem(s);
    lst.setListIndex(1);
    f.show();
    txt.setFocus();
    h.runUntilIdle();
    const auto cellIn = [&](const Control& c, int row, int col) {
        return h.backend.cell(c.screenRect().top + row, c.screenRect().left + col);
    };
    for (int col = 0; col < 10; ++col) EXPECT_TRUE(cellIn(txt, 0, col).attr & kUnderline) << col;
    for (int col = 0; col < 9; ++col) EXPECT_TRUE(cellIn(cbo, 0, col).attr & kUnderline) << col;
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(cellIn(lst, row, 0).attr & kUnderline) << "list row " << row;
    const Cell caret = cellIn(txt, 0, 3), letter = cellIn(txt, 0, 0);
    EXPECT_EQ(caret.fg, letter.bg) << "the caret is the text's colours reversed";
    EXPECT_NE(cellIn(lst, 1, 0).bg, cellIn(lst, 0, 0).bg) << "the selected item";
    const auto captionCell = [&](const CommandButton& b, char ch) {
        const auto r = b.screenRect();
        const std::string row = h.screenRow(r.top + 1);
        return h.backend.cell(r.top + 1, static_cast<int>(row.find(ch, r.left)));
    };
    EXPECT_TRUE(captionCell(on, 'n').attr & kBold) << "enabled";
    EXPECT_FALSE(captionCell(off, 'f').attr & kBold) << "disabled";
    EXPECT_EQ(captionCell(off, 'O').attr, 0) << "a disabled button has no access letter to show";
}

// The terminal's cursor stays hidden but waits on the caret a focused field draws (a
// terminal that cannot hide it shows it there); elsewhere it waits in the last cell.
TEST(HiddenCursor, WaitsOnTheCaretTheProgramDraws) {
    Harness h;
    Form f(h.rt, "frm", "Fields", 2, 3, 10, 40);
    TextBox& txt = f.add<TextBox>("txt", 1, 2, 1, 10);
    ComboBox& cbo = f.add<ComboBox>("cbo", 3, 2, 1, 10);
    CommandButton& ok = f.add<CommandButton>("cmdOK", 5, 2, 1, 8);
    txt.setText("abcd");
    cbo.setText("xy");
    f.show();
    const auto caretAt = [&](const Control& c, int col) {
        h.runUntilIdle();
        h.rt.refresh();
        EXPECT_FALSE(h.backend.caretVisible);
        EXPECT_EQ(h.backend.caretRow, c.screenRect().top) << c.name();
        EXPECT_EQ(h.backend.caretCol, c.screenRect().left + col) << c.name();
        // It is the cell drawn as the caret: the field's colours reversed.
        const Cell cell = h.backend.cell(h.backend.caretRow, h.backend.caretCol);
        const Cell field = h.backend.cell(c.screenRect().top, c.screenRect().left + c.width() - 2);
        EXPECT_EQ(cell.bg, field.fg) << c.name();
        EXPECT_EQ(cell.fg, field.bg) << c.name();
    };
    txt.setFocus();
    caretAt(txt, 4);
    h.press(key::Home);
    caretAt(txt, 0);
    cbo.setFocus();
    caretAt(cbo, 2);
    ok.setFocus();
    h.runUntilIdle();
    h.rt.refresh();
    EXPECT_FALSE(h.backend.caretVisible);
    EXPECT_EQ(h.backend.caretRow, h.rt.rows() - 1);
    EXPECT_EQ(h.backend.caretCol, h.rt.cols() - 1);
}

}  // namespace
}  // namespace ludrix::ui
