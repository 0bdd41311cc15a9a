// Check boxes: unchecked, checked or grey; Space and a click toggle.
#include <stdexcept>
#include <string>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

CheckBox::CheckBox(Form& f, std::string name, int index, Frame* container)
    : CaptionedControl(f, Kind::CheckBox, std::move(name), index, container) {}

// Toggles as Space and a click do: 1 becomes 0, and both 0 and grey (2) become 1, so toggling
// never yields grey.
void CheckBox::accessKeyPressed() {
    setValue(value_ == 1 ? 0 : 1);
}

void CheckBox::setValue(int v) {
    if (v < 0 || v > 2)
        throw std::out_of_range("Check box " + name() + ": Value must be 0, 1 or 2, not " +
                                std::to_string(v));
    // Setting the value it already has ends here, with no redraw and no Click.
    if (v == value_) return;
    value_ = v;
    invalidate();
    // Click runs last, once the new value is stored, and for a value set from code too.
    fire(onClick);
}

void CheckBox::draw(Painter& p) const {
    drawMarked(p, *this, value_ == 1 ? "[X]" : value_ == 2 ? "[-]" : "[ ]");
}

bool CheckBox::handleKey(const KeyInput& k) {
    // Shift is not tested. A Space with ch 0 is refused here.
    if ((k.shift & (kAltMask | kCtrlMask)) != 0 || k.ch != ' ') return false;
    setValue(value_ == 1 ? 0 : 1);
    return true;
}

void CheckBox::handleMouse(const MouseInput& m, int, int) {
    if (m.action == MouseInput::Action::Press && m.button == 1 && enabledAlong(*this))
        setValue(value_ == 1 ? 0 : 1);
}

}  // namespace ludrix::ui
