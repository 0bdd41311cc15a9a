/*
 * Keeps a list's items, selected index and first visible index in step as items come and go. The
 * free functions hold the scroll arithmetic, which the class applies to its own state. The height
 * of the view isn't stored, so calls that scroll take it as an argument. keyTarget changes
 * nothing: unless it is -2, its result is an index that select accepts, and select then stores it
 * and scrolls.
 */
#include "platform/ui/item_list.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/ui.h"

namespace ludrix::ui {

namespace {

// The casts matter because toupper is undefined for negative values, which a plain char above 127
// can be.
bool sameLetter(const std::string& item, int ch) {
    return !item.empty() && std::toupper(static_cast<unsigned char>(item[0])) ==
                                std::toupper(static_cast<unsigned char>(ch));
}

void checkIndex(int i, int count, const std::string& who, const char* what) {
    if (i < 0 || i >= count)
        throw std::out_of_range(who + ": " + what + " index " + std::to_string(i) +
                                " is outside the list (" + std::to_string(count) + " items)");
}

}  // namespace

// The last page stays full: 10 items in 4 rows give a top of at most 6. A list shorter than the
// view gives 0, and a height below 1 counts as 1.
int clampTop(int top, int count, int rows) {
    return std::clamp(top, 0, std::max(0, count - std::max(1, rows)));
}

// The first visible item that shows item i.
int topShowing(int i, int top, int count, int rows) {
    if (i < 0) return clampTop(top, count, rows);
    if (i < top) top = i;
    // Scrolls down just far enough to make i the bottom row: i 7, top 2 and 4 rows give top 4,
    // showing 4 to 7.
    if (i >= top + rows) top = i - rows + 1;
    return clampTop(top, count, rows);
}

// Names differing only in case are equivalent here, and a prefix sorts before the longer name.
bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) <
               std::toupper(static_cast<unsigned char>(y));
    });
}

const std::string& ItemList::at(int i) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string none;
    return i >= 0 && i < count() ? items_[static_cast<size_t>(i)] : none;
}

void ItemList::insert(std::string_view item, int index, bool sorted, const std::string& who) {
    const int n = count();
    if (index < -1 || index > n)
        throw std::out_of_range(who + ": AddItem index " + std::to_string(index) +
                                " is outside the list (0 to " + std::to_string(n) + ")");
    std::string s(item);
    int at = index;
    // upper_bound relies on the items already being in lessNoCase order; an equivalent item goes
    // after those present.
    if (at == -1)
        at = sorted
                 ? static_cast<int>(std::upper_bound(items_.begin(), items_.end(), s, lessNoCase) -
                                    items_.begin())
                 : n;
    items_.insert(items_.begin() + at, std::move(s));
    // With no selection this never fires, since -1 is below any position.
    if (selected_ >= at) ++selected_;  // the selection stays on its item
}

void ItemList::remove(int index, const std::string& who) {
    checkIndex(index, count(), who, "RemoveItem");
    items_.erase(items_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    // When the top item itself goes, top_ stays and the following item moves into its place.
    if (top_ > index) --top_;
}

void ItemList::set(int index, std::string_view item, const std::string& who) {
    checkIndex(index, count(), who, "List");
    items_[static_cast<size_t>(index)] = std::string(item);
}

void ItemList::clear() {
    assign({});
}

void ItemList::assign(std::vector<std::string> items) {
    items_ = std::move(items);
    selected_ = -1;
    top_ = 0;
}

void ItemList::select(int index, int rows, const std::string& who) {
    if (index < -1 || index >= count())
        throw std::out_of_range(who + ": ListIndex " + std::to_string(index) +
                                " is outside the list (" + std::to_string(count()) + " items)");
    selected_ = index;
    scrollToSelected(rows);
}

void ItemList::selectEqual(std::string_view text) {
    const auto it = std::find(items_.begin(), items_.end(), text);
    selected_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void ItemList::scrollTo(int top, int rows) {
    top_ = clampTop(top, count(), rows);
}

void ItemList::scrollToSelected(int rows) {
    top_ = topShowing(selected_, top_, count(), rows);
}

int ItemList::keyTarget(const KeyInput& k, int pageRows) const {
    const int n = count(), current = selected_;
    if ((k.shift & (kAltMask | kCtrlMask)) != 0) return -2;
    if (k.ch > ' ' && k.ch != 127) {
        // The next item starting with the letter typed, round from the end to the start.
        for (int step = 1; step <= n; ++step) {
            // With nothing selected, step 1 gives index 0. Step n comes back to the current item,
            // so it is tried last.
            const int i = (std::max(current, -1) + step + n) % n;
            if (sameLetter(items_[static_cast<size_t>(i)], k.ch)) return i;
        }
        return current;
    }
    if (k.ch != 0) return -2;
    // Paging keeps one row of the old view in sight: 10 rows move by 9.
    const int page = std::max(1, pageRows - 1);
    const int last = n - 1;
    switch (k.keyCode) {
        case key::Up:
            return n == 0 ? current : std::max(0, current - 1);
        case key::Down:
            return n == 0 ? current : std::min(last, current + 1);
        case key::PageUp:
            return n == 0 ? current : std::max(0, current - page);
        case key::PageDown:
            return n == 0 ? current : std::min(last, std::max(0, current + page));
        case key::Home:
            return n == 0 ? current : 0;
        case key::End:
            return n == 0 ? current : last;
        default:
            return -2;
    }
}

}  // namespace ludrix::ui
