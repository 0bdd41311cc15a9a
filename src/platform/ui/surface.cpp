/*
 * flowText decides where lines break and leaves rows to its callbacks, so one loop serves both a
 * screen that scrolls and a surface whose cursor runs on below its cells. Surface stores its cells
 * row by row, with colours that may be the kOwnColour marker; draw() reads them through at(),
 * which puts the caller's colours in place of the markers.
 */
#include "platform/ui/surface.h"

#include <algorithm>

#include "platform/ui/painter.h"

namespace ludrix::ui {

void flowText(std::string_view text, bool newLine, int cols, int& col,
              const std::function<void()>& lineFeed, const std::function<void(char)>& put) {
    for (char ch : text) {
        if (ch == '\r') continue;
        if (ch == '\n') {
            lineFeed();
            continue;
        }
        // Checked before the character, not after it: with 3 columns, "cde" leaves col at 3, and a
        // '\n' coming next gives one line feed instead of two.
        if (col >= cols) lineFeed();  // long lines go on in the next row
        put(ch);
        ++col;
    }
    if (newLine) lineFeed();
}

void Surface::reset(int rows, int cols, Cell blank) {
    rows_ = std::max(0, rows);
    cols_ = std::max(0, cols);
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), blank);
}

// Cells of the same number keep what they show (read in rows of the new width).
void Surface::fit(int rows, int cols) {
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    // Only the product is compared, so going from 2x3 to 3x2 keeps the cells, while 3x3 starts
    // again with blanks.
    if (cells_.size() != static_cast<size_t>(rows) * static_cast<size_t>(cols)) {
        reset(rows, cols, Cell{' ', kOwnColour, kOwnColour});
        return;
    }
    rows_ = rows;
    cols_ = cols;
}

void Surface::fill(Cell blank) {
    std::fill(cells_.begin(), cells_.end(), blank);
}

void Surface::putText(int row, int col, std::string_view text, uint8_t fg, uint8_t bg) {
    if (row < 0 || row >= rows_) return;
    for (size_t i = 0; i < text.size(); ++i) {
        // The wide type keeps a large col plus the index from overflowing. A col of -2 skips the
        // first two characters.
        const long long c = static_cast<long long>(col) + static_cast<long long>(i);
        if (c < 0) continue;
        if (c >= cols_) break;
        cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(c)] =
            Cell{static_cast<uint8_t>(text[i]), fg, bg};
    }
}

void Surface::print(int& row, int& col, std::string_view text, bool newLine, uint8_t fg,
                    uint8_t bg) {
    const auto lineFeed = [&] {
        col = 0;
        ++row;
    };
    const auto put = [&](char ch) {
        // A row outside the surface drops the character, but flowText still advances the cursor.
        if (row >= 0 && row < rows_ && col >= 0)
            cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) +
                   static_cast<size_t>(col)] = Cell{static_cast<uint8_t>(ch), fg, bg};
    };
    flowText(text, newLine, cols_, col, lineFeed, put);
}

Cell Surface::at(int row, int col, int fg, int bg) const {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return Cell{};
    // A copy: the stored cell keeps its markers, so a later call with other colours gets those.
    Cell c =
        cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)];
    if (c.fg == kOwnColour) c.fg = static_cast<uint8_t>(fg);
    if (c.bg == kOwnColour) c.bg = static_cast<uint8_t>(bg);
    return c;
}

void Surface::draw(Painter& p, int fg, int bg) const {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            const Cell cell = at(r, c, fg, bg);
            p.put(r, c, cell.ch, cell.fg, cell.bg);
        }
}

}  // namespace ludrix::ui
