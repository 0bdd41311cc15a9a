/*
 * Feeds bytes to an external print command through its standard input and reports whether that
 * worked. send gets the command from the environment, or lp by default; run starts it without a
 * shell, writes everything into a pipe, closes it and blocks until the child ends. True means that
 * all bytes were written and the command exited with status 0.
 */
#include "edit/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

extern char** environ;

namespace ludrix::printer {

namespace {

// posix_spawn's file actions, released on every path.
class FileActions {
public:
    FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        // Only an initialised object may be destroyed.
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

// While alive, a write to a pipe whose reader has gone fails with EPIPE instead of ending
// the program with SIGPIPE. A SIGPIPE raised meanwhile is taken off before the mask goes
// back.
class SigpipeBlocked {
public:
    SigpipeBlocked() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        // A SIGPIPE already pending isn't ours, so the destructor then leaves it for the old mask.
        wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeBlocked() {
        if (!wasPending_) {
            // A zero timeout makes sigtimedwait poll: it returns at once when no SIGPIPE is left.
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    sigset_t pipe_, old_;
    bool wasPending_ = false;
};

// write may accept only part of the bytes, so the loop goes on from what is done. Empty input
// succeeds without a write.
bool writeAll(int fd, std::string_view bytes) {
    SigpipeBlocked guard;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Also reaps the child. Death by a signal counts as failure.
bool exitedCleanly(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Quotes and backslashes are ordinary characters here: "lp -o 'a b'" gives four words.
std::vector<std::string> splitCommand(std::string_view line) {
    std::vector<std::string> words;
    size_t p = 0;
    while (true) {
        p = line.find_first_not_of(" \t", p);
        if (p == std::string_view::npos) break;
        const size_t end = line.find_first_of(" \t", p);
        words.emplace_back(line.substr(p, end == std::string_view::npos ? end : end - p));
        if (end == std::string_view::npos) break;
        p = end;
    }
    return words;
}

std::vector<std::string> command() {
    const char* setting = std::getenv("LUDRIX_PRINTER");
    std::vector<std::string> argv = splitCommand(setting ? setting : "");
    // Covers a setting that is unset, empty or blank.
    if (argv.empty()) argv.push_back("lp");
    return argv;
}

bool run(const std::vector<std::string>& argv, std::string_view bytes) {
    if (argv.empty()) return false;
    int fds[2];
    // Without O_CLOEXEC the child would inherit the write end and, holding its own pipe open,
    // never see the end of its input.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const int readEnd = fds[0], writeEnd = fds[1];

    FileActions actions;
    bool ready = actions.ok() &&
                 posix_spawn_file_actions_adddup2(actions.get(), readEnd, STDIN_FILENO) == 0 &&
                 posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null",
                                                  O_WRONLY, 0) == 0 &&
                 posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO) == 0;
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the spawn.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    if (ready)
        ready = posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ) == 0;
    ::close(readEnd);
    if (!ready) {
        ::close(writeEnd);
        return false;
    }
    const bool written = writeAll(writeEnd, bytes);
    // Closing must precede the wait, as a child reading to the end of its input would otherwise
    // never exit. The wait happens even after a failed write, so no zombie remains.
    const bool closed = ::close(writeEnd) == 0;
    const bool exited = exitedCleanly(pid);
    return written && closed && exited;
}

bool send(std::string_view bytes) {
    return run(command(), bytes);
}

}  // namespace ludrix::printer
