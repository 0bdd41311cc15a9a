// Scroll bars, horizontal and vertical: a value between Min and Max, moved by the arrows,
// the track and the thumb.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/controls/scroll_geometry.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

ScrollBar::ScrollBar(Form& f, Kind kind, std::string name, int index, Frame* container)
    : Control(f, kind, std::move(name), index, container) {
    if (kind != Kind::HScrollBar && kind != Kind::VScrollBar)
        throw std::invalid_argument("ScrollBar " + this->name() + ": kind must be a scroll bar");
}

// Min may exceed Max (the bar then counts downwards); Value stays between the two.
void ScrollBar::setValue(int v) {
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    if (v == value_) return;
    value_ = v;
    invalidate();
    fire(onChange);
}

void ScrollBar::draw(Painter& p) const {
    const int length = vertical() ? height() : width();
    const long long range = std::abs(static_cast<long long>(max) - min);
    const long long pos = std::abs(static_cast<long long>(value_) - min);
    const int fg = p.setting(setting::ScrollFore), bg = p.setting(setting::ScrollBack);
    p.fill(0, 0, height(), width(), kTrackChar, fg, bg);
    if (vertical()) {
        for (int c = 0; c < width(); ++c) drawBar(p, 0, c, length, true, pos, range);
    } else {
        for (int r = 0; r < height(); ++r) drawBar(p, r, 0, length, false, pos, range);
    }
}

bool ScrollBar::handleKey(const KeyInput& k) {
    if (k.ch != 0 || (k.shift & kAltMask) != 0) return false;
    int v = value_;
    switch (k.keyCode) {
        case key::Up:
        case key::Left:
            v = stepped(value_, min, max, -smallChange);
            break;
        case key::Down:
        case key::Right:
            v = stepped(value_, min, max, smallChange);
            break;
        case key::PageUp:
            v = stepped(value_, min, max, -largeChange);
            break;
        case key::PageDown:
            v = stepped(value_, min, max, largeChange);
            break;
        case key::Home:
            v = min;
            break;
        case key::End:
            v = max;
            break;
        default:
            return false;
    }
    setValue(v);
    return true;
}

void ScrollBar::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    const int length = vertical() ? height() : width();
    const int at = vertical() ? row : col;
    const long long range = std::abs(static_cast<long long>(max) - min);
    const long long pos = std::abs(static_cast<long long>(value_) - min);
    using A = MouseInput::Action;
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        setValue(stepped(value_, min, max, m.action == A::WheelUp ? -smallChange : smallChange));
        return;
    }
    if (m.action == A::Drag) {
        if (length > 3) setValue(stepped(min, min, max, barPosAt(at, length, range)));
        return;
    }
    if (m.action != A::Press || m.button != 1) return;
    switch (barPartAt(at, length, pos, range)) {
        case BarPart::Back:
            setValue(stepped(value_, min, max, -smallChange));
            break;
        case BarPart::Forward:
            setValue(stepped(value_, min, max, smallChange));
            break;
        case BarPart::PageBack:
            setValue(stepped(value_, min, max, -largeChange));
            break;
        case BarPart::PageForward:
            setValue(stepped(value_, min, max, largeChange));
            break;
        case BarPart::Thumb:
            break;
    }
}

}  // namespace ludrix::ui
