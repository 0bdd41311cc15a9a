// The runtime: the event loop and the routing of keys and mouse to dialogs, menus, windows
// and controls; the screen settings, the bare screen, composing the screen and sending only
// the changed cells to the backend.
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <string_view>

#include "common/files.h"
#include "platform/ui.h"
#include "platform/ui/painter.h"
#include "platform/ui/runtime_impl.h"
#include "platform/ui/surface.h"
#include "platform/ui/text_wrap.h"

namespace ludrix::ui {

namespace {

// A classic readable scheme: a blue shaded desktop, grey windows with white borders, a
// cyan title, black-on-grey menus with red access letters, shadows and the 3-D look on.
constexpr std::array<int, setting::Count> kInitialSettings = {
    4,    // 0 access-key letters: red (white would not stand out on the grey)
    7,    // 1 active border background: grey
    15,   // 2 active border foreground: white
    -1,   // 3 shadows on
    0,    // 4 button captions: black
    1,    // 5 desktop background: blue
    7,    // 6 desktop foreground: grey
    176,  // 7 desktop pattern: light shade
    8,    // 8 disabled items: dark grey
    7,    // 9 menu background: grey
    0,    // 10 menu foreground: black
    0,    // 11 selected menu item background: black
    15,   // 12 selected menu item foreground: white
    1,    // 13 scroll bar background: blue
    7,    // 14 scroll bar foreground: grey
    -1,   // 15 three-dimensional look on
    3,    // 16 title bar background: cyan
    0,    // 17 title bar foreground: black
};

// The focused control of the active window when it shows an overlay (an open list).
Control* overlayOwner(const Runtime::Impl& rt) {
    Form* f = rt.activeForm();
    if (f == nullptr) return nullptr;
    Control* c = f->activeControl();
    return c != nullptr && c->hasOverlay() ? c : nullptr;
}

bool quitsSmallScreen(const KeyInput& k) {
    const bool ctrlC = k.ch == 3 || ((k.shift & kCtrlMask) != 0 && k.keyCode == 'C' && k.ch == 0);
    return ctrlC || ((k.shift & (kAltMask | kCtrlMask)) == 0 && (k.ch == 'q' || k.ch == 'Q'));
}

}  // namespace

Runtime::Impl::Impl(Runtime& r, Backend& b)
    : rt(r),
      backend(b),
      settings(kInitialSettings),
      screen(std::max(1, b.rows()), std::max(1, b.cols())) {}

Runtime::Runtime(Backend& backend) : impl_(std::make_unique<Impl>(*this, backend)) {
    impl_->stackBase = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

Runtime::~Runtime() = default;

const std::array<int, setting::Count>& Runtime::initialSettings() {
    return kInitialSettings;
}

// ---- events and loops

void Runtime::Impl::runEvent(const std::function<void()>& f) {
    if (!f) return;
    try {
        f();
    } catch (const ModalStall&) {
        throw;  // a test's scripted input ran out: the test must see it
    } catch (const std::exception& e) {
        rt.msgBox(e.what(), kOkOnly, "Error");
    }
}

void Runtime::Impl::forget(const Form& f) {
    if (menu.isOpenOn(f)) closeMenu();
    focus.forget(f);
    std::erase(forms, &f);
    if (captured != nullptr && &captured->form() == &f) captured = nullptr;
}

void Runtime::Impl::forget(const Control& c) {
    if (captured == &c) captured = nullptr;
    focus.forget(c);
}

std::optional<Input> Runtime::Impl::nextInput(bool wait) {
    if (held.empty()) return backend.nextInput(wait);
    Input in = std::move(held.front());
    held.pop_front();
    return in;
}

void Runtime::Impl::waitUntil(const std::function<bool()>& done, const std::string& stallMessage) {
    while (!done() && !ended) {
        rt.refresh();
        std::optional<Input> in = nextInput(true);
        if (!in) throw ModalStall(stallMessage);
        handle(*in);
    }
}

void Runtime::run() {
    Impl& m = *impl_;
    while (!m.ended) {
        refresh();
        std::optional<Input> in = m.nextInput(true);
        if (!in) break;
        m.handle(*in);
    }
    refresh();
}

void Runtime::end() {
    impl_->ended = true;
}
bool Runtime::ended() const {
    return impl_->ended;
}

void Runtime::doEvents() {
    while (std::optional<Input> in = impl_->nextInput(false)) impl_->handle(*in);
    refresh();
}

void Runtime::setHelpKey(std::function<void()> show) {
    impl_->helpKey = std::move(show);
}

void Runtime::discardInput() {
    impl_->held.clear();
    impl_->backend.discardInput();
}

bool Runtime::escapePressed() {
    Impl& m = *impl_;
    bool escape = false;
    while (std::optional<Input> in = m.backend.nextInput(false)) {
        const auto* k = std::get_if<KeyInput>(&*in);
        if (k != nullptr && k->ch == key::Escape && (k->shift & kAltMask) == 0)
            escape = true;
        else
            m.held.push_back(std::move(*in));
    }
    return escape;
}

void Runtime::Impl::handle(const Input& in) {
    if (std::holds_alternative<ResizeInput>(in)) {
        screen.resize(std::max(1, backend.rows()), std::max(1, backend.cols()));
        if (tooSmall()) return;
        const std::vector<Form*> shown = forms;
        for (Form* f : shown) {
            if (!registered(f) || !f->loaded()) continue;
            fitOnScreen(*f);
            runEvent([f] { f->Form_Resize(); });
        }
        return;
    }
    if (tooSmall()) {
        // Only a resize helps now, or q / Ctrl+C end the program as Exit would.
        if (const auto* k = std::get_if<KeyInput>(&in); k != nullptr && quitsSmallScreen(*k))
            ended = true;
        return;
    }
    invalidate();
    clearNoticeLine(in);
    if (const auto* m = std::get_if<MouseInput>(&in)) {
        handleMouse(*m);
        return;
    }
    if (const auto* p = std::get_if<PasteInput>(&in)) {
        if (p->refused > 0) backend.beep();
        handlePaste(p->text);
        return;
    }
    const KeyInput& k = std::get<KeyInput>(in);
    if (k.refused) {
        backend.beep();
        return;
    }
    handleKey(k);
}

// ---- keys: each stage takes the key or hands it on

namespace {

bool droppedList(const Control* c) {
    return c != nullptr && c->listDropped();
}

// Neither Alt nor Ctrl held (Shift may be).
bool unmodified(const KeyInput& k) {
    return (k.shift & (kAltMask | kCtrlMask)) == 0;
}

// The form with the menu bar, when its menu may open now: it is shown and no other window
// is modal.
Form* menuHost(const Runtime::Impl& rt) {
    Form* main = rt.mainForm();
    if (main == nullptr || !main->loaded() || !main->isVisible()) return nullptr;
    Form* modal = rt.modalForm();
    return modal == nullptr || modal == main ? main : nullptr;
}

// F6 brings the bottom window to the front; Shift+F6 sends the active one to the bottom.
// Not while a window is modal.
void cycleWindows(Runtime::Impl& rt, bool backwards) {
    Form* f = rt.activeForm();
    if (rt.modalForm() != nullptr || f == nullptr) return;
    std::vector<Form*> shown;
    for (Form* x : rt.forms)
        if (x->loaded() && x->isVisible()) shown.push_back(x);
    if (shown.size() < 2) return;
    if (backwards) {
        std::erase(rt.forms, f);
        rt.forms.insert(rt.forms.begin(), f);
    } else {
        rt.activate(*shown.front());
    }
}

// Alt+letter: the active window's control with that access letter, else the entry of the
// main menu with it. True when either took it.
bool accessKey(Runtime::Impl& rt, char letter) {
    if (Form* f = rt.activeForm(); f != nullptr && rt.pressAccessKey(*f, letter)) return true;
    Form* main = menuHost(rt);
    return main != nullptr && rt.menuAccessKey(*main, letter);
}

// The keys of the windowing itself: F10 opens the menu bar, Alt+letter (see accessKey), F6
// and Shift+F6 step through the windows, Ctrl+F4 closes the active window. True when the
// key was one of them.
bool windowKey(Runtime::Impl& rt, const KeyInput& k) {
    const bool plain = k.ch == 0 && unmodified(k);
    if (plain && k.keyCode == key::F10) {
        if (Form* main = menuHost(rt)) rt.openMenu(*main, 0, false);
        return true;
    }
    if (const int a = altLetter(k); a != 0 && accessKey(rt, static_cast<char>(a))) return true;
    if (plain && k.keyCode == key::F6) {
        cycleWindows(rt, (k.shift & kShiftMask) != 0);
        return true;
    }
    if (k.ch == 0 && (k.shift & (kAltMask | kCtrlMask)) == kCtrlMask && k.keyCode == key::F4) {
        if (Form* f = rt.activeForm(); f != nullptr && f->closeBox) f->unload();
        return true;
    }
    return false;
}

// The form's own keys: Tab and Shift+Tab move the focus (closing an open list); Enter
// presses the focused button, else the default button; Esc the cancel button. An open
// list keeps Enter and Esc. True when one of them acted.
bool formCommand(Runtime::Impl& rt, Form& f, Control* c, const KeyInput& k) {
    if (!unmodified(k)) return false;
    if (k.keyCode == key::Tab) {
        if (droppedList(c)) c->closeList();
        rt.focusStep(f, (k.shift & kShiftMask) != 0 ? -1 : 1);
        return true;
    }
    if (droppedList(c)) return false;
    Control* target = nullptr;
    if (k.ch == 13) target = c != nullptr && c->pressedByEnter() ? c : f.defaultButton();
    if (k.ch == 27) target = f.cancelButton();
    if (target == nullptr || !target->canFocus()) return false;
    rt.clickButton(*target);
    return true;
}

// The window is still there to take the key's next events.
bool showing(const Runtime::Impl& rt, const Form& f) {
    return rt.registered(&f) && f.loaded() && f.isVisible();
}

// The focused control's part: KeyPress (which may change or discard the character), then
// the control's own handling if it still has the focus.
void controlKey(Runtime::Impl& rt, Form& f, Control& c, const KeyInput& k) {
    int ch = k.ch;
    if (ch != 0 && c.onKeyPress) {
        rt.runEvent([&] { c.onKeyPress(ch); });
        if (!showing(rt, f)) return;
    }
    if (f.activeControl() != &c || (k.ch != 0 && ch == 0)) return;
    KeyInput changed = k;
    changed.ch = ch;
    c.handleKey(changed);
}

// A key for the active window: KeyDown of the focused control, the form's keys or the
// control's, then KeyUp of whichever control has the focus by then.
void formKey(Runtime::Impl& rt, Form& f, const KeyInput& k) {
    if (Control* c = f.activeControl(); c != nullptr && c->onKeyDown)
        rt.runEvent([&] { c->onKeyDown(k.keyCode, k.shift); });
    if (!showing(rt, f)) return;
    if (Control* c = f.activeControl(); !formCommand(rt, f, c, k)) {
        if (c == nullptr) return;  // no control: no KeyUp either
        controlKey(rt, f, *c, k);
    }
    if (!showing(rt, f)) return;
    if (Control* now = f.activeControl(); now != nullptr && now->onKeyUp)
        rt.runEvent([&] { now->onKeyUp(k.keyCode, k.shift); });
}

}  // namespace

// A keystroke goes to the innermost message box, else F1 to the help, else the open menu,
// else the windowing keys, else the active window.
void Runtime::Impl::handleKey(const KeyInput& k) {
    if (!dialogs.empty()) return dialogKey(dialogs.innermost(), k);
    if (k.keyCode == key::F1 && k.ch == 0 && k.shift == 0 && helpKey) {
        closeMenu();
        runEvent(helpKey);
        return;
    }
    if (menu.isOpen()) {
        menuKey(k);
        return;
    }
    if (windowKey(*this, k)) return;
    if (Form* f = activeForm()) formKey(*this, *f, k);
}

// ---- pasted text

namespace {

// Pasted text with each line end (CR LF, CR or LF) as one '\n'.
std::string pastedLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool crLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        out += text[i] == '\r' ? '\n' : text[i];
        if (crLf) ++i;
    }
    return out;
}

// Pasted text typed into the focused text field of a window, as long as it stays the
// active window with a text field focused and no menu opens.
void pasteIntoForm(Runtime::Impl& rt, Form& f, const std::string& lines) {
    for (const char pc : lines) {
        if (!rt.registered(&f) || rt.activeForm() != &f || rt.menu.isOpen()) return;
        Control* c = f.activeControl();
        if (c == nullptr || !c->takesText()) return;
        int ch = static_cast<unsigned char>(pc);
        if ((ch == '\n' || ch == '\t') && c->takesLineBreaks()) {
            c->handleKey(ch == '\n' ? KeyInput{key::Return, 13, 0} : KeyInput{key::Tab, 9, 0});
            continue;
        }
        if (ch == '\n' || ch == '\t') ch = ' ';
        if (ch >= 32 && ch != 127) rt.typeInto(f, *c, ch);
    }
}

}  // namespace

// Pasted text is typed into the focused text field, character by character. Tab and line
// ends are characters of a multi-line box (inserted without key events: they must not act
// as keys) and a blank in a one-line field; other control characters are no text. Without
// a text field (a list or button focused, a menu or message box open) the paste is dropped.
void Runtime::Impl::handlePaste(const std::string& text) {
    const std::string lines = pastedLines(text);
    if (!dialogs.empty()) return dialogPaste(dialogs.innermost(), lines);
    if (menu.isOpen() || allHidden) return;
    if (Form* f = activeForm()) pasteIntoForm(*this, *f, lines);
}

// KeyDown, KeyPress (which may change or discard the character) and KeyUp, as for a typed
// character, without the keys' meaning for the window (it is a character, not Enter).
void Runtime::Impl::typeInto(Form& f, Control& c, int ch) {
    const KeyInput k = typedKey(ch);
    const auto focused = [&] { return registered(&f) && f.loaded() && f.activeControl() == &c; };
    if (c.onKeyDown) runEvent([&] { c.onKeyDown(k.keyCode, k.shift); });
    if (!focused()) return;
    int typed = ch;
    if (c.onKeyPress) runEvent([&] { c.onKeyPress(typed); });
    if (!focused()) return;
    if (typed != 0) {
        KeyInput changed = k;
        changed.ch = typed;
        c.handleKey(changed);
    }
    if (focused() && c.onKeyUp) runEvent([&] { c.onKeyUp(k.keyCode, k.shift); });
}

// ---- the mouse

namespace {

// A mouse event in the control's own cells.
void sendMouse(Control& c, const MouseInput& m) {
    const Control::Rect r = c.screenRect();
    c.handleMouse(m, m.row - r.top, m.col - r.left);
}

// The topmost shown window under the cell.
Form* windowAt(const Runtime::Impl& rt, int row, int col) {
    for (auto it = rt.forms.rbegin(); it != rt.forms.rend(); ++it) {
        Form* f = *it;
        if (f->loaded() && f->isVisible() && row >= f->top() && row < f->top() + f->height() &&
            col >= f->left() && col < f->left() + f->width())
            return f;
    }
    return nullptr;
}

// The release and the drags after a press go to the control that got the press.
bool toCaptured(Runtime::Impl& rt, const MouseInput& m) {
    using A = MouseInput::Action;
    if ((m.action != A::Release && m.action != A::Drag) || rt.captured == nullptr) return false;
    Control* c = rt.captured;
    if (m.action == A::Release) rt.captured = nullptr;
    sendMouse(*c, m);
    return true;
}

// A window's part: the wheel scrolls the control under it; a press brings the window to
// the front, then hits its close box, its menu bar or a control (which takes the focus
// with the left button and gets the release and drags that follow).
void windowMouse(Runtime::Impl& rt, Form& hit, const MouseInput& m) {
    using A = MouseInput::Action;
    Control* c = rt.controlAt(hit, m.row, m.col);
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        if (c != nullptr) sendMouse(*c, m);
        return;
    }
    if (m.action != A::Press) return;
    if (&hit != rt.activeForm()) rt.activate(hit);
    if (m.row == hit.top() && hit.closeBox && m.col >= hit.left() + 1 && m.col <= hit.left() + 3) {
        hit.unload();
        return;
    }
    if (hit.hasMenuBar() && m.row == hit.top() + 1) {
        rt.menuBarClick(hit, m.col - hit.left() - 1);
        return;
    }
    if (c == nullptr) return;
    if (m.button == 1 && c->canFocus() && hit.activeControl() != c) {
        rt.moveFocus(hit, c);
        if (!rt.registered(&hit) || !hit.loaded()) return;
    }
    rt.captured = c;
    sendMouse(*c, m);
}

}  // namespace

// The mouse goes to the innermost message box, else the open menu, else an open list,
// else the control that has it captured, else the window under it (only the modal one
// while a window is modal).
void Runtime::Impl::handleMouse(const MouseInput& m) {
    if (!dialogs.empty()) return dialogMouse(dialogs.innermost(), m);
    if (menu.isOpen()) {
        menuMouse(m);
        return;
    }
    if (Control* owner = overlayOwner(*this); owner != nullptr && owner->overlayMouse(m)) return;
    if (toCaptured(*this, m) || allHidden) return;
    Form* hit = windowAt(*this, m.row, m.col);
    if (hit == nullptr) return;
    if (Form* modal = modalForm(); modal != nullptr && hit != modal) return;
    windowMouse(*this, *hit, m);
}

// ---- dialogs are in dialogs.cpp, menus in menu.cpp

// ---- screen settings

int Runtime::screenSetting(int i) const {
    if (i < 0 || i >= setting::Count)
        throw std::out_of_range("screen setting " + std::to_string(i) + " does not exist (0-17)");
    return impl_->settings[static_cast<size_t>(i)];
}

void Runtime::setScreenSetting(int i, int value) {
    if (i < 0 || i >= setting::Count)
        throw std::out_of_range("screen setting " + std::to_string(i) + " does not exist (0-17)");
    // A setting given the value it has changes nothing on the screen.
    if (impl_->settings[static_cast<size_t>(i)] == value) return;
    impl_->settings[static_cast<size_t>(i)] = value;
    impl_->invalidate();
    refresh();
}

// ---- the bare screen

void Runtime::hideAll() {
    impl_->closeMenu();
    impl_->allHidden = true;
    impl_->invalidate();
}

void Runtime::showAll() {
    impl_->allHidden = false;
    impl_->invalidate();
}

void Runtime::cls() {
    impl_->screen.bare.clear();
    impl_->invalidate();
}

void Runtime::locate(int row, int col) {
    impl_->screen.bare.locate(row - 1, col - 1);
}

void Runtime::color(int fg, int bg) {
    impl_->screen.bare.color(fg, bg);
}

void Runtime::print(std::string_view text, bool newLine) {
    impl_->screen.bare.print(text, newLine);
    impl_->invalidate();
}

int Runtime::rows() const {
    return impl_->screen.rows();
}
int Runtime::cols() const {
    return impl_->screen.cols();
}

Form* Runtime::activeForm() const {
    return impl_->activeForm();
}

Control* Runtime::activeControl() const {
    Form* f = impl_->activeForm();
    return f != nullptr ? f->activeControl() : nullptr;
}

std::string Runtime::clipboardText() const {
    return impl_->clipboard;
}

void Runtime::setClipboardText(std::string_view pcText) {
    impl_->clipboard = std::string(pcText);
    impl_->backend.setClipboard(impl_->clipboard);
}

// The memory figures on a modern system, in bytes:
//  -1 (far memory): MemAvailable of /proc/meminfo;
//  -2 (stack space): the stack limit (RLIMIT_STACK, 8 MiB when unlimited) minus the depth
//     the main thread's stack has reached below the runtime's creation, roughly;
//  -4 (current form): the largest block the process can still get: MemAvailable, or less
//     when an address-space limit (RLIMIT_AS) leaves less.
// Any other argument gives 0.
namespace {

// A figure in kB of a system file of "Name:   1234 kB" lines, in bytes; nullopt when the
// file or its line cannot be read.
std::optional<long long> systemFigure(const char* file, std::string_view name) {
    std::string text;
    try {
        text = files::readAll(file);
    } catch (const FileError&) {
        return std::nullopt;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string field;
        long long kb = 0;
        if (fields >> field >> kb && field.size() == name.size() + 1 && field.starts_with(name)) {
            return kb * 1024;
        }
    }
    return std::nullopt;
}

}  // namespace

long long Runtime::freeMemory(int which) const {
    const auto memAvailable = [] {
        return systemFigure("/proc/meminfo", "MemAvailable").value_or(0);
    };
    if (which == -1) return memAvailable();
    if (which == -2) {
        rlimit lim{};
        long long limit = 8LL << 20;
        if (getrlimit(RLIMIT_STACK, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
            limit = static_cast<long long>(lim.rlim_cur);
        const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        const long long used =
            impl_->stackBase != 0 ? std::llabs(static_cast<long long>(impl_->stackBase - here)) : 0;
        return std::max(0LL, limit - used);
    }
    if (which == -4) {
        long long avail = memAvailable();
        rlimit lim{};
        if (getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) {
            if (const auto size = systemFigure("/proc/self/status", "VmSize")) {
                avail = std::min(avail, static_cast<long long>(lim.rlim_cur) - *size);
            }
        }
        return std::max(0LL, avail);
    }
    return 0;
}

const std::vector<Runtime::DialogRecord>& Runtime::dialogLog() const {
    return impl_->dialogs.log();
}
void Runtime::clearDialogLog() {
    impl_->dialogs.clearLog();
}

// ---- drawing

void Runtime::Impl::drawDesktop(Painter& p) {
    const int pattern = settings[setting::DesktopPattern];
    if (allHidden || pattern == 0) {
        const std::vector<Cell>& bare = screen.bare.cells();
        std::copy(bare.begin(), bare.end(), screen.back().begin());
        return;
    }
    p.fill(0, 0, screen.rows(), screen.cols(), static_cast<uint8_t>(pattern),
           settings[setting::DesktopFore], settings[setting::DesktopBack]);
}

void Runtime::Impl::drawNotice(Painter& p) {
    const int rows = screen.rows(), cols = screen.cols();
    p.fill(0, 0, rows, cols, ' ', 15, 0);
    const std::string text = "Ludrix needs a terminal of at least " + std::to_string(kMinCols) +
                             " x " + std::to_string(kMinRows) + " cells; this one is " +
                             std::to_string(cols) + " x " + std::to_string(rows) +
                             ". Please make it larger; q or Ctrl+C quits.";
    const auto lines = wrapLines(text, std::max(10, cols - 4));
    const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int col = std::max(0, (cols - static_cast<int>(lines[i].size())) / 2);
        p.text(top + static_cast<int>(i), col, lines[i], 15, 0);
    }
}

void Runtime::Impl::compose() {
    theme.colors = backend.colors();
    Painter p(screen.back(), screen.rows(), screen.cols(), settings, theme);
    if (tooSmall()) {
        drawNotice(p);
        return;
    }
    drawDesktop(p);
    if (!allHidden) {
        for (Form* f : forms)
            if (f->loaded() && f->isVisible()) f->draw(p);
        if (const Control* owner = overlayOwner(*this)) owner->drawOverlay(p);
        drawDropDown(p);
        drawNoticeLine(p);
    }
    for (Dialog* d : dialogs.outermostFirst()) drawDialog(p, *d);
}

void Runtime::refresh() {
    Impl& m = *impl_;
    if (m.screen.upToDate()) return;
    m.compose();
    m.screen.sendChanges(m.backend);
    // Controls show their own caret cell; only an input box field uses the terminal's.
    // Otherwise the terminal's cursor is hidden and waits on the caret a control draws (or
    // in the last cell), where a terminal that cannot hide it shows it.
    if (!m.dialogs.empty() && m.dialogs.innermost().fieldFocused() && !m.tooSmall()) {
        const Dialog& d = m.dialogs.innermost();
        m.backend.setCaret(d.fieldRow, d.fieldCol + d.caret - d.fieldScroll, true);
    } else {
        const auto [row, col] = m.drawnCaret();
        m.backend.setCaret(row, col, false);
    }
    m.backend.flush();
}

std::pair<int, int> Runtime::Impl::drawnCaret() const {
    const std::pair<int, int> lastCell{screen.rows() - 1, screen.cols() - 1};
    const Form* f = activeForm();
    const Control* c = f != nullptr && !tooSmall() && dialogs.empty() && !menu.isOpen()
                           ? f->activeControl()
                           : nullptr;
    const auto cell = c != nullptr ? c->caretCell() : std::nullopt;
    if (!cell) return lastCell;
    const Control::Rect r = c->screenRect();
    const int row = r.top + cell->first, col = r.left + cell->second;
    if (row < 0 || row >= screen.rows() || col < 0 || col >= screen.cols()) return lastCell;
    return {row, col};
}

const std::vector<Cell>& Runtime::screen() const {
    return impl_->screen.back();
}

}  // namespace ludrix::ui
