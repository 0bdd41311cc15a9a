// The line printer: a command that takes the text to print on its standard input. The
// command is the environment variable LUDRIX_PRINTER, split on blanks into the program and
// its arguments, and run without a shell: no character of it has a shell meaning. Unset or
// blank, it is the spooler's lp, given the job's title and told that the text is plain text.
// The command's standard output is discarded, so that it cannot disturb the screen; the
// first line of its error output is kept as the reason of a fault.
#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace ludrix::printer {

// A command that has not ended by then is a device fault.
inline constexpr std::chrono::milliseconds kTimeout{30000};

struct Outcome {
    bool printed = false;
    std::string reason;  // a fault's reason (UTF-8 as the command wrote it): one line
    explicit operator bool() const { return printed; }
};

// The program and arguments that LUDRIX_PRINTER names, or, unset or blank:
// lp -t TITLE -o document-format=text/plain.
std::vector<std::string> command(std::string_view title);

// Splits a command line on blanks and tabs; empty words are dropped.
std::vector<std::string> splitCommand(std::string_view line);

// Runs argv (the program looked up on PATH unless it holds a "/") in a process group of its
// own, writes the bytes to its standard input, closes it and waits for the command to end,
// at most `timeout` in all. Printed when every byte was taken and the command exited with
// status 0. A device fault otherwise: the command could not be started, stopped reading
// early, ended by a signal, exited non-zero, or had not ended in time (then its process
// group is killed). The reason is the command's first line of error output, else a
// description of the fault; an unanswered command is always described as such. Nothing is
// left open or running either way.
Outcome run(const std::vector<std::string>& argv, std::string_view bytes,
            std::chrono::milliseconds timeout = kTimeout);

// run(command(title), bytes, timeout).
Outcome send(std::string_view title, std::string_view bytes,
             std::chrono::milliseconds timeout = kTimeout);

}  // namespace ludrix::printer
