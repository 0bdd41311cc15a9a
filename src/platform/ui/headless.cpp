// The headless backend (cells in memory, scripted input) and the test harness that drives
// forms as a user would.
#include "platform/ui/headless.h"

#include <algorithm>
#include <cctype>

namespace ludrix::ui {

// Stands in for a terminal: a row-major grid of cells takes the output, and a queue of scripted
// input supplies the keys, mouse events, pastes and resizes. The harness turns user actions on
// controls into entries of that queue. Nothing queued takes effect until the runtime asks for it
// with a waiting nextInput, so the order of calls in a test is the order of events.
HeadlessBackend::HeadlessBackend(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols)) {}

// A row off the screen is ignored; within a row each cell is clipped by itself, so a run starting
// at column -2 still shows from its third cell on.
void HeadlessBackend::write(int row, int col, const Cell* cells, int count) {
    if (row < 0 || row >= rows_) return;
    for (int i = 0; i < count; ++i)
        if (col + i >= 0 && col + i < cols_)
            cells_[static_cast<size_t>(row * cols_ + col + i)] = cells[i];
    // Counts the cells sent, including those clipped at the left or right edge.
    written_ += count;
}

void HeadlessBackend::setCaret(int row, int col, bool visible) {
    caretRow = row;
    caretCol = col;
    caretVisible = visible;
}

// Scripted input is taken only by a waiting loop: a doEvents() inside an event procedure
// does not run the test's later keys in the middle of that procedure.
std::optional<Input> HeadlessBackend::nextInput(bool wait) {
    if (!wait && !arriving.empty()) {
        Input in = arriving.front();
        arriving.pop_front();
        return in;
    }
    if (!wait || queue_.empty()) return std::nullopt;
    Input in = queue_.front();
    queue_.pop_front();
    if (const auto* r = std::get_if<ResizeInput>(&in)) {
        // The terminal has its new size when the runtime hears of it.
        std::vector<Cell> cells(static_cast<size_t>(r->rows * r->cols));
        for (int y = 0; y < std::min(rows_, r->rows); ++y)
            for (int x = 0; x < std::min(cols_, r->cols); ++x)
                cells[static_cast<size_t>(y * r->cols + x)] =
                    cells_[static_cast<size_t>(y * cols_ + x)];
        rows_ = r->rows;
        cols_ = r->cols;
        cells_.swap(cells);
    }
    return in;
}

void HeadlessBackend::type(std::string_view pcText) {
    for (char c : pcText) {
        const auto u = static_cast<unsigned char>(c);
        KeyInput k;
        k.ch = u;
        k.keyCode = key::codeOfCharacter(u);
        // A capital arrives with Shift held, as from a keyboard; other shifted characters, such as
        // '!', carry no shift.
        if (std::isupper(u)) k.shift = kShiftMask;
        if (u == '\n') k.ch = 13;
        queue_.push_back(k);
    }
}

void HeadlessBackend::press(int keyCode, int shift) {
    KeyInput k;
    k.keyCode = keyCode;
    k.shift = shift;
    const bool ctrl = (shift & kCtrlMask) != 0, alt = (shift & kAltMask) != 0;
    switch (keyCode) {
        case key::Return:
            k.ch = 13;
            break;
        case key::Tab:
            k.ch = 9;
            break;
        case key::Escape:
            k.ch = 27;
            break;
        case key::Back:
            k.ch = 8;
            break;
        case key::Space:
            k.ch = alt ? 0 : 32;
            break;
        default:
            // With Alt held the key yields no character, so ch keeps its default.
            if (alt) break;
            // Letters are given by their capital code: 'C' with Ctrl gives 67 - 65 + 1 = 3, with
            // Shift 'C', and alone 'c'.
            if (keyCode >= 'A' && keyCode <= 'Z')
                k.ch = ctrl ? keyCode - 'A' + 1
                            : ((shift & kShiftMask) != 0 ? keyCode : std::tolower(keyCode));
            else if (keyCode >= '0' && keyCode <= '9' && !ctrl)
                k.ch = keyCode;
    }
    queue_.push_back(k);
}

void HeadlessBackend::alt(char letter) {
    press(std::toupper(static_cast<unsigned char>(letter)), kAltMask);
}

void HeadlessBackend::clickCell(int row, int col, int button) {
    MouseInput m;
    m.row = row;
    m.col = col;
    m.button = button;
    m.action = MouseInput::Action::Press;
    queue_.push_back(m);
    m.action = MouseInput::Action::Release;
    queue_.push_back(m);
}

// Queues four events: a plain press and release, then a second pair marked clicks = 2.
void HeadlessBackend::doubleClickCell(int row, int col) {
    clickCell(row, col);
    MouseInput m;
    m.row = row;
    m.col = col;
    m.clicks = 2;
    queue_.push_back(m);
    m.action = MouseInput::Action::Release;
    queue_.push_back(m);
}

void HeadlessBackend::paste(std::string_view pcText) {
    // The whole text is one input, not a series of keystrokes.
    queue_.emplace_back(std::in_place_type<PasteInput>, PasteInput{std::string(pcText)});
}

void HeadlessBackend::resize(int rows, int cols) {
    // Built in place: GCC 12 at -O3 takes the move of a whole Input for a read of an unset
    // string (-Wmaybe-uninitialized).
    queue_.emplace_back(std::in_place_type<ResizeInput>, ResizeInput{rows, cols});
}

std::vector<std::string> HeadlessBackend::text() const {
    std::vector<std::string> out;
    for (int r = 0; r < rows_; ++r) out.push_back(row(r));
    return out;
}

// A valid row is always cols_ characters long, trailing blanks included; a row off the screen
// gives an empty string.
std::string HeadlessBackend::row(int r) const {
    std::string s;
    if (r < 0 || r >= rows_) return s;
    for (int c = 0; c < cols_; ++c)
        s += static_cast<char>(cells_[static_cast<size_t>(r * cols_ + c)].ch);
    return s;
}

Cell HeadlessBackend::cell(int r, int c) const {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return Cell{};
    return cells_[static_cast<size_t>(r * cols_ + c)];
}

// ---- the harness

Harness::Harness(int rows, int cols) : backend(rows, cols), rt(backend) {}

// The position is worked out now, not when the click is handled: input still queued that moves the
// control does not move the click.
void Harness::click(const Control& c) {
    const auto r = c.screenRect();
    backend.clickCell(r.top + r.height / 2, r.left + r.width / 2);
}

void Harness::doubleClick(const Control& c) {
    const auto r = c.screenRect();
    backend.doubleClickCell(r.top + r.height / 2, r.left + r.width / 2);
}

namespace {
// The screen cell of a list item, scrolling the list (as a user would) to show it.
std::pair<int, int> itemCell(const ListBox& l, int item) {
    auto& list = const_cast<ListBox&>(l);
    // With height 5 and top index 0, items 0 to 4 are in view and item 7 scrolls the list. This
    // happens at once, ahead of queued input.
    if (item < list.topIndex() || item >= list.topIndex() + std::max(1, list.height()))
        list.setTopIndex(item);
    const auto r = l.screenRect();
    // topIndex is read again because scrolling may have changed it. The column is 1 inside the
    // list, or 0 when the width is below 3.
    return {r.top + item - list.topIndex(), r.left + std::max(0, std::min(r.width - 2, 1))};
}
}  // namespace

void Harness::clickItem(const ListBox& l, int item) {
    const auto [row, col] = itemCell(l, item);
    backend.clickCell(row, col);
}

void Harness::doubleClickItem(const ListBox& l, int item) {
    const auto [row, col] = itemCell(l, item);
    backend.doubleClickCell(row, col);
}

// Alt+letter presses a message box button and also an input box's OK / Cancel.
void Harness::answer(int a) {
    switch (a) {
        case kOk:
            alt('O');
            break;
        case kCancel:
            alt('C');
            break;
        case kRetry:
            alt('R');
            break;
        case kYes:
            alt('Y');
            break;
        case kNo:
            alt('N');
            break;
        default:
            // Any other answer is given as Enter.
            press(key::Return);
    }
}

void Harness::answerInput(std::string_view text) {
    // The default text is selected: typing replaces it; empty text clears it first.
    if (text.empty()) press(key::Delete);
    type(text);
    press(key::Return);
}

void Harness::cancelInput() {
    press(key::Escape);
}

void Harness::runUntilIdle() {
    rt.run();
}

std::vector<std::string> Harness::messages() const {
    std::vector<std::string> out;
    // Input boxes share this log, so their prompts are left out here.
    for (const auto& d : rt.dialogLog())
        if (!d.isInputBox) out.push_back(d.text);
    return out;
}

}  // namespace ludrix::ui
