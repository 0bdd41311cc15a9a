/*
 * Draws characters and colours into a shared buffer of screen cells, through a rectangle with its
 * own origin and clip. Text, fills, captions, boxes and shadows all go through put, the one place
 * that writes a cell, so its clipping and colour masking hold for them all. A painter made by
 * within writes to the same buffer and can only narrow the clip. Painters keep pointers to the
 * cells, settings and theme, which must outlive them. The two caption functions at the end read
 * the same ampersand marks without drawing.
 */
#include "platform/ui/painter.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/colours.h"

namespace ludrix::ui {

Painter::Painter(std::vector<Cell>& screen, int screenRows, int screenCols,
                 const std::array<int, setting::Count>& settings, const Theme& theme)
    : screen_(&screen),
      rows_(screenRows),
      cols_(screenCols),
      height_(screenRows),
      width_(screenCols),
      clipTop_(0),
      clipLeft_(0),
      clipBottom_(screenRows),
      clipRight_(screenCols),
      settings_(&settings),
      theme_(&theme) {}

// The origin is not added to this painter's own, so a caller nesting rectangles adds originRow()
// and originCol(). The size stays as asked even when clipped: 20 columns from column 70 of 80
// report a width of 20, but only the first 10 show.
Painter Painter::within(int top, int left, int height, int width) const {
    Painter p = *this;
    p.top_ = top;
    p.left_ = left;
    p.height_ = std::max(0, height);
    p.width_ = std::max(0, width);
    p.clipTop_ = std::max(clipTop_, top);
    p.clipLeft_ = std::max(clipLeft_, left);
    p.clipBottom_ = std::min(clipBottom_, top + p.height_);
    p.clipRight_ = std::min(clipRight_, left + p.width_);
    // Rectangles that do not meet would leave the end before the start; this makes the clip empty
    // instead.
    if (p.clipBottom_ < p.clipTop_) p.clipBottom_ = p.clipTop_;
    if (p.clipRight_ < p.clipLeft_) p.clipRight_ = p.clipLeft_;
    return p;
}

void Painter::put(int row, int col, uint8_t ch, int fg, int bg, uint8_t attr) {
    const int r = top_ + row, c = left_ + col;
    // The clip starts as the screen and only shrinks, so this test also keeps the index below
    // inside the buffer. Callers may therefore pass negative or too large positions.
    if (r < clipTop_ || r >= clipBottom_ || c < clipLeft_ || c >= clipRight_) return;
    Cell& cell =
        (*screen_)[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
    cell.ch = ch;
    // Only the low four bits count, so 17 is stored as 1.
    cell.fg = static_cast<uint8_t>(fg & 15);
    cell.bg = static_cast<uint8_t>(bg & 15);
    cell.attr = attr;
}

void Painter::text(int row, int col, std::string_view pcText, int fg, int bg, uint8_t attr) {
    for (size_t i = 0; i < pcText.size(); ++i)
        put(row, col + static_cast<int>(i), static_cast<uint8_t>(pcText[i]), fg, bg, attr);
}

void Painter::fill(int row, int col, int height, int width, uint8_t ch, int fg, int bg,
                   uint8_t attr) {
    // A height or width of zero or less draws nothing, so callers need not check for small sizes.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) put(row + r, col + c, ch, fg, bg, attr);
}

int Painter::caption(int row, int col, std::string_view caption, int fg, int bg, bool enabled,
                     int maxWidth, uint8_t attr) {
    const int textFg = enabled ? fg : setting(setting::DisabledFore);
    const LetterLook key =
        accessLetterLook(setting(setting::AccessKeyFore), textFg, bg, theme_->colors);
    const int keyFg = enabled ? key.fg : textFg;
    const uint8_t keyAttr = enabled ? attr | kUnderline | (key.bold ? kBold : 0) : attr;
    int used = 0;
    bool marked = false;  // only the first access letter is highlighted
    for (size_t i = 0; i < caption.size(); ++i) {
        // The limit counts columns drawn, not bytes, so the ampersand of a mark costs nothing. A
        // negative limit means none.
        if (maxWidth >= 0 && used >= maxWidth) break;
        char ch = caption[i];
        bool isKey = false;
        // An ampersand at the very end has nothing to mark and is drawn as it is.
        if (ch == '&' && i + 1 < caption.size()) {
            ++i;
            ch = caption[i];
            // Later marks lose their ampersand but get no highlight, in step with accessLetter(),
            // which returns the first: "A&B&C" shows ABC with only B marked.
            isKey = ch != '&' && !marked;
            if (isKey) marked = true;
        }
        // Where the terminal can, the access letter is also underlined.
        put(row, col + used, static_cast<uint8_t>(ch), isKey ? keyFg : textFg, bg,
            isKey ? keyAttr : attr);
        ++used;
    }
    return used;
}

void Painter::box(int row, int col, int height, int width, int fg, int bg, bool doubleLine) {
    if (height < 1 || width < 1) return;
    const uint8_t h = doubleLine ? 205 : 196, v = doubleLine ? 186 : 179;
    const uint8_t tl = doubleLine ? 201 : 218, tr = doubleLine ? 187 : 191;
    const uint8_t bl = doubleLine ? 200 : 192, br = doubleLine ? 188 : 217;
    const int bottom = row + height - 1, right = col + width - 1;
    // The edges stop short of the corners, which are put last; a 2 by 2 box is corners only.
    for (int c = col + 1; c < right; ++c) {
        put(row, c, h, fg, bg);
        put(bottom, c, h, fg, bg);
    }
    for (int r = row + 1; r < bottom; ++r) {
        put(r, col, v, fg, bg);
        put(r, right, v, fg, bg);
    }
    put(row, col, tl, fg, bg);
    put(row, right, tr, fg, bg);
    put(bottom, col, bl, fg, bg);
    put(bottom, right, br, fg, bg);
}

void Painter::shadow(int row, int col, int height, int width) {
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c) {
            // Cells are read and written back with the same relative position; put() clips the
            // writing and clears their attributes.
            const Cell under = at(r, c);
            put(r, c, under.ch, theme_->shadowFore, theme_->shadowBack);
        }
}

// Bounded by the screen rather than the clip, so it can read cells this painter could not write.
Cell Painter::at(int row, int col) const {
    const int r = top_ + row, c = left_ + col;
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return Cell{};
    return (*screen_)[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
}

char accessLetter(std::string_view caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // Both ampersands are skipped, or the second would pass for a mark: "A && &B" gives 'B'.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // The cast matters because toupper is undefined for negative values, which a plain char
        // may hold.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

// The length equals the columns caption() uses without a limit, which the menu layout relies on.
// "&&" becomes "&", and a lone one at the end stays.
std::string plainCaption(std::string_view caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

}  // namespace ludrix::ui
