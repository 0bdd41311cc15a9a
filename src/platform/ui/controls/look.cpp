/*
 * Finds whether a control is enabled and which colours it shows by walking from it through its
 * frames to the form, and draws the marked line with them.
 */
#include "platform/ui/controls/look.h"

namespace ludrix::ui {

bool enabledAlong(const Control& c) {
    for (const Control* x = &c; x != nullptr; x = x->container())
        if (!x->enabled()) return false;
    return true;
}

int surfaceBack(const Control& c, const Painter& p) {
    for (const Control* x = c.container(); x != nullptr; x = x->container())
        if (x->backColor() != kDefaultColor) return x->backColor();
    return pick(c.form().backColor, p.theme().windowBack);
}

int surfaceFore(const Control& c, const Painter& p) {
    if (c.foreColor() != kDefaultColor) return c.foreColor();
    if (!enabledAlong(c)) return p.setting(setting::DisabledFore);
    return pick(c.form().foreColor, p.theme().windowFore);
}

void drawMarked(Painter& p, const CaptionedControl& c, std::string_view mark) {
    // The control's own background comes first, since surfaceBack starts at the container and does
    // not look at the control itself.
    const int bg = pick(c.backColor(), surfaceBack(c, p));
    int fg = surfaceFore(c, p);
    const bool on = enabledAlong(c);
    if (c.hasFocus() && on) fg = p.theme().focusFore;
    p.fill(0, 0, c.height(), c.width(), ' ', fg, bg);
    // For an even height this is the upper of the two middle rows: height 4 gives row 1.
    const int row = (c.height() - 1) / 2;
    p.text(row, 0, mark, fg, bg);
    p.caption(row, 4, c.caption(), fg, bg, on, c.width() - 4);
}

int visibleLength(std::string_view caption) {
    return static_cast<int>(plainCaption(caption).size());
}

}  // namespace ludrix::ui
