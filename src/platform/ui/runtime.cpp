// The runtime: the event loop and the routing of keys and mouse to dialogs, menus, windows
// and controls; the screen settings, the bare screen, composing the screen and sending only
// the changed cells to the backend.
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/ui.h"
#include "platform/ui/painter.h"
#include "platform/ui/runtime_impl.h"
#include "platform/ui/surface.h"
#include "platform/ui/text_wrap.h"

namespace ludrix::ui {

namespace {

// A classic readable scheme: a blue shaded desktop, grey windows with white borders, a
// cyan title, black-on-grey menus with white access letters, shadows and the 3-D look on.
constexpr std::array<int, setting::Count> kInitialSettings = {
    15,   // 0 access-key letters: white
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

bool droppedList(const Control* c) {
    return c != nullptr && c->listDropped();
}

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

Runtime::Impl::Impl(Runtime& r, Backend& b) : rt(r), backend(b), settings(kInitialSettings) {
    rows = std::max(1, backend.rows());
    cols = std::max(1, backend.cols());
    const size_t n = static_cast<size_t>(rows * cols);
    back.assign(n, Cell{});
    front.assign(n, Cell{});
    bare.assign(n, Cell{' ', 7, 0});
}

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

void Runtime::Impl::waitUntil(const std::function<bool()>& done, const std::string& stallMessage) {
    while (!done() && !ended) {
        rt.refresh();
        std::optional<Input> in = backend.nextInput(true);
        if (!in) throw ModalStall(stallMessage);
        handle(*in);
    }
}

void Runtime::run() {
    Impl& m = *impl_;
    while (!m.ended) {
        refresh();
        std::optional<Input> in = m.backend.nextInput(true);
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
    while (std::optional<Input> in = impl_->backend.nextInput(false)) impl_->handle(*in);
    refresh();
}

void Runtime::discardInput() {
    impl_->backend.discardInput();
}

namespace {

void resizeKeeping(std::vector<Cell>& cells, int oldRows, int oldCols, int rows, int cols,
                   Cell blank) {
    std::vector<Cell> out(static_cast<size_t>(rows * cols), blank);
    for (int r = 0; r < std::min(rows, oldRows); ++r)
        for (int c = 0; c < std::min(cols, oldCols); ++c)
            out[static_cast<size_t>(r * cols + c)] = cells[static_cast<size_t>(r * oldCols + c)];
    cells.swap(out);
}

}  // namespace

void Runtime::Impl::handle(const Input& in) {
    if (const auto* r = std::get_if<ResizeInput>(&in)) {
        const int newRows = std::max(1, backend.rows()), newCols = std::max(1, backend.cols());
        (void)r;
        resizeKeeping(bare, rows, cols, newRows, newCols, Cell{' ', 7, 0});
        rows = newRows;
        cols = newCols;
        back.assign(static_cast<size_t>(rows * cols), Cell{});
        front.assign(back.size(), Cell{});
        frontValid = false;
        invalidate();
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
    if (const auto* m = std::get_if<MouseInput>(&in)) {
        handleMouse(*m);
        return;
    }
    if (const auto* p = std::get_if<PasteInput>(&in)) {
        handlePaste(p->text);
        return;
    }
    handleKey(std::get<KeyInput>(in));
}

void Runtime::Impl::handleKey(const KeyInput& k) {
    if (!dialogs.empty()) {
        dialogKey(*dialogs.back(), k);
        return;
    }
    if (menu.form != nullptr) {
        menuKey(k);
        return;
    }
    const bool alt = (k.shift & kAltMask) != 0, ctrl = (k.shift & kCtrlMask) != 0;
    const bool shift = (k.shift & kShiftMask) != 0;
    Form* f = activeForm();
    Form* modal = modalForm();
    Form* main = mainForm();
    const bool menuAllowed = main != nullptr && main->loaded() && main->isVisible() &&
                             (modal == nullptr || modal == main);

    if (k.keyCode == key::F10 && k.ch == 0 && !alt && !ctrl) {
        if (menuAllowed) openMenu(*main, 0, false);
        return;
    }
    if (const int a = altLetter(k); a != 0) {
        const char letter = static_cast<char>(a);
        if (f != nullptr && pressAccessKey(*f, letter)) return;
        if (menuAllowed) {
            const auto& items = main->menuBar().items;
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].visible && items[i].enabled &&
                    accessLetter(items[i].caption) == letter) {
                    // The menu opens over the windows; the active window stays active.
                    openMenu(*main, static_cast<int>(i), true);
                    return;
                }
        }
    }
    if (k.keyCode == key::F6 && k.ch == 0 && !alt && !ctrl) {
        if (modal != nullptr || f == nullptr) return;
        std::vector<Form*> shown;
        for (Form* x : forms)
            if (x->loaded() && x->isVisible()) shown.push_back(x);
        if (shown.size() < 2) return;
        if (shift) {
            std::erase(forms, f);  // the active one goes to the bottom
            forms.insert(forms.begin(), f);
        } else {
            activate(*shown.front());
        }
        return;
    }
    if (k.keyCode == key::F4 && ctrl && !alt && k.ch == 0) {
        if (f != nullptr && f->closeBox) f->unload();
        return;
    }
    if (f == nullptr) return;

    Control* c = f->activeControl();
    const auto alive = [&] { return registered(f) && f->loaded() && f->isVisible(); };
    if (c != nullptr && c->onKeyDown) runEvent([&] { c->onKeyDown(k.keyCode, k.shift); });
    if (!alive()) return;
    c = f->activeControl();
    const auto keyUp = [&] {
        if (!alive()) return;
        Control* now = f->activeControl();
        if (now != nullptr && now->onKeyUp) runEvent([&] { now->onKeyUp(k.keyCode, k.shift); });
    };

    if (k.keyCode == key::Tab && !alt && !ctrl) {
        if (droppedList(c)) c->closeList();
        focusStep(*f, shift ? -1 : 1);
        keyUp();
        return;
    }
    if (k.ch == 13 && !alt && !ctrl && !droppedList(c)) {
        Control* target = c != nullptr && c->pressedByEnter() ? c : f->defaultButton();
        if (target != nullptr && target->canFocus()) {
            clickButton(*target);
            keyUp();
            return;
        }
    }
    if (k.ch == 27 && !alt && !ctrl && !droppedList(c)) {
        if (CommandButton* cancel = f->cancelButton(); cancel != nullptr && cancel->canFocus()) {
            clickButton(*cancel);
            keyUp();
            return;
        }
    }
    if (c == nullptr) return;
    int ch = k.ch;
    if (ch != 0 && c->onKeyPress) {
        runEvent([&] { c->onKeyPress(ch); });
        if (!alive()) return;
    }
    if (f->activeControl() == c && !(k.ch != 0 && ch == 0)) {
        KeyInput changed = k;
        changed.ch = ch;
        c->handleKey(changed);
    }
    keyUp();
}

namespace {

KeyInput typedKey(int ch) {
    return KeyInput{key::codeOfCharacter(ch), ch, std::isupper(ch) ? kShiftMask : 0};
}

}  // namespace

// Pasted text is typed into the focused text field, character by character. Tab and line
// ends are characters of a multi-line box (inserted without key events: they must not act
// as keys) and a blank in a one-line field; other control characters are no text. Without
// a text field (a list or button focused, a menu or message box open) the paste is dropped.
void Runtime::Impl::handlePaste(const std::string& text) {
    if (!dialogs.empty()) {
        Dialog& d = *dialogs.back();
        if (!d.isInputBox) return;
        for (size_t i = 0; i < text.size() && d.focus == 0 && !d.done; ++i) {
            int ch = static_cast<unsigned char>(text[i]);
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
            if (ch >= 32 && ch != 127) dialogKey(d, typedKey(ch));
        }
        return;
    }
    if (menu.form != nullptr || allHidden) return;
    Form* f = activeForm();
    for (size_t i = 0; i < text.size(); ++i) {
        if (f == nullptr || !registered(f) || activeForm() != f || menu.form != nullptr) return;
        Control* c = f->activeControl();
        if (c == nullptr || !c->takesText()) return;
        int ch = static_cast<unsigned char>(text[i]);
        const bool lineEnd = ch == '\r' || ch == '\n';
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if ((lineEnd || ch == '\t') && c->takesLineBreaks()) {
            c->handleKey(lineEnd ? KeyInput{key::Return, 13, 0} : KeyInput{key::Tab, 9, 0});
            continue;
        }
        if (lineEnd || ch == '\t') ch = ' ';
        if (ch >= 32 && ch != 127) typeInto(*f, *c, ch);
    }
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

void Runtime::Impl::handleMouse(const MouseInput& m) {
    using A = MouseInput::Action;
    if (!dialogs.empty()) {
        dialogMouse(*dialogs.back(), m);
        return;
    }
    if (menu.form != nullptr) {
        menuMouse(m);
        return;
    }
    if (Control* owner = overlayOwner(*this); owner != nullptr && owner->overlayMouse(m)) return;
    if ((m.action == A::Release || m.action == A::Drag) && captured != nullptr) {
        Control* c = captured;
        if (m.action == A::Release) captured = nullptr;
        const Control::Rect r = c->screenRect();
        c->handleMouse(m, m.row - r.top, m.col - r.left);
        return;
    }
    if (allHidden) return;
    Form* hit = nullptr;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        Form* f = *it;
        if (f->loaded() && f->isVisible() && m.row >= f->top() && m.row < f->top() + f->height() &&
            m.col >= f->left() && m.col < f->left() + f->width()) {
            hit = f;
            break;
        }
    }
    if (hit == nullptr) return;
    if (Form* modal = modalForm(); modal != nullptr && hit != modal) return;
    Control* c = controlAt(*hit, m.row, m.col);
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        if (c != nullptr) {
            const Control::Rect r = c->screenRect();
            c->handleMouse(m, m.row - r.top, m.col - r.left);
        }
        return;
    }
    if (m.action != A::Press) return;
    if (hit != activeForm()) activate(*hit);
    if (m.row == hit->top() && hit->closeBox && m.col >= hit->left() + 1 &&
        m.col <= hit->left() + 3) {
        hit->unload();
        return;
    }
    if (hit->hasMenuBar() && m.row == hit->top() + 1) {
        menuBarClick(*hit, m.col - hit->left() - 1);
        return;
    }
    if (c == nullptr) return;
    if (m.button == 1 && c->canFocus() && hit->activeControl() != c) {
        moveFocus(*hit, c);
        if (!registered(hit) || !hit->loaded()) return;
    }
    captured = c;
    const Control::Rect r = c->screenRect();
    c->handleMouse(m, m.row - r.top, m.col - r.left);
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
    Impl& m = *impl_;
    std::fill(m.bare.begin(), m.bare.end(),
              Cell{' ', static_cast<uint8_t>(m.bareFg), static_cast<uint8_t>(m.bareBg)});
    m.bareRow = m.bareCol = 0;
    m.invalidate();
}

void Runtime::locate(int row, int col) {
    impl_->bareRow = std::clamp(row - 1, 0, impl_->rows - 1);
    impl_->bareCol = std::clamp(col - 1, 0, impl_->cols - 1);
}

void Runtime::color(int fg, int bg) {
    if (fg >= 0) impl_->bareFg = fg & 15;
    if (bg >= 0) impl_->bareBg = bg & 15;
}

void Runtime::print(std::string_view text, bool newLine) {
    Impl& m = *impl_;
    const auto lineFeed = [&m] {
        m.bareCol = 0;
        if (++m.bareRow < m.rows) return;
        // Past the last row: the bare screen scrolls up by one row.
        m.bareRow = m.rows - 1;
        std::move(m.bare.begin() + m.cols, m.bare.end(), m.bare.begin());
        std::fill(m.bare.end() - m.cols, m.bare.end(),
                  Cell{' ', static_cast<uint8_t>(m.bareFg), static_cast<uint8_t>(m.bareBg)});
    };
    const auto put = [&m](char ch) {
        m.bare[static_cast<size_t>(m.bareRow * m.cols + m.bareCol)] =
            Cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(m.bareFg),
                 static_cast<uint8_t>(m.bareBg)};
    };
    flowText(text, newLine, m.cols, m.bareCol, lineFeed, put);
    m.invalidate();
}

int Runtime::rows() const {
    return impl_->rows;
}
int Runtime::cols() const {
    return impl_->cols;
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
long long Runtime::freeMemory(int which) const {
    const auto memAvailable = [] {
        std::ifstream in("/proc/meminfo");
        std::string name;
        long long kb = 0;
        std::string unit;
        while (in >> name >> kb) {
            std::getline(in, unit);
            if (name == "MemAvailable:") return kb * 1024;
        }
        return 0LL;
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
            std::ifstream in("/proc/self/status");
            std::string name;
            std::string rest;
            while (in >> name) {
                if (name == "VmSize:") {
                    long long kb = 0;
                    in >> kb;
                    avail = std::min(avail, static_cast<long long>(lim.rlim_cur) - kb * 1024);
                    break;
                }
                std::getline(in, rest);
            }
        }
        return std::max(0LL, avail);
    }
    return 0;
}

const std::vector<Runtime::DialogRecord>& Runtime::dialogLog() const {
    return impl_->log;
}
void Runtime::clearDialogLog() {
    impl_->log.clear();
}

// ---- drawing

void Runtime::Impl::drawDesktop(Painter& p) {
    const int pattern = settings[setting::DesktopPattern];
    if (allHidden || pattern == 0) {
        std::copy(bare.begin(), bare.end(), back.begin());
        return;
    }
    p.fill(0, 0, rows, cols, static_cast<uint8_t>(pattern), settings[setting::DesktopFore],
           settings[setting::DesktopBack]);
}

void Runtime::Impl::drawNotice(Painter& p) {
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
    theme.eightColours = backend.colors() == 8;
    Painter p(back, rows, cols, settings, theme);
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
    }
    for (Dialog* d : dialogs) drawDialog(p, *d);
}

void Runtime::refresh() {
    Impl& m = *impl_;
    if (!m.dirty && m.frontValid) return;
    m.compose();
    for (int r = 0; r < m.rows; ++r) {
        const Cell* b = &m.back[static_cast<size_t>(r * m.cols)];
        Cell* f = &m.front[static_cast<size_t>(r * m.cols)];
        int c = 0;
        while (c < m.cols) {
            if (m.frontValid && b[c] == f[c]) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < m.cols && !(m.frontValid && b[end] == f[end])) ++end;
            m.backend.write(r, c, b + c, end - c);
            std::copy(b + c, b + end, f + c);
            c = end;
        }
    }
    m.frontValid = true;
    m.dirty = false;
    // Controls show their own caret cell; only an input box field uses the terminal's.
    bool caret = false;
    if (!m.dialogs.empty() && m.dialogs.back()->isInputBox && m.dialogs.back()->focus == 0 &&
        !m.tooSmall()) {
        const Dialog& d = *m.dialogs.back();
        m.backend.setCaret(d.fieldRow, d.fieldCol + d.caret - d.fieldScroll, true);
        caret = true;
    }
    if (!caret) m.backend.setCaret(0, 0, false);
    m.backend.flush();
}

const std::vector<Cell>& Runtime::screen() const {
    return impl_->back;
}

}  // namespace ludrix::ui
