// The real screen: the runtime's cells shown in the terminal through ncursesw, and the
// terminal's keys, mouse reports and size changes as input.
//
// Use: installTerminalRestore() once at start, then construct one TerminalBackend and the
// Runtime on it. While the backend lives the terminal is in raw mode on its alternate
// screen; the destructor, an exit through std::exit, a termination signal and a crash all
// give the terminal back as it was.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"
#include "platform/ui/input_decoder.h"

namespace ludrix::ui {

// Installs the handlers that give the terminal back when the program is ended from outside
// or crashes: SIGINT, SIGTERM and SIGHUP restore it and exit with status 128 + the signal;
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL restore it and then take their default action
// (a core dump where enabled). Also restores on std::exit. Harmless while no backend lives.
void installTerminalRestore();

// Double clicks: a press of the same button on the same cell within 400 ms of the previous
// press or release of that button is the second click of a double click (clicks = 2); a
// third press starts a new click. Drags and wheel turns in between break the sequence.
class ClickCounter {
public:
    static constexpr long long kDoubleClickMs = 400;
    void stamp(MouseInput& m, long long nowMs);  // sets m.clicks of a press

private:
    bool armed_ = false;  // the last press can be the first of a double click
    int row_ = 0, col_ = 0, button_ = 0;
    long long time_ = 0;
};

// Standard base64 with padding.
std::string base64(std::string_view bytes);
// The OSC 52 sequence that puts PC text on the terminal's clipboard (as UTF-8).
std::string osc52(std::string_view pcText);

// The index of the xterm 256-colour palette colour (the cube 16-231 and the greys 232-255)
// nearest to an RGB value 0xRRGGBB.
int nearestXterm256(unsigned rgb);

// The terminal type to use for TERM: TERM itself; for xterm, xterm-color, screen and tmux,
// which claim 8 colours, their -256color variant where the terminal database has it; and
// xterm-256color with a warning for a type the database lacks (or an empty one).
struct TerminalType {
    std::string name;
    std::string warning;  // one line for standard error, or empty
};
TerminalType chooseTerminalType(const char* term);

class TerminalBackend : public Backend {
public:
    // Takes over the terminal on standard input and output. With mouse, the terminal
    // reports clicks, drags and the wheel (and leaves its own selection to Shift+drag).
    // The terminal is taken to speak UTF-8: the character-type locale is set to the
    // environment's, or to C.UTF-8 when that is not UTF-8 (numbers are not affected).
    // The terminal type is chooseTerminalType(TERM); its warning goes to standard error.
    // At start it turns on bracketed paste (pastes come as PasteInput) and Alt sending Esc
    // before the key, and turns both off again on every way out.
    // Throws std::runtime_error when the terminal cannot be used (no terminal, no type).
    explicit TerminalBackend(bool mouse);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // True when standard input and standard output are both terminals.
    static bool isTerminal();

    int rows() const override;
    int cols() const override;
    // Cells outside the screen are left out; code 0 shows as a blank.
    void write(int row, int col, const Cell* cells, int count) override;
    void setCaret(int row, int col, bool visible) override;  // takes effect on flush()
    void flush() override;
    // Waits (without spinning) for a key, a mouse event or a size change. A lone Esc is
    // delivered after 25 ms without more bytes. nullopt without wait when nothing is
    // ready, and always once the terminal has gone (end of input).
    std::optional<Input> nextInput(bool wait) override;
    // Sends the text to the terminal's clipboard (OSC 52); terminals may ignore it.
    void setClipboard(const std::string& pcText) override;
    // 256 where the PC colours are drawn with their VGA values, 16, or 8 (bright
    // foregrounds as bold, bright backgrounds as dark ones; also for no colours at all).
    int colors() const override;
    void discardInput() override;
    void beep() override;  // the terminal's bell (or its visible flash)

private:
    enum class Colors { None, Eight, Sixteen, Palette256 };
    std::string leaveSequence() const;
    void initColors();
    short pairOf(int fg, int bg, unsigned& attrs) const;
    std::optional<Input> checkResize();
    void readInput();
    long long nowMs() const;

    bool mouse_;
    void* screen_ = nullptr;  // the ncurses SCREEN
    Colors colors_ = Colors::None;
    bool underline_ = false;  // the terminal can underline
    InputDecoder decoder_;
    ClickCounter clicks_;
    int caretRow_ = 0, caretCol_ = 0;
    bool caretVisible_ = false;
    int cursorShown_ = -1;  // what curs_set was last given
    bool eof_ = false;
    std::chrono::steady_clock::time_point lastByte_{};
};

}  // namespace ludrix::ui
