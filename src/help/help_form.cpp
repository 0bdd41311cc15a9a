/*
 * Shows help topics in a window and turns its keys, clicks and buttons into calls on the
 * HelpSystem, which holds the topic's lines, the view position, the chosen link and the history.
 * The scroll bars stay hidden and act as a bounded view position: keys move a bar, and its change
 * handler redraws the text. Links are stretches of text between two marks; Tab steps through them,
 * while Return or a click follows one. Lines and columns count from 1, string indexes from 0, and
 * many of the small additions below convert between them.
 */
#include "help/help_form.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "help/help_tools_form.h"

namespace ludrix {

namespace {

constexpr int kStartLines = 50;
constexpr char kBarCaptions[5][12] = {"&Contents", "&Search...", "&Back", "His&tory...",
                                      "Co&py..."};
// The letter at index i presses button i. Each is the letter after the ampersand in its caption,
// hence T for History and P for Copy.
constexpr char kBarLetters[] = "CSBTP";

// One step along a scroll bar, kept within 1 and its maximum.
void stepScroll(ui::ScrollBar& bar, int delta) {
    const int v = bar.value() + delta;
    // A step that would leave the range is dropped, so holding an arrow key at either end does
    // nothing.
    if (v >= 1 && v <= bar.max) bar.setValue(v);
}

}  // namespace

// Besides creating the controls, this ties the window to the help system and hands it a way to
// make its dialogs. That factory holds references to rt and help, so both must outlive it.
HelpForm::HelpForm(ui::Runtime& rt, HelpSystem& help)
    : ui::Form(rt, "frmHelpMain", "Help", 3, 0, 19, 80),
      pctBackground(add<ui::PictureBox>(
          {"pctBackground", 3, 0, 14, 77, {}, 0},
          {.onKeyPress = [this](int& ch) { pctBackground_KeyPress(ch); },
           .onKeyUp = [this](int keyCode, int shift) { pctBackground_KeyUp(keyCode, shift); },
           .onMouseUp = [this](int button, int shift, int col,
                               int row) { pctBackground_MouseUp(button, shift, col, row); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 0, 65, 3, 12, "E&xit", 8},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      hscHelp(add<ui::ScrollBar>({"hscHelp", 20, 8, 1, 63, {}, 6},
                                 {.onChange = [this] { hscHelp_Change(); }}, ui::Kind::HScrollBar)),
      vscHelp(add<ui::ScrollBar>({"vscHelp", 3, 72, 16, 1, {}, 7},
                                 {.onChange = [this] { vscHelp_Change(); }}, ui::Kind::VScrollBar)),
      help_(help) {
    // Buttons are 12 wide and 13 apart, so they start at columns 0, 13, 26, 39 and 52, which
    // leaves column 65 for Exit.
    for (int i = 0; i < 5; ++i) {
        cmdButtonBar[i] =
            &add<ui::CommandButton>({"cmdButtonBar", 0, 13 * i, 3, 12, kBarCaptions[i], 1 + i, i},
                                    {.onClick = [this, i] { cmdButtonBar_Click(i); }});
        cmdButtonBar[i]->setEnabled(i == 4);
        cmdButtonBar[i]->setTabStop(false);
    }
    // The text area keeps the focus: Tab and Shift+Tab there select links.
    hscHelp.setTabStop(false);
    vscHelp.setTabStop(false);
    CmdExit.setTabStop(false);
    // The text area covers the inner window; the scroll bars only hold the view position.
    hscHelp.setVisible(false);
    vscHelp.setVisible(false);

    help_.attachWindow(this);
    help_.setDialogFactory([&rt, &help] { return std::make_unique<HelpToolsForm>(rt, help); });
}

HelpForm::~HelpForm() {
    // Detaches only if this window is still the attached one, so that a window attached later
    // keeps its place and its dialog factory.
    if (help_.window() == this) {
        help_.attachWindow(nullptr);
        help_.setDialogFactory({});
    }
}

void HelpForm::Form_Load() {
    help_.topicLines.resize(kStartLines);
    help_.topLine = 1;
    help_.leftColumn = 1;
    hscHelp.min = 1;
    vscHelp.min = 1;
    hscHelp.setValue(1);
    vscHelp.setValue(1);
    // Centres the window: on a screen of 25 rows, a height of 19 gives row 3.
    move((runtime().rows() - height()) / 2, (runtime().cols() - width()) / 2);

    registered_ = help_.HelpRegister("ludrix.hlp");
    // Without a help file there is no topic to show. The result is kept because Form_Unload treats
    // such a window differently.
    if (!registered_) return;
    help_.HelpSetOptions(3, 0, 7, 0, 7, 11, helpflag::CloseUnloads);
    // The runtime runs no Resize when a window is first shown: lay the text area out now.
    Form_Resize();
    help_.HelpShowTopic(kHelpContents);
}

void HelpForm::Form_Resize() {
    const int innerHeight = height() - 2, innerWidth = width() - 2;
    if (innerHeight > 3) {
        const int areaHeight = innerHeight - help_.buttonBarHeight;
        pctBackground.move(help_.buttonBarHeight, 0, areaHeight, innerWidth);
        vscHelp.largeChange = areaHeight;
        hscHelp.max = larger(1, help_.longestLine - innerWidth + 1);
        vscHelp.max = larger(1, static_cast<int>(help_.topicLines.size()) - areaHeight + 1);
    }
    help_.HelpDrawView(help_.topLine, help_.leftColumn);
    pctBackground.setFocus();
}

// Leaving cancel alone lets the window go; setting it to 1 keeps the window loaded and only hides
// it, with its topic still in place.
void HelpForm::Form_Unload(int& cancel) {
    // A window whose help file could not be read holds nothing worth keeping: unloaded, it
    // reads the file again when it is next opened.
    if (help_.helpClosing || help_.closeUnloads || !registered_) {
        help_.closeFile();
        return;
    }
    cancel = 1;
    // Shown again, the window takes keys in its text area (Exit may have had the focus).
    pctBackground.setFocus();
    hide();
}

void HelpForm::cmdButtonBar_Click(int index) {
    switch (index) {
        case 0:
            pctBackground.setFocus();
            help_.HelpShowTopic(kHelpContents);
            break;
        case 1:
            help_.HelpSearch();
            break;
        case 2: {
            if (help_.historyCount < 2) break;  // no earlier topic (the button is disabled)
            // With topics A, B and C recorded, the count falls from 3 to 1 and entry 2, B, is
            // shown. Recording B again brings the count to 2, so the next Back leads to A.
            help_.historyCount -= 2;
            pctBackground.setFocus();
            // The entry before the current topic; showing it records it again.
            help_.HelpShowTopic(help_.history[static_cast<size_t>(help_.historyCount + 1)]);
            break;
        }
        case 3:
            showHistoryDialog();
            break;
        case 4:
            showCopyDialog();
            break;
        default:
            break;
    }
}

void HelpForm::showHistoryDialog() {
    std::vector<std::string> newestFirst;
    for (int k = help_.historyCount; k >= 1; --k)
        newestFirst.push_back(help_.history[static_cast<size_t>(k)]);
    HelpToolsForm dialog(runtime(), help_);
    dialog.load();
    dialog.arrangeHistory(newestFirst);
    dialog.showModal();
    // Copied before the dialog is unloaded. An empty tag means that no topic is to be shown.
    const std::string chosen = dialog.tag;
    dialog.unload();
    pctBackground.setFocus();
    if (!chosen.empty()) help_.HelpShowTopic(chosen);
}

void HelpForm::showCopyDialog() {
    std::string text;
    for (const auto& line : help_.topicLines) text += line + "\r\n";
    HelpToolsForm dialog(runtime(), help_);
    dialog.load();
    dialog.arrangeCopy(text, (runtime().rows() - height()) / 2, (runtime().cols() - width()) / 2);
    dialog.showModal();
    dialog.unload();
    pctBackground.setFocus();
}

void HelpForm::CmdExit_Click() {
    help_.closeFile();
    unload();
}

void HelpForm::hscHelp_Change() {
    // Takes the column from the bar and the line from the help system, so a sideways move keeps
    // the line. vscHelp_Change does the reverse.
    help_.HelpDrawView(help_.topLine, hscHelp.value());
    pctBackground.setFocus();
}

void HelpForm::vscHelp_Change() {
    help_.HelpDrawView(vscHelp.value(), help_.leftColumn);
    pctBackground.setFocus();
}

void HelpForm::pctBackground_KeyPress(int& ch) {
    if (ch == ui::key::Return) {
        if (!help_.linkText.empty()) help_.HelpShowTopic(help_.linkText);
        return;
    }
    if (ch == ui::key::Escape) {
        if (!help_.escCloses) return;
        if (help_.closeUnloads) {
            help_.HelpClose();
        } else {
            int cancel = 0;
            // Called directly and not through unload, so the answer in cancel goes unused. As a
            // rule this just hides the window.
            Form_Unload(cancel);
        }
        return;
    }
    // Keeps codes outside ASCII away from toupper, which is defined only for unsigned char values
    // and EOF.
    if (ch <= 0 || ch >= 128) return;
    const char letter = static_cast<char>(std::toupper(ch));
    for (int i = 0; i < 5; ++i)
        if (kBarLetters[i] == letter) {
            // cmdButtonBar_Click does not look at the button's state, so a hidden or disabled
            // button has to be ruled out here.
            if (cmdButtonBar[i]->visible() && cmdButtonBar[i]->enabled()) cmdButtonBar_Click(i);
            return;
        }
}

void HelpForm::pctBackground_KeyUp(int keyCode, int shift) {
    // Home and End go along the line, with Ctrl through the topic.
    ui::ScrollBar& homeEnd = (shift & ui::kCtrlMask) != 0 ? vscHelp : hscHelp;
    switch (keyCode) {
        case ui::key::Right:
            stepScroll(hscHelp, 1);
            break;
        case ui::key::Left:
            stepScroll(hscHelp, -1);
            break;
        case ui::key::Down:
            stepScroll(vscHelp, 1);
            break;
        case ui::key::Up:
            stepScroll(vscHelp, -1);
            break;
        case ui::key::Home:
            homeEnd.setValue(1);
            break;
        case ui::key::End:
            homeEnd.setValue(homeEnd.max);
            break;
        case ui::key::PageUp:
            // Paging stops at the ends: with a page of 14 and a maximum of 37, Page Up from 10
            // goes to 1 and Page Down from 30 goes to 37.
            vscHelp.setValue(larger(vscHelp.value() - vscHelp.largeChange, 1));
            break;
        case ui::key::PageDown:
            vscHelp.setValue(smaller(vscHelp.value() + vscHelp.largeChange, vscHelp.max));
            break;
        case ui::key::Tab:
            selectLink((shift & ui::kShiftMask) == 0);
            break;
        default:
            break;
    }
}

namespace {

struct MarkAt {
    int line = 0, position = 0;  // both from 1; line 0: none
};

// The next opening mark from (line, position) on, wrapping after the last line; gives up
// after passing the end `passes` times.
MarkAt findForward(const std::vector<std::string>& lines, int line, int position, int passes) {
    const int n = static_cast<int>(lines.size());
    int wraps = 0;
    while (n > 0) {
        const std::string& text = lines[static_cast<size_t>(line - 1)];
        // The start may lie past the end of its line, after a link that closes the line; the
        // search then goes on with the next one.
        if (position >= 1 && static_cast<size_t>(position - 1) < text.size()) {
            const size_t at =
                text.find(static_cast<char>(kHelpOpeningMark), static_cast<size_t>(position - 1));
            if (at != std::string::npos) return {line, static_cast<int>(at) + 1};
        }
        position = 1;
        if (++line > n) {
            line = 1;
            // One pass is enough from the top of the topic. From the middle it takes two, so that
            // the start of the first line is read as well and a topic with a single link finds
            // that link again.
            if (++wraps >= passes) break;
        }
    }
    return {};
}

// The nearest opening mark at or before (line, position), scanning right to left and
// wrapping before line 1 to the last line; gives up after passing line 1 `passes` times.
MarkAt findBackward(const std::vector<std::string>& lines, int line, int position, int passes) {
    const int n = static_cast<int>(lines.size());
    int wraps = 0;
    while (n > 0) {
        const std::string& text = lines[static_cast<size_t>(line - 1)];
        if (position >= 1 && !text.empty()) {
            // Clamped to the last character; the test for an empty line above keeps size() - 1
            // from wrapping round.
            const size_t from = std::min(static_cast<size_t>(position - 1), text.size() - 1);
            const size_t at = text.rfind(static_cast<char>(kHelpOpeningMark), from);
            if (at != std::string::npos) return {line, static_cast<int>(at) + 1};
        }
        if (--line < 1) {
            line = n;
            if (++wraps >= passes) break;
        }
        // An empty line gives position 0, which the test at the top of the loop passes over.
        position = static_cast<int>(lines[static_cast<size_t>(line - 1)].size());
    }
    return {};
}

}  // namespace

void HelpForm::selectLink(bool forward) {
    const auto& lines = help_.topicLines;
    const int n = static_cast<int>(lines.size());
    if (n == 0) return;
    MarkAt mark;
    if (help_.linkLine == 0) {
        mark = forward ? findForward(lines, 1, 1, 1)
                       : findBackward(lines, n, static_cast<int>(lines[n - 1].size()), 1);
    } else if (forward) {
        // linkColumn is the first character after the opening mark. For a mark at 10 it is 11, so
        // the forward search starts at 12 and the backward one at 9, and neither stops at the
        // current mark straight away.
        mark = findForward(lines, help_.linkLine, help_.linkColumn + 1, 2);
    } else {
        // From the character before the current link's opening mark.
        mark = findBackward(lines, help_.linkLine, help_.linkColumn - 2, 2);
    }
    if (mark.line == 0) return;

    const std::string& text = lines[static_cast<size_t>(mark.line - 1)];
    const size_t close =
        static_cast<size_t>(mark.position + 1) <= text.size()
            ? text.find(static_cast<char>(kHelpClosingMark), static_cast<size_t>(mark.position + 1))
            : std::string::npos;
    if (close == std::string::npos) {
        runtime().msgBox("No topic end marker found.", ui::kOkOnly, "Help");
        return;
    }
    // The mark's position, counted from 1, is also the index of the character after it. With [ and
    // ] for the marks, "see [Teams]" has its mark at 5 and the closing one at index 10, which
    // gives the five letters of Teams.
    help_.linkText =
        text.substr(static_cast<size_t>(mark.position), close - static_cast<size_t>(mark.position));
    const int start = mark.position + 1;
    const int length = static_cast<int>(help_.linkText.size());
    const int areaHeight = pctBackground.height(), areaWidth = pctBackground.width();

    int top = help_.topLine, left = help_.leftColumn;
    if (mark.line < top) top = mark.line;
    if (mark.line > top + areaHeight - 1) top = mark.line - areaHeight + 1;
    // Goes back to column 1 if the link fits there, otherwise far enough right to show its end. In
    // an area 78 wide, a link of 10 characters at column 90 gives left 23, so columns 23 to 100
    // are seen.
    if (start < left || start >= left + (width() - 2))
        left = areaWidth > length + start + 1 ? 1 : length + start + 1 - areaWidth;

    // The next Tab or Shift+Tab searches from here.
    help_.linkLine = mark.line;
    help_.linkColumn = start;
    help_.HelpDrawView(top, left);
}

void HelpForm::pctBackground_MouseUp(int /*button*/, int /*shift*/, int col, int row) {
    const int line = help_.topLine + row;
    // A click below the last line does nothing and leaves the chosen link as it was.
    if (line < 1 || line > static_cast<int>(help_.topicLines.size())) return;
    const std::string& text = help_.topicLines[static_cast<size_t>(line - 1)];
    const int x = help_.leftColumn + col;
    const size_t close =
        static_cast<size_t>(x - 1) < text.size()
            ? text.find(static_cast<char>(kHelpClosingMark), static_cast<size_t>(x - 1))
            : std::string::npos;
    if (close == std::string::npos) {
        // Clicking plain text drops the chosen link, so Return does not follow it afterwards.
        help_.linkText.clear();
        return;
    }
    int open = 0;
    // Walks back from the click to the opening mark. Meeting another closing mark first means that
    // the click fell between two links. The closing mark under the click itself is let through, so
    // a link can be clicked on either of its marks as well as on its text.
    for (int p = x; p >= 1; --p) {
        const auto ch = static_cast<unsigned char>(text[static_cast<size_t>(p - 1)]);
        if (ch == kHelpOpeningMark) {
            open = p;
            break;
        }
        if (ch == kHelpClosingMark && p != x) break;
    }
    if (open == 0) {
        help_.linkText.clear();
        return;
    }
    help_.linkText = text.substr(static_cast<size_t>(open), close - static_cast<size_t>(open));
    help_.HelpShowTopic(help_.linkText);
}

}  // namespace ludrix
