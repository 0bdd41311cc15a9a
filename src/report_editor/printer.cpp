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

Outcome fault(std::string reason) {
    return Outcome(false, std::move(reason));
}

bool pipeOf(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

// stdin, stdout and stderr on the pipes; a process group of its own (so that a command
// that does not answer, or is cancelled, is ended with its children), the usual signal
// dispositions and no blocked signals.
pid_t spawn(const std::vector<std::string>& argv, int in, int out, int err, char** envp,
            int& error) {
    FileActions actions;
    SpawnAttributes attr;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&defaults, sig);
    error = EINVAL;
    if (!actions.ok() || !attr.ok() ||
        posix_spawn_file_actions_adddup2(actions.get(), in, STDIN_FILENO) != 0 ||
        posix_spawn_file_actions_adddup2(actions.get(), out, STDOUT_FILENO) != 0 ||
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
    error = posix_spawnp(&pid, args[0], actions.get(), attr.get(), args.data(), envp);
    return error == 0 ? pid : -1;
}

// What the command writes to an output, of which only the start is kept.
class Captured {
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
    const std::string& text() const { return text_; }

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
    Fd inWrite, outRead, errRead;
    Captured output, errors;
    size_t done = 0;  // bytes taken
    bool written = false, closed = true, ended = false, timedOut = false, cancelled = false;
    int status = 0;
};

// Starts the command with its pipes (the job's ends non-blocking); the fault when it could
// not be started.
std::optional<Outcome> start(Job& job, const std::vector<std::string>& argv, char** envp) {
    Fd inRead, outWrite, errWrite;
    if (!pipeOf(inRead, job.inWrite) || !pipeOf(job.outRead, outWrite) ||
        !pipeOf(job.errRead, errWrite))
        return fault("Cannot start " + job.program + ": " + std::strerror(errno));
    int error = 0;
    job.pid = spawn(argv, inRead.get(), outWrite.get(), errWrite.get(), envp, error);
    if (job.pid < 0) return fault("Cannot start " + job.program + ": " + std::strerror(error));
    for (const Fd* fd : {&job.inWrite, &job.outRead, &job.errRead})
        ::fcntl(fd->get(), F_SETFL, O_NONBLOCK);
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

// Ends the command's process group: asked to end first (lp then withdraws a job it was
// still sending), killed after half a second.
void endGroup(Job& job) {
    ::kill(-job.pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < deadline) {
        const pid_t w = ::waitpid(job.pid, &job.status, WNOHANG);
        if (w == job.pid || (w < 0 && errno != EINTR)) break;
        ::usleep(10000);
    }
    ::kill(-job.pid, SIGKILL);  // the children that outlived it, or the command itself
    while (::waitpid(job.pid, &job.status, 0) < 0 && errno == EINTR) {
    }
}

void readOutputs(Job& job) {
    if (job.outRead.open() && !job.output.readSome(job.outRead.get())) job.outRead.close();
    if (job.errRead.open() && !job.errors.readSome(job.errRead.get())) job.errRead.close();
}

// Feeds the bytes and reads the outputs until the command ends, is lost, is cancelled or
// the deadline passes (then it is ended with its children).
void follow(Job& job, std::string_view bytes, Clock::time_point deadline, const Cancel& cancelled) {
    job.written = bytes.empty();
    if (job.written) job.closed = job.inWrite.close();
    while (true) {
        feed(job, bytes);
        readOutputs(job);
        const pid_t w = ::waitpid(job.pid, &job.status, WNOHANG);
        if (w == job.pid) {
            job.ended = true;
            break;
        }
        if (w < 0 && errno != EINTR) break;  // lost: not counted as printed
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        job.timedOut = left.count() <= 0;
        job.cancelled = !job.timedOut && cancelled && cancelled();
        if (job.timedOut || job.cancelled) {
            endGroup(job);
            break;
        }
        pollfd fds[3];
        nfds_t count = 0;
        if (job.inWrite.open()) fds[count++] = {job.inWrite.get(), POLLOUT, 0};
        if (job.outRead.open()) fds[count++] = {job.outRead.get(), POLLIN, 0};
        if (job.errRead.open()) fds[count++] = {job.errRead.get(), POLLIN, 0};
        // The command's end is not a file event: look again at least every 20 ms.
        ::poll(fds, count, static_cast<int>(std::min<long long>(left.count(), 20)));
    }
    readOutputs(job);  // written before it ended
    job.inWrite.close();
}

Outcome verdict(const Job& job, std::chrono::milliseconds timeout) {
    const std::string& program = job.program;
    if (job.cancelled) {
        Outcome cancelled = fault("Printing cancelled");
        cancelled.cancelled = true;
        return cancelled;
    }
    if (job.timedOut) return fault(program + " did not answer within " + seconds(timeout));
    const int status = job.status;
    const bool exitedCleanly = job.ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (exitedCleanly && job.written && job.closed) return Outcome(true);
    std::string reason = job.errors.firstLine();
    if (!reason.empty()) return fault(reason);
    if (!job.ended) return fault(program + " could not be waited for");
    if (WIFSIGNALED(status))
        return fault(program + " was ended by signal " + std::to_string(WTERMSIG(status)));
    if (!exitedCleanly)
        return fault(program + " ended with status " + std::to_string(WEXITSTATUS(status)));
    return fault(program + " did not take the whole text");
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

namespace {

// Named without its folder: the description must fit a message box.
std::string programOf(const std::vector<std::string>& argv) {
    return argv[0].substr(argv[0].rfind('/') + 1);
}

// Runs a command of the spooler to ask it something, in the C locale so that its answer
// reads the same everywhere: its standard output, or nullopt when it failed.
std::optional<std::string> ask(const std::vector<std::string>& argv) {
    std::vector<std::string> env{"LC_ALL=C"};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    Job job;
    job.program = programOf(argv);
    if (start(job, argv, envp.data())) return std::nullopt;
    follow(job, {}, Clock::now() + kAskTimeout, {});
    if (!job.ended || !WIFEXITED(job.status) || WEXITSTATUS(job.status) != 0) return std::nullopt;
    return job.output.text();
}

// What the spooler says beyond lp's own answer: the queue a job went to is stopped, or lp
// failed because no spooler runs.
void addSpoolerState(Outcome& r, const Job& job) {
    if (r.printed) {
        const std::string queue = queueOfRequest(job.output.text());
        if (queue.empty()) return;
        const auto state = ask({"lpstat", "-p", queue});
        if (!state) return;
        if (const auto why = stoppedReason(*state))
            r.notice =
                "Queued on " + queue + ", which is stopped" + (why->empty() ? "" : ": " + *why);
    } else if (!r.cancelled && !job.timedOut) {
        const auto scheduler = ask({"lpstat", "-r"});
        if (scheduler && scheduler->find("scheduler is not running") != std::string::npos)
            r.reason = "No print server (CUPS) is running";
    }
}

}  // namespace

std::string queueOfRequest(std::string_view lpOutput) {
    static constexpr std::string_view kRequest = "request id is ";
    const size_t at = lpOutput.find(kRequest);
    if (at == std::string_view::npos) return {};
    std::string_view id = lpOutput.substr(at + kRequest.size());
    id = id.substr(0, id.find_first_of(" \t\r\n"));
    const size_t dash = id.rfind('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == id.size() ||
        id.find_first_not_of("0123456789", dash + 1) != std::string_view::npos)
        return {};
    return std::string(id.substr(0, dash));
}

std::optional<std::string> stoppedReason(std::string_view lpstatOutput) {
    const size_t end = lpstatOutput.find('\n');
    const std::string_view first = lpstatOutput.substr(0, end);
    if (!first.starts_with("printer ") || first.find(" disabled since ") == std::string_view::npos)
        return std::nullopt;
    if (end == std::string_view::npos) return std::string();
    std::string_view why = lpstatOutput.substr(end + 1);
    why = why.substr(0, why.find('\n'));
    const size_t from = why.find_first_not_of(" \t");
    if (from == std::string_view::npos) return std::string();
    why = why.substr(from);
    return std::string(why.substr(0, why.find_last_not_of(" \t\r") + 1));
}

Outcome run(const std::vector<std::string>& argv, std::string_view bytes,
            std::chrono::milliseconds timeout, const Cancel& cancelled) {
    if (argv.empty()) return fault("No printer command");
    Job job;
    job.program = programOf(argv);
    if (auto failed = start(job, argv, environ)) return *failed;
    SigpipeBlocked guard;
    follow(job, bytes, Clock::now() + timeout, cancelled);
    Outcome r = verdict(job, timeout);
    if (job.program == "lp") addSpoolerState(r, job);
    return r;
}

Outcome send(std::string_view title, std::string_view bytes, std::chrono::milliseconds timeout,
             const Cancel& cancelled) {
    return run(command(title), bytes, timeout, cancelled);
}

}  // namespace ludrix::printer
