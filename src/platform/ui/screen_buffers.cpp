/*
 * Text for the bare screen goes through flowText, which calls back here to store a character or
 * feed a line. The composed screen takes another path: callers change back(), then sendChanges()
 * compares it with front_, writes the differing runs to the backend and copies them over, so that
 * both agree again. frontValid_ tells whether that comparison counts.
 */
#include "platform/ui/screen_buffers.h"

#include <algorithm>

namespace ludrix::ui {

namespace {
constexpr Cell kBareBlank{' ', 7, 0};
}  // namespace

BareScreen::BareScreen(int rows, int cols)
    : cells_(static_cast<size_t>(rows * cols), kBareBlank), rows_(rows), cols_(cols) {}

void BareScreen::resize(int rows, int cols) {
    std::vector<Cell> out(static_cast<size_t>(rows * cols), kBareBlank);
    // Old and new index use different widths: from 2x3 to 3x2, the cell at index 3 (row 1, column
    // 0) goes to index 2.
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            out[static_cast<size_t>(r * cols + c)] = cells_[static_cast<size_t>(r * cols_ + c)];
    cells_.swap(out);
    rows_ = rows;
    cols_ = cols;
    // The cursor stays on the screen, as locate() keeps it.
    row_ = std::min(row_, rows_ - 1);
    col_ = std::min(col_, cols_ - 1);
}

Cell BareScreen::blank() const {
    return Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
}

void BareScreen::clear() {
    std::fill(cells_.begin(), cells_.end(), blank());
    row_ = col_ = 0;
}

void BareScreen::locate(int row, int col) {
    row_ = std::clamp(row, 0, rows_ - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
}

void BareScreen::color(int fg, int bg) {
    if (fg >= 0) fg_ = fg & 15;
    if (bg >= 0) bg_ = bg & 15;
}

void BareScreen::lineFeed() {
    col_ = 0;
    if (++row_ < rows_) return;
    row_ = rows_ - 1;
    // The rows move towards the front, so the overlap does no harm to a forward move. With a
    // single row nothing moves and the fill blanks it.
    std::move(cells_.begin() + cols_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - cols_, cells_.end(), blank());
}

void BareScreen::print(std::string_view text, bool newLine) {
    // col_ goes by reference and may rest at cols_ after a full row, so filling the last row does
    // not scroll until more text or a line end comes.
    flowText(text, newLine, cols_, col_, [this] { lineFeed(); }, [this](char ch) {
        cells_[static_cast<size_t>(row_ * cols_ + col_)] =
            Cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    });
}

ScreenBuffers::ScreenBuffers(int rows, int cols)
    : bare(rows, cols),
      back_(static_cast<size_t>(rows * cols)),
      front_(back_.size()),
      rows_(rows),
      cols_(cols) {}

void ScreenBuffers::resize(int rows, int cols) {
    bare.resize(rows, cols);
    rows_ = rows;
    cols_ = cols;
    back_.assign(static_cast<size_t>(rows * cols), Cell{});
    front_.assign(back_.size(), Cell{});
    // The blank back now equals the blank front; without this nothing would be sent, although the
    // backend may still show old cells.
    frontValid_ = false;
    dirty_ = true;
}

void ScreenBuffers::sendChanges(Backend& backend) {
    const auto same = [this](const Cell* b, const Cell* f, int c) {
        return frontValid_ && b[c] == f[c];
    };
    for (int r = 0; r < rows_; ++r) {
        const Cell* b = &back_[static_cast<size_t>(r * cols_)];
        Cell* f = &front_[static_cast<size_t>(r * cols_)];
        int c = 0;
        while (c < cols_) {
            if (same(b, f, c)) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < cols_ && !same(b, f, end)) ++end;
            backend.write(r, c, b + c, end - c);
            std::copy(b + c, b + end, f + c);
            c = end;
        }
    }
    frontValid_ = true;
    dirty_ = false;
}

}  // namespace ludrix::ui
