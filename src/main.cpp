// ludrix [--dir DIR] [--no-mouse] [--help] [--version]
// Starts the league's scoring program on the league folder DIR (default: the current
// directory) in the terminal. A first argument naming one of the league's commands
// (export, import-players, new-season, undo, redo, history, check) runs that command
// instead, without the terminal.
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/league_lock.h"
#include "database/league.h"
#include "exchange/commands.h"
#include "main_window/main_window_form.h"
#include "platform/ui.h"
#include "platform/ui/terminal_backend.h"

namespace {

constexpr const char* kUsageLine = "Usage: ludrix [--dir DIR] [--no-mouse] [--help] [--version]\n";
constexpr const char* kUsage =
    "The scoring program of a weekly nine-hole golf league.\n"
    "\n"
    "  --dir DIR    the league folder holding ludrix.mdb and the reports\n"
    "               (default: the current directory)\n"
    "  --no-mouse   leave the mouse to the terminal (its own copy and paste)\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "  export          writes standings, players, handicaps, stats and the season's\n"
    "                  rounds as CSV files and the league's web pages (index.html,\n"
    "                  league.html, players/ID.html) into FOLDER (default: export/ in\n"
    "                  the league folder)\n"
    "  import-players  adds the players of a CSV file (all of them or, when any is\n"
    "                  refused, none); --create-teams makes the teams it names that\n"
    "                  the league does not have\n"
    "  new-season      sets the standings back to zero after a backup set; --clear-stats\n"
    "                  also clears the results by par, --yes answers the question\n"
    "  undo            takes back the newest change made in a window or by a command;\n"
    "                  --list shows the changes that can be undone and redone, newest first\n"
    "  redo            makes the change taken back last again\n"
    "  history         the season's ledger: --check replays the backup sets and compares\n"
    "                  (exit 1 with the first difference); --rebuild makes it anew from them\n"
    "  check           checks the whole league file: prints ok, or what is wrong\n";

void printUsage(std::FILE* to) {
    std::fputs(kUsageLine, to);
    std::fputs(ludrix::kCommandUsage, to);
    std::fputs(kUsage, to);
}

struct Options {
    std::string dir;
    bool mouse = true;
};

// Returns -1 to go on, else the exit status.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            printUsage(stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("ludrix 1.0");
            return 0;
        } else if (a == "--no-mouse") {
            o.mouse = false;
        } else if (a == "--dir" && i + 1 < argc) {
            o.dir = argv[++i];
        } else if (a.starts_with("--dir=")) {
            o.dir = std::string(a.substr(6));
        } else {
            std::fprintf(stderr, "ludrix: unknown argument '%s'\n", argv[i]);
            printUsage(stderr);
            return 2;
        }
    }
    return -1;
}

// The terminal must speak UTF-8, or plain ASCII (the C locale): any other character set
// would show the screen's box and block characters as garbage. False, with the reason on
// standard error, for another one.
bool terminalCharsetUsable() {
    std::setlocale(LC_CTYPE, "");
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || codeset == "ASCII") return true;
    std::fprintf(stderr,
                 "ludrix: the locale's character set is %s; this program needs UTF-8. "
                 "Start it under a UTF-8 locale (e.g. LC_ALL=C.UTF-8) in a UTF-8 terminal.\n",
                 codeset.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && ludrix::isCommand(argv[1])) {
        return ludrix::runCommand(std::vector<std::string>(argv + 1, argv + argc),
                                  ludrix::terminalCommandIo());
    }
    Options options;
    if (int status = parse(argc, argv, options); status >= 0) return status;

    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
        std::fprintf(stderr, "ludrix: cannot open the league folder %s: %s\n", options.dir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::optional<ludrix::LeagueLock> lock;  // held until the program ends
    try {
        lock.emplace(".");
        // A league file reached by a link from here may be open elsewhere: said now, before
        // the terminal is taken (the league takes this lock for itself when it opens).
        ludrix::LeagueFileLock probe(ludrix::files::resolve(ludrix::db::kDatabaseName));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ludrix: %s\n", e.what());
        return 1;
    }
    if (!ludrix::ui::TerminalBackend::isTerminal()) {
        std::fputs(
            "ludrix: this program runs in a terminal; standard input and output must "
            "both be a terminal.\n",
            stderr);
        return 1;
    }

    if (!terminalCharsetUsable()) return 1;

    std::unique_ptr<ludrix::ui::TerminalBackend> backend;
    try {
        ludrix::ui::installTerminalRestore();
        backend = std::make_unique<ludrix::ui::TerminalBackend>(options.mouse);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ludrix: cannot use this terminal: %s\n", e.what());
        return 1;
    }
    ludrix::ui::Runtime rt(*backend);
    ludrix::db::League league;
    ludrix::MainWindowForm main(rt, league);
    try {
        main.show();
        rt.run();
    } catch (const ludrix::ui::ModalStall&) {
        // The terminal went away while a dialog waited for an answer: end as Exit would.
        league.close();
        return 1;
    }
    league.close();
    return main.exitStatus();
}
