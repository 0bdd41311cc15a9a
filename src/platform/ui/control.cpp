// The part of every control that the runtime owns: geometry, visibility, tab order, focus
// and the trapping of event procedures.
#include <algorithm>

#include "platform/ui.h"
#include "platform/ui/runtime_impl.h"

namespace ludrix::ui {

Control::Control(Form& form, Kind kind, std::string name, int index, Frame* container)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index), container_(container) {}

Control::~Control() {
    Runtime::Impl& rt = form_.runtime().impl();
    rt.forget(*this);
    if (form_.focus_ == this) form_.focus_ = nullptr;
}

void Control::invalidate() {
    form_.runtime().impl().invalidate();
}

void Control::setProperty(std::string& property, std::string_view value) {
    if (property == value) return;
    property = std::string(value);
    invalidate();
}

void Control::fire(const std::function<void()>& f) {
    if (f) form_.runtime().impl().runEvent(f);
}

void Control::setTop(int v) {
    move(v, left_, height_, width_);
}
void Control::setLeft(int v) {
    move(top_, v, height_, width_);
}

void Control::move(int top, int left, int height, int width) {
    top_ = top;
    left_ = left;
    height_ = std::max(0, height);
    width_ = std::max(0, width);
    invalidate();
}

// When the focused control can no longer take the focus (it, or the frame holding it, was
// hidden or disabled), the focus passes on to the next tab stop.
static void passFocusOn(Control& c) {
    Form& f = c.form();
    Control* focused = f.activeControl();
    if (focused == nullptr || focused->canFocus()) return;
    f.runtime().impl().focusStep(f, 1);
}

void Control::setEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    invalidate();
    passFocusOn(*this);
}

void Control::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    invalidate();
    passFocusOn(*this);
}

// Tab indexes stay a numbering 0..n-1: setting one moves the control to that place and
// renumbers the others, so the order is always unambiguous.
void Control::setTabIndex(int v) {
    std::vector<Control*> order;
    for (const auto& c : form_.controls_) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->tabIndex_ < b->tabIndex_; });
    order.erase(std::find(order.begin(), order.end(), this));
    v = std::clamp(v, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + v, this);
    for (size_t i = 0; i < order.size(); ++i) order[i]->tabIndex_ = static_cast<int>(i);
}

void Control::setForeColor(int c) {
    foreColor_ = c;
    invalidate();
}

void Control::setBackColor(int c) {
    backColor_ = c;
    invalidate();
}

bool Control::canFocus() const {
    if (!focusable()) return false;
    for (const Control* x = this; x != nullptr; x = x->container())
        if (!x->visible() || !x->enabled()) return false;
    return true;
}

void Control::setFocus() {
    if (!canFocus()) return;
    form_.runtime().impl().moveFocus(form_, this);
}

bool Control::hasFocus() const {
    return form_.activeControl() == this && form_.isVisible() &&
           form_.runtime().activeForm() == &form_;
}

Control::Rect Control::screenRect() const {
    Rect origin = interiorOf(form_);
    int top = origin.top, left = origin.left;
    for (const Frame* fr = container_; fr != nullptr; fr = fr->container()) {
        top += fr->top() + 1;
        left += fr->left() + 1;
    }
    return Rect{top + top_, left + left_, height_, width_};
}

bool Control::handleKey(const KeyInput&) {
    return false;
}
void Control::handleMouse(const MouseInput&, int, int) {}

}  // namespace ludrix::ui
