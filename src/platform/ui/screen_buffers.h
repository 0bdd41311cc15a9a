// The runtime's cells: the bare screen that text-mode output prints on, and the two
// screens of a flush (the one being composed and the one the backend shows), of which only
// the cells that changed are sent on.
#pragma once
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace ludrix::ui {

// What cls, locate, color and print leave on the screen: shown when the windows are
// hidden or the desktop has no pattern. Positions are 0-based; printing past the last
// column goes on in the next row, and past the last row scrolls the screen up by one row.
class BareScreen {
public:
    BareScreen(int rows, int cols);

    // A new size: what fits stays, new cells are blank in grey on black.
    void resize(int rows, int cols);
    // Blanks every cell in the current colours; the cursor goes to the top left.
    void clear();
    // Moves the cursor, kept on the screen.
    void locate(int row, int col);
    // The colours of what is printed next (0-15); a negative value keeps that colour.
    void color(int fg, int bg);
    // Prints PC text at the cursor; '\n' starts a new line, '\r' is ignored.
    void print(std::string_view text, bool newLine);

    const std::vector<Cell>& cells() const { return cells_; }

private:
    Cell blank() const;
    void lineFeed();

    std::vector<Cell> cells_;
    int rows_, cols_;
    int row_ = 0, col_ = 0, fg_ = 7, bg_ = 0;
};

// The screen being composed (back) and what the backend shows (front). invalidate() says
// the windows must be composed anew; sendChanges() writes to the backend only the runs of
// cells in which back differs from front (all of them after a resize).
class ScreenBuffers {
public:
    ScreenBuffers(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // A new size: both screens are blank and the next flush sends every cell.
    void resize(int rows, int cols);

    void invalidate() { dirty_ = true; }
    // Nothing changed since the last flush, and the backend shows all of it.
    bool upToDate() const { return !dirty_ && frontValid_; }

    std::vector<Cell>& back() { return back_; }
    const std::vector<Cell>& back() const { return back_; }
    void sendChanges(Backend& backend);

    BareScreen bare;

private:
    std::vector<Cell> back_, front_;
    int rows_, cols_;
    bool frontValid_ = false;
    bool dirty_ = true;
};

}  // namespace ludrix::ui
