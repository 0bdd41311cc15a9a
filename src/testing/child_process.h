// A body run in a child process, for a test of something that might wait for ever (a FIFO
// opened for reading): the child is killed when it does not end in time, so the test
// fails instead of hanging.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace ludrix::testing {

inline constexpr int kChildHung = -1;    // killed after the time given
inline constexpr int kChildSignal = -2;  // ended by a signal

// The exit status of body() run in a child, or kChildHung / kChildSignal.
template <class Body>
int exitOfChild(Body body, std::chrono::seconds within = std::chrono::seconds(5)) {
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    const auto deadline = std::chrono::steady_clock::now() + within;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return kChildHung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kChildSignal;
}

}  // namespace ludrix::testing
