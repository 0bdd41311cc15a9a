// Drawing into the runtime's screen of cells, clipped to a rectangle; coordinates are
// relative to the rectangle's origin. Controls and forms draw only through a Painter.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/cell.h"

namespace ludrix::ui {

// Colours of the parts that the eighteen screen settings do not cover.
struct Theme {
    int windowFore = 0, windowBack = 7;       // form surface, labels, frames
    int inactiveBorderFore = 0;               // border of a window that is not active
    int textFore = 0, textBack = 15;          // text boxes, lists, combos
    int selectedFore = 15, selectedBack = 1;  // selected list item / selected text
    int buttonBack = 7, focusFore = 15;       // buttons; the focused button's caption
    int shadowFore = 8, shadowBack = 0;       // what a shadow leaves of the cells under it
    // The colours the screen shows (Backend::colors()): 2 (none), 8, 16 or 256. With 8 a
    // bright colour shows as its dark half.
    int colors = 16;
    // The background of a text field or list on a surface: where only 8 colours show and
    // the two would look alike (white 15 shows as the grey 7 of a window), another colour.
    int fieldBack(int back, int surface) const {
        if (colors != 8 || (back & 7) != (surface & 7)) return back;
        return (surface & 7) == 3 ? 7 : 3;  // cyan, or grey on a cyan surface
    }
    // The attribute of the cells of a text field or list: without colours every field and
    // list is underlined, or it would look like the window it sits on.
    uint8_t fieldAttr() const { return colors <= 2 ? kUnderline : 0; }
};

class Painter {
public:
    Painter(std::vector<Cell>& screen, int screenRows, int screenCols,
            const std::array<int, setting::Count>& settings, const Theme& theme);

    // A painter for a sub-rectangle (screen coordinates of the origin, clip to it and to
    // this painter's clip).
    Painter within(int top, int left, int height, int width) const;
    int originRow() const { return top_; }
    int originCol() const { return left_; }
    int height() const { return height_; }
    int width() const { return width_; }

    // Every cell drawn gets its attributes anew (none unless given).
    void put(int row, int col, uint8_t ch, int fg, int bg, uint8_t attr = 0);
    void text(int row, int col, std::string_view pcText, int fg, int bg, uint8_t attr = 0);
    void fill(int row, int col, int height, int width, uint8_t ch, int fg, int bg,
              uint8_t attr = 0);
    // A caption with "&" marking its access letter, drawn as accessLetterLook() says for
    // the access-key colour (setting 0) and underlined unless disabled; "&&" is a plain
    // "&". Every cell also gets `attr`. Returns the columns used.
    int caption(int row, int col, std::string_view caption, int fg, int bg, bool enabled = true,
                int maxWidth = -1, uint8_t attr = 0);
    // A single-line box (┌─┐│└─┘) or double-line box (╔═╗║╚═╝).
    void box(int row, int col, int height, int width, int fg, int bg, bool doubleLine = false);
    // Darkens the cells of a rectangle as a shadow does (keeps their characters).
    void shadow(int row, int col, int height, int width);
    Cell at(int row, int col) const;  // a cell of the screen (relative), blank outside

    int setting(int i) const { return (*settings_)[static_cast<size_t>(i)]; }
    const Theme& theme() const { return *theme_; }

private:
    std::vector<Cell>* screen_;
    int rows_, cols_;
    int top_ = 0, left_ = 0, height_, width_;
    int clipTop_, clipLeft_, clipBottom_, clipRight_;  // screen cells, inclusive-exclusive
    const std::array<int, setting::Count>* settings_;
    const Theme* theme_;
};

// The access letter of a caption ("E&xit" gives 'X'), 0 for none.
char accessLetter(std::string_view caption);
// The caption without its ampersands ("E&xit" gives "Exit").
std::string plainCaption(std::string_view caption);

}  // namespace ludrix::ui
