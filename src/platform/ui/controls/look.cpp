#include "platform/ui/controls/look.h"

namespace ludrix::ui {

bool enabledAlong(const Control& c) {
    for (const Control* x = &c; x != nullptr; x = x->container())
        if (!x->enabled()) return false;
    return true;
}

int surfaceBack(const Control& c, const Painter& p) {
    for (const Control* x = c.container(); x != nullptr; x = x->container())
        if (x->backColor() != kDefaultColor) return x->backColor();
    return pick(c.form().backColor, p.theme().windowBack);
}

int surfaceFore(const Control& c, const Painter& p) {
    if (c.foreColor() != kDefaultColor) return c.foreColor();
    if (!enabledAlong(c)) return p.setting(setting::DisabledFore);
    return pick(c.form().foreColor, p.theme().windowFore);
}

int visibleLength(std::string_view caption) {
    return static_cast<int>(plainCaption(caption).size());
}

}  // namespace ludrix::ui
