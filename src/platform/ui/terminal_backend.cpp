#include "platform/ui/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "common/cp437.h"
#include "platform/ui/colours.h"

// ncurses last, without its macros (they would rename members such as timeout()).
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace ludrix::ui {

namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Bracketed paste, and Alt+key as Esc and the key (not as an 8-bit character). The
// terminal's own Alt setting is saved first (XTSAVE) and put back on leaving (XTRESTORE),
// so that a user who has it on keeps it.
constexpr const char* kModesOn = "\x1b[?1036s\x1b[?2004h\x1b[?1036h";
constexpr const char* kModesOff = "\x1b[?1036r\x1b[?2004l";
constexpr int kEscTimeoutMs = 25;
// A paste may come in many reads with pauses between; one without an end is over after
// this long without bytes.
constexpr int kPasteTimeoutMs = 1000;
// The fallback for a terminal type without a description.
constexpr const char* kFallbackTerm = "xterm-256color";

// What the signal handlers need to give the terminal back. Plain data, set up while no
// signal can need it, so that the handlers use only async-signal-safe calls.
volatile sig_atomic_t gActive = 0;
char gRestore[512];
std::size_t gRestoreLen = 0;
struct termios gSavedTermios;
bool gHaveTermios = false;
int gWinchPipe[2] = {-1, -1};
struct sigaction gOldWinch;

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;  // the terminal is gone: nothing more to tell it
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: raw bytes and termios only.
void restoreTerminalNow() {
    if (!gActive) return;
    gActive = 0;
    writeAll(STDOUT_FILENO, gRestore, gRestoreLen);
    if (gHaveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
}

void onTerminate(int sig) {
    restoreTerminalNow();
    _exit(128 + sig);
}

void onCrash(int sig) {
    // The handler was reset to the default by SA_RESETHAND; raising again ends the program
    // the way the signal would have.
    restoreTerminalNow();
    raise(sig);
}

void onWinch(int) {
    const int saved = errno;
    if (gWinchPipe[1] >= 0) {
        const char b = 'w';
        [[maybe_unused]] ssize_t n = ::write(gWinchPipe[1], &b, 1);
    }
    errno = saved;
}

void appendCap(std::string& out, const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s != nullptr && s != reinterpret_cast<char*>(-1)) out += s;
}

// The acsc letters of the PC line and block characters; double lines take the single
// line of the same shape, there being no double ones.
struct LineShape {
    char letter;
    std::array<uint8_t, 4> codes;  // 0 fills an unused place
};
constexpr std::array<LineShape, 16> kLineShapes{{
    {'l', {218, 201, 214, 213}},  // ┌
    {'k', {191, 187, 183, 184}},  // ┐
    {'m', {192, 200, 211, 212}},  // └
    {'j', {217, 188, 189, 190}},  // ┘
    {'q', {196, 205, 0, 0}},      // ─
    {'x', {179, 186, 0, 0}},      // │
    {'t', {195, 204, 198, 199}},  // ├
    {'u', {180, 185, 181, 182}},  // ┤
    {'w', {194, 203, 209, 210}},  // ┬
    {'v', {193, 202, 207, 208}},  // ┴
    {'n', {197, 206, 216, 215}},  // ┼
    {'a', {176, 177, 178, 0}},    // the shades as the checker board
    {'0', {219, 220, 223, 221}},  // the blocks, half blocks too
    {'~', {254, 222, 0, 0}},      // ■ as the bullet
    {'+', {26, 16, 0, 0}},        // → ►
    {',', {27, 17, 0, 0}},        // ← ◄
}};

// The PC colours in curses order: PC 1 is blue, curses 1 red, and so on.
constexpr std::array<short, 8> kCursesColor{COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                            COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short cursesColor(int pc) {
    return static_cast<short>(kCursesColor[pc & 7] + ((pc & 8) ? 8 : 0));
}

bool hasCap(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return s != nullptr && s != reinterpret_cast<char*>(-1);
}

// What the terminal database says of a type, asked without keeping it.
struct TypeInfo {
    bool known = false;        // it has a description
    int colors = 0;            // 0 for none
    bool addressable = false;  // it can place the cursor (cup)
};
TypeInfo describeType(const std::string& type) {
    TERMINAL* const saved = cur_term;
    int err = 0;
    if (setupterm(type.c_str(), STDOUT_FILENO, &err) != OK) {
        set_curterm(saved);
        return {};
    }
    const TypeInfo info{true, std::max(tigetnum(const_cast<char*>("colors")), 0), hasCap("cup")};
    del_curterm(set_curterm(saved));
    return info;
}

// The environment's character type; true when it is UTF-8 (else the terminal is taken to
// show ASCII only).
bool useEnvironmentLocale() {
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

void installTerminalRestore() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    // A stack of its own, so a crash from a stack overflow still restores the terminal.
    static std::vector<char> altStack(64 * 1024);
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    sigaltstack(&ss, nullptr);

    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onTerminate;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    sa.sa_handler = onCrash;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    for (int sig : {SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(sig, &sa, nullptr);
    std::atexit([] { restoreTerminalNow(); });
}

namespace {
// Worked out once: 256 colour pairs are made of them at every start.
short paletteColor(int pc) {
    static const std::array<short, 16> kPalette = [] {
        std::array<short, 16> colors{};
        for (int i = 0; i < 16; ++i) colors[i] = static_cast<short>(nearestXterm256(kVgaRgb[i]));
        return colors;
    }();
    return kPalette[pc & 15];
}
}  // namespace

AsciiGlyph asciiGlyph(uint8_t pc) {
    if (pc == 0) return {' ', 0};
    if (pc >= 32 && pc < 127) return {static_cast<char>(pc), 0};
    for (const LineShape& shape : kLineShapes)
        for (const uint8_t code : shape.codes)
            if (code != 0 && code == pc) return {'?', shape.letter};
    switch (pc) {
        case 24:
        case 30:
            return {'?', '-'};  // ↑ ▲
        case 25:
        case 31:
            return {'?', '.'};  // ↓ ▼
        case 7:
        case 251:
            return {'*', 0};  // the option's dot, the menu's tick
        case 249:
        case 250:
            return {'.', 0};
    }
    return {'?', 0};
}

TerminalType chooseTerminalType(const char* term) {
    const std::string asked = term != nullptr ? term : "";
    const TypeInfo info = asked.empty() ? TypeInfo{} : describeType(asked);
    if (!info.known) {
        return {kFallbackTerm,
                "ludrix: no description of the terminal type '" + asked + "' was found; using " +
                    kFallbackTerm,
                ""};
    }
    if (!info.addressable) {
        return {asked, "",
                "the terminal type '" + asked +
                    "' cannot place the cursor on the screen; start Ludrix in a full-screen "
                    "terminal (xterm, the console, tmux), with TERM naming its type"};
    }
    const int colors = info.colors;
    // These families name their 256-colour variant so; their plain names claim 8 colours
    // though the terminals behind them mostly show 256.
    static constexpr std::array<std::pair<const char*, const char*>, 4> kFamilies{{
        {"xterm", "xterm-256color"},
        {"xterm-color", "xterm-256color"},
        {"screen", "screen-256color"},
        {"tmux", "tmux-256color"},
    }};
    if (colors < 16) {
        for (const auto& [plain, rich] : kFamilies)
            if (asked == plain && describeType(rich).colors >= 256) return {rich, "", ""};
    }
    return {asked, "", ""};
}

// ---- double clicks, clipboard ----------------------------------------------------------

void ClickCounter::stamp(MouseInput& m, long long nowMs) {
    using Action = MouseInput::Action;
    switch (m.action) {
        case Action::Press: {
            const bool second = armed_ && m.button == button_ && m.row == row_ && m.col == col_ &&
                                nowMs - time_ <= kDoubleClickMs;
            m.clicks = second ? 2 : 1;
            armed_ = !second;
            row_ = m.row;
            col_ = m.col;
            button_ = m.button;
            time_ = nowMs;
            break;
        }
        case Action::Release:
            if (m.button == button_) time_ = nowMs;  // the pause counts from the release
            break;
        case Action::Drag:
            if (m.row != row_ || m.col != col_) armed_ = false;
            break;
        case Action::WheelUp:
        case Action::WheelDown:
            armed_ = false;
            break;
    }
}

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        const bool two = i + 1 < bytes.size();
        if (two) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += two ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string osc52(std::string_view pcText) {
    return "\x1b]52;c;" + base64(cp437::toUtf8(pcText)) + "\x07";
}

// ---- the backend -----------------------------------------------------------------------

bool TerminalBackend::isTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

TerminalBackend::TerminalBackend(bool mouse) : mouse_(mouse) {
    if (!isTerminal()) throw std::runtime_error("standard input and output must be a terminal");
    const TerminalType type = chooseTerminalType(std::getenv("TERM"));
    if (!type.refusal.empty()) throw std::runtime_error(type.refusal);
    unicode_ = useEnvironmentLocale();
    gHaveTermios = tcgetattr(STDIN_FILENO, &gSavedTermios) == 0;

    // Size changes arrive through a pipe so that the wait in nextInput() sees them. Our
    // handler goes in before ncurses starts, so ncurses leaves SIGWINCH to us.
    if (pipe2(gWinchPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("cannot set up the terminal: ") + strerror(errno));
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onWinch;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, &gOldWinch);

    if (!type.warning.empty()) std::fprintf(stderr, "%s\n", type.warning.c_str());
    SCREEN* s = newterm(type.name.c_str(), stdout, stdin);
    if (s == nullptr) {
        sigaction(SIGWINCH, &gOldWinch, nullptr);
        close(gWinchPipe[0]);
        close(gWinchPipe[1]);
        gWinchPipe[0] = gWinchPipe[1] = -1;
        throw std::runtime_error("cannot use the terminal of type '" + type.name + "'");
    }
    screen_ = s;
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // keys are decoded from the raw bytes
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    typeahead(-1);  // never cut a screen update short for waiting input
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    initColors();
    underline_ = hasCap("smul");
    dim_ = hasCap("dim");

    // Given back in the signal handlers as raw bytes: the modes off, the screen cleared
    // (see leaveScreen()), the cursor shown and the shell's screen back.
    std::string restore = leaveSequence();
    appendCap(restore, "cnorm");
    appendCap(restore, "rmcup");
    gRestoreLen = std::min(restore.size(), sizeof gRestore);
    std::memcpy(gRestore, restore.data(), gRestoreLen);
    gActive = 1;

    curs_set(0);
    cursorShown_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
    std::string on = kModesOn;
    if (mouse_) on += kMouseOn;
    writeAll(STDOUT_FILENO, on.data(), on.size());
}

// The modes off, plain attributes, and the screen cleared. Cleared because a terminal may
// keep what its alternate screen shows: tmux, resized while the alternate screen is up,
// puts the rows of it beyond the old height back above the shell's screen on leaving.
std::string TerminalBackend::leaveSequence() const {
    std::string out = mouse_ ? kMouseOff : "";
    out += kModesOff;
    appendCap(out, "sgr0");
    appendCap(out, "clear");
    return out;
}

TerminalBackend::~TerminalBackend() {
    fflush(stdout);  // what ncurses holds goes out before the raw bytes
    const std::string leave = leaveSequence();
    writeAll(STDOUT_FILENO, leave.data(), leave.size());
    gActive = 0;
    endwin();
    delscreen(static_cast<SCREEN*>(screen_));
    if (gHaveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
    sigaction(SIGWINCH, &gOldWinch, nullptr);
    close(gWinchPipe[0]);
    close(gWinchPipe[1]);
    gWinchPipe[0] = gWinchPipe[1] = -1;
}

void TerminalBackend::initColors() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 256 && COLOR_PAIRS >= 256) {
        // The PC colours with their own values, not with what the terminal makes of its
        // first sixteen (a brown that shows yellow, a white that shows grey).
        colors_ = Colors::Palette256;
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 16; ++bg)
                if (fg * 16 + bg != 0)
                    init_pair(static_cast<short>(fg * 16 + bg), paletteColor(fg), paletteColor(bg));
        assume_default_colors(paletteColor(0), paletteColor(0));
        return;
    } else if (COLORS >= 16 && COLOR_PAIRS >= 256) {
        colors_ = Colors::Sixteen;
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 16; ++bg)
                if (fg * 16 + bg != 0)
                    init_pair(static_cast<short>(fg * 16 + bg), cursesColor(fg), cursesColor(bg));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        colors_ = Colors::Eight;
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                if (fg * 8 + bg != 0)
                    init_pair(static_cast<short>(fg * 8 + bg), cursesColor(fg), cursesColor(bg));
    } else {
        return;
    }
    // Pair 0 cannot be set with init_pair; it is black on black like the other pairs.
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
}

// The pair of a PC colour combination; attrs gets A_BOLD where a bright foreground needs it.
short TerminalBackend::pairOf(int fg, int bg, unsigned& attrs) const {
    fg &= 15;
    bg &= 15;
    attrs = A_NORMAL;
    switch (colors_) {
        case Colors::Palette256:
        case Colors::Sixteen:
            return static_cast<short>(fg * 16 + bg);
        case Colors::Eight:
            // Bright foregrounds as bold; bright backgrounds fall back to their dark ones.
            if (fg >= 8) attrs = A_BOLD;
            return static_cast<short>((fg & 7) * 8 + (bg & 7));
        case Colors::None:
            // A light background as reverse video; a bright foreground bold, dark grey (the
            // disabled colour) dim where the terminal can dim, never bold.
            if (bg != 0 && bg != 8) attrs = A_REVERSE;
            if (fg == 8 && dim_) attrs |= A_DIM;
            if (fg > 8) attrs |= A_BOLD;
            return 0;
    }
    return 0;
}

int TerminalBackend::colors() const {
    switch (colors_) {
        case Colors::Palette256:
            return 256;
        case Colors::Sixteen:
            return 16;
        case Colors::Eight:
            return 8;
        case Colors::None:
            break;
    }
    return 2;
}

int TerminalBackend::rows() const {
    return getmaxy(stdscr);
}
int TerminalBackend::cols() const {
    return getmaxx(stdscr);
}

void TerminalBackend::write(int row, int col, const Cell* cells, int count) {
    if (row < 0 || row >= rows()) return;
    int from = std::max(0, -col);
    const int to = std::min(count, cols() - col);
    if (from >= to) return;
    // The n-string forms do not move the cursor, so the last cell of the screen is fine.
    if (!unicode_) {
        std::vector<chtype> line(static_cast<std::size_t>(to - from));
        for (int i = from; i < to; ++i) {
            unsigned attrs = 0;
            const short pair = cellLook(cells[i], attrs);
            const AsciiGlyph g = asciiGlyph(cells[i].ch);
            const chtype ch =
                g.lineDrawing != 0 ? NCURSES_ACS(g.lineDrawing) : static_cast<chtype>(g.ascii);
            line[static_cast<std::size_t>(i - from)] = ch | attrs | COLOR_PAIR(pair);
        }
        mvwaddchnstr(stdscr, row, col + from, line.data(), to - from);
        return;
    }
    std::vector<cchar_t> line(static_cast<std::size_t>(to - from));
    for (int i = from; i < to; ++i) {
        const Cell& c = cells[i];
        wchar_t wc[2] = {c.ch == 0 ? L' ' : static_cast<wchar_t>(cp437::toUnicode(c.ch)), 0};
        unsigned attrs = 0;
        const short pair = cellLook(c, attrs);
        setcchar(&line[static_cast<std::size_t>(i - from)], wc, attrs, pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, row, col + from, line.data(), to - from);
}

// The colour pair and attributes a cell is shown with.
short TerminalBackend::cellLook(const Cell& c, unsigned& attrs) const {
    const short pair = pairOf(c.fg, c.bg, attrs);
    if ((c.attr & kUnderline) != 0 && underline_) attrs |= A_UNDERLINE;
    if ((c.attr & kBold) != 0) attrs |= A_BOLD;
    return pair;
}

void TerminalBackend::setCaret(int row, int col, bool visible) {
    caretRow_ = row;
    caretCol_ = col;
    caretVisible_ = visible;
}

void TerminalBackend::flush() {
    const bool inside =
        caretRow_ >= 0 && caretRow_ < rows() && caretCol_ >= 0 && caretCol_ < cols();
    const int show = caretVisible_ && inside ? 1 : 0;
    // Hidden, the cursor still goes there: a terminal that cannot hide it shows it there.
    if (inside) wmove(stdscr, caretRow_, caretCol_);
    wnoutrefresh(stdscr);
    if (show != cursorShown_) {
        curs_set(show);
        cursorShown_ = show;
    }
    doupdate();
}

long long TerminalBackend::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<Input> TerminalBackend::checkResize() {
    char drain[64];
    bool signalled = false;
    while (::read(gWinchPipe[0], drain, sizeof drain) > 0) signalled = true;
    if (!signalled) return std::nullopt;
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
        return std::nullopt;
    if (ws.ws_row == rows() && ws.ws_col == cols()) return std::nullopt;
    resize_term(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);  // what the terminal shows after a size change is unknown
    return ResizeInput{ws.ws_row, ws.ws_col};
}

void TerminalBackend::readInput() {
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        lastByte_ = std::chrono::steady_clock::now();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        eof_ = true;  // the terminal has gone
        decoder_.timeout();
    }
}

std::optional<Input> TerminalBackend::nextInput(bool wait) {
    for (;;) {
        if (auto in = decoder_.next()) {
            if (auto* m = std::get_if<MouseInput>(&*in)) clicks_.stamp(*m, nowMs());
            return in;
        }
        if (eof_) return std::nullopt;

        int timeoutMs = wait ? -1 : 0;
        if (decoder_.pending()) {
            using namespace std::chrono;
            const auto held = duration_cast<milliseconds>(steady_clock::now() - lastByte_).count();
            const int limit = decoder_.inPaste() ? kPasteTimeoutMs : kEscTimeoutMs;
            if (held >= limit) {
                decoder_.timeout();
                continue;
            }
            if (wait) timeoutMs = static_cast<int>(limit - held);
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gWinchPipe[0], POLLIN, 0}};
        const int r = poll(fds, 2, timeoutMs);
        if (r < 0) {
            if (errno == EINTR) continue;
            eof_ = true;
            continue;
        }
        if (fds[1].revents & POLLIN) {
            if (auto resized = checkResize()) return resized;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            readInput();
            continue;
        }
        if (r == 0 && !wait) return std::nullopt;  // a held Esc waits for a later call
    }
}

void TerminalBackend::discardInput() {
    tcflush(STDIN_FILENO, TCIFLUSH);
    decoder_ = InputDecoder{};
}

void TerminalBackend::beep() {
    ::beep();
}

void TerminalBackend::setClipboard(const std::string& pcText) {
    const std::string seq = osc52(pcText);
    writeAll(STDOUT_FILENO, seq.data(), seq.size());
}

}  // namespace ludrix::ui
