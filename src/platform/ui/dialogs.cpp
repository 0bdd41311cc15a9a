// Message boxes and input boxes: centred boxes above every window, each running a nested
// event loop until it is answered.
#include <algorithm>
#include <cctype>

#include "platform/ui.h"
#include "platform/ui/line_editor.h"
#include "platform/ui/painter.h"
#include "platform/ui/runtime_impl.h"
#include "platform/ui/text_wrap.h"

namespace ludrix::ui {

namespace {

constexpr int kButtonGap = 2;

std::vector<Dialog::Button> buttonsOf(int buttons) {
    switch (buttons & 7) {
        case kOkCancel:
            return {{"&OK", kOk}, {"&Cancel", kCancel}};
        case kYesNoCancel:
            return {{"&Yes", kYes}, {"&No", kNo}, {"&Cancel", kCancel}};
        case kYesNo:
            return {{"&Yes", kYes}, {"&No", kNo}};
        case kRetryCancel:
            return {{"&Retry", kRetry}, {"&Cancel", kCancel}};
        default:
            return {{"&OK", kOk}};
    }
}

// Esc gives Cancel when there is a Cancel button, No in a Yes/No box, OK in an OK box.
int escapeAnswer(const Dialog& d) {
    for (const auto& b : d.buttons)
        if (b.answer == kCancel) return kCancel;
    return d.buttons.back().answer;
}

int buttonWidth(const Dialog::Button& b) {
    return static_cast<int>(plainCaption(b.caption).size()) + 4;
}

int buttonsWidth(const Dialog& d) {
    int w = 0;
    for (const auto& b : d.buttons) w += buttonWidth(b) + kButtonGap;
    return w - kButtonGap;
}

// The lines of a dialog's text on this screen: wrapped to the widest box that fits and
// cut to the rows left beside the frame, the buttons (and an input box's field); a cut
// text ends in "...".
std::vector<std::string> shownLines(const Dialog& d, int rows, int cols) {
    const int width = std::max(1, std::min(70, cols - 8));
    std::vector<std::string> lines = wrapLines(d.text, width);
    const int room = std::max(1, rows - (d.isInputBox ? 6 : 4));
    if (static_cast<int>(lines.size()) > room) {
        lines.resize(static_cast<size_t>(room));
        std::string& last = lines.back();
        last = last.substr(0, static_cast<size_t>(std::max(0, width - 3))) + "...";
    }
    return lines;
}

void finish(Dialog& d, int answer) {
    d.answer = answer;
    d.done = true;
}

// The answer of the button whose access letter this is, 0 for none.
int answerForLetter(const Dialog& d, int letter) {
    letter = std::toupper(letter);
    for (const auto& b : d.buttons)
        if (accessLetter(b.caption) == letter) return b.answer;
    return 0;
}

}  // namespace

// Opens the box above everything and waits for its answer; the log records the box and,
// when it ends, its answer and an input box's text.
int Runtime::Impl::runDialog(Dialog& d) {
    closeMenu();
    const char* kind = d.isInputBox ? "input box '" : "message box '";
    const size_t at =
        dialogs.push(d, DialogRecord{d.isInputBox, d.title, d.text, d.buttonStyle, 0, {}});
    invalidate();
    const auto pop = [this, &d] {
        dialogs.remove(d);
        invalidate();
    };
    try {
        waitUntil([&d] { return d.done; },
                  kind + d.title + "': " + d.text + " (no input left to answer it)");
    } catch (...) {
        pop();
        throw;
    }
    pop();
    if (!d.done) d.answer = escapeAnswer(d);  // the program ended under the dialog
    dialogs.answered(at, d.answer, d.isInputBox && d.answer == kOk ? d.input : std::string());
    return d.answer;
}

int Runtime::msgBox(std::string_view text, int buttons, std::string_view title) {
    Dialog d;
    d.title = std::string(title);
    d.text = std::string(text);
    d.buttons = buttonsOf(buttons);
    d.focus = std::min(static_cast<int>(d.buttons.size()) - 1, (buttons >> 8) & 3);
    d.buttonStyle = buttons;
    return impl_->runDialog(d);
}

std::string Runtime::inputBox(std::string_view prompt, std::string_view title,
                              std::string_view defaultText) {
    Dialog d;
    d.isInputBox = true;
    d.title = std::string(title);
    d.text = std::string(prompt);
    d.buttons = {{"&OK", kOk}, {"&Cancel", kCancel}};
    d.buttonStyle = kOkCancel;
    d.input = std::string(defaultText);
    d.caret = static_cast<int>(d.input.size());  // the default text is selected
    return impl_->runDialog(d) == kOk ? d.input : std::string();
}

// ---- keys and mouse

void Runtime::Impl::dialogKey(Dialog& d, const KeyInput& k) {
    const bool alt = (k.shift & kAltMask) != 0, ctrl = (k.shift & kCtrlMask) != 0;
    const bool shift = (k.shift & kShiftMask) != 0;
    const int slots = static_cast<int>(d.buttons.size()) + (d.isInputBox ? 1 : 0);
    const int first = d.isInputBox ? 1 : 0;  // slot of the first button
    const auto step = [&](int by) {
        d.focus = (d.focus + by + slots) % slots;
        d.anchor = d.caret;
    };
    if (k.ch == 27) return finish(d, escapeAnswer(d));
    if (k.ch == 13) {
        if (!d.isInputBox) return finish(d, d.buttons[static_cast<size_t>(d.focus)].answer);
        return finish(d, d.focus == 2 ? kCancel : kOk);
    }
    if (k.keyCode == key::Tab && !alt && !ctrl) return step(shift ? -1 : 1);
    const bool onField = d.fieldFocused();
    if (k.ch == 0 && !onField &&
        (k.keyCode == key::Right || k.keyCode == key::Down || k.keyCode == key::Left ||
         k.keyCode == key::Up)) {
        const int by = k.keyCode == key::Right || k.keyCode == key::Down ? 1 : -1;
        const int n = static_cast<int>(d.buttons.size());
        d.focus = first + ((d.focus - first + by + n) % n);
        return;
    }
    if (alt && k.ch == 0) {
        if (const int letter = altLetter(k); letter != 0)
            if (const int a = answerForLetter(d, letter); a != 0) finish(d, a);
        return;
    }
    if (!onField) {
        if (k.ch == ' ') return finish(d, d.buttons[static_cast<size_t>(d.focus - first)].answer);
        if (k.ch != 0 && !ctrl)
            if (const int a = answerForLetter(d, k.ch); a != 0) finish(d, a);
        return;
    }
    // Editing the input box's field: a one-line text field like any other.
    Edit e{d.input, d.anchor, d.caret};
    editKey(
        e, k, [this] { return clipboard; }, [this](std::string_view t) { rt.setClipboardText(t); });
    d.input.swap(e.text);
    d.anchor = e.anchor;
    d.caret = e.caret;
}

// Pasted text goes into an input box's field while it has the focus, as typed characters;
// tabs and line ends become blanks, other control characters are dropped.
void Runtime::Impl::dialogPaste(Dialog& d, const std::string& lines) {
    for (const char pc : lines) {
        if (!d.fieldFocused() || d.done) return;
        int ch = static_cast<unsigned char>(pc);
        if (ch == '\t' || ch == '\n') ch = ' ';
        if (ch >= 32 && ch != 127) dialogKey(d, typedKey(ch));
    }
}

void Runtime::Impl::dialogMouse(Dialog& d, const MouseInput& m) {
    if (m.action != MouseInput::Action::Press || m.button != 1) return;
    if (m.row == d.buttonRow)
        for (size_t i = 0; i < d.buttons.size(); ++i)
            if (m.col >= d.buttonCols[i] && m.col < d.buttonCols[i] + d.buttonWidths[i])
                return finish(d, d.buttons[i].answer);
    if (d.isInputBox && m.row == d.fieldRow && m.col >= d.fieldCol &&
        m.col < d.fieldCol + d.fieldWidth) {
        d.focus = 0;
        d.caret =
            std::clamp(m.col - d.fieldCol + d.fieldScroll, 0, static_cast<int>(d.input.size()));
        d.anchor = d.caret;
    }
}

// ---- drawing

namespace {

// Places the box in the middle of the screen, as wide as its widest part; returns the
// width inside the frame's margins.
int placeBox(Dialog& d, const std::vector<std::string>& lines, int rows, int cols) {
    int inner = buttonsWidth(d);
    for (const auto& l : lines) inner = std::max(inner, static_cast<int>(l.size()));
    inner = std::max(inner, static_cast<int>(d.title.size()) + 4);
    if (d.isInputBox) inner = std::max(inner, 40);
    inner = std::min(inner, cols - 4);
    d.width = inner + 4;
    d.height = static_cast<int>(lines.size()) + (d.isInputBox ? 6 : 4);
    d.height = std::min(d.height, rows);
    d.top = std::max(0, (rows - d.height) / 2);
    d.left = std::max(0, (cols - d.width) / 2);
    return inner;
}

// The shadow, the double frame in the active border colours and the title on it.
void drawFrame(Painter& p, const Dialog& d, int inner) {
    const Theme& th = p.theme();
    if (p.setting(setting::Shadow) == -1) dropShadow(p, d.top, d.left, d.height, d.width);
    p.fill(d.top, d.left, d.height, d.width, ' ', th.windowFore, th.windowBack);
    p.box(d.top, d.left, d.height, d.width, p.setting(setting::ActiveBorderFore),
          p.setting(setting::ActiveBorderBack), true);
    if (d.title.empty()) return;
    const std::string t = " " + d.title.substr(0, static_cast<size_t>(inner - 2)) + " ";
    p.text(d.top, d.left + (d.width - static_cast<int>(t.size())) / 2, t,
           p.setting(setting::TitleFore), p.setting(setting::TitleBack));
}

// An input box's field on the given row, scrolled to show the caret, the selection marked.
void drawField(Painter& p, Dialog& d, int row, int inner) {
    const Theme& th = p.theme();
    d.fieldRow = row;
    d.fieldCol = d.left + 2;
    d.fieldWidth = inner;
    d.fieldScroll =
        viewStart(d.caret, d.fieldScroll, d.fieldWidth, static_cast<int>(d.input.size()));
    const int fieldBack = th.fieldBack(th.textBack, th.windowBack);
    const int lo = std::min(d.anchor, d.caret), hi = std::max(d.anchor, d.caret);
    const uint8_t attr = th.fieldAttr();
    p.fill(d.fieldRow, d.fieldCol, 1, d.fieldWidth, ' ', th.textFore, fieldBack, attr);
    for (int c = 0; c < d.fieldWidth; ++c) {
        const int pos = d.fieldScroll + c;
        if (pos >= static_cast<int>(d.input.size())) break;
        const bool sel = pos >= lo && pos < hi;
        p.put(d.fieldRow, d.fieldCol + c, static_cast<uint8_t>(d.input[static_cast<size_t>(pos)]),
              sel ? th.selectedFore : th.textFore, sel ? th.selectedBack : fieldBack, attr);
    }
}

// The buttons centred on the row above the bottom border, the focused one marked ► ◄.
void drawButtons(Painter& p, Dialog& d) {
    const Theme& th = p.theme();
    d.buttonRow = d.top + d.height - 2;
    int col = d.left + (d.width - buttonsWidth(d)) / 2;
    const int first = d.isInputBox ? 1 : 0;
    d.buttonCols.clear();
    d.buttonWidths.clear();
    for (size_t i = 0; i < d.buttons.size(); ++i) {
        const int w = buttonWidth(d.buttons[i]);
        const bool focused = d.focus == first + static_cast<int>(i);
        const int bf = focused ? th.selectedFore : p.setting(setting::ButtonFore);
        const int bb = focused ? th.selectedBack : th.buttonBack;
        p.fill(d.buttonRow, col, 1, w, ' ', bf, bb);
        p.put(d.buttonRow, col, focused ? 16 : '[', bf, bb);          // ► or [
        p.put(d.buttonRow, col + w - 1, focused ? 17 : ']', bf, bb);  // ◄ or ]
        p.caption(d.buttonRow, col + 2, d.buttons[i].caption, bf, bb);
        d.buttonCols.push_back(col);
        d.buttonWidths.push_back(w);
        col += w + kButtonGap;
    }
}

}  // namespace

// Draws the box and records where its field and buttons are, for the mouse.
void Runtime::Impl::drawDialog(Painter& p, Dialog& d) const {
    const std::vector<std::string> lines = shownLines(d, screen.rows(), screen.cols());
    const int inner = placeBox(d, lines, screen.rows(), screen.cols());
    drawFrame(p, d, inner);
    int row = d.top + 1;
    for (const auto& l : lines)
        p.text(row++, d.left + 2, l.substr(0, static_cast<size_t>(inner)), p.theme().windowFore,
               p.theme().windowBack);
    if (d.isInputBox) drawField(p, d, row + 1, inner);
    drawButtons(p, d);
}

}  // namespace ludrix::ui
