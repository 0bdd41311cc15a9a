// Which menu of which form's menu bar is open: the highlighted top-level entry, whether its
// drop-down is open and the highlighted item in it. menu.cpp drives it.
#pragma once

namespace ludrix::ui {

class Form;

struct MenuState {
    Form* form = nullptr;  // nullptr: no menu open
    int top = 0;           // index of the highlighted top-level entry
    bool dropped = false;  // its drop-down is open
    int item = -1;         // highlighted item of the drop-down

    bool isOpen() const { return form != nullptr; }
    bool isOpenOn(const Form& f) const { return form == &f; }
};

}  // namespace ludrix::ui
