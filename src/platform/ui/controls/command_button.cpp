// Command buttons: the face, the caption, the default and cancel buttons, and Click.
#include <algorithm>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

CommandButton::CommandButton(Form& f, std::string name, int index, Frame* container)
    : CaptionedControl(f, Kind::CommandButton, std::move(name), index, container) {}

void CommandButton::accessKeyPressed() {
    if (canFocus()) fire(onClick);
}

bool CommandButton::isDefault() const {
    return form().defaultButton() == this;
}

void CommandButton::setDefault(bool v) {
    Form& f = form();
    CommandButton* old = f.default_;
    if (v)
        f.default_ = this;
    else if (old == this)
        f.default_ = nullptr;
    if (old != f.default_) {
        if (old != nullptr) old->invalidate();
        invalidate();
    }
}

bool CommandButton::isCancel() const {
    return form().cancelButton() == this;
}

void CommandButton::setCancel(bool v) {
    Form& f = form();
    if (v)
        f.cancel_ = this;
    else if (f.cancel_ == this)
        f.cancel_ = nullptr;
}

// The face fills the button; with the three-dimensional look a shadow edge takes the last
// column and row. The caption sits centred on the face's middle row; the focused button
// shows ► ◄ at the face's edges, the default button (when not focused) [ ].
void CommandButton::draw(Painter& p) const {
    const Theme& th = p.theme();
    const bool threeD = p.setting(setting::ThreeD) == -1 && height() >= 2 && width() >= 3;
    const int faceH = threeD ? height() - 1 : height();
    const int faceW = threeD ? width() - 1 : width();
    const int face = pick(backColor(), th.buttonBack);
    const bool on = enabledAlong(*this);
    const bool focused = hasFocus();
    int fg = pick(foreColor(), p.setting(setting::ButtonFore));
    if (!on) fg = p.setting(setting::DisabledFore);
    if (focused && on) fg = th.focusFore;

    p.fill(0, 0, faceH, faceW, ' ', fg, face);
    if (threeD) {
        const int under = surfaceBack(*this, p);
        const int shade = th.shadowBack;
        p.put(0, faceW, 220, shade, under);                                  // ▄
        for (int r = 1; r < faceH; ++r) p.put(r, faceW, 219, shade, under);  // █
        p.put(faceH, 0, ' ', shade, under);
        for (int c = 1; c <= faceW; ++c) p.put(faceH, c, 223, shade, under);  // ▀
    }
    const int row = std::min((height() - 1) / 2, faceH - 1);  // the button's middle row
    const int inner = faceW >= 4 ? faceW - 2 : faceW;
    // A caption too wide for a small button loses its padding blanks first ("  &R").
    std::string_view shown = caption();
    if (visibleLength(caption()) > inner) {
        const size_t first = shown.find_first_not_of(' ');
        shown = first == std::string_view::npos ? std::string_view{} : shown.substr(first);
        shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
    }
    const int len = std::min(visibleLength(shown), inner);
    const int col = (faceW - len) / 2;
    // Without colours a disabled caption cannot be grey: the enabled ones are bold instead.
    p.caption(row, col, shown, fg, face, on, inner, on && th.colors <= 2 ? kBold : 0);
    if (faceW >= 3) {
        if (focused) {
            p.put(row, 0, 16, fg, face);          // ►
            p.put(row, faceW - 1, 17, fg, face);  // ◄
        } else if (isDefault()) {
            p.put(row, 0, '[', fg, face);
            p.put(row, faceW - 1, ']', fg, face);
        }
    }
}

bool CommandButton::handleKey(const KeyInput& k) {
    if ((k.shift & (kAltMask | kCtrlMask)) != 0) return false;
    if (k.ch == ' ' || k.ch == 13) {
        fire(onClick);
        return true;
    }
    return false;
}

void CommandButton::handleMouse(const MouseInput& m, int row, int col) {
    if (m.action != MouseInput::Action::Press || m.button != 1 || !enabledAlong(*this)) return;
    if (row < 0 || col < 0 || row >= height() || col >= width()) return;
    fire(onClick);
}

}  // namespace ludrix::ui
