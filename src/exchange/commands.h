// The league's commands, run from the command line without a terminal:
//   ludrix export [--dir DIR] [--to FOLDER]
//   ludrix import-players FILE.csv [--dir DIR] [--create-teams]
//   ludrix new-season [--dir DIR] [--clear-stats] [--yes]
//   ludrix undo [--list] [--dir DIR]
//   ludrix redo [--dir DIR]
//   ludrix history --check|--rebuild [--dir DIR]   (the season's ledger: history/ledger_audit.h)
//   ludrix correct --week N [--season S] --cards FILE.csv [--apply] [--dir DIR]
//       (a past week's cards corrected: correction/correction.h; N and S as history.csv's
//       Week and Season, S the current season unless given; without --apply the changes
//       are printed, one a line, and nothing is changed)
//   ludrix check [--dir DIR]
// Each works on the league in DIR (default: the current directory), which must hold a
// ludrix.mdb, and holds the league folder's lock while it runs: a league open in another
// program gives that program's process on standard error and exit status 1. FOLDER and
// FILE.csv are taken from the directory the command was started in. Exit status 0 when
// the work is done (history --check: the ledger agrees with the backup sets), 1 with the
// reason on standard error when it is not (the first difference), 2 for arguments that
// are not understood. Before its work a command brings a league file of an older form up
// to date (processing::bringUpToDate); check does not: it checks the whole file and prints
// "ok", or names what is wrong (exit status 1).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludrix {

extern const char* const kCommandUsage;  // the lines above, for --help

// What a command needs of the world outside: its two output streams and, where there is a
// terminal to ask on, the user's answer to a Yes/No question (nullopt: nobody to ask).
struct CommandIo {
    std::function<void(std::string_view)> out, err;
    std::function<std::optional<bool>(std::string_view question)> confirm;
};

// True for the name of a command ("export", "import-players", "new-season", "undo", "redo",
// "history", "correct", "check").
bool isCommand(std::string_view name);

// Runs the command args[0] with its arguments args[1...]; returns the exit status. The
// current directory becomes DIR.
int runCommand(const std::vector<std::string>& args, const CommandIo& io);

// The standard streams, and questions on the terminal when standard input and output are
// one (answered y or n, No when anything else is typed).
CommandIo terminalCommandIo();

}  // namespace ludrix
