// Text boxes, one-line and multi-line: the line editor on the box's text, the view that
// follows the caret, the mouse, and drawing with the caret and the selection.
#include <algorithm>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/controls/scroll_geometry.h"
#include "platform/ui/line_editor.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

namespace {

// The text area of a text box: a one-line box three or more rows high draws a border
// round its line.
struct TextArea {
    int top, left, rows, cols;
};

TextArea textArea(const TextBox& t) {
    if (!t.multiLine && t.height() >= 3 && t.width() >= 3)
        return {(t.height() - 1) / 2, 1, 1, t.width() - 2};
    return {0, 0, t.multiLine ? t.height() : 1, t.width()};
}

// The view of a text box after its caret moved to a line and column.
void followCaret(const TextArea& a, const std::vector<Span>& lines, int line, int col,
                 int& firstRow, int& firstCol) {
    firstRow = viewStart(line, firstRow, a.rows, static_cast<int>(lines.size()) - 1);
    firstCol = viewStart(col, firstCol, a.cols, lines[static_cast<size_t>(line)].length);
}

}  // namespace

TextBox::TextBox(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::TextBox, std::move(name), index, container) {}

// The text before any padding, as the editor and the view see it.
std::string TextBox::shownText() const {
    return std::string(field_.text());
}

void TextBox::setText(std::string_view t) {
    const bool changed = field_.value() != t;
    field_.set(t, multiLine);
    // The caret goes after the text, before a padded field's blanks: a padded name set into
    // a narrower box is seen from its start.
    selStart_ = anchor_ = field_.length();
    selLength_ = 0;
    scrollCol_ = 0;
    follow(selStart_);
    invalidate();
    if (changed) fire(onChange);
}

// The view after the caret moved to a position of the text.
void TextBox::follow(int caret) {
    const auto lines = splitLines(shownText(), multiLine);
    const int line = lineOf(lines, caret);
    followCaret(textArea(*this), lines, line, caret - lines[line].start, scrollRow_, scrollCol_);
}

void TextBox::setSelStart(int v) {
    Edit e{shownText(), 0, 0, multiLine};
    selStart_ = anchor_ = tidy(e, v);
    selLength_ = 0;
    follow(selStart_);
    invalidate();
}

void TextBox::setSelLength(int v) {
    selLength_ = std::clamp(v, 0, field_.length() - selStart_);
    anchor_ = selStart_;
    invalidate();
}

std::string TextBox::selText() const {
    return std::string(field_.text().substr(selStart_, selLength_));
}

void TextBox::setSelText(std::string_view t) {
    const std::string before = field_.value();
    std::string text = shownText();
    text.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), t);
    field_.edit(std::move(text));
    selStart_ = anchor_ = selStart_ + static_cast<int>(t.size());
    selLength_ = 0;
    invalidate();
    if (field_.value() != before) fire(onChange);
}

bool TextBox::handleKey(const KeyInput& k) {
    const int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    Edit e{shownText(), anchor_, caret, multiLine, locked, maxLength, textArea(*this).rows};
    Runtime& rt = form().runtime();
    const EditResult r = editKey(
        e, k, [&] { return rt.clipboardText(); },
        [&](std::string_view s) { rt.setClipboardText(s); });
    if (r == EditResult::Unused) return false;
    if (r == EditResult::Changed) field_.edit(std::move(e.text));  // a move keeps the padding
    anchor_ = e.anchor;
    selStart_ = e.lo();
    selLength_ = e.hi() - e.lo();
    follow(e.caret);
    invalidate();
    if (r == EditResult::Changed) fire(onChange);
    return true;
}

void TextBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    const TextArea a = textArea(*this);
    const std::string text = shownText();
    const auto lines = splitLines(text, multiLine);
    using A = MouseInput::Action;
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        if (!multiLine) return;
        scrollRow_ = clampTop(scrollRow_ + (m.action == A::WheelUp ? -3 : 3),
                              static_cast<int>(lines.size()), a.rows);
        invalidate();
        return;
    }
    if ((m.action != A::Press && m.action != A::Drag) || m.button != 1) return;
    // The text position under the pointer; a drag beyond the edges scrolls.
    const int r = std::clamp(scrollRow_ + row - a.top, 0, static_cast<int>(lines.size()) - 1);
    const int c = std::max(0, scrollCol_ + col - a.left);
    const int pos = lines[r].start + std::min(c, lines[r].length);
    const int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    Edit e{text, anchor_, caret, multiLine};
    const bool extend = m.action == A::Drag || (m.shift & kShiftMask) != 0;
    moveTo(e, pos, extend);
    if (m.action == A::Press && m.clicks == 2) {
        // A double click selects the word under the pointer.
        int lo = e.caret, hi = e.caret;
        while (isWordChar(text, lo - 1)) --lo;
        while (isWordChar(text, hi)) ++hi;
        e.anchor = lo;
        e.caret = hi;
    }
    anchor_ = e.anchor;
    selStart_ = e.lo();
    selLength_ = e.hi() - e.lo();
    follow(e.caret);
    invalidate();
    if (m.action == A::Press && m.clicks == 2) fire(onDblClick);
}

std::optional<std::pair<int, int>> TextBox::caretCell() const {
    if (!hasFocus() || !enabledAlong(*this)) return std::nullopt;
    const TextArea a = textArea(*this);
    const auto lines = splitLines(shownText(), multiLine);
    const int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    const int line = lineOf(lines, caret);
    return std::pair{a.top + line - scrollRow_, a.left + caret - lines[line].start - scrollCol_};
}

// The caret is drawn as a cell in reversed colours while the box has the focus.
void TextBox::draw(Painter& p) const {
    const Theme& th = p.theme();
    const bool on = enabledAlong(*this);
    const int bg = th.fieldBack(pick(backColor(), th.textBack), surfaceBack(*this, p));
    const int fg = on ? pick(foreColor(), th.textFore) : p.setting(setting::DisabledFore);
    const uint8_t attr = th.fieldAttr();
    p.fill(0, 0, height(), width(), ' ', fg, bg, attr);
    const TextArea a = textArea(*this);
    if (a.left > 0) p.box(0, 0, height(), width(), fg, bg);
    const std::string text = shownText();
    const auto lines = splitLines(text, multiLine);
    const int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    const bool focused = hasFocus() && on;
    for (int r = 0; r < a.rows; ++r) {
        const int li = scrollRow_ + r;
        if (li >= static_cast<int>(lines.size())) break;
        const Span& s = lines[li];
        for (int c = 0; c < a.cols; ++c) {
            const int col = scrollCol_ + c;
            const int pos = s.start + col;
            const bool inText = col < s.length;
            const uint8_t ch = inText ? static_cast<uint8_t>(text[pos]) : ' ';
            const bool selected = inText && pos >= selStart_ && pos < selStart_ + selLength_;
            int cf = selected ? th.selectedFore : fg, cb = selected ? th.selectedBack : bg;
            if (focused && pos == caret && col <= s.length) std::swap(cf, cb);
            p.put(a.top + r, a.left + c, ch, cf, cb, attr);
        }
    }
}

}  // namespace ludrix::ui
