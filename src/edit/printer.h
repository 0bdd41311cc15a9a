// The line printer: a command that takes the text to print on its standard input. The
// command is the environment variable LUDRIX_PRINTER ("lp" when unset or blank), split on
// blanks into the program and its arguments, and run without a shell: no character of it
// has a shell meaning. The command's own output is discarded, so that it cannot disturb
// the screen.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ludrix::printer {

// The program and arguments that LUDRIX_PRINTER names (or {"lp"}).
std::vector<std::string> command();

// Splits a command line on blanks and tabs; empty words are dropped.
std::vector<std::string> splitCommand(std::string_view line);

// Runs argv (the program looked up on PATH unless it holds a "/"), writes the bytes to its
// standard input, closes it and waits for the command to end. True when every byte was
// taken and the command exited with status 0; false for a device fault: the command could
// not be started, stopped reading early, ended by a signal or exited non-zero. Nothing is
// left open or running either way.
bool run(const std::vector<std::string>& argv, std::string_view bytes);

// run(command(), bytes).
bool send(std::string_view bytes);

}  // namespace ludrix::printer
