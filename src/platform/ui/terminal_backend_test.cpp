// The terminal backend: double clicks, the clipboard sequence, and the backend itself on a
// pseudo-terminal in a child process.
#include "platform/ui/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace ludrix::ui {
namespace {

using A = MouseInput::Action;

// One mouse event fed to the counter. ms is a made-up clock reading, so the timing cases need no
// real waiting.
struct Step {
    A action;
    int row, col, button;
    long long ms;
};

// clicks has one entry per Press step only. Drags, releases and wheel turns are checked in the
// test loop instead.
struct ClickCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> clicks;  // clicks of each press, in order
};

// The cases around the limit fix both the starting point and the edge. A press at 650 after a
// release at 300 counts as double, since 350 ms is measured from the release; 451 after 50 is 401
// ms and too late; exactly 400 ms still counts.
TEST(ClickCounter, CountsDoubleClicks) {
    const std::vector<ClickCase> cases = {
        {"quick second press",
         {{A::Press, 3, 4, 1, 0}, {A::Release, 3, 4, 1, 80}, {A::Press, 3, 4, 1, 300}},
         {1, 2}},
        {"the pause counts from the release",
         {{A::Press, 3, 4, 1, 0}, {A::Release, 3, 4, 1, 300}, {A::Press, 3, 4, 1, 650}},
         {1, 2}},
        {"too slow",
         {{A::Press, 3, 4, 1, 0}, {A::Release, 3, 4, 1, 50}, {A::Press, 3, 4, 1, 451}},
         {1, 1}},
        {"exactly at the limit",
         {{A::Press, 3, 4, 1, 0}, {A::Release, 3, 4, 1, 0}, {A::Press, 3, 4, 1, 400}},
         {1, 2}},
        {"another cell",
         {{A::Press, 3, 4, 1, 0}, {A::Release, 3, 4, 1, 50}, {A::Press, 3, 5, 1, 100}},
         {1, 1}},
        {"another button",
         {{A::Press, 3, 4, 1, 0}, {A::Release, 3, 4, 1, 50}, {A::Press, 3, 4, 2, 100}},
         {1, 1}},
        {"a third press starts anew",
         {{A::Press, 0, 0, 1, 0},
          {A::Release, 0, 0, 1, 10},
          {A::Press, 0, 0, 1, 20},
          {A::Release, 0, 0, 1, 30},
          {A::Press, 0, 0, 1, 40},
          {A::Release, 0, 0, 1, 50},
          {A::Press, 0, 0, 1, 60}},
         {1, 2, 1, 2}},
        {"a drag away breaks it",
         {{A::Press, 1, 1, 1, 0},
          {A::Drag, 1, 2, 1, 20},
          {A::Drag, 1, 1, 1, 40},
          {A::Release, 1, 1, 1, 50},
          {A::Press, 1, 1, 1, 100}},
         {1, 1}},
        {"the wheel breaks it",
         {{A::Press, 1, 1, 1, 0},
          {A::Release, 1, 1, 1, 10},
          {A::WheelDown, 1, 1, 1, 20},
          {A::Press, 1, 1, 1, 30}},
         {1, 1}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh counter per case, because an armed press left from one case could turn the first
        // press of the next into a double click.
        ClickCounter counter;
        std::vector<int> got;
        for (const Step& s : c.steps) {
            MouseInput m;
            m.action = s.action;
            m.row = s.row;
            m.col = s.col;
            m.button = s.button;
            // Every step is stamped, not just the presses: a release moves the time the pause is
            // measured from, and a drag or wheel turn breaks the sequence.
            counter.stamp(m, s.ms);
            if (s.action == A::Press)
                got.push_back(m.clicks);
            else
                EXPECT_EQ(m.clicks, 1);
        }
        EXPECT_EQ(got, c.clicks);
    }
}

// The lengths 0, 1, 2, 3 and 6 cover each padding form. The bytes 0xff 0xfe also catch sign
// extension of char and reach the '/' end of the alphabet.
TEST(Clipboard, Base64) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(base64(in), out) << in;
    // The explicit length keeps the zero byte, at which a plain literal would end. It fills the
    // last group, so the '=' of the two-byte case becomes 'A'.
    EXPECT_EQ(base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(Clipboard, Osc52CarriesTheTextAsUtf8) {
    // "é" is PC 130; on the terminal's clipboard it is UTF-8, line ends kept.
    EXPECT_EQ(osc52("h\x82"
                    "\r\n"),
              "\x1b]52;c;" + base64("h\xc3\xa9\r\n") + "\x07");
    EXPECT_EQ(osc52(""), "\x1b]52;c;\x07");
}

// The child's side: a backend on the pseudo-terminal, each event written to `report` as a
// line, "end" when the input is over.
[[noreturn]] void runBackend(int report) {
    // Must come before the backend is constructed, as the constructor picks the terminal type from
    // TERM.
    setenv("TERM", "xterm-256color", 1);
    signal(SIGHUP, SIG_IGN);  // the parent closing the terminal must end the input, not us
    // Events go through a separate pipe because standard output is the pseudo-terminal, where they
    // would mix with the screen output.
    auto say = [&](const std::string& line) {
        const std::string l = line + "\n";
        [[maybe_unused]] ssize_t n = write(report, l.data(), l.size());
    };
    {
        // The inner block ends the backend's life before _exit, which runs no destructors itself.
        TerminalBackend b(true);
        say("size " + std::to_string(b.rows()) + "x" + std::to_string(b.cols()));
        // A waiting nextInput gives nullopt only when the terminal has gone, so closing the master
        // is what ends this loop.
        while (auto in = b.nextInput(true)) {
            // The last branch takes whatever is left as a mouse event; a PasteInput here would
            // make std::get throw. A resize is reported with both its own size and the backend's,
            // to show that rows() and cols() have already changed when the event arrives.
            if (const auto* k = std::get_if<KeyInput>(&*in))
                say("key " + std::to_string(k->keyCode) + " " + std::to_string(k->shift));
            else if (const auto* r = std::get_if<ResizeInput>(&*in))
                say("resize " + std::to_string(r->rows) + "x" + std::to_string(r->cols) + " " +
                    std::to_string(b.rows()) + "x" + std::to_string(b.cols()));
            else
                say("mouse " + std::to_string(std::get<MouseInput>(*in).clicks));
        }
        say("end");
    }
    // Leaves the forked copy of the test program without running its exit handlers or the
    // remaining tests.
    _exit(0);
}

// Reads what is there from fd into out, for up to ms milliseconds.
void readFor(int fd, std::string& out, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        // Waits in slices of 10 ms so that the deadline is checked even when nothing arrives. A
        // hang-up also makes poll return above 0, and the read below then sees the end.
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        // End of the pipe, or the error a master gives once the other side is closed. Returning
        // early makes ms an upper bound, not a fixed wait.
        if (n <= 0) return;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

TEST(TerminalBackend, KeysEscResizeAndEndOfInputOnAPseudoTerminal) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    int master = -1;
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = 80;
    // The child gets the other side of the pseudo-terminal as its standard input, output and
    // error, already sized 24x80. The parent plays the terminal through master.
    const pid_t child = forkpty(&master, nullptr, nullptr, &ws);
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        runBackend(report[1]);
    }
    // While the parent held this end open, the report pipe would never reach its end, and reading
    // the events would use up its whole time.
    close(report[1]);
    std::string screen, events;
    readFor(master, screen, 300);
    EXPECT_NE(screen.find("\x1b[?1006h"), std::string::npos) << "mouse reports switched on";

    // Reading after each write drains the child's output and leaves a pause of 150 ms. That is
    // well over the 25 ms Esc time-out, so a lone Esc is not joined with the sequence sent next.
    auto send = [&](std::string_view bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        readFor(master, screen, 150);
    };
    // In the second sequence the modifier 5 means Ctrl and the final A is cursor up, expected as
    // "key 38 2"; the plain letter arrives as key code 65 with no shift state.
    send("a\x1b[1;5A");
    send("\x1b");  // a lone Esc, delivered after its time-out
    // Press, release and press of the left button on one cell, M for down and m for up. Sent
    // together they fall within the double-click time, giving clicks 1, 1 and 2.
    send("\x1b[<0;3;2M\x1b[<0;3;2m\x1b[<0;3;2M");
    ws.ws_row = 30;
    ws.ws_col = 100;
    // Setting the size on the master changes it for the child too and raises SIGWINCH there.
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &ws), 0);
    readFor(master, screen, 150);
    readFor(master, screen, 500);  // idle: the backend must wait, not spin
    // With SIGHUP ignored in the child, this shows up as end of input, which must lead to the
    // "end" line and a normal exit.
    close(master);

    readFor(report[0], events, 2000);
    close(report[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and also gives the processor time of this child alone.
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(events,
              "size 24x80\n"
              "key 65 0\n"
              "key 38 2\n"
              "key 27 0\n"
              "mouse 1\n"
              "mouse 1\n"
              "mouse 2\n"
              "resize 30x100 30x100\n"
              "end\n");
    // User and system time together, in milliseconds: 0 s with 120000 and 30000 microseconds gives
    // 150. The limit below is less than the 500 ms idle stretch, so a polling loop without waits
    // would go over it.
    const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    EXPECT_LT(cpuMs, 400) << "the backend busy-waited";
}

TEST(TerminalType, RicherVariantsAndAFallback) {
    struct Case {
        const char* term;
        std::string name;
        bool warns;
    };
    const std::vector<Case> cases = {
        {"xterm", "xterm-256color", false},
        {"xterm-color", "xterm-256color", false},
        {"screen", "screen-256color", false},
        {"tmux", "tmux-256color", false},
        {"linux", "linux", false},  // the console shows 8
        {"xterm-16color", "xterm-16color", false},
        {"xterm-256color", "xterm-256color", false},
        {"vt100", "vt100", false},  // not of a family with more colours
        {"dumb", "dumb", false},    // refused below: it cannot place the cursor
        {"ludrix-no-such-term", "xterm-256color", true},
        {"", "xterm-256color", true},
        {nullptr, "xterm-256color", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        const TerminalType t = chooseTerminalType(c.term);
        EXPECT_EQ(t.name, c.name);
        EXPECT_EQ(!t.warning.empty(), c.warns);
        if (c.name == "dumb")
            EXPECT_NE(t.refusal.find("'dumb' cannot place the cursor"), std::string::npos)
                << t.refusal;
        else
            EXPECT_EQ(t.refusal, "");
        if (c.warns) {
            EXPECT_NE(t.warning.find(std::string("'") + (c.term ? c.term : "") + "'"),
                      std::string::npos)
                << t.warning;
            EXPECT_EQ(t.warning.find('\n'), std::string::npos) << "one line";
        }
    }
}

// The child's side of the probes: a backend for TERM `term` that says how many colours it
// shows, draws one underlined light grey on blue cell, and reports pastes and keys.
[[noreturn]] void runProbe(int report, const char* term, const char* locale) {
    setenv("TERM", term, 1);
    setenv("LC_ALL", locale, 1);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would leave a core file behind
    installTerminalRestore();         // for the signals
    signal(SIGHUP, SIG_IGN);   // the parent closing the terminal must end the input, not us
    auto say = [&](const std::string& line) {
        const std::string l = line + "\n";
        [[maybe_unused]] ssize_t n = write(report, l.data(), l.size());
    };
    {
        TerminalBackend b(true);
        say("colors " + std::to_string(b.colors()));
        const Cell cell{'U', 7, 1, kUnderline};
        b.write(0, 0, &cell, 1);
        // A frame's corner and line, and a letter outside ASCII ("é").
        const Cell more[] = {{218, 0, 7, 0}, {196, 0, 7, 0}, {130, 0, 7, 0}};
        b.write(1, 0, more, 3);
        b.flush();
        while (auto in = b.nextInput(true)) {
            if (const auto* p = std::get_if<PasteInput>(&*in))
                say("paste " + p->text);
            else if (const auto* k = std::get_if<KeyInput>(&*in))
                say("key " + std::to_string(k->keyCode) + " " + std::to_string(k->shift));
            if (const auto* k = std::get_if<KeyInput>(&*in); k && k->keyCode == 'Q') break;
        }
        say("end");
    }
    _exit(0);
}

// child stays -1 when no process was started, which the tests check before using the rest.
struct Probe {
    pid_t child = -1;
    int master = -1, report = -1;
    std::string screen, events;
    int status = 0;
};

Probe startProbe(const char* term, const char* locale = "C.UTF-8") {
    Probe p;
    int fds[2];
    if (pipe(fds) != 0) return p;
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = 80;
    p.child = forkpty(&p.master, nullptr, nullptr, &ws);
    if (p.child == 0) {
        close(fds[0]);
        runProbe(fds[1], term, locale);
    }
    close(fds[1]);
    p.report = fds[0];
    readFor(p.master, p.screen, 400);
    return p;
}

// Reads the rest of the screen output and the reports, and waits for the child.
void finishProbe(Probe& p) {
    // The screen is drained before the master is closed, since output still unread would be lost
    // with it. The events are read to their end before the wait.
    readFor(p.master, p.screen, 500);
    close(p.master);
    readFor(p.report, p.events, 1000);
    close(p.report);
    waitpid(p.child, &p.status, 0);
}

constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kMetaSave = "\x1b[?1036s";  // the terminal's own Alt setting kept
constexpr const char* kMetaOn = "\x1b[?1036h";
constexpr const char* kMetaOff = "\x1b[?1036l";  // never: it would lose the user's setting
constexpr const char* kModesOff = "\x1b[?1036r\x1b[?2004l";

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// What the screen shows and what is sent at start and at the end, per terminal type.
TEST(TerminalBackend, ColoursModesAndPasteOnAPseudoTerminal) {
    struct Case {
        const char* term;
        int colors;
        std::vector<std::string> shown;   // in what the terminal receives
        std::vector<std::string> absent;  // never in it
    };
    const std::vector<Case> cases = {
        // Light grey on blue in their VGA values; the cell underlined.
        {"xterm", 256, {"38;5;248m", "48;5;19m", "\x1b[0;4m"}, {"no description"}},
        {"xterm-256color", 256, {"38;5;248m", "48;5;19m", "\x1b[0;4m"}, {}},
        {"xterm-16color", 16, {"\x1b[37m", "\x1b[44m"}, {"38;5;"}},
        {"linux", 8, {"\x1b[37m", "\x1b[44m"}, {"38;5;"}},
        {"ludrix-no-such-term",
         256,
         {"no description of the terminal type 'ludrix-no-such-term'", "38;5;248m"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        Probe p = startProbe(c.term);
        ASSERT_GT(p.child, 0);
        EXPECT_TRUE(has(p.screen, kPasteOn)) << testing::PrintToString(p.screen);
        ASSERT_TRUE(has(p.screen, kMetaSave));
        EXPECT_LT(p.screen.find(kMetaSave), p.screen.find(kMetaOn)) << "saved before it is set";
        const std::string paste = "\x1b[200~h\xc3\xa9\r\xe2\x82\xac\x1b[201~q";
        ASSERT_EQ(write(p.master, paste.data(), paste.size()), static_cast<ssize_t>(paste.size()));
        const std::size_t before = p.screen.size();
        finishProbe(p);
        EXPECT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.status;
        EXPECT_EQ(p.events,
                  "colors " + std::to_string(c.colors) + "\npaste h\x82\n\nkey 81 0\nend\n")
            << "the euro sign, which the PC set lacks, is refused";
        for (const std::string& s : c.shown)
            EXPECT_TRUE(has(p.screen, s))
                << testing::PrintToString(s) << testing::PrintToString(p.screen);
        for (const std::string& s : c.absent) EXPECT_FALSE(has(p.screen, s)) << s;
        EXPECT_FALSE(has(p.screen, kMetaOff));
        const std::string atEnd = p.screen.substr(before);
        const std::size_t off = atEnd.find(kModesOff), leave = atEnd.find("\x1b[?1049l");
        EXPECT_NE(off, std::string::npos) << testing::PrintToString(atEnd);
        if (std::string(c.term) != "linux") {  // the console has no alternate screen
            EXPECT_NE(leave, std::string::npos);
            EXPECT_LT(off, leave);
            EXPECT_LT(atEnd.find("\x1b[H\x1b[2J"), leave) << "the screen is cleared first";
        }
    }
}

// Under an ASCII character set (the C locale) nothing but ASCII reaches the terminal: a
// frame is drawn with its line-drawing set, a letter outside ASCII as '?'; under UTF-8
// both are UTF-8.
TEST(TerminalBackend, TheCharacterSetOfTheLocaleIsWhatTheTerminalGets) {
    struct Case {
        const char* term;
        const char* locale;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"xterm-256color", "C", {"\x1b(0lq\x1b(B?"}},
        {"vt100", "C", {"\x0elq\x0f?"}},  // its line-drawing set is shifted in and out
        {"xterm-256color", "C.UTF-8", {"\u250c\u2500\u00e9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + c.locale);
        Probe p = startProbe(c.term, c.locale);
        ASSERT_GT(p.child, 0);
        ASSERT_EQ(write(p.master, "q", 1), 1);
        finishProbe(p);
        EXPECT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.status;
        // Colour changes and moves may come between the cells: compare what is left
        // without the control sequences (CSI, parameters, final byte).
        std::string plain;
        for (std::size_t i = 0; i < p.screen.size(); ++i) {
            if (p.screen.compare(i, 2, "\x1b[") == 0) {
                i += 2;
                while (i < p.screen.size() && (p.screen[i] < 0x40 || p.screen[i] > 0x7e)) ++i;
                continue;
            }
            plain += p.screen[i];
        }
        for (const std::string& s : c.shown)
            EXPECT_TRUE(has(plain, s)) << testing::PrintToString(plain);
        if (std::string(c.locale) == "C") {
            EXPECT_TRUE(std::all_of(p.screen.begin(), p.screen.end(), [](char ch) {
                return static_cast<unsigned char>(ch) < 128;
            })) << testing::PrintToString(p.screen);
        }
    }
}

TEST(TerminalGlyphs, AsciiShowsLinesAsTheLineDrawingSetAndOtherLettersAsAQuestionMark) {
    struct Case {
        uint8_t pc;
        char ascii, lineDrawing;
    };
    const std::vector<Case> cases = {
        {'A', 'A', 0},    // ASCII as itself
        {'~', '~', 0},    // to its last character
        {0, ' ', 0},      // an empty cell
        {218, '?', 'l'},  // ┌
        {201, '?', 'l'},  // ╔ as the single corner
        {188, '?', 'j'},  // ╝
        {205, '?', 'q'},  // ═
        {186, '?', 'x'},  // ║
        {195, '?', 't'},  // ├
        {180, '?', 'u'},  // ┤
        {194, '?', 'w'},  // ┬
        {193, '?', 'v'},  // ┴
        {197, '?', 'n'},  // ┼
        {176, '?', 'a'},  // ░ the desktop
        {219, '?', '0'},  // █
        {220, '?', '0'},  // ▄ a button's shadow edge
        {254, '?', '~'},  // ■ the close box
        {25, '?', '.'},   // ↓ a combo box's arrow
        {16, '?', '+'},   // ► the focused button
        {7, '*', 0},      // • the chosen option
        {130, '?', 0},    // é
        {129, '?', 0},    // ü
        {127, '?', 0},
    };
    for (const Case& c : cases) {
        const AsciiGlyph g = asciiGlyph(c.pc);
        EXPECT_EQ(g.lineDrawing, c.lineDrawing) << int(c.pc);
        if (c.lineDrawing == 0) {
            EXPECT_EQ(g.ascii, c.ascii) << int(c.pc);
        }
    }
}

// A signal from outside gives the terminal back as a normal end does: SIGTERM ends with
// 128 + the signal, SIGQUIT takes its own default action after the terminal is restored.
TEST(TerminalBackend, SignalsTurnTheModesOffAndPutAltBack) {
    for (const int sig : {SIGTERM, SIGQUIT}) {
        SCOPED_TRACE(sig);
        Probe p = startProbe("xterm-256color");
        ASSERT_GT(p.child, 0);
        EXPECT_TRUE(has(p.screen, kPasteOn));
        const std::size_t before = p.screen.size();
        kill(p.child, sig);
        finishProbe(p);
        if (sig == SIGTERM)
            EXPECT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 128 + SIGTERM) << p.status;
        else
            EXPECT_TRUE(WIFSIGNALED(p.status) && WTERMSIG(p.status) == SIGQUIT) << p.status;
        const std::string atEnd = p.screen.substr(before);
        EXPECT_TRUE(has(atEnd, kModesOff)) << testing::PrintToString(atEnd);
        EXPECT_FALSE(has(atEnd, kMetaOff));
        EXPECT_TRUE(has(atEnd, "\x1b[?1006l"));
        EXPECT_LT(atEnd.find("\x1b[H\x1b[2J"), atEnd.find("\x1b[?1049l"));
    }
}

}  // namespace
}  // namespace ludrix::ui
