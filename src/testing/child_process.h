// Work run in a child process: killed at a chosen moment, for the crash tests (what a kill
// at any moment leaves behind), or killed when it does not end in time, for a test of
// something that might wait for ever (a FIFO opened for reading), so that the test fails
// instead of hanging.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace ludrix::testing {

// Runs the work in a forked child, whose exit status is what the work returns (3 when it
// throws), and kills it after the delay; with a negative delay it runs to its end, and the
// test fails unless it exits with 0. Returns how long the child ran.
inline std::chrono::microseconds runChild(const std::function<int()>& work,
                                          std::chrono::microseconds delay) {
    const auto start = std::chrono::steady_clock::now();
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 3;
        try {
            status = work();
        } catch (...) {
        }
        _exit(status);
    }
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (delay.count() < 0) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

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
