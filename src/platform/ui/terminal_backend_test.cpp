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

}  // namespace
}  // namespace ludrix::ui
