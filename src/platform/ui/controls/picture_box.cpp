// Picture boxes: a surface of their own cells that printed text stays on until cleared.
#include <algorithm>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

// Cells printed with the box's default colours keep a marker instead of a colour, so that
// they follow the screen's colours when those change.
namespace {
constexpr uint8_t kOwnColor = 0xFF;
uint8_t colourOf(int c) {
    return c == kDefaultColor ? kOwnColor : static_cast<uint8_t>(c & 15);
}
}  // namespace

PictureBox::PictureBox(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::PictureBox, std::move(name), index, container) {}

void PictureBox::ensureSize() const {
    const size_t want = static_cast<size_t>(std::max(0, height())) * std::max(0, width());
    if (cells_.size() != want) cells_.assign(want, Cell{' ', kOwnColor, kOwnColor});
}

void PictureBox::cls() {
    ensureSize();
    std::fill(cells_.begin(), cells_.end(), Cell{' ', kOwnColor, colourOf(backColor())});
    currentX = currentY = 0;
    invalidate();
}

void PictureBox::printAt(int row, int col, std::string_view text, int fg, int bg) {
    ensureSize();
    if (fg == kDefaultColor) fg = foreColor();
    if (bg == kDefaultColor) bg = backColor();
    if (row < 0 || row >= height()) return;
    for (size_t i = 0; i < text.size(); ++i) {
        const long long c = static_cast<long long>(col) + static_cast<long long>(i);
        if (c < 0) continue;
        if (c >= width()) break;
        cells_[static_cast<size_t>(row) * width() + c] =
            Cell{static_cast<uint8_t>(text[i]), colourOf(fg), colourOf(bg)};
    }
    invalidate();
}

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
    ensureSize();
    if (row < 0 || col < 0 || row >= height() || col >= width()) return Cell{};
    Cell c = cells_[static_cast<size_t>(row) * width() + col];
    const Theme defaults;
    if (c.fg == kOwnColor) c.fg = static_cast<uint8_t>(pick(foreColor(), defaults.windowFore));
    if (c.bg == kOwnColor) c.bg = static_cast<uint8_t>(pick(backColor(), defaults.windowBack));
    return c;
}

bool PictureBox::focusable() const {
    return tabStop();
}

void PictureBox::draw(Painter& p) const {
    ensureSize();
    const int fg = pick(foreColor(), p.theme().windowFore);
    const int bg = pick(backColor(), p.theme().windowBack);
    for (int r = 0; r < height(); ++r)
        for (int c = 0; c < width(); ++c) {
            const Cell& cell = cells_[static_cast<size_t>(r) * width() + c];
            p.put(r, c, cell.ch, cell.fg == kOwnColor ? fg : cell.fg,
                  cell.bg == kOwnColor ? bg : cell.bg);
        }
}

// Keys reach a picture box only as its KeyDown / KeyPress / KeyUp events.
bool PictureBox::handleKey(const KeyInput&) {
    return false;
}

void PictureBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    if (m.action == MouseInput::Action::Press) {
        if (m.clicks == 2)
            fire(onDblClick);
        else
            fire(onClick);
    } else if (m.action == MouseInput::Action::Release && onMouseUp) {
        const int button = m.button, shift = m.shift;
        fire([&] { onMouseUp(button, shift, col, row); });
    }
}

}  // namespace ludrix::ui
