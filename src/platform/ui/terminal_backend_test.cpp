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

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace ludrix::ui {
namespace {

using A = MouseInput::Action;

struct Step {
    A action;
    int row, col, button;
    long long ms;
};

struct ClickCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> clicks;  // clicks of each press, in order
};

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
        ClickCounter counter;
        std::vector<int> got;
        for (const Step& s : c.steps) {
            MouseInput m;
            m.action = s.action;
            m.row = s.row;
            m.col = s.col;
            m.button = s.button;
            counter.stamp(m, s.ms);
            if (s.action == A::Press)
                got.push_back(m.clicks);
            else
                EXPECT_EQ(m.clicks, 1);
        }
        EXPECT_EQ(got, c.clicks);
    }
}

TEST(Clipboard, Base64) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(base64(in), out) << in;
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
    setenv("TERM", "xterm-256color", 1);
    signal(SIGHUP, SIG_IGN);  // the parent closing the terminal must end the input, not us
    auto say = [&](const std::string& line) {
        const std::string l = line + "\n";
        [[maybe_unused]] ssize_t n = write(report, l.data(), l.size());
    };
    {
        TerminalBackend b(true);
        say("size " + std::to_string(b.rows()) + "x" + std::to_string(b.cols()));
        while (auto in = b.nextInput(true)) {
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
    _exit(0);
}

// Reads what is there from fd into out, for up to ms milliseconds.
void readFor(int fd, std::string& out, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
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
    const pid_t child = forkpty(&master, nullptr, nullptr, &ws);
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        runBackend(report[1]);
    }
    close(report[1]);
    std::string screen, events;
    readFor(master, screen, 300);
    EXPECT_NE(screen.find("\x1b[?1006h"), std::string::npos) << "mouse reports switched on";

    auto send = [&](std::string_view bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        readFor(master, screen, 150);
    };
    send("a\x1b[1;5A");
    send("\x1b");  // a lone Esc, delivered after its time-out
    send("\x1b[<0;3;2M\x1b[<0;3;2m\x1b[<0;3;2M");
    ws.ws_row = 30;
    ws.ws_col = 100;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &ws), 0);
    readFor(master, screen, 150);
    readFor(master, screen, 500);  // idle: the backend must wait, not spin
    close(master);

    readFor(report[0], events, 2000);
    close(report[0]);
    int status = 0;
    rusage usage{};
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
    const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    EXPECT_LT(cpuMs, 400) << "the backend busy-waited";
}

TEST(TerminalColors, VgaColoursTakeTheNearestOfThe256) {
    // PC colour 0-15 as the VGA shows it, and the xterm palette entry nearest to it.
    const std::vector<std::pair<unsigned, int>> cases = {
        {0x000000, 16},  {0x0000aa, 19},  {0x00aa00, 34},  {0x00aaaa, 37},
        {0xaa0000, 124}, {0xaa00aa, 127}, {0xaa5500, 130}, {0xaaaaaa, 248},
        {0x555555, 240}, {0x5555ff, 63},  {0x55ff55, 83},  {0x55ffff, 87},
        {0xff5555, 203}, {0xff55ff, 207}, {0xffff55, 227}, {0xffffff, 231},
    };
    for (const auto& [rgb, index] : cases)
        EXPECT_EQ(nearestXterm256(rgb), index) << std::hex << rgb;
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
        {"ludrix-no-such-term", "xterm-256color", true},
        {"", "xterm-256color", true},
        {nullptr, "xterm-256color", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        const TerminalType t = chooseTerminalType(c.term);
        EXPECT_EQ(t.name, c.name);
        EXPECT_EQ(!t.warning.empty(), c.warns);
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
[[noreturn]] void runProbe(int report, const char* term) {
    setenv("TERM", term, 1);
    installTerminalRestore();  // for SIGTERM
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

struct Probe {
    pid_t child = -1;
    int master = -1, report = -1;
    std::string screen, events;
    int status = 0;
};

Probe startProbe(const char* term) {
    Probe p;
    int fds[2];
    if (pipe(fds) != 0) return p;
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = 80;
    p.child = forkpty(&p.master, nullptr, nullptr, &ws);
    if (p.child == 0) {
        close(fds[0]);
        runProbe(fds[1], term);
    }
    close(fds[1]);
    p.report = fds[0];
    readFor(p.master, p.screen, 400);
    return p;
}

// Reads the rest of the screen output and the reports, and waits for the child.
void finishProbe(Probe& p) {
    readFor(p.master, p.screen, 500);
    close(p.master);
    readFor(p.report, p.events, 1000);
    close(p.report);
    waitpid(p.child, &p.status, 0);
}

constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kMetaOn = "\x1b[?1036h";
constexpr const char* kModesOff = "\x1b[?1036l\x1b[?2004l";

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
        EXPECT_TRUE(has(p.screen, kMetaOn));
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

TEST(TerminalBackend, ATerminationSignalTurnsTheModesOff) {
    Probe p = startProbe("xterm-256color");
    ASSERT_GT(p.child, 0);
    EXPECT_TRUE(has(p.screen, kPasteOn));
    const std::size_t before = p.screen.size();
    kill(p.child, SIGTERM);
    finishProbe(p);
    EXPECT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 128 + SIGTERM) << p.status;
    const std::string atEnd = p.screen.substr(before);
    EXPECT_TRUE(has(atEnd, kModesOff)) << testing::PrintToString(atEnd);
    EXPECT_TRUE(has(atEnd, "\x1b[?1006l"));
    EXPECT_LT(atEnd.find("\x1b[H\x1b[2J"), atEnd.find("\x1b[?1049l"));
}

}  // namespace
}  // namespace ludrix::ui
