#include "report_editor/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace ludrix::printer {

namespace {

// posix_spawn's file actions, released on every path.
class FileActions {
public:
    FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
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

// posix_spawn's attributes, released on every path.
class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = posix_spawnattr_init(&attr_) == 0; }
    ~SpawnAttributes() {
        if (ok_) posix_spawnattr_destroy(&attr_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    bool ok() const { return ok_; }
    posix_spawnattr_t* get() { return &attr_; }

private:
    posix_spawnattr_t attr_;
    bool ok_ = false;
};

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void reset(int fd) {
        close();
        fd_ = fd;
    }
    bool close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_ = -1;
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
        wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeBlocked() {
        if (!wasPending_) {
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

using Clock = std::chrono::steady_clock;

bool pipeOf(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

// stdin from the pipe, stdout to /dev/null, stderr to its own pipe; a process group of its
// own (so that a command that does not answer is ended with its children), the usual
// signal dispositions and no blocked signals.
pid_t spawn(const std::vector<std::string>& argv, int in, int err, int& error) {
    FileActions actions;
    SpawnAttributes attr;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&defaults, sig);
    error = EINVAL;
    if (!actions.ok() || !attr.ok() ||
        posix_spawn_file_actions_adddup2(actions.get(), in, STDIN_FILENO) != 0 ||
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0) !=
            0 ||
        posix_spawn_file_actions_adddup2(actions.get(), err, STDERR_FILENO) != 0 ||
        posix_spawnattr_setflags(attr.get(), POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                 POSIX_SPAWN_SETSIGDEF) != 0 ||
        posix_spawnattr_setpgroup(attr.get(), 0) != 0 ||
        posix_spawnattr_setsigmask(attr.get(), &none) != 0 ||
        posix_spawnattr_setsigdefault(attr.get(), &defaults) != 0)
        return -1;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    error = posix_spawnp(&pid, args[0], actions.get(), attr.get(), args.data(), environ);
    return error == 0 ? pid : -1;
}

// The command's error output, of which only the start is kept.
class ErrorOutput {
public:
    static constexpr size_t kKept = 4096;
    // Reads what is waiting; false at the end of the output (or on an error).
    bool readSome(int fd) {
        char buf[1024];
        while (true) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                text_.append(
                    buf, std::min(static_cast<size_t>(n), kKept - std::min(kKept, text_.size())));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            return n < 0 && errno == EAGAIN;
        }
    }
    // The first line that holds more than blanks, without its line end.
    std::string firstLine() const {
        size_t p = 0;
        while (p < text_.size()) {
            size_t end = text_.find_first_of("\r\n", p);
            if (end == std::string::npos) end = text_.size();
            const std::string line = text_.substr(p, end - p);
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos)
                return line.substr(first, line.find_last_not_of(" \t") - first + 1);
            p = end + 1;
        }
        return {};
    }

private:
    std::string text_;
};

std::string seconds(std::chrono::milliseconds t) {
    const auto ms = t.count();
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " seconds";
    return std::to_string(ms) + " ms";
}

}  // namespace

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

std::vector<std::string> command(std::string_view title) {
    const char* setting = std::getenv("LUDRIX_PRINTER");
    std::vector<std::string> argv = splitCommand(setting ? setting : "");
    // The spooler otherwise titles the job "(stdin)" and may guess the text is raw data.
    if (argv.empty()) argv = {"lp", "-t", std::string(title), "-o", "document-format=text/plain"};
    return argv;
}

Outcome run(const std::vector<std::string>& argv, std::string_view bytes,
            std::chrono::milliseconds timeout) {
    if (argv.empty()) return {false, "No printer command"};
    // Named without its folder: the description must fit a message box.
    const std::string program = argv[0].substr(argv[0].rfind('/') + 1);
    Fd inRead, inWrite, errRead, errWrite;
    if (!pipeOf(inRead, inWrite) || !pipeOf(errRead, errWrite))
        return {false, std::string("Cannot start ") + program + ": " + std::strerror(errno)};
    int error = 0;
    const pid_t pid = spawn(argv, inRead.get(), errWrite.get(), error);
    inRead.close();
    errWrite.close();
    if (pid < 0) return {false, "Cannot start " + program + ": " + std::strerror(error)};
    ::fcntl(inWrite.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(errRead.get(), F_SETFL, O_NONBLOCK);

    SigpipeBlocked guard;
    const auto deadline = Clock::now() + timeout;
    ErrorOutput errors;
    size_t done = 0;
    bool written = bytes.empty(), closed = true, ended = false, timedOut = false;
    int status = 0;
    if (written) closed = inWrite.close();
    while (!ended) {
        if (inWrite.open() && done < bytes.size()) {
            const ssize_t n = ::write(inWrite.get(), bytes.data() + done, bytes.size() - done);
            if (n > 0) done += static_cast<size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) inWrite.close();  // stopped reading
            if (done == bytes.size()) {
                written = true;
                closed = inWrite.close();
            }
        }
        if (errRead.open() && !errors.readSome(errRead.get())) errRead.close();
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            ended = true;
            break;
        }
        if (w < 0 && errno != EINTR) break;  // lost: not counted as printed
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (inWrite.open()) fds[count++] = {inWrite.get(), POLLOUT, 0};
        if (errRead.open()) fds[count++] = {errRead.get(), POLLIN, 0};
        // The command's end is not a file event: look again at least every 20 ms.
        ::poll(fds, count, static_cast<int>(std::min<long long>(left.count(), 20)));
    }
    if (errRead.open()) errors.readSome(errRead.get());  // what it wrote before it ended
    inWrite.close();

    if (timedOut) return {false, program + " did not answer within " + seconds(timeout)};
    const bool exitedCleanly = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (exitedCleanly && written && closed) return {true, {}};
    std::string reason = errors.firstLine();
    if (!reason.empty()) return {false, reason};
    if (!ended) return {false, program + " could not be waited for"};
    if (WIFSIGNALED(status))
        return {false, program + " was ended by signal " + std::to_string(WTERMSIG(status))};
    if (!exitedCleanly)
        return {false, program + " ended with status " + std::to_string(WEXITSTATUS(status))};
    return {false, program + " did not take the whole text"};
}

Outcome send(std::string_view title, std::string_view bytes, std::chrono::milliseconds timeout) {
    return run(command(title), bytes, timeout);
}

}  // namespace ludrix::printer
