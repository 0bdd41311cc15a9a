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
#include <optional>

extern char** environ;

namespace ludrix::printer {

namespace {

// A posix_spawn object (file actions, attributes), released on every path.
template <class T, int (*init)(T*), int (*destroy)(T*)>
class SpawnObject {
public:
    SpawnObject() { ok_ = init(&object_) == 0; }
    ~SpawnObject() {
        if (ok_) destroy(&object_);
    }
    SpawnObject(const SpawnObject&) = delete;
    SpawnObject& operator=(const SpawnObject&) = delete;
    bool ok() const { return ok_; }
    T* get() { return &object_; }

private:
    T object_;
    bool ok_ = false;
};
using FileActions = SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                posix_spawn_file_actions_destroy>;
using SpawnAttributes =
    SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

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

// A running print command and what is known of it.
struct Job {
    std::string program;
    pid_t pid = -1;
    Fd inWrite, errRead;
    ErrorOutput errors;
    size_t done = 0;  // bytes taken
    bool written = false, closed = true, ended = false, timedOut = false;
    int status = 0;
};

// Starts the command with its input and error pipes (the job's ends non-blocking); the
// fault when it could not be started.
std::optional<Outcome> start(Job& job, const std::vector<std::string>& argv) {
    Fd inRead, errWrite;
    if (!pipeOf(inRead, job.inWrite) || !pipeOf(job.errRead, errWrite))
        return Outcome{false, "Cannot start " + job.program + ": " + std::strerror(errno)};
    int error = 0;
    job.pid = spawn(argv, inRead.get(), errWrite.get(), error);
    if (job.pid < 0)
        return Outcome{false, "Cannot start " + job.program + ": " + std::strerror(error)};
    ::fcntl(job.inWrite.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(job.errRead.get(), F_SETFL, O_NONBLOCK);
    return std::nullopt;
}

// Writes what the command takes now; closes its input once all is written, or when it
// stopped reading.
void feed(Job& job, std::string_view bytes) {
    if (!job.inWrite.open() || job.done >= bytes.size()) return;
    const ssize_t n = ::write(job.inWrite.get(), bytes.data() + job.done, bytes.size() - job.done);
    if (n > 0) job.done += static_cast<size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) job.inWrite.close();  // stopped reading
    if (job.done == bytes.size()) {
        job.written = true;
        job.closed = job.inWrite.close();
    }
}

// Ends the command's process group when it did not end in time.
void endTimedOut(Job& job) {
    job.timedOut = true;
    ::kill(-job.pid, SIGKILL);
    while (::waitpid(job.pid, &job.status, 0) < 0 && errno == EINTR) {
    }
}

// Feeds the bytes and reads the error output until the command ends, is lost, or the
// deadline passes (then it is killed).
void follow(Job& job, std::string_view bytes, Clock::time_point deadline) {
    job.written = bytes.empty();
    if (job.written) job.closed = job.inWrite.close();
    while (true) {
        feed(job, bytes);
        if (job.errRead.open() && !job.errors.readSome(job.errRead.get())) job.errRead.close();
        const pid_t w = ::waitpid(job.pid, &job.status, WNOHANG);
        if (w == job.pid) {
            job.ended = true;
            break;
        }
        if (w < 0 && errno != EINTR) break;  // lost: not counted as printed
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            endTimedOut(job);
            break;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (job.inWrite.open()) fds[count++] = {job.inWrite.get(), POLLOUT, 0};
        if (job.errRead.open()) fds[count++] = {job.errRead.get(), POLLIN, 0};
        // The command's end is not a file event: look again at least every 20 ms.
        ::poll(fds, count, static_cast<int>(std::min<long long>(left.count(), 20)));
    }
    if (job.errRead.open()) job.errors.readSome(job.errRead.get());  // written before it ended
    job.inWrite.close();
}

Outcome verdict(const Job& job, std::chrono::milliseconds timeout) {
    const std::string& program = job.program;
    if (job.timedOut) return {false, program + " did not answer within " + seconds(timeout)};
    const int status = job.status;
    const bool exitedCleanly = job.ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (exitedCleanly && job.written && job.closed) return {true, {}};
    std::string reason = job.errors.firstLine();
    if (!reason.empty()) return {false, reason};
    if (!job.ended) return {false, program + " could not be waited for"};
    if (WIFSIGNALED(status))
        return {false, program + " was ended by signal " + std::to_string(WTERMSIG(status))};
    if (!exitedCleanly)
        return {false, program + " ended with status " + std::to_string(WEXITSTATUS(status))};
    return {false, program + " did not take the whole text"};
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
    Job job;
    // Named without its folder: the description must fit a message box.
    job.program = argv[0].substr(argv[0].rfind('/') + 1);
    if (auto failed = start(job, argv)) return *failed;
    SigpipeBlocked guard;
    follow(job, bytes, Clock::now() + timeout);
    return verdict(job, timeout);
}

Outcome send(std::string_view title, std::string_view bytes, std::chrono::milliseconds timeout) {
    return run(command(title), bytes, timeout);
}

}  // namespace ludrix::printer
