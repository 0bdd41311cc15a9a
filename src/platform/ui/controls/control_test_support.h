// What the control tests share: keystrokes and mouse actions, a form to put controls on
// that records their events, and what a control draws. For tests only.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/headless.h"
#include "platform/ui/painter.h"

namespace ludrix::ui::controls_test {

inline KeyInput chr(char c) {
    const int code = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
    return KeyInput{code, static_cast<unsigned char>(c), 0};
}
inline KeyInput k(int code, int shift = 0) {
    return KeyInput{code, 0, shift};
}
inline const KeyInput kBack{key::Back, 8, 0};
inline const KeyInput kEnter{key::Return, 13, 0};
inline KeyInput ctrl(char letter) {
    return KeyInput{letter, letter - 'A' + 1, kCtrlMask};
}

inline MouseInput press(int clicks = 1, int shift = 0) {
    MouseInput m;
    m.action = MouseInput::Action::Press;
    m.clicks = clicks;
    m.shift = shift;
    return m;
}
inline MouseInput mouse(MouseInput::Action a, int button = 1) {
    MouseInput m;
    m.action = a;
    m.button = button;
    return m;
}

// What a control draws, as text rows and cells, on a screen of its own size.
struct Drawn {
    std::vector<Cell> cells;
    int rows = 0, cols = 0;
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < cols; ++c) s += static_cast<char>(cells[r * cols + c].ch);
        return s;
    }
    Cell at(int r, int c) const { return cells[r * cols + c]; }
};

inline Drawn drawOf(const Control& c,
                    std::array<int, setting::Count> settings = Runtime::initialSettings()) {
    Drawn d;
    d.rows = c.height();
    d.cols = c.width();
    d.cells.assign(static_cast<size_t>(d.rows * d.cols), Cell{'?', 0, 0});
    static const Theme theme;
    Painter p(d.cells, d.rows, d.cols, settings, theme);
    Painter inside = p.within(0, 0, d.rows, d.cols);
    c.draw(inside);
    return d;
}

class ControlsTest : public ::testing::Test {
protected:
    Harness h;
    Form form{h.rt, "Test", "Test", 0, 0, 22, 70};
    // Counts of the events fired, and their order.
    std::vector<std::string> events;
    template <class C>
    C& watch(C& c) {
        c.onClick = [this, &c] { events.push_back(c.name() + ".Click"); };
        c.onChange = [this, &c] { events.push_back(c.name() + ".Change"); };
        c.onDblClick = [this, &c] { events.push_back(c.name() + ".DblClick"); };
        return c;
    }
    int count(const std::string& what) const {
        return static_cast<int>(std::count(events.begin(), events.end(), what));
    }
};

}  // namespace ludrix::ui::controls_test
