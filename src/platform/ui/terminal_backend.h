// The real screen: the runtime's cells shown in the terminal through ncursesw, and the
// terminal's keys, mouse reports and size changes as input.
//
// Use: installTerminalRestore() once at start, then construct one TerminalBackend and the
// Runtime on it. While the backend lives the terminal is in raw mode on its alternate
// screen; the destructor, an exit through std::exit, a termination signal and a crash all
// give the terminal back as it was.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"
#include "platform/ui/input_decoder.h"

namespace ludrix::ui {

// Installs the handlers that give the terminal back when the program is ended from outside
// or crashes: SIGINT, SIGTERM and SIGHUP restore it and exit with status 128 + the signal;
// SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL restore it and then take their
// default action (a core dump where enabled). Also restores on std::exit. Harmless while no backend
// lives.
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

// How a PC character shows on a terminal whose character set is ASCII (the C locale): an
// ASCII character as itself; a line, corner, shade, block or arrow as the terminal's
// line-drawing character of that shape (its letter in the terminfo acsc list: 'l' for a
// top left corner, double lines as single ones), which ncurses draws in ASCII where the
// terminal has none; any other character (a letter outside ASCII) as '?'.
struct AsciiGlyph {
    char ascii = '?';      // shown when lineDrawing is 0
    char lineDrawing = 0;  // the acsc letter, or 0
};
AsciiGlyph asciiGlyph(uint8_t pc);

// The terminal type to use for TERM: TERM itself; for xterm, xterm-color, screen and tmux,
// which claim 8 colours, their -256color variant where the terminal database has it; and
// xterm-256color with a warning for a type the database lacks (or an empty one). A type
// that cannot place the cursor (dumb, or an entry without cup) is refused.
struct TerminalType {
    std::string name;
    std::string warning;  // one line for standard error, or empty
    std::string refusal;  // why the type cannot be used, or empty
};
TerminalType chooseTerminalType(const char* term);

class TerminalBackend : public Backend {
public:
    // Takes over the terminal on standard input and output. With mouse, the terminal
    // reports clicks, drags and the wheel (and leaves its own selection to Shift+drag).
    // The terminal speaks the character set of the environment's character-type locale:
    // UTF-8, or else ASCII, where characters are shown as asciiGlyph() says (numbers are
    // not affected). The terminal type is chooseTerminalType(TERM); its warning goes to
    // standard error, its refusal is thrown.
    // At start it turns on bracketed paste (pastes come as PasteInput) and Alt sending Esc
    // before the key, having saved the terminal's own Alt setting; on every way out it turns
    // bracketed paste off and puts the Alt setting back as it was.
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
    // Takes effect on flush(); a hidden cursor is also moved there, for a terminal that
    // cannot hide it.
    void setCaret(int row, int col, bool visible) override;
    void flush() override;
    // Waits (without spinning) for a key, a mouse event or a size change. A lone Esc is
    // delivered after 25 ms without more bytes. nullopt without wait when nothing is
    // ready, and always once the terminal has gone (end of input).
    std::optional<Input> nextInput(bool wait) override;
    // Sends the text to the terminal's clipboard (OSC 52); terminals may ignore it.
    void setClipboard(const std::string& pcText) override;
    // 256 where the PC colours are drawn with their VGA values, 16, 8 (bright foregrounds
    // as bold, bright backgrounds as dark ones), or 2 for a terminal without colours.
    int colors() const override;
    void discardInput() override;
    void beep() override;  // the terminal's bell (or its visible flash)

private:
    enum class Colors { None, Eight, Sixteen, Palette256 };
    std::string leaveSequence() const;
    void initColors();
    short pairOf(int fg, int bg, unsigned& attrs) const;
    short cellLook(const Cell& c, unsigned& attrs) const;
    std::optional<Input> checkResize();
    void readInput();
    long long nowMs() const;

    bool mouse_;
    void* screen_ = nullptr;  // the ncurses SCREEN
    Colors colors_ = Colors::None;
    bool underline_ = false;  // the terminal can underline
    bool dim_ = false;        // the terminal can show text dim
    bool unicode_ = true;     // the terminal shows UTF-8, else only ASCII
    InputDecoder decoder_;
    ClickCounter clicks_;
    int caretRow_ = 0, caretCol_ = 0;
    bool caretVisible_ = false;
    int cursorShown_ = -1;  // what curs_set was last given
    bool eof_ = false;
    std::chrono::steady_clock::time_point lastByte_{};
};

}  // namespace ludrix::ui
