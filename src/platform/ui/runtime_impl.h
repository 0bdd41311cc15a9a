// The runtime's inner state, shared by form.cpp, control.cpp, menu.cpp, dialogs.cpp and
// runtime.cpp. Not for windows: they use ui.h only.
#pragma once
#include <array>
#include <cctype>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/dialog_stack.h"
#include "platform/ui/focus_state.h"
#include "platform/ui/menu_state.h"
#include "platform/ui/painter.h"
#include "platform/ui/screen_buffers.h"

namespace ludrix::ui {

struct Runtime::Impl {
    Impl(Runtime& rt, Backend& backend);

    Runtime& rt;
    Backend& backend;
    std::array<int, setting::Count> settings{};
    Theme theme;

    ScreenBuffers screen;
    std::vector<Form*> forms;  // every form object, in z-order (bottom first)
    bool ended = false;
    bool allHidden = false;
    std::string clipboard;
    DialogStack dialogs;
    std::uintptr_t stackBase = 0;  // frame address where the runtime was made

    FocusState focus;
    MenuState menu;
    std::function<void()> helpKey;  // what F1 does (setHelpKey)
    // The mouse: the control that got the last press receives the release and drags.
    Control* captured = nullptr;
    // Input taken from the backend ahead of its turn (Runtime::escapePressed), handled
    // first, in order.
    std::deque<Input> held;
    std::optional<Input> nextInput(bool wait);

    // A form or control that goes away: nothing of the runtime points to it any more.
    void forget(const Form& f);
    void forget(const Control& c);

    // ---- events and loops (runtime.cpp)
    void runEvent(const std::function<void()>& f);  // traps std::exception into a message
    void handle(const Input& in);
    void handleKey(const KeyInput& k);
    void handleMouse(const MouseInput& m);
    void handlePaste(const std::string& text);
    void typeInto(Form& f, Control& c, int ch);  // one character as a typed key
    void waitUntil(const std::function<bool()>& done, const std::string& stallMessage);
    // The smallest screen the windows are laid out for.
    static constexpr int kMinRows = 23, kMinCols = 80;
    bool tooSmall() const { return screen.rows() < kMinRows || screen.cols() < kMinCols; }
    void invalidate() { screen.invalidate(); }
    bool registered(const Form* f) const;
    // Where the terminal's hidden cursor waits: on the caret the focused control draws, or
    // in the screen's last cell.
    std::pair<int, int> drawnCaret() const;

    // ---- forms and focus (form.cpp)
    Form* activeForm() const;
    Form* modalForm() const;  // the topmost visible modal form, if any
    Form* mainForm() const;   // the form with a menu bar
    void activate(Form& f);   // brings it to the front
    void moveFocus(Form& f, Control* target);
    std::vector<Control*> tabOrder(const Form& f) const;  // tab stops that can take the focus
    void focusStep(Form& f, int direction);
    void fitOnScreen(Form& f) const;
    bool pressAccessKey(Form& f, char letter);
    void clickButton(Control& b);  // its Click, when it can take the focus
    Control* controlAt(const Form& f, int row, int col) const;

    // ---- drawing (runtime.cpp)
    void compose();
    void drawDesktop(Painter& p);
    void drawNotice(Painter& p);

    // ---- the notice line (notice_line.cpp)
    std::string noticeLine;
    void drawNoticeLine(Painter& p) const;
    void clearNoticeLine(const Input& in);  // at the user's next key, paste or press

    // ---- menus (menu.cpp)
    void openMenu(Form& f, int top, bool dropped);
    void closeMenu();
    bool menuKey(const KeyInput& k);
    bool menuAccessKey(Form& f, char letter);  // opens the entry with that letter, if any
    bool menuMouse(const MouseInput& m);
    bool menuBarClick(Form& f, int col);
    void drawMenuBar(Painter& p, const Form& f) const;
    void drawDropDown(Painter& p) const;

    // ---- dialogs (dialogs.cpp)
    int runDialog(Dialog& d);  // its answer
    void dialogKey(Dialog& d, const KeyInput& k);
    void dialogMouse(Dialog& d, const MouseInput& m);
    void dialogPaste(Dialog& d, const std::string& lines);  // line ends as '\n'
    void drawDialog(Painter& p, Dialog& d) const;
};

// The letter or digit of an Alt+letter keystroke ('A'-'Z', '0'-'9'), 0 for any other key.
// Only the codes of letter and digit keys count: the function keys F1-F11 have the codes of
// "p"-"z" and must not act as access letters (Alt+F4 is no Alt+S).
inline int altLetter(const KeyInput& k) {
    if ((k.shift & kAltMask) == 0 || (k.shift & kCtrlMask) != 0 || k.ch != 0) return 0;
    const int c = k.keyCode;
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : 0;
}

// A character as the keystroke that types it.
inline KeyInput typedKey(int ch) {
    return KeyInput{key::codeOfCharacter(ch), ch, std::isupper(ch) ? kShiftMask : 0};
}

// Case-insensitive comparison of names.
bool sameName(std::string_view a, std::string_view b);

// The screen rectangle of a form's interior (inside the frame).
Control::Rect interiorOf(const Form& f);

// The shadow of a box lit from the top left: two columns to its right, one row below it.
inline void dropShadow(Painter& p, int top, int left, int height, int width) {
    p.shadow(top + 1, left + width, height, 2);
    p.shadow(top + height, left + 2, 1, width);
}

}  // namespace ludrix::ui
