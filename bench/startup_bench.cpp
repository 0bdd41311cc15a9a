// The program's start-up to its first screen, in a terminal of its own (a pseudo-terminal
// of 80 x 24), against a floor measured the same way in the same run: a curses program
// that opens the league file, reads the settings record and draws one screen
// (startup_floor). Each run is timed from the start of the process to the last byte of
// its first screen (the terminal then stays quiet); then it is ended by its keys, outside
// the time. The program must stay within 1.5 times the floor at every size up to 32,767
// players, and its time at the largest league within 1.5 times its time at the smallest
// (no work that grows with the league). Before it is timed, the program has opened the
// league once, as the user's last session leaves it.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "testing/temp_dir.h"

namespace {

using namespace ludrix;
using Clock = std::chrono::steady_clock;

constexpr double kBar = 1.5;
constexpr auto kQuiet = std::chrono::milliseconds(150);  // no output: the screen is drawn
constexpr auto kTooLong = std::chrono::seconds(20);

struct Program {
    std::vector<std::string> args;
    std::vector<std::string> quitKeys;  // written one after the other once the screen is up
};

// Runs the program in a pseudo-terminal: the seconds from its start to the last byte of
// its first screen. Then the quit keys, and its end with exit status 0.
double firstScreen(const Program& p) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int fd = -1;
    const auto start = Clock::now();
    const pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::vector<char*> argv;
        for (const auto& a : p.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    auto last = start;
    long long bytes = 0;
    char buf[65536];
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(kQuiet.count()));
        if (ready > 0) {
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            bytes += n;
            last = Clock::now();
        } else if (bytes > 0) {
            break;
        }
        if (Clock::now() - start > kTooLong) break;
    }
    for (const auto& k : p.quitKeys) {
        if (write(fd, k.data(), k.size()) != static_cast<ssize_t>(k.size())) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // The rest of its output, until the terminal closes.
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 5000) <= 0 || read(fd, buf, sizeof buf) <= 0) break;
    }
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (bytes == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(p.args[0] + " did not start and end as it should (status " +
                                 std::to_string(status) + ")");
    }
    return std::chrono::duration<double>(last - start).count();
}

double benchSize(int players, const bench::Options& o, bench::Results& results) {
    testing::TempDir dir;
    {
        db::League league;
        league.openOrCreate();
        bench::buildLeague(league, {players, 400});
    }
    const std::string folder = dir.path().string();
    const Program program{{LUDRIX_BINARY, "--dir", folder},
                          {"\x1b"
                           "f",
                           "x"}};
    const Program floor{{STARTUP_FLOOR, folder + "/ludrix.mdb"}, {"q"}};
    firstScreen(program);  // the user's last session
    const auto t = bench::timeEach(
        o.repetitions, [&] { return firstScreen(program); }, [&] { return firstScreen(floor); });
    results.add({"start-up to the first screen", players, t, bench::Bar::Ratio, kBar});
    return t.program;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        bench::Results results(o);
        std::vector<int> sizes = o.sizes;
        if (!o.small && sizes.size() > 1) sizes.push_back(32767);
        std::vector<double> seconds;
        for (int players : sizes) seconds.push_back(benchSize(players, o, results));
        if (!o.small && seconds.back() > 1.5 * seconds.front()) {
            std::printf("start-up grows with the league: %.2f ms at %d players, %.2f ms at %d\n",
                        seconds.front() * 1e3, sizes.front(), seconds.back() * 1e3, sizes.back());
            return 2;
        }
        return results.finish();
    });
}
