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
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "common/cp437.h"

// ncurses last, without its macros (they would rename members such as timeout()).
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace ludrix::ui {

namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr int kEscTimeoutMs = 25;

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

// The PC colours in curses order: PC 1 is blue, curses 1 red, and so on.
constexpr std::array<short, 8> kCursesColor{COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                            COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short cursesColor(int pc) {
    return static_cast<short>(kCursesColor[pc & 7] + ((pc & 8) ? 8 : 0));
}

// Ensures a UTF-8 character type: the decoder reads and the screen writes UTF-8.
void useUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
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
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &sa, nullptr);
    std::atexit([] { restoreTerminalNow(); });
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
    useUtf8Locale();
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

    SCREEN* s = newterm(nullptr, stdout, stdin);
    if (s == nullptr) {
        sigaction(SIGWINCH, &gOldWinch, nullptr);
        close(gWinchPipe[0]);
        close(gWinchPipe[1]);
        gWinchPipe[0] = gWinchPipe[1] = -1;
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot use the terminal of type '") +
                                 (term ? term : "") + "'");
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

    std::string restore = mouse_ ? kMouseOff : "";
    appendCap(restore, "sgr0");
    appendCap(restore, "cnorm");
    appendCap(restore, "rmcup");
    gRestoreLen = std::min(restore.size(), sizeof gRestore);
    std::memcpy(gRestore, restore.data(), gRestoreLen);
    gActive = 1;

    curs_set(0);
    cursorShown_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
    if (mouse_) writeAll(STDOUT_FILENO, kMouseOn, std::strlen(kMouseOn));
}

TerminalBackend::~TerminalBackend() {
    if (mouse_) writeAll(STDOUT_FILENO, kMouseOff, std::strlen(kMouseOff));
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
    if (COLORS >= 16 && COLOR_PAIRS >= 256) {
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
        case Colors::Sixteen:
            return static_cast<short>(fg * 16 + bg);
        case Colors::Eight:
            // Bright foregrounds as bold; bright backgrounds fall back to their dark ones.
            if (fg >= 8) attrs = A_BOLD;
            return static_cast<short>((fg & 7) * 8 + (bg & 7));
        case Colors::None:
            if (bg != 0 && bg != 8) attrs = A_REVERSE;
            if (fg >= 8) attrs |= A_BOLD;
            return 0;
    }
    return 0;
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
    std::vector<cchar_t> line(static_cast<std::size_t>(to - from));
    for (int i = from; i < to; ++i) {
        const Cell& c = cells[i];
        wchar_t wc[2] = {c.ch == 0 ? L' ' : static_cast<wchar_t>(cp437::toUnicode(c.ch)), 0};
        unsigned attrs = 0;
        const short pair = pairOf(c.fg, c.bg, attrs);
        setcchar(&line[static_cast<std::size_t>(i - from)], wc, attrs, pair, nullptr);
    }
    // The n-string form does not move the cursor, so the last cell of the screen is fine.
    mvwadd_wchnstr(stdscr, row, col + from, line.data(), to - from);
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
    if (show) wmove(stdscr, caretRow_, caretCol_);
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
            if (held >= kEscTimeoutMs) {
                decoder_.timeout();
                continue;
            }
            if (wait) timeoutMs = static_cast<int>(kEscTimeoutMs - held);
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

void TerminalBackend::setClipboard(const std::string& pcText) {
    const std::string seq = osc52(pcText);
    writeAll(STDOUT_FILENO, seq.data(), seq.size());
}

}  // namespace ludrix::ui
