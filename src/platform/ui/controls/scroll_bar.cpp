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
    // The two kinds share this class, and vertical() later decides between height and width, so
    // any other kind is refused at once.
    if (kind != Kind::HScrollBar && kind != Kind::VScrollBar)
        throw std::invalid_argument("ScrollBar " + this->name() + ": kind must be a scroll bar");
}

// Min may exceed Max (the bar then counts downwards); Value stays between the two.
void ScrollBar::setValue(int v) {
    // std::clamp needs its lower bound first, and min may be the larger of the two.
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    // A value that is unchanged after clamping fires no Change, so pushing against an end of the
    // bar is silent.
    if (v == value_) return;
    value_ = v;
    invalidate();
    fire(onChange);
}

void ScrollBar::draw(Painter& p) const {
    const int length = vertical() ? height() : width();
    // The values are widened before subtracting because the distance between two ints may not fit
    // in an int. Both distances are counted from Min, so a bar from 10 to 0 with value 4 has
    // position 6 of 10.
    const long long range = std::abs(static_cast<long long>(max) - min);
    const long long pos = std::abs(static_cast<long long>(value_) - min);
    const int fg = p.setting(setting::ScrollFore), bg = p.setting(setting::ScrollBack);
    p.fill(0, 0, height(), width(), kTrackChar, fg, bg);
    if (vertical()) {
        // A bar wider than one column repeats the whole bar in each of them, and a tall horizontal
        // bar does the same in each row.
        for (int c = 0; c < width(); ++c) drawBar(p, 0, c, length, true, pos, range);
    } else {
        for (int r = 0; r < height(); ++r) drawBar(p, r, 0, length, false, pos, range);
    }
}

bool ScrollBar::handleKey(const KeyInput& k) {
    if (k.ch != 0 || (k.shift & kAltMask) != 0) return false;
    // The keys act as a press on the part of the bar they stand for.
    BarPart part = BarPart::Thumb;
    switch (k.keyCode) {
        case key::Up:
        case key::Left:
            part = BarPart::Back;
            break;
        case key::Down:
        case key::Right:
            part = BarPart::Forward;
            break;
        case key::PageUp:
            part = BarPart::PageBack;
            break;
        case key::PageDown:
            part = BarPart::PageForward;
            break;
        case key::Home:
        case key::End:
            // Home and End go to min and max as they stand, so on a bar from 10 to 0 End gives 0.
            setValue(k.keyCode == key::Home ? min : max);
            return true;
        default:
            return false;
    }
    // A key at the end of the range still counts as used, although setValue then changes nothing.
    setValue(stepped(value_, min, max, partStep(part, smallChange, largeChange)));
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
        // A negative step means towards Min, so wheeling up raises the value when Min is above
        // Max.
        setValue(stepped(value_, min, max, m.action == A::WheelUp ? -smallChange : smallChange));
        return;
    }
    if (m.action == A::Drag) {
        // barPosAt gives a distance from Min, and stepping from min by it turns it into a value:
        // distance 6 on a bar from 10 to 0 is 4. A bar of 3 cells or fewer has no room for the
        // thumb to move, and barPosAt would give 0 and send the value to Min.
        if (length > 3) setValue(stepped(min, min, max, barPosAt(at, length, range)));
        return;
    }
    if (m.action != A::Press || m.button != 1) return;
    const BarPart part = barPartAt(at, length, pos, range);
    // A press on the thumb itself changes nothing; it moves through the Drag actions above.
    if (part != BarPart::Thumb)
        setValue(stepped(value_, min, max, partStep(part, smallChange, largeChange)));
}

}  // namespace ludrix::ui
