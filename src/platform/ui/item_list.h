// The items of a list box or of a combo box's list, as plain values: the items, the selected
// one and the first one shown, kept consistent as items come and go, and the item a key
// moves to, for both kinds. Part of platform/ui.h (the two controls hold one); the controls
// draw it (drawItems, in controls/look.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ludrix::ui {

struct KeyInput;

// The first visible row of a view of `rows` rows over `count` rows, kept within the rows
// (a list's items, a text's lines).
int clampTop(int top, int count, int rows);
// The first visible row that shows row i (i < 0: only kept within the rows).
int topShowing(int i, int top, int count, int rows);

class ItemList {
public:
    int count() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& items() const { return items_; }
    const std::string& at(int i) const;         // "" outside the list
    int selected() const { return selected_; }  // -1 for none
    int top() const { return top_; }            // the first item shown

    // Puts an item at index, or (-1) at the end, or in a sorted list after the items that do
    // not sort after it, without regard to case; the selection stays on its item. Throws
    // std::out_of_range, naming `who`, for an index outside 0..count.
    void insert(std::string_view item, int index, bool sorted, const std::string& who);
    // Removes an item; the selection is cleared when it was that item, else stays on its
    // item, and so does the first item shown. Throws std::out_of_range outside the list.
    void remove(int index, const std::string& who);
    void set(int index, std::string_view item, const std::string& who);
    void clear();                                 // no items, no selection, shown from the top
    void assign(std::vector<std::string> items);  // these items, no selection, from the top

    // Selects an item (-1 none) and scrolls a view of `rows` rows to show it. Throws
    // std::out_of_range, naming `who`, for an index outside -1..count-1.
    void select(int index, int rows, const std::string& who);
    // Selects the first item equal to the text, or none; the view stays.
    void selectEqual(std::string_view text);
    // The first item shown, kept within the list for a view of `rows` rows.
    void scrollTo(int top, int rows);
    void scrollToSelected(int rows);  // as little as shows the selected item

    // The item a key moves the selection to in a view of pageRows rows: the arrows, PgUp,
    // PgDn, Home, End, or a letter (the next item starting with it, round from the end to
    // the start); -2 when the key is no list key.
    int keyTarget(const KeyInput& k, int pageRows) const;

private:
    std::vector<std::string> items_;
    int selected_ = -1, top_ = 0;
};

bool lessNoCase(const std::string& a, const std::string& b);

}  // namespace ludrix::ui
