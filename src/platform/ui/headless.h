// The headless backend: the same cells in memory and scripted input, for tests.
//
// Input is queued and handled when the runtime runs (runUntilIdle, or a modal loop
// started by an event procedure). A modal wait with no input left throws ModalStall,
// naming the dialog and its text: a test never hangs. Scripted input is taken only by a
// waiting loop (nextInput(true)); nextInput(false) gives nothing, so a doEvents() inside an
// event procedure redraws but does not run the test's later keys in the middle of it.
//
// Typical test:
//     Harness h;                       // a 25 x 80 screen
//     MyForm f(h.rt);                  // controls created in the constructor
//     f.show();
//     h.type("Smith"); h.press(key::Tab); h.click(f.cmdOK);
//     h.answer(kYes);                  // queued for the message box cmdOK will show
//     h.runUntilIdle();                // handles everything queued
//     EXPECT_EQ(h.messages(), ...);    // h.screenRow(r), h.backend.cell(r, c) for drawing
// A form must not outlive its runtime; a form may be destroyed (after unload) at any time.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace ludrix::ui {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int rows = 25, int cols = 80);

    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    void write(int row, int col, const Cell* cells, int count) override;
    void setCaret(int row, int col, bool visible) override;
    void flush() override {}
    std::optional<Input> nextInput(bool wait) override;
    void setClipboard(const std::string& pcText) override { clipboard = pcText; }
    int colors() const override { return colorCount; }
    void beep() override { ++beeps; }
    int beeps = 0;        // how often the runtime rang the bell
    int colorCount = 16;  // 8 plays a terminal without the bright colours, 2 one without any

    // Scripted input.
    void type(std::string_view pcText);      // each character as a keystroke
    void press(int keyCode, int shift = 0);  // a key: key::Return, key::Tab, 'A' ...
    void alt(char letter);                   // Alt+letter
    void clickCell(int row, int col, int button = 1);
    void doubleClickCell(int row, int col);
    void resize(int rows, int cols);
    void paste(std::string_view pcText);  // text the terminal pasted as a whole
    void push(const Input& in) { queue_.push_back(in); }
    bool idle() const { return queue_.empty() && arriving.empty(); }
    // Input that arrives while an event procedure runs: the only input a look without
    // waiting (nextInput(false)) gets, in order.
    std::deque<Input> arriving;

    // What the screen shows (PC text, one string per row) and its colours.
    std::vector<std::string> text() const;
    std::string row(int r) const;
    Cell cell(int r, int c) const;
    long long cellsWritten() const { return written_; }  // cells the runtime sent so far
    int caretRow = 0, caretCol = 0;
    bool caretVisible = false;
    std::string clipboard;

private:
    int rows_, cols_;
    std::vector<Cell> cells_;
    std::deque<Input> queue_;
    long long written_ = 0;
};

// A runtime on a headless backend, with helpers to drive forms as a user would.
class Harness {
public:
    explicit Harness(int rows = 25, int cols = 80);
    HeadlessBackend backend;
    Runtime rt;

    void type(std::string_view text) { backend.type(text); }
    void press(int keyCode, int shift = 0) { backend.press(keyCode, shift); }
    void alt(char letter) { backend.alt(letter); }
    void paste(std::string_view text) { backend.paste(text); }  // as the terminal pastes
    void click(const Control& c);  // a click in the middle of the control
    void doubleClick(const Control& c);
    void clickItem(const ListBox& l, int item);  // a click on a visible list item
    void doubleClickItem(const ListBox& l, int item);
    // The key that gives this answer: Alt+Y/N/O/C/R, which presses that button of a message
    // box and also OK (Alt+O) or Cancel (Alt+C) of an input box.
    void answer(int answer);
    void answerInput(std::string_view text);  // replaces the default text, presses Enter
    void cancelInput();                       // Esc on an input box
    void runUntilIdle();                      // handles every queued input

    std::vector<std::string> screenText() const { return backend.text(); }
    std::string screenRow(int r) const { return backend.row(r); }
    const std::vector<Runtime::DialogRecord>& dialogs() const { return rt.dialogLog(); }
    std::vector<std::string> messages() const;  // the texts of the message boxes shown
};

}  // namespace ludrix::ui
