// Combo boxes: a text (editable, or one of the items) and a drop-down list of items,
// shown inside the box when it is taller than one row, else as an overlay below it.
#include <algorithm>
#include <stdexcept>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/controls/scroll_geometry.h"
#include "platform/ui/line_editor.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

namespace {
constexpr int kDropRows = 8;  // items shown by an open drop-down list
}

ComboBox::ComboBox(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::ComboBox, std::move(name), index, container) {}

void ComboBox::addItem(std::string_view item, int index) {
    list_.insert(item, index, false, name());
    invalidate();
}

// The open list keeps showing from the same row (less the rows the list no longer has).
void ComboBox::removeItem(int index) {
    const int top = list_.top();
    list_.remove(index, name());
    list_.scrollTo(top, kDropRows);
    invalidate();
}

// Clearing the list keeps the text (an editable combo's text is its own).
void ComboBox::clear() {
    list_.clear();
    invalidate();
}

void ComboBox::setListIndex(int i) {
    list_.select(i, kDropRows, name());
    const std::string t = list_.at(i);
    const bool changed = field_.value() != t;
    field_.set(t);
    caret_ = field_.length();
    invalidate();
    if (changed) fire(onChange);
    if (i >= 0) fire(onClick);
}

void ComboBox::setText(std::string_view t) {
    const bool changed = field_.value() != t;
    field_.set(t);
    caret_ = field_.length();
    list_.selectEqual(field_.value());
    invalidate();
    if (changed) fire(onChange);
}

// The open list shows below the box inside the control's own rectangle when the control
// is taller than one row; otherwise it is navigated with the keys while the box shows the
// current item.
void ComboBox::draw(Painter& p) const {
    drawBox(p);
    if (dropped_ && hasFocus() && enabledAlong(*this) && height() > 1) drawList(p, height() - 1);
}

void ComboBox::drawList(Painter& p, int rows) const {
    drawItems(p, 1, rows, width(), list_, enabledAlong(*this), foreColor(), backColor(),
              surfaceBack(*this, p));
}

void ComboBox::drawBox(Painter& p) const {
    const Theme& th = p.theme();
    const bool on = enabledAlong(*this);
    const bool focused = hasFocus() && on;
    const int bg = th.fieldBack(pick(backColor(), th.textBack), surfaceBack(*this, p));
    const int fg = on ? pick(foreColor(), th.textFore) : p.setting(setting::DisabledFore);
    const int boxWidth = std::max(0, width() - 1);
    const bool editable = style == Style::DropDownCombo;
    const int tf = focused && !editable ? th.selectedFore : fg;
    const int tb = focused && !editable ? th.selectedBack : bg;
    const uint8_t attr = th.fieldAttr();
    p.fill(0, 0, 1, boxWidth, ' ', tf, tb, attr);
    const int first = firstShown();
    const std::string_view text = field_.text();
    p.text(0, 0, text.substr(std::min<size_t>(first, text.size()), boxWidth), tf, tb, attr);
    if (focused && editable && caret_ - first < boxWidth) {
        const int c = caret_ - first;
        const uint8_t ch = caret_ < static_cast<int>(text.size()) ? text[caret_] : ' ';
        p.put(0, c, ch, bg, fg, attr);
    }
    // The arrow points up while the list is open.
    if (width() >= 1)
        p.put(0, width() - 1, dropped_ && focused ? 24 : 25, p.setting(setting::ScrollFore),
              p.setting(setting::ScrollBack));
}

// The focused editable box scrolls to keep its caret in view; otherwise the text shows
// from its start.
int ComboBox::firstShown() const {
    const bool editable = style == Style::DropDownCombo;
    if (!editable || !hasFocus() || !enabledAlong(*this)) return 0;
    return std::max(0, caret_ - (std::max(0, width() - 1) - 1));
}

std::optional<std::pair<int, int>> ComboBox::caretCell() const {
    const int col = caret_ - firstShown();
    if (style != Style::DropDownCombo || !hasFocus() || !enabledAlong(*this) || col >= width() - 1)
        return std::nullopt;
    return std::pair{0, col};
}

void ComboBox::closeList() {
    dropped_ = false;
    invalidate();
}

// The overlay list: up to eight rows below the box, as many as the screen has room for.
int ComboBox::overlayRows() const {
    const int below = form().runtime().rows() - screenRect().top - 1;
    return std::clamp(std::min(listCount(), kDropRows), 1, std::max(1, below));
}

void ComboBox::drawOverlay(Painter& screen) const {
    const Rect r = screenRect();
    const int rows = overlayRows();
    Painter p = screen.within(r.top, r.left, 1 + rows, r.width);
    drawBox(p);
    if (hasFocus() && enabledAlong(*this)) drawList(p, rows);
}

// A click elsewhere than on the box or its list closes the list (and goes on to where it
// was made).
bool ComboBox::overlayMouse(const MouseInput& m) {
    const Rect r = screenRect();
    const int rows = overlayRows();
    const bool inColumns = m.col >= r.left && m.col < r.left + r.width;
    if (inColumns && m.row > r.top && m.row <= r.top + rows) {
        if (enabledAlong(*this)) listMouse(m, m.row - r.top, m.col - r.left, rows);
        return true;
    }
    if (m.action == MouseInput::Action::Press && !(inColumns && m.row == r.top)) closeList();
    return false;
}

bool ComboBox::handleKey(const KeyInput& k) {
    const bool alt = (k.shift & kAltMask) != 0;
    if (k.ch == 0 && ((alt && k.keyCode == key::Down) || (!alt && k.keyCode == key::F4))) {
        dropped_ = !dropped_ || (alt && k.keyCode == key::Down);
        list_.scrollToSelected(kDropRows);
        invalidate();
        return true;
    }
    if (dropped_) {
        if ((k.ch == 0 && alt && k.keyCode == key::Up) || k.ch == 27 || k.ch == 13) {
            dropped_ = false;
            invalidate();
            return true;
        }
        if (k.ch == 9) {  // Tab closes the list and moves on
            dropped_ = false;
            invalidate();
            return false;
        }
    }
    if (alt) return false;
    // Up / Down (and, in the open list, the paging keys) step through the items; each step
    // sets the text and runs Click.
    const bool stepKey =
        k.ch == 0 && (k.keyCode == key::Up || k.keyCode == key::Down ||
                      (dropped_ && (k.keyCode == key::PageUp || k.keyCode == key::PageDown)));
    const bool editable = style == Style::DropDownCombo;
    const bool listKey =
        stepKey || (!editable && k.ch == 0 && (k.keyCode == key::Home || k.keyCode == key::End)) ||
        (!editable && k.ch > ' ' && k.ch != 127);
    if (listKey) {
        const int target = list_.keyTarget(k, kDropRows);
        if (target >= 0 && target != listIndex()) setListIndex(target);
        return true;
    }
    if (!editable) return false;
    Edit e{std::string(field_.text()), caret_, caret_};
    Runtime& rt = form().runtime();
    const EditResult r = editKey(
        e, k, [&] { return rt.clipboardText(); },
        [&](std::string_view s) { rt.setClipboardText(s); });
    if (r == EditResult::Unused) return false;
    caret_ = e.caret;
    invalidate();
    if (r == EditResult::Changed) {
        field_.edit(std::move(e.text));
        list_.selectEqual(field_.value());
        fire(onChange);
    }
    return true;
}

void ComboBox::listMouse(const MouseInput& m, int row, int col, int rows) {
    using A = MouseInput::Action;
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        list_.scrollTo(list_.top() + (m.action == A::WheelUp ? -3 : 3), rows);
        invalidate();
        return;
    }
    if (m.action != A::Press || m.button != 1) return;
    if (listCount() > rows && col == width() - 1) {
        list_.scrollTo(barScroll(m, row - 1, rows, list_.top(), listCount()), rows);
        invalidate();
        return;
    }
    const int i = list_.top() + row - 1;
    if (i < listCount()) {
        dropped_ = false;
        setListIndex(i);
        if (m.clicks == 2) fire(onDblClick);
    }
}

void ComboBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    using A = MouseInput::Action;
    if (dropped_ && height() > 1 && row >= 1) {
        listMouse(m, row, col, height() - 1);
        return;
    }
    if (m.action != A::Press || m.button != 1 || row != 0) return;
    if (col >= width() - 1 || style == Style::DropDownList) {
        dropped_ = !dropped_;
        list_.scrollToSelected(kDropRows);
        invalidate();
        return;
    }
    caret_ = std::clamp(firstShown() + col, 0, field_.length());
    invalidate();
    if (m.clicks == 2) fire(onDblClick);
}

}  // namespace ludrix::ui
