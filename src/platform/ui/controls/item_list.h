// The items of a list box or of a combo box's list: where an item goes, index checks, the
// item a key moves to, and drawing a column of items. Inside the runtime only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

bool lessNoCase(const std::string& a, const std::string& b);
// Where addItem puts an item: at the index given, else at the end, or in a sorted list
// after the items that do not sort after it. Throws std::out_of_range for an index outside.
int insertPlace(const std::vector<std::string>& items, std::string_view item, int index,
                bool sorted, const std::string& who);
void checkIndex(int i, int count, const std::string& who, const char* what);
// The item a navigation key moves to, from the current index (-1 for none); -2 when the
// key is not a list key.
int navigate(const std::vector<std::string>& items, int current, int pageRows, const KeyInput& k);
// Draws a column of items (with a scroll bar when they do not fit) into a rectangle.
void drawItems(Painter& p, int row, int height, int width, const std::vector<std::string>& items,
               int top, int selected, bool enabled, int foreColor, int backColor, int surface);

}  // namespace ludrix::ui
