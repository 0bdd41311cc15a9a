// How the controls take their colours from their form, their frames and the screen
// settings: the pieces every control kind's drawing shares. Inside the runtime only.
#pragma once
#include <string_view>

#include "platform/ui.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

// A control's own colour, or the fallback when it has none (kDefaultColor).
inline int pick(int own, int fallback) {
    return own == kDefaultColor ? fallback : own;
}

// Enabled, and so are the frames that hold it.
bool enabledAlong(const Control& c);
// The colour of the surface a control sits on: its nearest frame's, else its form's.
int surfaceBack(const Control& c, const Painter& p);
// The colour of a caption on that surface: its own, grey when disabled, else its form's.
int surfaceFore(const Control& c, const Painter& p);
// A check box or option button: its mark ("[X]", "( )") and the caption after it on the
// middle row, in the focus colour while it has the focus.
void drawMarked(Painter& p, const CaptionedControl& c, std::string_view mark);
// The columns a caption takes on the screen (its access-letter marks take none).
int visibleLength(std::string_view caption);
// Draws rows of a list from its first item shown, the selected one highlighted, with a
// scroll bar in the last column when they do not all fit.
void drawItems(Painter& p, int row, int height, int width, const ItemList& list, bool enabled,
               int foreColor, int backColor, int surface);

}  // namespace ludrix::ui
