// The line printer: a command that takes the text to print on its standard input. The
// command is the environment variable LUDRIX_PRINTER, split on blanks into the program and
// its arguments, and run without a shell: no character of it has a shell meaning. Unset or
// blank, it is the spooler's lp, given the job's title and told that the text is plain text.
// The command's standard output is read, never shown (it cannot disturb the screen); the
// first line of its error output is kept as the reason of a fault. For lp, the spooler is
// asked about what lp does not say: a job queued on a stopped queue, no spooler running.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludrix::printer {

// A command that has not ended by then is a device fault.
inline constexpr std::chrono::milliseconds kTimeout{30000};
// How long a question to the spooler (lpstat) may take.
inline constexpr std::chrono::milliseconds kAskTimeout{5000};

struct Outcome {
    Outcome(bool isPrinted = false, std::string why = {})
        : printed(isPrinted), reason(std::move(why)) {}
    bool printed = false;
    std::string reason;  // a fault's reason (UTF-8 as the command wrote it): one line
    bool cancelled = false;  // ended by the user (reason "Printing cancelled")
    std::string notice;      // said once the job is queued, or empty
    explicit operator bool() const { return printed; }
};

// Asked every 20 ms while the command runs: true ends it.
using Cancel = std::function<bool()>;

// The program and arguments that LUDRIX_PRINTER names, or, unset or blank:
// lp -t TITLE -o document-format=text/plain.
std::vector<std::string> command(std::string_view title);

// Splits a command line on blanks and tabs; empty words are dropped.
std::vector<std::string> splitCommand(std::string_view line);

// Runs argv (the program looked up on PATH unless it holds a "/") in a process group of its
// own, writes the bytes to its standard input, closes it and waits for the command to end,
// at most `timeout` in all. Printed when every byte was taken and the command exited with
// status 0. A device fault otherwise: the command could not be started, stopped reading
// early, ended by a signal, exited non-zero, or had not ended in time. The reason is the
// command's first line of error output, else a description of the fault; an unanswered
// command is always described as such. `cancelled` returning true ends the command:
// cancelled, "Printing cancelled". A command that did not answer or was cancelled is ended
// with its process group (asked to end, then killed). Nothing is left open or running.
// When the program is lp: after a job was queued, a notice where its queue is stopped
// ("Queued on Office, which is stopped: Paper jam"); after a fault with no spooler
// running, the reason "No print server (CUPS) is running" in place of lp's own.
Outcome run(const std::vector<std::string>& argv, std::string_view bytes,
            std::chrono::milliseconds timeout = kTimeout, const Cancel& cancelled = {});

// run(command(title), bytes, timeout, cancelled).
Outcome send(std::string_view title, std::string_view bytes,
             std::chrono::milliseconds timeout = kTimeout, const Cancel& cancelled = {});

// The queue of lp's answer "request id is Office-12 (1 file(s))" ("Office"), or "".
std::string queueOfRequest(std::string_view lpOutput);
// From `lpstat -p QUEUE` in the C locale: nullopt unless the queue is stopped ("printer
// Office disabled since ... -"); then the reason on the next line ("Paper jam"), or "".
std::optional<std::string> stoppedReason(std::string_view lpstatOutput);

}  // namespace ludrix::printer
