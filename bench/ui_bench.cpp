// The windowing runtime on the headless backend: 10,000 keystrokes into a text box on a
// window of 30 controls, and 1,000 selection moves in a list of 1,000 items. Prints the
// time per keystroke and the cells sent to the backend per keystroke.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/ui.h"
#include "platform/ui/headless.h"

namespace {

using namespace ludrix::ui;

class Busy : public Form {
public:
    explicit Busy(Runtime& rt) : Form(rt, "frmBusy", "Thirty Controls", 1, 2, 22, 76) {
        for (int i = 0; i < 10; ++i) {
            auto& l = add<Label>("lbl", 1 + 2 * i, 1, 1, 10, nullptr, i);
            l.setCaption("Field " + std::to_string(i));
            add<TextBox>("txt", 1 + 2 * i, 12, 1, 20, nullptr, i);
            auto& b = add<CommandButton>("cmd", 1 + 2 * i, 40, 1, 12, nullptr, i);
            b.setCaption("Button " + std::to_string(i));
        }
        list = &add<ListBox>("lst", 1, 55, 18, 18);
    }
    ListBox* list;
};

struct Result {
    double microsPerKey;
    double cellsPerKey;
};

template <class Script>
Result measure(Harness& h, int keys, Script script) {
    h.runUntilIdle();
    script();
    const long long cells = h.backend.cellsWritten();
    const auto t0 = std::chrono::steady_clock::now();
    h.runUntilIdle();
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    return {us / keys, static_cast<double>(h.backend.cellsWritten() - cells) / keys};
}

}  // namespace

int main() {
    constexpr int kKeys = 10000, kMoves = 1000, kItems = 1000;
    Harness h;
    Busy f(h.rt);
    for (int i = 0; i < kItems; ++i) f.list->addItem("Player " + std::to_string(i));
    f.show();
    static_cast<TextBox*>(f.control("txt", 0))->setFocus();
    const Result typing = measure(h, kKeys, [&] {
        for (int i = 0; i < kKeys; ++i) {
            if (i % 20 == 19)
                h.press(key::Back);  // keeps the text within the box
            else
                h.type(std::string(1, static_cast<char>('a' + i % 26)));
        }
    });
    std::printf("typing: %d keystrokes, %.1f us per keystroke, %.1f cells sent per keystroke\n",
                kKeys, typing.microsPerKey, typing.cellsPerKey);

    f.list->setFocus();
    f.list->setListIndex(0);
    const Result moving = measure(h, kMoves, [&] {
        for (int i = 0; i < kMoves; ++i) h.press(i < kMoves / 2 ? key::Down : key::PageDown);
    });
    std::printf(
        "list: %d selection moves in %d items, %.1f us per move, %.1f cells sent per move\n",
        kMoves, kItems, moving.microsPerKey, moving.cellsPerKey);
    return 0;
}
