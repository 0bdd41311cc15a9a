// Option buttons: one chosen per container (form or frame); the arrows move round the group.
#include <algorithm>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

OptionButton::OptionButton(Form& f, std::string name, int index, Frame* container)
    : CaptionedControl(f, Kind::OptionButton, std::move(name), index, container) {}

void OptionButton::accessKeyPressed() {
    setValue(true);
}

// Choosing an option switches off the others in its container by writing their value_ directly, so
// they fire no Click. Clearing one is silent too, but choosing one that is already on fires Click
// again.
void OptionButton::setValue(bool v) {
    if (!v) {
        if (value_) {
            value_ = false;
            invalidate();
        }
        return;
    }
    for (const auto& c : form().controls()) {
        auto* other = dynamic_cast<OptionButton*>(c.get());
        // Options placed straight on the form share a null container, so they make up a group as
        // well.
        if (other == nullptr || other == this || other->container() != container()) continue;
        if (other->value_) {
            other->value_ = false;
            other->invalidate();
        }
    }
    value_ = true;
    invalidate();
    // Click comes last, so a handler finds the whole group already settled.
    fire(onClick);
}

void OptionButton::draw(Painter& p) const {
    drawMarked(p, *this, value_ ? "(\x07)" : "( )");
}

bool OptionButton::handleKey(const KeyInput& k) {
    if ((k.shift & (kAltMask | kCtrlMask)) != 0) return false;
    if (k.ch == ' ') {
        setValue(true);
        return true;
    }
    if (k.ch != 0) return false;
    int step = 0;
    if (k.keyCode == key::Down || k.keyCode == key::Right) step = 1;
    if (k.keyCode == key::Up || k.keyCode == key::Left) step = -1;
    if (step == 0) return false;
    // The options of this container in tab order; the arrows move round them.
    std::vector<OptionButton*> group;
    // This option is taken in even if it cannot have the focus, so the search for it below always
    // succeeds.
    for (const auto& c : form().controls())
        if (auto* o = dynamic_cast<OptionButton*>(c.get());
            o != nullptr && o->container() == container() && (o == this || o->canFocus()))
            group.push_back(o);
    std::stable_sort(group.begin(), group.end(),
                     [](auto* a, auto* b) { return a->tabIndex() < b->tabIndex(); });
    const int n = static_cast<int>(group.size());
    // The arrow counts as used even when there is no other option to go to.
    if (n <= 1) return true;
    const int at = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
    // Adding n keeps the index from going negative: from 0 with step -1 and n = 3 it is 2, the
    // last option.
    OptionButton* next = group[(at + step + n) % n];
    // The focus moves first, so Click runs after the new option has been given it.
    next->setFocus();
    next->setValue(true);
    return true;
}

void OptionButton::handleMouse(const MouseInput& m, int, int) {
    if (m.action == MouseInput::Action::Press && m.button == 1 && enabledAlong(*this))
        setValue(true);
}

}  // namespace ludrix::ui
