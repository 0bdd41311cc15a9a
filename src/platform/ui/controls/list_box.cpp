// List boxes: items, the selection and the first visible item; keys, mouse and drawing.
#include <algorithm>
#include <stdexcept>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/controls/scroll_geometry.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

ListBox::ListBox(Form& f, std::string name, int index, Frame* container)
    : ListBox(f, Kind::ListBox, std::move(name), index, container) {}

// Takes the kind as a parameter so that a derived list, such as FileListBox, can pass its own.
ListBox::ListBox(Form& f, Kind kind, std::string name, int index, Frame* container)
    : Control(f, kind, std::move(name), index, container) {}

void ListBox::addItem(std::string_view item, int index) {
    list_.insert(item, index, sorted, name());
    invalidate();
}

void ListBox::removeItem(int index) {
    list_.remove(index, name());
    // Asks for the same first row again because the list is now shorter: 10 items in 4 rows can
    // start at 6, but 9 items only at 5.
    list_.scrollTo(list_.top(), height());
    invalidate();
}

void ListBox::clear() {
    list_.clear();
    invalidate();
}

void ListBox::setItems(std::vector<std::string> items) {
    // An item added to a sorted list goes after those that do not sort after it.
    if (sorted) std::stable_sort(items.begin(), items.end(), lessNoCase);
    list_.assign(std::move(items));
    invalidate();
}

void ListBox::setList(int i, std::string_view item) {
    list_.set(i, item, name());
    invalidate();
}

// Fires Click even when item i is already selected, so callers that want no repeat compare with
// listIndex() first. Selecting comes before firing, so the handler runs with the new selection in
// place; -1 fires nothing.
void ListBox::setListIndex(int i) {
    list_.select(i, height(), name());
    invalidate();
    if (i >= 0) fire(onClick);
}

std::string ListBox::text() const {
    return list(listIndex());
}

void ListBox::setTopIndex(int i) {
    list_.scrollTo(i, height());
    invalidate();
}

void ListBox::draw(Painter& p) const {
    drawItems(p, 0, height(), width(), list_, enabledAlong(*this), foreColor(), backColor(),
              surfaceBack(*this, p));
}

bool ListBox::handleKey(const KeyInput& k) {
    const int target = list_.keyTarget(k, height());
    if (target == -2) return false;
    // A key that leads to the current item, such as Down on the last one, is still taken but fires
    // no Click.
    if (target != listIndex()) setListIndex(target);
    return true;
}

void ListBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    using A = MouseInput::Action;
    const int n = listCount();
    // The wheel is handled before the button test, so it scrolls whatever button the action
    // carries; the selection stays.
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        setTopIndex(topIndex() + (m.action == A::WheelUp ? -3 : 3));
        return;
    }
    if (m.button != 1) return;
    // The same condition as in drawItems; if the two differed, presses in the last column would be
    // taken for the wrong thing.
    const bool bar = n > height() && width() >= 2;
    if (bar && col == width() - 1 && (m.action == A::Press || m.action == A::Drag)) {
        setTopIndex(barScroll(m, row, height(), topIndex(), n));
        return;
    }
    if (m.action == A::Drag) {
        // Dragging past the top or bottom edge moves the selection on by one.
        int i = topIndex() + std::clamp(row, -1, height());
        // With top 2 and height 5, a drag to row 9 counts as row 5 and gives item 7, the first one
        // below the view.
        i = std::clamp(i, 0, n - 1);
        if (n > 0 && i != listIndex()) setListIndex(i);
        return;
    }
    if (m.action != A::Press || row < 0 || row >= height()) return;
    const int i = topIndex() + row;
    // Blank rows under a short list select nothing: with 3 items, a press on row 4 ends here.
    if (i >= n) return;
    if (m.clicks == 2) {
        // The first press of the double click already selected the item.
        if (i != listIndex()) setListIndex(i);
        fire(onDblClick);
    } else {
        setListIndex(i);
    }
}

}  // namespace ludrix::ui
