/*
 * Holds the rules that a list of strings follows: an order that ignores case, the place of a new
 * item, index checks, the item a key leads to, and the drawing of the rows. The functions keep no
 * state: the caller passes in the items, the current index and the first row shown, and acts on
 * what comes back. insertPlace searches with lessNoCase, so a sorted list must already be in that
 * order. navigate only answers with an index or -2; it neither selects nor scrolls.
 */
#include "platform/ui/controls/item_list.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/controls/look.h"
#include "platform/ui/controls/scroll_geometry.h"

namespace ludrix::ui {

namespace {

bool sameLetter(const std::string& item, int ch) {
    // toupper is defined only for EOF and values that fit an unsigned char, so a character above
    // 127 in a signed char must be cast first.
    return !item.empty() && std::toupper(static_cast<unsigned char>(item[0])) ==
                                std::toupper(static_cast<unsigned char>(ch));
}

}  // namespace

// Of two items that differ only in case neither is less, so a stable sort leaves them in the order
// given.
bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) <
               std::toupper(static_cast<unsigned char>(y));
    });
}

// Where addItem puts an item: at the index given, else at the end, or in a sorted list
// after the items that do not sort after it.
int insertPlace(const std::vector<std::string>& items, std::string_view item, int index,
                bool sorted, const std::string& who) {
    const int n = static_cast<int>(items.size());
    if (index < -1 || index > n)
        throw std::out_of_range(who + ": AddItem index " + std::to_string(index) +
                                " is outside the list (0 to " + std::to_string(n) + ")");
    // A given index wins over sorted; n itself appends, and -1 means that none was given.
    if (index >= 0) return index;
    if (!sorted) return n;
    const std::string s(item);
    // Finds the first item greater than the new one: "APPLE" added to {"apple", "Bob"} gets place
    // 1, after its equal.
    return static_cast<int>(std::upper_bound(items.begin(), items.end(), s, lessNoCase) -
                            items.begin());
}

void checkIndex(int i, int count, const std::string& who, const char* what) {
    // Unlike in insertPlace, count itself is refused, so an empty list rejects every index.
    if (i < 0 || i >= count)
        throw std::out_of_range(who + ": " + what + " index " + std::to_string(i) +
                                " is outside the list (" + std::to_string(count) + " items)");
}

// The item a navigation key moves to, from the current index (-1 for none); -2 when the
// key is not a list key.
int navigate(const std::vector<std::string>& items, int current, int pageRows, const KeyInput& k) {
    const int n = static_cast<int>(items.size());
    if ((k.shift & (kAltMask | kCtrlMask)) != 0) return -2;
    if (k.ch > ' ' && k.ch != 127) {
        // The next item starting with the letter typed, round from the end to the start.
        for (int step = 1; step <= n; ++step) {
            // The search starts one past the current item and comes to that item last: with 4
            // items and current 2 it tries 3, 0, 1, 2. With none selected it starts at 0.
            const int i = (std::max(current, -1) + step + n) % n;
            if (sameLetter(items[i], k.ch)) return i;
        }
        // Without a match the answer is the current index, not -2: the key counts as a list key
        // though nothing moves.
        return current;
    }
    if (k.ch != 0) return -2;
    // A page is one row short of the view, so one row stays in sight; the minimum of 1 lets a
    // one-row list move too.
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

void drawItems(Painter& p, int row, int height, int width, const std::vector<std::string>& items,
               int top, int selected, bool enabled, int foreColor, int backColor, int surface) {
    const Theme& th = p.theme();
    const int bg = th.fieldBack(pick(backColor, th.textBack), surface);
    const int fg = enabled ? pick(foreColor, th.textFore) : p.setting(setting::DisabledFore);
    const int n = static_cast<int>(items.size());
    const bool bar = n > height && width >= 2;
    const int itemWidth = bar ? width - 1 : width;
    p.fill(row, 0, height, width, ' ', fg, bg);
    for (int r = 0; r < height && top + r < n; ++r) {
        const int i = top + r;
        const bool sel = i == selected;
        const int cf = sel ? th.selectedFore : fg, cb = sel ? th.selectedBack : bg;
        p.fill(row + r, 0, 1, itemWidth, ' ', cf, cb);
        p.text(row + r, 0, std::string_view(items[i]).substr(0, itemWidth), cf, cb);
    }
    if (bar) drawBar(p, row, width - 1, height, true, top, n - height);
}

}  // namespace ludrix::ui
