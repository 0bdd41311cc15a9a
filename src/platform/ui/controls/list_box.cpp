// List boxes: items, the selection and the first visible item; keys, mouse and drawing.
#include <algorithm>
#include <stdexcept>

#include "platform/ui.h"
#include "platform/ui/controls/item_list.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/controls/scroll_geometry.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

ListBox::ListBox(Form& f, std::string name, int index, Frame* container)
    : ListBox(f, Kind::ListBox, std::move(name), index, container) {}

ListBox::ListBox(Form& f, Kind kind, std::string name, int index, Frame* container)
    : Control(f, kind, std::move(name), index, container) {}

void ListBox::addItem(std::string_view item, int index) {
    const int at = insertPlace(items_, item, index, sorted, name());
    items_.insert(items_.begin() + at, std::string(item));
    if (listIndex_ >= at) ++listIndex_;  // the selection stays on its item
    invalidate();
}

void ListBox::removeItem(int index) {
    checkIndex(index, listCount(), name(), "RemoveItem");
    items_.erase(items_.begin() + index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    if (topIndex_ > index) --topIndex_;
    topIndex_ = clampTop(topIndex_, listCount(), height());
    invalidate();
}

void ListBox::clear() {
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    invalidate();
}

const std::string& ListBox::list(int i) const {
    static const std::string none;
    return i >= 0 && i < listCount() ? items_[i] : none;
}

void ListBox::setList(int i, std::string_view item) {
    checkIndex(i, listCount(), name(), "List");
    items_[i] = std::string(item);
    invalidate();
}

void ListBox::setListIndex(int i) {
    if (i < -1 || i >= listCount())
        throw std::out_of_range(name() + ": ListIndex " + std::to_string(i) +
                                " is outside the list (" + std::to_string(listCount()) + " items)");
    listIndex_ = i;
    topIndex_ = topShowing(i, topIndex_, listCount(), height());
    invalidate();
    if (i >= 0) fire(onClick);
}

std::string ListBox::text() const {
    return list(listIndex_);
}

void ListBox::setTopIndex(int i) {
    topIndex_ = clampTop(i, listCount(), height());
    invalidate();
}

void ListBox::draw(Painter& p) const {
    drawItems(p, 0, height(), width(), items_, topIndex_, listIndex_, enabledAlong(*this),
              foreColor(), backColor(), surfaceBack(*this, p));
}

bool ListBox::handleKey(const KeyInput& k) {
    const int target = navigate(items_, listIndex_, height(), k);
    if (target == -2) return false;
    if (target != listIndex_) setListIndex(target);
    return true;
}

void ListBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    using A = MouseInput::Action;
    const int n = listCount();
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        setTopIndex(topIndex_ + (m.action == A::WheelUp ? -3 : 3));
        return;
    }
    if (m.button != 1) return;
    const bool bar = n > height() && width() >= 2;
    if (bar && col == width() - 1 && (m.action == A::Press || m.action == A::Drag)) {
        setTopIndex(barScroll(m, row, height(), topIndex_, n));
        return;
    }
    if (m.action == A::Drag) {
        // Dragging past the top or bottom edge moves the selection on by one.
        int i = topIndex_ + std::clamp(row, -1, height());
        i = std::clamp(i, 0, n - 1);
        if (n > 0 && i != listIndex_) setListIndex(i);
        return;
    }
    if (m.action != A::Press || row < 0 || row >= height()) return;
    const int i = topIndex_ + row;
    if (i >= n) return;
    if (m.clicks == 2) {
        // The first press of the double click already selected the item.
        if (i != listIndex_) setListIndex(i);
        fire(onDblClick);
    } else {
        setListIndex(i);
    }
}

}  // namespace ludrix::ui
