// Forms: their life cycle (load, show, modal show, hide, unload), printing on the surface,
// focus and tab order, and drawing of the frame, the surface and the controls.
#include <algorithm>
#include <cctype>

#include "common/ascii.h"
#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"
#include "platform/ui/runtime_impl.h"

namespace ludrix::ui {

namespace {

struct ModalGuard {
    int& depth;
    explicit ModalGuard(int& d) : depth(d) { ++depth; }
    ~ModalGuard() { --depth; }
};
}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    return ascii::equalNoCase(a, b);
}

Control::Rect interiorOf(const Form& f) {
    return Control::Rect{f.top() + 1, f.left() + 1, std::max(0, f.height() - 2),
                         std::max(0, f.width() - 2)};
}

Form::Form(Runtime& rt, std::string name, std::string caption, int top, int left, int height,
           int width)
    : rt_(rt),
      name_(std::move(name)),
      caption_(std::move(caption)),
      top_(top),
      left_(left),
      height_(std::max(2, height)),
      width_(std::max(2, width)),
      placeTop_(top),
      placeLeft_(left) {
    rt_.impl().forms.push_back(this);
}

Form::~Form() {
    Runtime::Impl& rt = rt_.impl();
    rt.forget(*this);
    // The controls go first (while the form is still whole), then nothing points here.
    focus_ = nullptr;
    controls_.clear();
    rt.invalidate();
}

void Form::adopt(std::unique_ptr<Control> c, int top, int left, int height, int width) {
    c->move(top, left, height, width);
    c->tabIndex_ = static_cast<int>(controls_.size());
    controls_.push_back(std::move(c));
}

void Form::load() {
    if (loaded_) return;
    loaded_ = true;  // before Form_Load, so that a show() inside it does not load again
    rt_.impl().runEvent([this] { Form_Load(); });
    rt_.impl().invalidate();
}

void Form::show() {
    Runtime::Impl& rt = rt_.impl();
    load();
    if (!loaded_) return;  // Form_Load unloaded it
    visible_ = true;
    rt.fitOnScreen(*this);
    rt.activate(*this);
    if (focus_ == nullptr || !focus_->canFocus()) {
        const auto order = rt.tabOrder(*this);
        if (!order.empty()) rt.moveFocus(*this, order.front());
    }
    rt.invalidate();
}

void Form::showModal() {
    show();
    if (!loaded_ || !visible_) return;
    ModalGuard guard(modalDepth_);
    rt_.impl().waitUntil([this] { return !visible_ || !loaded_; },
                         "window '" + plainCaption(caption_) + "' waits for input");
}

void Form::hide() {
    Runtime::Impl& rt = rt_.impl();
    if (rt.menu.isOpenOn(*this)) rt.closeMenu();
    visible_ = false;
    rt.invalidate();
}

bool Form::unload() {
    if (!loaded_) return true;
    Runtime::Impl& rt = rt_.impl();
    int cancel = 0;
    rt.runEvent([&] { Form_Unload(cancel); });
    if (cancel != 0 || !rt.registered(this)) return false;
    if (rt.menu.isOpenOn(*this)) rt.closeMenu();
    loaded_ = false;
    visible_ = false;
    focus_ = nullptr;
    rt.invalidate();
    return true;
}

void Form::setCaption(std::string_view c) {
    caption_ = std::string(c);
    rt_.impl().invalidate();
}

void Form::move(int top, int left) {
    top_ = placeTop_ = top;
    left_ = placeLeft_ = left;
    rt_.impl().invalidate();
}

void Form::resize(int height, int width) {
    height_ = std::max(2, height);
    width_ = std::max(2, width);
    if (!surface_.empty())
        surface_.reset(height_ - 2, width_ - 2,
                       Cell{' ', Surface::kOwnColour, Surface::kOwnColour});
    rt_.impl().invalidate();
    rt_.impl().runEvent([this] { Form_Resize(); });
}

// ---- the printed surface

void Form::cls() {
    surface_.reset(height_ - 2, width_ - 2,
                   Cell{' ', Surface::colourOf(foreColor), Surface::colourOf(backColor)});
    currentX = currentY = 0;
    rt_.impl().invalidate();
}

void Form::print(std::string_view text, bool newLine) {
    const int h = height_ - 2, w = width_ - 2;
    if (h <= 0 || w <= 0) return;
    surface_.fit(h, w);
    surface_.print(currentY, currentX, text, newLine, Surface::colourOf(foreColor),
                   Surface::colourOf(backColor));
    rt_.impl().invalidate();
}

Control* Form::control(std::string_view name, int index) const {
    for (const auto& c : controls_)
        if (sameName(c->name(), name) && (index == -1 || c->index() == index)) return c.get();
    return nullptr;
}

namespace {

// The procedure, if any, run inside the scope: with its arguments passed through.
template <class... Args>
void wrapOne(std::function<void(Args...)>& f, const Form::EventScope& around) {
    if (!f) return;
    f = [inner = std::move(f), around](Args... args) {
        around([&] { inner(std::forward<Args>(args)...); });
    };
}

void wrapMenu(Menu& m, const Form::EventScope& around) {
    wrapOne(m.onClick, around);
    for (Menu& item : m.items) wrapMenu(item, around);
}

}  // namespace

void Form::wrapEvents(const EventScope& around) {
    for (const auto& c : controls_) {
        for (auto* f : {&c->onClick, &c->onDblClick, &c->onChange, &c->onGotFocus, &c->onLostFocus})
            wrapOne(*f, around);
        wrapOne(c->onKeyPress, around);
        wrapOne(c->onKeyDown, around);
        wrapOne(c->onKeyUp, around);
        wrapOne(c->onMouseUp, around);
    }
    wrapMenu(menuBar_, around);
}

// ---- drawing

namespace {

// Draws a control and, when it is a frame, the controls inside it, clipped to its interior.
void drawControl(const Control& c, const Painter& parent,
                 const std::vector<std::unique_ptr<Control>>& all) {
    if (!c.visible()) return;
    Painter p = parent.within(parent.originRow() + c.top(), parent.originCol() + c.left(),
                              c.height(), c.width());
    c.draw(p);
    if (!c.holdsControls()) return;
    const Painter inner = p.within(p.originRow() + 1, p.originCol() + 1,
                                   std::max(0, c.height() - 2), std::max(0, c.width() - 2));
    for (const auto& child : all)
        if (child->container() == &c) drawControl(*child, inner, all);
}

}  // namespace

void Form::draw(Painter& p) const {
    const Runtime::Impl& rt = rt_.impl();
    const Theme& th = p.theme();
    const bool active = rt.activeForm() == this;
    const int back = pick(backColor, th.windowBack), fore = pick(foreColor, th.windowFore);
    const int borderBg = active ? p.setting(setting::ActiveBorderBack) : back;
    const int borderFg = active ? p.setting(setting::ActiveBorderFore) : th.inactiveBorderFore;

    // The shadow first: it darkens what lies below, two columns right and one row down.
    if (p.setting(setting::Shadow) == -1) {
        p.shadow(top_ + 1, left_ + width_, height_, 2);
        p.shadow(top_ + height_, left_ + 2, 1, width_);
    }
    p.fill(top_, left_, height_, width_, ' ', fore, back);
    p.box(top_, left_, height_, width_, borderFg, borderBg);
    if (p.setting(setting::ThreeD) == -1) {
        // Lit from the top left: bright top and left edges, dark bottom and right edges.
        const int light = 15, dark = 8;
        for (int c = 0; c < width_; ++c) {
            p.put(top_, left_ + c, p.at(top_, left_ + c).ch, light, borderBg);
            p.put(top_ + height_ - 1, left_ + c, p.at(top_ + height_ - 1, left_ + c).ch, dark,
                  borderBg);
        }
        for (int r = 1; r < height_ - 1; ++r) {
            p.put(top_ + r, left_, p.at(top_ + r, left_).ch, light, borderBg);
            p.put(top_ + r, left_ + width_ - 1, p.at(top_ + r, left_ + width_ - 1).ch, dark,
                  borderBg);
        }
    }
    // The close box at the top left, the caption centred on the top border in the title
    // bar colours (the window's own colours when it is not active).
    if (closeBox && width_ >= 6) p.text(top_, left_ + 1, "[\xFE]", borderFg, borderBg);
    // The caption is centred on the whole width but kept clear of the close box and corners.
    const int firstCol = closeBox && width_ >= 6 ? 5 : 1, lastCol = width_ - 2;
    const int room = lastCol - firstCol + 1;
    if (room > 2 && !caption_.empty()) {
        const std::string shown =
            (" " + plainCaption(caption_) + " ").substr(0, static_cast<size_t>(room));
        const int w = static_cast<int>(shown.size());
        const int col = std::clamp((width_ - w) / 2, firstCol, lastCol + 1 - w);
        const int tf = active ? p.setting(setting::TitleFore) : th.inactiveBorderFore;
        const int tb = active ? p.setting(setting::TitleBack) : back;
        p.text(top_, left_ + col, shown, tf, tb);
    }

    Painter inner =
        p.within(top_ + 1, left_ + 1, std::max(0, height_ - 2), std::max(0, width_ - 2));
    surface_.draw(inner, fore, back);
    for (const auto& c : controls_)
        if (c->container() == nullptr) drawControl(*c, inner, controls_);
    if (hasMenuBar()) rt.drawMenuBar(inner, *this);
}

// ---- focus and tab order (the runtime's side)

std::vector<Control*> Runtime::Impl::tabOrder(const Form& f) const {
    std::vector<Control*> order;
    for (const auto& c : f.controls_)
        if (c->tabStop() && c->canFocus()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->tabIndex() < b->tabIndex(); });
    return order;
}

void Runtime::Impl::focusStep(Form& f, int direction) {
    const auto order = tabOrder(f);
    if (order.empty()) {
        if (f.focus_ != nullptr && !f.focus_->canFocus()) moveFocus(f, nullptr);
        return;
    }
    const auto it = std::find(order.begin(), order.end(), f.focus_);
    int i = 0;
    const int n = static_cast<int>(order.size());
    if (it == order.end()) {
        // Not a tab stop (or gone): continue from its tab index.
        const int from = f.focus_ != nullptr ? f.focus_->tabIndex() : -1;
        i = direction > 0 ? 0 : n - 1;
        for (int k = 0; k < n; ++k) {
            const int j = direction > 0 ? k : n - 1 - k;
            if (direction > 0 ? order[j]->tabIndex() > from : order[j]->tabIndex() < from) {
                i = j;
                break;
            }
        }
    } else {
        i = (static_cast<int>(it - order.begin()) + direction + n) % n;
    }
    moveFocus(f, order[static_cast<size_t>(i)]);
}

// The old control's LostFocus runs while the form already reports the new control; a
// setFocus() on that form inside it only changes the target. GotFocus runs once, for the
// final one. A focus move on another form inside LostFocus (a window shown from it) is a
// move of its own and leaves this one's target alone.
void Runtime::Impl::moveFocus(Form& f, Control* target) {
    if (focus.redirects(f)) {
        focus.redirectTo(target);
        f.focus_ = target;
        invalidate();
        return;
    }
    if (f.focus_ == target || focus.tooDeep()) return;
    const FocusState::Move move(focus);
    Control* old = f.focus_;
    f.focus_ = target;
    invalidate();
    if (old != nullptr && old->onLostFocus) {
        // Saved and restored by the focus state: the LostFocus may move the focus on
        // another form.
        if (Control* chosen = focus.runLostFocus(f, [&] { runEvent(old->onLostFocus); }))
            target = chosen;
        if (!registered(&f)) return;
        f.focus_ = target;
    }
    if (target != nullptr && f.focus_ == target && target->onGotFocus) runEvent(target->onGotFocus);
}

Form* Runtime::Impl::activeForm() const {
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->loaded_ && (*it)->visible_) return *it;
    return nullptr;
}

Form* Runtime::Impl::modalForm() const {
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->loaded_ && (*it)->visible_ && (*it)->modalDepth_ > 0) return *it;
    return nullptr;
}

Form* Runtime::Impl::mainForm() const {
    for (Form* f : forms)
        if (f->hasMenuBar()) return f;
    return nullptr;
}

void Runtime::Impl::activate(Form& f) {
    const auto it = std::find(forms.begin(), forms.end(), &f);
    if (it == forms.end() || it + 1 == forms.end()) return;
    forms.erase(it);
    forms.push_back(&f);
    invalidate();
}

// From where the window belongs, moved up and left only as far as the screen needs.
void Runtime::Impl::fitOnScreen(Form& f) const {
    const int rows = screen.rows(), cols = screen.cols();
    f.top_ = std::max(0, std::min(f.placeTop_, rows - f.height_));
    f.left_ = std::max(0, std::min(f.placeLeft_, cols - f.width_));
}

bool Runtime::Impl::registered(const Form* f) const {
    return std::find(forms.begin(), forms.end(), f) != forms.end();
}

void Runtime::Impl::clickButton(Control& b) {
    if (!b.canFocus()) return;
    if (b.onClick) runEvent(b.onClick);
}

namespace {
bool shownAndEnabledAlong(const Control& c) {
    for (const Control* x = &c; x != nullptr; x = x->container())
        if (!x->visible() || !x->enabled()) return false;
    return true;
}
}  // namespace

// Alt+letter on a window: the control whose caption carries the letter acts. A shown but
// disabled control with the letter still takes the key (nothing happens): the letter is the
// window's, and the main menu's entry with the same letter must not open instead.
bool Runtime::Impl::pressAccessKey(Form& f, char letter) {
    bool disabledOwner = false;
    for (const auto& up : f.controls_) {
        Control& c = *up;
        if (c.accessKey() != letter) continue;
        if (!shownAndEnabledAlong(c)) {
            bool shown = true;
            for (const Control* x = &c; x != nullptr; x = x->container()) shown &= x->visible();
            disabledOwner |= shown;
            continue;
        }
        if (c.focusable()) {
            moveFocus(f, &c);
            if (registered(&f)) c.accessKeyPressed();
            return true;
        }
        // A label or frame hands the focus to the next control in tab order.
        for (Control* next : tabOrder(f))
            if (next->tabIndex() > c.tabIndex()) {
                moveFocus(f, next);
                return true;
            }
        const auto order = tabOrder(f);
        if (!order.empty()) moveFocus(f, order.front());
        return true;
    }
    return disabledOwner;
}

// The topmost visible control under a screen cell (frames' children above the frame).
Control* Runtime::Impl::controlAt(const Form& f, int row, int col) const {
    Control* hit = nullptr;
    std::function<void(const Control*, Control::Rect)> visit;
    const auto inside = [](const Control::Rect& r, int y, int x) {
        return y >= r.top && y < r.top + r.height && x >= r.left && x < r.left + r.width;
    };
    const auto clip = [](Control::Rect a, Control::Rect b) {
        const int t = std::max(a.top, b.top), l = std::max(a.left, b.left);
        const int bt = std::min(a.top + a.height, b.top + b.height);
        const int rt = std::min(a.left + a.width, b.left + b.width);
        return Control::Rect{t, l, std::max(0, bt - t), std::max(0, rt - l)};
    };
    visit = [&](const Control* container, Control::Rect area) {
        for (const auto& c : f.controls_) {
            if (c->container() != container || !c->visible()) continue;
            const Control::Rect whole = c->screenRect();
            const Control::Rect r = clip(whole, area);
            if (!inside(r, row, col)) continue;
            hit = c.get();
            if (c->holdsControls())
                visit(c.get(), clip(Control::Rect{whole.top + 1, whole.left + 1, whole.height - 2,
                                                  whole.width - 2},
                                    area));
        }
    };
    visit(nullptr, interiorOf(f));
    return hit;
}

}  // namespace ludrix::ui
