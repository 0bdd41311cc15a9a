// Frames: a box with its caption on the top border, holding the controls inside it.
#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

Frame::Frame(Form& f, std::string name, int index, Frame* container)
    : CaptionedControl(f, Kind::Frame, std::move(name), index, container) {
    setTabStop(false);
}

void Frame::draw(Painter& p) const {
    const int bg = pick(backColor(), surfaceBack(*this, p));
    const int fg = surfaceFore(*this, p);
    p.fill(0, 0, height(), width(), ' ', fg, bg);
    if (height() >= 2 && width() >= 2) p.box(0, 0, height(), width(), fg, bg);
    if (caption().empty() || width() < 3) return;
    // " Caption " on the top border, cut to fit between the corners.
    const int room = width() - 2;
    p.put(0, 1, ' ', fg, bg);
    const int used = p.caption(0, 2, caption(), fg, bg, enabledAlong(*this), room - 2);
    if (used + 2 < room + 1) p.put(0, 2 + used, ' ', fg, bg);
}

}  // namespace ludrix::ui
