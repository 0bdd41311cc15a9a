// Picture boxes: a surface of their own cells that printed text stays on until cleared.
#include <algorithm>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"
#include "platform/ui/surface.h"

namespace ludrix::ui {

PictureBox::PictureBox(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::PictureBox, std::move(name), index, container) {}

// Clearing also sends the print position back to the top left, so the next print starts there.
void PictureBox::cls() {
    cells_.fit(height(), width());
    cells_.fill(Cell{' ', Surface::kOwnColour, Surface::colourOf(backColor())});
    currentX = currentY = 0;
    invalidate();
}

void PictureBox::printAt(int row, int col, std::string_view text, int fg, int bg) {
    // The cells are fitted to the control's present height and width before each use, here and in
    // cls, cellAt and draw, so that they follow a change of size.
    cells_.fit(height(), width());
    if (fg == kDefaultColor) fg = foreColor();
    if (bg == kDefaultColor) bg = backColor();
    cells_.putText(row, col, text, Surface::colourOf(fg), Surface::colourOf(bg));
    invalidate();
}

// Text is neither wrapped nor scrolled. The position moves on by the full length even where the
// text was cut: in a box 6 wide, printing 8 characters from column 0 without a new line leaves
// currentX at 8.
void PictureBox::print(std::string_view text, bool newLine) {
    printAt(currentY, currentX, text, foreColor(), backColor());
    if (newLine) {
        currentX = 0;
        ++currentY;
    } else {
        currentX += static_cast<int>(text.size());
    }
}

Cell PictureBox::cellAt(int row, int col) const {
    cells_.fit(height(), width());
    // No painter is at hand here, so the fallback colours come from a default Theme, while draw
    // uses the painter's own.
    const Theme defaults;
    return cells_.at(row, col, pick(foreColor(), defaults.windowFore),
                     pick(backColor(), defaults.windowBack));
}

bool PictureBox::focusable() const {
    return tabStop();
}

void PictureBox::draw(Painter& p) const {
    cells_.fit(height(), width());
    cells_.draw(p, pick(foreColor(), p.theme().windowFore),
                pick(backColor(), p.theme().windowBack));
}

// Keys reach a picture box only as its KeyDown / KeyPress / KeyUp events.
bool PictureBox::handleKey(const KeyInput&) {
    return false;
}

void PictureBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    if (m.action == MouseInput::Action::Press) {
        // The second press of a double click fires DblClick in place of Click, and other press
        // counts fire Click.
        if (m.clicks == 2)
            fire(onDblClick);
        else
            fire(onClick);
    } else if (m.action == MouseInput::Action::Release && onMouseUp) {
        const int button = m.button, shift = m.shift;
        // The handler takes the column before the row, the other way round from this method. The
        // lambda itself is never empty, which is why onMouseUp is tested before it is wrapped.
        fire([&] { onMouseUp(button, shift, col, row); });
    }
}

}  // namespace ludrix::ui
