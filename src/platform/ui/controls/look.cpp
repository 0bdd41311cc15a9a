/*
 * Works out the colours and the enabled state of a control from its own settings and those around
 * it, and draws the parts that several kinds share. The lookups climb the container chain, then
 * fall back to the form and last to the theme. Everything is read afresh at each call, so a
 * changed frame or form shows at the next drawing.
 */
#include "platform/ui/controls/look.h"

#include <string>
#include <vector>

#include "platform/ui/controls/scroll_geometry.h"

namespace ludrix::ui {

// The walk starts at the control itself, and one disabled frame at any depth disables what it
// holds.
bool enabledAlong(const Control& c) {
    for (const Control* x = &c; x != nullptr; x = x->container())
        if (!x->enabled()) return false;
    return true;
}

// Starts at the container, since callers try the control's own colour first. Frames without a
// colour are passed over, so an outer frame's colour shows through.
int surfaceBack(const Control& c, const Painter& p) {
    for (const Control* x = c.container(); x != nullptr; x = x->container())
        if (x->backColor() != kDefaultColor) return x->backColor();
    return pick(c.form().backColor, p.theme().windowBack);
}

int surfaceFore(const Control& c, const Painter& p) {
    // The control's own colour is tested first and so also holds while it is disabled; the frames'
    // text colours are not consulted.
    if (c.foreColor() != kDefaultColor) return c.foreColor();
    if (!enabledAlong(c)) return p.setting(setting::DisabledFore);
    return pick(c.form().foreColor, p.theme().windowFore);
}

void drawMarked(Painter& p, const CaptionedControl& c, std::string_view mark) {
    const int bg = pick(c.backColor(), surfaceBack(c, p));
    int fg = surfaceFore(c, p);
    const bool on = enabledAlong(c);
    if (c.hasFocus() && on) fg = p.theme().focusFore;
    p.fill(0, 0, c.height(), c.width(), ' ', fg, bg);
    const int row = (c.height() - 1) / 2;
    p.text(row, 0, mark, fg, bg);
    // Column 4 leaves room for a three-character mark and a blank.
    p.caption(row, 4, c.caption(), fg, bg, on, c.width() - 4);
}

int visibleLength(std::string_view caption) {
    return static_cast<int>(plainCaption(caption).size());
}

void drawItems(Painter& p, int row, int height, int width, const ItemList& list, bool enabled,
               int foreColor, int backColor, int surface) {
    const std::vector<std::string>& items = list.items();
    const int top = list.top(), selected = list.selected();
    const Theme& th = p.theme();
    const int bg = th.fieldBack(pick(backColor, th.textBack), surface);
    const int fg = enabled ? pick(foreColor, th.textFore) : p.setting(setting::DisabledFore);
    const int n = static_cast<int>(items.size());
    const bool bar = n > height && width >= 2;
    const int itemWidth = bar ? width - 1 : width;
    const uint8_t attr = th.fieldAttr();
    p.fill(row, 0, height, width, ' ', fg, bg, attr);
    for (int r = 0; r < height && top + r < n; ++r) {
        const int i = top + r;
        const bool sel = i == selected;
        const int cf = sel ? th.selectedFore : fg, cb = sel ? th.selectedBack : bg;
        // The row is filled before its text so that the highlight reaches past a short item, up to
        // the scroll bar if there is one.
        p.fill(row + r, 0, 1, itemWidth, ' ', cf, cb, attr);
        p.text(row + r, 0, std::string_view(items[i]).substr(0, itemWidth), cf, cb, attr);
    }
    if (bar) drawBar(p, row, width - 1, height, true, top, n - height);
}

}  // namespace ludrix::ui
