// Surfaces printed on: a form's surface behind its controls and a picture box keep the
// text printed on them in cells of their own until cleared. Cells printed in the owner's
// default colours keep a marker instead, so that they follow the screen's colours when
// those change. Part of platform/ui.h (forms and picture boxes hold one); windows print
// through Form::print and PictureBox::print.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/cell.h"

namespace ludrix::ui {

class Painter;

// Printing text at a cursor that flows on: CR is skipped, LF and a character past the last
// of `cols` columns start the next row (lineFeed: the column goes back to 0 and the row on,
// or the screen scrolls), and newLine ends the text with one more line feed. put places
// one character at the cursor.
void flowText(std::string_view text, bool newLine, int cols, int& col,
              const std::function<void()>& lineFeed, const std::function<void(char)>& put);

class Surface {
public:
    static constexpr uint8_t kOwnColour = 0xFF;
    // The colour a cell keeps: 0-15, or kOwnColour for kDefaultColor.
    static uint8_t colourOf(int c) {
        return c == kDefaultColor ? kOwnColour : static_cast<uint8_t>(c & 15);
    }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool empty() const { return cells_.empty(); }
    // rows x cols cells, all `blank`.
    void reset(int rows, int cols, Cell blank);
    // rows x cols blanks in the owner's colours, unless it has that many cells already.
    void fit(int rows, int cols);
    void fill(Cell blank);

    // Text on one row from a column, cut at the edges.
    void putText(int row, int col, std::string_view text, uint8_t fg, uint8_t bg);
    // Text at a cursor that flows on to the next rows (see flowText); rows below the last
    // are not kept.
    void print(int& row, int& col, std::string_view text, bool newLine, uint8_t fg, uint8_t bg);

    // A cell with the owner's colours in place of the markers; Cell{} outside.
    Cell at(int row, int col, int fg, int bg) const;
    void draw(Painter& p, int fg, int bg) const;

private:
    int rows_ = 0, cols_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace ludrix::ui
