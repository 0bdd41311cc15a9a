// Work run in a child process, killed at a chosen moment, for the crash tests: what a kill
// at any moment leaves behind.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace ludrix::testing {

// Runs the work in a forked child, whose exit status is what the work returns (3 when it
// throws), and kills it after the delay; with a negative delay it runs to its end, and the
// test fails unless it exits with 0. Returns how long the child ran.
inline std::chrono::microseconds runChild(const std::function<int()>& work,
                                          std::chrono::microseconds delay) {
    const auto start = std::chrono::steady_clock::now();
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

}  // namespace ludrix::testing
