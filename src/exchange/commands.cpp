/*
 * Takes one league command from its arguments to an exit status. The arguments are parsed into
 * Options first; the league folder then becomes the current directory and is locked, the league is
 * opened, settled and, except for check, brought up to date, and one handler does the work. Paths
 * other than --dir are made absolute during parsing, because the change of directory would shift
 * their meaning. Handlers write through CommandIo and fail by returning 1 or by throwing, which
 * runCommand turns into the same status.
 */
#include "exchange/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

#include "common/cp437.h"
#include "common/files.h"
#include "common/league_lock.h"
#include "correction/changes.h"
#include "correction/correction.h"
#include "database/league.h"
#include "exchange/card_file.h"
#include "exchange/export_files.h"
#include "exchange/import_players.h"
#include "exchange/new_season.h"
#include "history/ledger_audit.h"
#include "processing/backup_set.h"
#include "processing/league_start.h"
#include "undo/steps.h"

namespace ludrix {

// The seven leading blanks are as wide as "Usage: ", which runCommand puts in their place with
// substr(7); the first line's indent and that number must change together.
const char* const kCommandUsage =
    "       ludrix export [--dir DIR] [--to FOLDER]\n"
    "       ludrix import-players FILE.csv [--dir DIR] [--create-teams]\n"
    "       ludrix new-season [--dir DIR] [--clear-stats] [--yes]\n"
    "       ludrix history --check|--rebuild [--dir DIR]\n"
    "       ludrix correct --week N [--season S] --cards FILE.csv [--apply] [--dir DIR]\n"
    "       ludrix undo [--list] [--dir DIR]\n"
    "       ludrix redo [--dir DIR]\n"
    "       ludrix check [--dir DIR]\n";

namespace {

// What parse understood. An empty text means the option was not given. The file is the import's
// FILE.csv or the correction's --cards; week and season stay text, checked by countable before
// they are converted.
struct Options {
    std::string command, dir, to, file;
    bool clearStats = false, yes = false, createTeams = false, list = false;
    std::string history;  // "--check" or "--rebuild"
    std::string week, season;
    bool apply = false;
};

// A number of weeks or seasons given on the command line: 1 or more.
bool countable(const std::string& text) {
    // The tests run from left to right, so stoi sees one to five digits, at most 99999, and cannot
    // throw. "-1" fails the digit test, "0" the last one.
    return !text.empty() && text.size() < 6 &&
           text.find_first_not_of("0123456789") == std::string::npos && std::stoi(text) > 0;
}

// A path given on the command line, made absolute before the league folder becomes the
// current directory.
std::string fromStartFolder(const std::string& path) {
    // An empty path stays empty, so that an option not given can still be told from one that was.
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

// Takes "--name VALUE" and "--name=VALUE"; false when args[i] is not that option.
bool valueOption(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                 std::string& value) {
    const std::string& a = args[i];
    // The next argument is taken whatever it looks like: in "--dir --yes" the folder is "--yes". A
    // name at the very end has no value to take, and parse then reports it as unknown.
    if (a == name && i + 1 < args.size()) {
        value = args[++i];
        return true;
    }
    // The "=" must follow the name at once, so "--directory=x" is not taken for "--dir".
    if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
        value = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

// The options of the command; an empty text when they are understood, else the reason.
std::string parse(const std::vector<std::string>& args, Options& o) {
    o.command = args.at(0);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // valueOption may have moved i on to the value; continue then starts afresh, so that a,
        // which still refers to the name, is not looked at again.
        if (valueOption(args, i, "--dir", o.dir)) continue;
        if (o.command == "export" && valueOption(args, i, "--to", o.to)) continue;
        if (o.command == "correct" &&
            (valueOption(args, i, "--week", o.week) || valueOption(args, i, "--season", o.season) ||
             valueOption(args, i, "--cards", o.file))) {
            continue;
        }
        if (o.command == "new-season" && a == "--clear-stats") {
            o.clearStats = true;
        } else if (o.command == "new-season" && a == "--yes") {
            o.yes = true;
        } else if (o.command == "import-players" && a == "--create-teams") {
            o.createTeams = true;
        } else if (o.command == "history" && o.history.empty() &&
                   (a == "--check" || a == "--rebuild")) {
            // The first of --check and --rebuild is taken; a second one, even the same again, ends
            // as an unknown argument.
            o.history = a;
        } else if (o.command == "correct" && a == "--apply") {
            o.apply = true;
        } else if (o.command == "undo" && a == "--list") {
            o.list = true;
        } else if (o.command == "import-players" && o.file.empty() && !a.starts_with("-")) {
            // A word starting with "-" is not taken as the file, so a mistyped option is refused
            // instead of being read as a name.
            o.file = a;
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    if (o.command == "import-players" && o.file.empty()) return "import-players needs FILE.csv";
    if (o.command == "history" && o.history.empty()) return "history needs --check or --rebuild";
    if (o.command == "correct") {
        // A week not given is empty text, which countable refuses too, so one test covers both.
        // The season may be left out and is tested only when present.
        if (!countable(o.week)) return "correct needs --week N, the week's number in its season";
        if (!o.season.empty() && !countable(o.season)) return "--season takes a season's number";
        if (o.file.empty()) return "correct needs --cards FILE.csv, the week's cards";
    }
    // The folder in dir is left as typed: chdir itself takes it from the start folder.
    o.to = fromStartFolder(o.to);
    o.file = fromStartFolder(o.file);
    return "";
}

}  // namespace

namespace {

int failed(const CommandIo& io, const std::string& reason) {
    // The reason is written as it stands, so callers pass league text through cp437::toUtf8 first.
    io.err("ludrix: " + reason + "\n");
    return 1;
}

int exportCommand(db::League& league, const Options& o, const CommandIo& io) {
    // The default is a relative name and so lands in the league folder, which is current by now; a
    // folder given with --to is already absolute.
    const std::string folder = o.to.empty() ? std::string(kExportFolder) : o.to;
    std::string list;
    // Each name brings its own leading blank, which is why the text below has none after the
    // colon.
    for (const std::string& name : exportListing(writeExport(league, folder))) list += " " + name;
    io.out("Written to " + folder + ":" + list + "\n");
    return 0;
}

int importCommand(db::League& league, const Options& o, const CommandIo& io) {
    bool offered = false;  // the only refusals were teams that do not exist
    // The answer returned here decides whether the missing teams are made. That the question came
    // up is noted, so that the hint about --create-teams appears only where the option has
    // something to do.
    const ImportResult r = importPlayersFile(league, o.file, [&](const std::vector<int>&) {
        offered = true;
        return o.createTeams;
    });
    const std::string readAs = r.readAs.empty() ? "" : " (" + r.readAs + ")";
    if (!r.refusals.empty()) {
        std::string text = "no player added: " + std::to_string(r.refusals.size()) +
                           (r.refusals.size() == 1 ? " refusal" : " refusals") + " in " + o.file +
                           readAs;
        for (const std::string& line : r.refusals) text += "\n  " + cp437::toUtf8(line);
        if (offered) text += "\n  (--create-teams creates the missing teams, named \"Team N\")";
        return failed(io, text);
    }
    io.out(importSummary(r) + readAs + ".\n");
    return 0;
}

int newSeasonCommand(db::League& league, const Options& o, const CommandIo& io) {
    // Tested before the questions, so that none is asked in vain; --yes does not lift it.
    if (roundsEntered(league)) return failed(io, kRoundsEntered);
    bool clearStats = o.clearStats;
    if (!o.yes) {
        const std::optional<bool> answer = io.confirm(kNewSeasonQuestion);
        // No answer is kept apart from a No: with nobody to ask, the command refuses instead of
        // assuming consent.
        if (!answer) return failed(io, "new-season asks for confirmation: without a terminal, give --yes");
        if (!*answer) return failed(io, "no new season started");
        // Asked only when --clear-stats has not settled it; without an answer the results are
        // kept. Under --yes the option alone decides.
        if (!clearStats) clearStats = io.confirm(kClearStatsQuestion).value_or(false);
    }
    const int set = startNewSeason(league, clearStats);
    io.out("A new season has begun; backup set " + std::to_string(set) +
           " holds the old one (Restore Files brings it back).\n");
    return 0;
}

// The whole file checked as SQLite checks it, and every value of a file of an older form;
// nothing is changed.
int checkCommand(db::League& league, const CommandIo& io) {
    // There is no result to look at: damage has to arrive as an exception, which runCommand
    // reports with status 1.
    league.database().checkWhole();
    const auto& unfit = league.unfitValues();
    if (unfit.empty()) {
        io.out("ok\n");
        return 0;
    }
    std::string text = "values that do not fit their fields (changed from outside the program):";
    for (const std::string& line : unfit) text += "\n  " + cp437::toUtf8(line);
    return failed(io, text);
}

// A league file of an older form is saved in a backup set and upgraded before the work;
// when that cannot be done, the work is done on the file as it is.
void bringUpToDate(db::League& league, const CommandIo& io) {
    // Told before the upgrade, while the values can still be named as they were found.
    for (const std::string& line : league.unfitValues()) {
        io.err("ludrix: " + cp437::toUtf8(line) + "; it is kept as the nearest value that fits\n");
    }
    try {
        // Neither handler passes the failure on: the command continues, and its exit status is
        // that of its own work.
        processing::bringUpToDate(league);
    } catch (const processing::SetNotInPlace& e) {  // up to date, its set placed later
        io.err("ludrix: " + std::string(e.what()) + "\n");
    } catch (const std::exception& e) {
        io.err(std::string("ludrix: the league file could not be brought up to date: ") + e.what() +
               "; it is used as it is\n");
    }
}

// The audit (exit 1 with the first difference) or the rebuild of the season's ledger.
int historyCommand(db::League& league, const Options& o, const CommandIo& io) {
    if (o.history == "--rebuild") {
        const history::RebuildResult r = history::rebuildLedger(league);
        io.out("The ledger was rebuilt: " + std::to_string(r.replayed) +
               (r.replayed == 1 ? " run" : " runs") + " replayed from the backup sets. " +
               r.completeness + "\n");
        return 0;
    }
    const history::CheckResult r = history::checkLedger(league);
    if (!r.agrees) return failed(io, cp437::toUtf8(r.difference));
    std::string text = "The ledger agrees with the " + std::to_string(r.replayed) +
                       (r.replayed == 1 ? " backup set" : " backup sets") + " replayed.";
    // Sets the ledger does not know are mentioned but do not fail the check; the status stays 0.
    if (r.unknown > 0) {
        text += " " + std::to_string(r.unknown) +
                (r.unknown == 1 ? " set the ledger does not know was"
                                : " sets the ledger does not know were") +
                " left out.";
    }
    io.out(text + " " + history::completenessText(league.database()) + "\n");
    return 0;
}

// The refusals of a cards file, one a line, under what they stop.
int refusedCards(const CommandIo& io, const Options& o, const std::vector<std::string>& refusals,
                 const std::string& readAs) {
    std::string text = "no correction: " + std::to_string(refusals.size()) +
                       (refusals.size() == 1 ? " refusal" : " refusals") + " in " + o.file +
                       (readAs.empty() ? "" : " (" + readAs + ")");
    for (const std::string& line : refusals) text += "\n  " + cp437::toUtf8(line);
    return failed(io, text);
}

// The preview of a past week's correction from a file of its cards, and with --apply the
// correction stored.
int correctCommand(db::League& league, const Options& o, const CommandIo& io) {
    const int season =
        o.season.empty() ? ledger::currentSeason(league.database()) : std::stoi(o.season);
    // parse has let through only text that countable accepts, so the conversion cannot throw.
    const int number = std::stoi(o.week);
    const std::vector<correction::Week> weeks = correction::pastWeeks(league);
    const auto week = std::find_if(weeks.begin(), weeks.end(), [&](const correction::Week& w) {
        return w.run.season == season && w.run.week == number;
    });
    if (week == weeks.end()) {
        return failed(
            io, "the ledger holds no week " + o.week + " of season " + std::to_string(season));
    }
    // A week can be in the ledger and still not be open to correction. This comes before the file
    // is read, so that the user is not sent to mend a file that could not be used anyway.
    if (!week->refusal.empty()) {
        return failed(io, correction::weekName(week->run) +
                              " cannot be corrected: " + cp437::toUtf8(week->refusal));
    }
    const CardFile file = readCardFile(files::readAll(o.file));
    if (!file.refusals.empty()) return refusedCards(io, o, file.refusals, file.readAs);
    // The second stage of refusals: readCardFile has judged the form of the file, and this judges
    // its cards against the week. Faults of the second kind show up only once there are none of
    // the first.
    const correction::Cards cards =
        correction::cardsFromRows(correction::weekSet(league, *week), file.rows);
    if (!cards.refusals.empty()) return refusedCards(io, o, cards.refusals, file.readAs);
    const correction::Preview preview = correction::preview(league, *week, cards.cards);
    // Printed with --apply too, so the changes are told before they are stored.
    for (const std::string& line : correction::changeLines(preview)) {
        io.out(cp437::toUtf8(line) + "\n");
    }
    if (!o.apply) return 0;
    // Keeps a file that repeats the week's own cards from being stored as a correction.
    if (!preview.changesAnything()) {
        io.out("Nothing to apply: the cards are the week's own.\n");
        return 0;
    }
    const correction::Applied applied = correction::apply(league, preview);
    io.out("The correction of " + correction::weekName(week->run) + " is applied; backup set " +
           std::to_string(applied.backupSet) +
           " holds the league as it was before it (Restore Files brings it back).\n");
    // A problem told at this point does not change the status, since apply has already returned.
    if (!applied.problem.empty()) io.err("ludrix: " + applied.problem + "\n");
    return 0;
}

// The steps newest first, each undone one marked: Redo makes those again.
int listCommand(db::League& league, const CommandIo& io) {
    const auto steps = undo::listSteps(league);
    // An empty list is an answer and ends with status 0, while undo itself with nothing to undo
    // ends with 1.
    if (steps.empty()) io.out("There is nothing to undo or redo.\n");
    for (const undo::StepInfo& step : steps)
        io.out(cp437::toUtf8(step.caption) + (step.undone ? " (undone)" : "") + "\n");
    return 0;
}

int undoCommand(db::League& league, const Options& o, const CommandIo& io) {
    if (o.list) return listCommand(league, io);
    // Serves both undo and redo. parse accepts --list for undo alone, so redo does not reach the
    // listing.
    const undo::Outcome r = o.command == "undo" ? undo::undoStep(league) : undo::redoStep(league);
    if (!r.done) return failed(io, cp437::toUtf8(r.message));
    io.out(cp437::toUtf8(r.message) + "\n");
    return 0;
}

int runOnLeague(const Options& o, const CommandIo& io) {
    // Has to come before openOrCreate, which would make a new league in a folder that has none.
    if (!files::exists(db::kDatabaseName)) {
        return failed(io, "there is no league in " + std::filesystem::current_path().string() +
                              " (no " + db::kDatabaseName + ")");
    }
    db::League league;
    league.openOrCreate();
    // A problem left over from settling is told, and the command still goes on.
    if (const std::string problem = processing::settleLeague(league); !problem.empty()) {
        io.err("ludrix: " + problem + "\n");
    }
    // Leaves before bringUpToDate, because check must not change the file it judges.
    if (o.command == "check") return checkCommand(league, io);
    bringUpToDate(league, io);
    int status = 0;
    // At most one of these names matches. A new command needs its line here and its name in
    // isCommand; without the line it would end with status 0 and nothing done.
    if (o.command == "export") status = exportCommand(league, o, io);
    if (o.command == "import-players") status = importCommand(league, o, io);
    if (o.command == "new-season") status = newSeasonCommand(league, o, io);
    if (o.command == "history") status = historyCommand(league, o, io);
    if (o.command == "correct") status = correctCommand(league, o, io);
    if (o.command == "undo" || o.command == "redo") status = undoCommand(league, o, io);
    league.close();
    return status;
}

}  // namespace

bool isCommand(std::string_view name) {
    return name == "export" || name == "import-players" || name == "new-season" || name == "undo" ||
           name == "redo" || name == "history" || name == "correct" || name == "check";
}

// The name is not checked here, so callers ask isCommand first, and args must not be empty: parse
// reads args.at(0) outside the try block.
int runCommand(const std::vector<std::string>& args, const CommandIo& io) {
    Options o;
    if (const std::string problem = parse(args, o); !problem.empty()) {
        io.err("ludrix: " + problem + "\nUsage: " + std::string(kCommandUsage).substr(7));
        return 2;
    }
    // The change of directory outlasts the call; a caller that needs its own folder again must go
    // back itself.
    if (!o.dir.empty() && chdir(o.dir.c_str()) != 0) {
        return failed(io, "cannot open the league folder " + o.dir + ": " + std::strerror(errno));
    }
    try {
        // Taken before runOnLeague opens the league and released after that league object is gone.
        // A refusal by the lock is thrown and reported like any other failure.
        LeagueLock lock(".");  // held until the command is done
        return runOnLeague(o, io);
    } catch (const std::exception& e) {
        return failed(io, e.what());
    }
}

CommandIo terminalCommandIo() {
    CommandIo io;
    io.out = [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); };
    io.err = [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stderr); };
    io.confirm = [](std::string_view question) -> std::optional<bool> {
        // Both ends must be a terminal: the question is shown on one and answered on the other.
        if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return std::nullopt;
        // A view need not end in a null character, so its length is passed along. The prompt has
        // no line end, hence the flush below.
        std::fprintf(stdout, "%.*s [y/N] ", static_cast<int>(question.size()), question.data());
        std::fflush(stdout);
        std::string answer;
        // End of input counts as a No, not as nobody to ask.
        if (!std::getline(std::cin, answer)) return false;
        return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
    };
    return io;
}

}  // namespace ludrix
