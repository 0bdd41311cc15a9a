/*
 * Tests the commands through runCommand, with a CommandIo that gathers the output and gives a
 * prepared answer. Each test has a temporary folder, which serves as the start folder and, unless
 * another is named, as the league folder too. runCommand changes the current directory, so runFrom
 * returns to the start folder after each call, and the relative names in the assertions depend on
 * that. Steps within a test build on the league that earlier steps left. Setup code lets go of its
 * league, often by the end of a block, before a command opens it.
 */
#include "exchange/commands.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/league_lock.h"
#include "database/league.h"
#include "processing/backup_set.h"
#include "testing/leftovers.h"
#include "testing/older_league.h"
#include "testing/season_league.h"
#include "testing/temp_dir.h"
#include "testing/wrong_card_league.h"

namespace ludrix {
namespace {

namespace fs = std::filesystem;

// What a command told.
struct Said {
    std::string out, err;
    std::vector<std::string> questions;
};

// Runs the command on the league in the folder `league`, from the folder `from`, current
// again afterwards (the command makes the league's current); its questions get `answer`.
int runFrom(const std::string& from, const std::string& league, std::vector<std::string> args,
            Said& said, std::optional<bool> answer = std::nullopt) {
    // Emptied first, so that the texts and questions are those of this call alone.
    said = {};
    CommandIo io;
    io.out = [&](std::string_view s) { said.out += s; };
    io.err = [&](std::string_view s) { said.err += s; };
    // The same answer goes to every question. The question is recorded even when the answer is
    // nullopt, so a test can see what was asked.
    io.confirm = [&said, answer](std::string_view q) {
        said.questions.emplace_back(q);
        return answer;
    };
    // Goes in right after the command's name, where parse expects options; args must therefore
    // hold at least that name.
    args.insert(args.begin() + 1, {"--dir", league});
    const int status = runCommand(args, io);
    // Undoes the chdir in runCommand. Without it, the next relative path would be taken from
    // whichever league folder was used last.
    fs::current_path(from);
    return status;
}

// A league folder with a team, a player and, when asked, a round entered.
class Commands : public ::testing::Test {
protected:
    // The members are set up before this body runs, so the temporary folder is already current and
    // the league is made in it.
    Commands() {
        db::League league;
        league.openOrCreate();
        league.team.buf.ID = 1;
        league.team.buf.Name = "Eagles";
        // Not zero, so that the reset by a new season can be seen.
        league.team.buf.TotalPoints = 12;
        league.team.insert();
        league.player.buf.ID = 1;
        league.player.buf.Name = "Adams, Al";
        league.player.insert();
        league.close();
        // Two good rows: Baker joins team 1, and Cole has no team, which is allowed.
        dir.write("roster.csv", "Name,Team\r\nBaker,1\r\nCole,\r\n");
        // Team 7 does not exist, and that is the only thing wrong, so the import can offer to
        // create it.
        dir.write("bad.csv", "Name,Team\r\nBaker,7\r\n");
    }

    int run(std::vector<std::string> args, std::optional<bool> answer = std::nullopt) {
        return runIn(folder, std::move(args), answer);
    }

    // Only the league folder varies; the start folder remains the fixture's, so file names in args
    // are still taken from there.
    int runIn(const std::string& league, std::vector<std::string> args,
              std::optional<bool> answer = std::nullopt) {
        Said said;
        const int status = runFrom(folder, league, std::move(args), said, answer);
        out = said.out;
        err = said.err;
        questions = said.questions;
        return status;
    }

    // Reads the first team by ID, which is the Eagles, from a league opened anew, so the value
    // comes from the file and not from memory.
    double points() {
        db::League league;
        league.openOrCreate();
        league.team.setIndex("IdIndex");
        league.team.moveFirst();
        league.team.retrieve();
        return league.team.buf.TotalPoints;
    }

    // Must stay declared before folder: members are initialized in this order, and folder is to
    // hold the temporary folder's path.
    testing::TempDir dir;
    const std::string folder = fs::current_path().string();
    std::string out, err;
    std::vector<std::string> questions;
};

// The cases share one league and run in order. The two refused tries at new-season must leave no
// backup set behind, or the last one would not get number 1. The folder "roster.csv/x" cannot be
// made because roster.csv is an ordinary file.
TEST_F(Commands, ExitStatusesAndWhatIsSaid) {
    struct Case {
        std::vector<std::string> args;
        std::optional<bool> answer;
        int status;
        const char* says;  // in the output for 0, on standard error otherwise
    } cases[] = {
        {{"export"},
         {},
         0,
         "Written to export: standings.csv players.csv handicaps.csv stats.csv teams.csv "
         "courses.csv league.html history.csv index.html players/ID.html for 1 player\n"},
        {{"export", "--to", "out"}, {}, 0, "/out: standings.csv"},
        {{"export", "--to=roster.csv/x"}, {}, 1, "ludrix: Cannot make the folder"},
        {{"export", "--yes"}, {}, 2, "ludrix: unknown argument '--yes'\nUsage: ludrix export"},
        {{"import-players"}, {}, 2, "ludrix: import-players needs FILE.csv\n"},
        {{"import-players", "bad.csv"}, {}, 1, "ludrix: no player added: 1 refusal in "},
        {{"import-players", "missing.csv"}, {}, 1, "ludrix: Cannot read"},
        {{"import-players", "roster.csv"}, {}, 0, "2 players added.\n"},
        {{"new-season"},
         std::nullopt,
         1,
         "ludrix: new-season asks for confirmation: without a terminal, give --yes\n"},
        {{"new-season"}, false, 1, "ludrix: no new season started\n"},
        {{"new-season", "--yes", "--clear-stats"},
         {},
         0,
         "A new season has begun; backup set 1 holds the old one"},
        {{"check"}, {}, 0, "ok\n"},
        {{"check", "--yes"}, {}, 2, "ludrix: unknown argument '--yes'\nUsage: ludrix export"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        EXPECT_EQ(run(c.args, c.answer), c.status);
        // Where the text is expected depends on the status: results on standard output, reasons on
        // standard error.
        const std::string& said = c.status == 0 ? out : err;
        // A search for a part, because some texts hold the temporary folder's path and usage
        // errors go on with the usage lines.
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    // Found from the start folder, which shows where a relative --to is taken from.
    EXPECT_TRUE(fs::exists("out/league.html"));
}

// check finds what another program did to the file: pages overwritten, or (in a file of
// the older form) a value too large for its field; it changes nothing.
TEST_F(Commands, CheckSaysWhatIsWrongWithTheFile) {
    EXPECT_EQ(run({"check"}), 0);
    EXPECT_EQ(out, "ok\n");
    // Kept for the second half of the test, which needs a file of the present form after
    // ludrix.mdb has been made an older one.
    fs::copy_file("ludrix.mdb", "sound.mdb");
    testing::makeOlderLeague();
    {
        sqlite3* h = nullptr;
        sqlite3_open("ludrix.mdb", &h);
        // Written with SQLite directly, past the program's own fields. The result is not tested
        // here: if the update failed, check would answer "ok" and the next expectation would fail.
        sqlite3_exec(h, "UPDATE Player SET Team = 70000", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    const std::string older = dir.read("ludrix.mdb");
    EXPECT_EQ(run({"check"}), 1);
    EXPECT_EQ(err,
              "ludrix: values that do not fit their fields (changed from outside the program):\n"
              "  Player 1: the field Team holds 70000, which does not fit it\n");
    // Compared byte by byte: other commands would have upgraded this older file, and check must
    // not.
    EXPECT_EQ(dir.read("ludrix.mdb"), older);
    std::string bytes = dir.read("sound.mdb");
    // Overwrites bytes 4096 to 8191 with a pattern: 4096 * 7 is 28672, a multiple of 256, so it
    // starts 0, 7, 14. The first 4096 bytes, which begin with SQLite's file header, stay whole, so
    // the file still looks like a database.
    for (std::size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(i * 7);
    dir.write("ludrix.mdb", bytes);
    EXPECT_EQ(run({"check"}), 1);
    EXPECT_NE(err.find("ludrix: The league file ludrix.mdb is damaged"), std::string::npos) << err;
    EXPECT_EQ(dir.read("ludrix.mdb"), bytes);
}

// A command on a league file of the older form saves it in a backup set and upgrades it
// first, saying which values it keeps as the nearest that fits.
TEST_F(Commands, ACommandBringsAnOlderLeagueUpToDateFirst) {
    testing::makeOlderLeague();
    {
        sqlite3* h = nullptr;
        sqlite3_open("ludrix.mdb", &h);
        // -40000 lies below -32768, the least value of a signed 16-bit number, which is what the
        // field holds at the end of the test.
        sqlite3_exec(h, "UPDATE Team SET Net = -40000", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    // The warning goes to standard error while the command still succeeds with status 0.
    EXPECT_EQ(run({"export"}), 0);
    EXPECT_EQ(err,
              "ludrix: Team 1: the field Net holds -40000, which does not fit it; it is kept as "
              "the nearest value that fits\n");
    // The older file was saved in a set before the upgrade; export by itself makes none, as the
    // set number in the first test shows.
    EXPECT_TRUE(fs::exists("1.buf"));
    db::League league;
    league.openOrCreate();
    EXPECT_FALSE(league.needsUpgrade());
    league.team.setIndex("IdIndex");
    league.team.moveFirst();
    league.team.retrieve();
    // The nearest value that fits, as the warning promised.
    EXPECT_EQ(league.team.buf.Net, -32768);
    EXPECT_EQ(league.team.buf.Name.trimmed(), "Eagles");
}

TEST_F(Commands, RefusalsGoToStandardErrorWithTheirLines) {
    EXPECT_EQ(run({"import-players", "bad.csv"}), 1);
    EXPECT_EQ(err, "ludrix: no player added: 1 refusal in " + folder +
                       "/bad.csv\n  Line 2: Team 7 does not exist\n  (--create-teams creates "
                       "the missing teams, named \"Team N\")\n");
    EXPECT_TRUE(out.empty());
}

// --create-teams makes the teams the file names that the league lacks; how a file of
// another form was read is said.
TEST_F(Commands, CreateTeamsMakesTheMissingTeamsAndTheFormIsSaid) {
    // The option stands before the file here, so the order of the two does not matter to parse.
    EXPECT_EQ(run({"import-players", "--create-teams", "bad.csv"}), 0) << err;
    EXPECT_EQ(out, "1 player added, with the new team Team 7.\n");
    // The single byte FC is not valid UTF-8 but is a letter in Windows-1252, which forces the
    // other reading. With semicolons between the fields, the comma in "7,5" belongs to the number.
    // The escape ends at "l", which is no hexadecimal digit; a name going on with a to f would be
    // swallowed by it.
    dir.write("semi.csv", "Name;Handicap\r\nM\xFCller;7,5\r\n");
    out.clear();
    EXPECT_EQ(run({"import-players", "semi.csv"}), 0) << err;
    EXPECT_EQ(out,
              "1 player added (the file was read as Windows-1252 text, separated by "
              "semicolons).\n");
    EXPECT_EQ(run({"new-season", "--create-teams"}), 2) << "only import-players has it";
}

TEST_F(Commands, TheNewSeasonAsksBothQuestionsUnlessToldAndKeepsRoundsSafe) {
    EXPECT_EQ(run({"new-season"}, true), 0);
    // Both questions, in this order: the second is asked only after a Yes to the first and without
    // --clear-stats.
    EXPECT_EQ(questions, (std::vector<std::string>{
                             "Start a new season? The standings go back to zero; players, "
                             "handicaps and courses stay.",
                             "Also clear every player's results by par?"}));
    // The fixture's 12 points are gone, and the set tested next was written on the way.
    EXPECT_EQ(points(), 0);
    EXPECT_TRUE(fs::exists("1.buf"));
    {
        db::League league;
        league.openOrCreate();
        // One round of player 1 is enough for roundsEntered to stop the new season.
        league.round.buf.Playerid = 1;
        league.round.insert();
    }
    // --yes answers the questions but does not get past entered rounds. The refusal comes before
    // any backup, so there is no second set.
    EXPECT_EQ(run({"new-season", "--yes"}), 1);
    EXPECT_EQ(err, "ludrix: Process or Clear This Week's Rounds First.\n");
    EXPECT_FALSE(fs::exists("2.buf"));
}

TEST_F(Commands, AFolderWithoutALeagueIsRefusedAndLeftEmpty) {
    fs::create_directory("empty");
    for (const char* command : {"export", "import-players", "new-season"}) {
        // Starts as the new-season call. For the import, the last word becomes the file's absolute
        // path, and for export it is taken off again, so each command gets arguments that parse
        // accepts and the refusal is about the folder.
        std::vector<std::string> args = {command, "--yes"};
        if (args[0] != "new-season") args.back() = folder + "/roster.csv";
        if (args[0] == "export") args.pop_back();
        EXPECT_EQ(runIn(folder + "/empty", args, true), 1) << command;
        EXPECT_EQ(err, "ludrix: there is no league in " + folder + "/empty (no ludrix.mdb)\n");
        // Neither a new league nor anything of the lock, which was taken before the league was
        // looked for, may remain.
        EXPECT_TRUE(fs::is_empty("empty")) << command;
    }
    // Here the folder itself is lacking, so chdir fails and the system's own reason is passed on.
    EXPECT_EQ(runIn(folder + "/missing", {"export"}), 1);
    EXPECT_EQ(err, "ludrix: cannot open the league folder " + folder +
                       "/missing: No such file or directory\n");
}

// A sequence: each case starts from what the one before it left. The import takes the league from
// 1 player to 3, undo goes back to 1, and redo returns to 3, after which there is nothing more to
// redo.
TEST_F(Commands, UndoAndRedoTakeTheNewestChangeBackAndMakeItAgain) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;   // all of the output for 0, of standard error otherwise
        long long players;  // afterwards
    } cases[] = {
        {{"undo", "--list"}, 0, "There is nothing to undo or redo.\n", 1},
        {{"undo"}, 1, "ludrix: There is nothing to undo.\n", 1},
        {{"import-players", "roster.csv"}, 0, "2 players added.\n", 3},
        {{"undo", "--list"}, 0, "Import 2 players\n", 3},
        {{"undo"}, 0, "Undone: Import 2 players\n", 1},
        {{"undo", "--list"}, 0, "Import 2 players (undone)\n", 1},
        {{"redo", "--list"}, 2, "ludrix: unknown argument '--list'\nUsage: ludrix export", 1},
        {{"redo"}, 0, "Redone: Import 2 players\n", 3},
        {{"redo"}, 1, "ludrix: There is nothing to redo.\n", 3},
    };
    // Counts in a league opened anew, whose scope ends before the next command runs.
    auto players = [] {
        db::League league;
        league.openOrCreate();
        return league.player.table().count();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        EXPECT_EQ(run(c.args), c.status);
        const std::string& said = c.status == 0 ? out : err;
        // The start must match for every case.
        EXPECT_EQ(said.substr(0, std::string(c.says).size()), c.says);
        // With equal length as well, the text is matched whole. Status 2 is left out because the
        // usage lines follow its message.
        if (c.status != 2) {
            EXPECT_EQ(said.size(), std::string(c.says).size()) << said;
        }
        EXPECT_EQ(players(), c.players);
    }
    {  // another program deletes a player the import added
        db::League league;
        league.openOrCreate();
        league.player.setIndex("NameIndex");
        // Cole came with the import, so undoing that step would have to remove a record that is no
        // longer there.
        league.player.seekEqual({std::string("Cole")});
        league.player.remove();
    }
    EXPECT_EQ(run({"undo"}), 1);
    EXPECT_EQ(err,
              "ludrix: Cannot undo Import 2 players: its records have been changed since by "
              "something other than the steps (another program, or an edit of the file). "
              "Nothing was changed.\n");
    // Three less the deleted one. Had undo removed Baker before finding Cole gone, there would be
    // 1.
    EXPECT_EQ(players(), 2);
}

// An empty ludrix.mdb is a league lost, not a new one: no command makes a league in it.
TEST_F(Commands, AnEmptyLeagueFileIsRefusedAndLeftEmpty) {
    // A file of no bytes still exists, so the message about a folder without a league would be the
    // wrong one.
    fs::resize_file("ludrix.mdb", 0);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"export"}, {"import-players", "roster.csv"}, {"new-season", "--yes"}}) {
        EXPECT_EQ(run(args), 1) << args[0];
        EXPECT_EQ(err, "ludrix: The league file ludrix.mdb is damaged: it is empty\n") << args[0];
        // Still empty: SQLite would take such a file for a new database, so a command that wrote
        // to it would show here as a size above 0.
        EXPECT_EQ(fs::file_size("ludrix.mdb"), 0u) << args[0];
    }
    EXPECT_FALSE(fs::exists("export"));
    EXPECT_FALSE(fs::exists("1.buf"));
}

// Every command is a start of a program on the league: it removes what a killed program
// left, and nothing of the user's.
TEST_F(Commands, TheTemporaryFilesOfAStoppedProgramAreRemoved) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"export"}, {"import-players", "roster.csv"}, {"new-season", "--yes"}}) {
        SCOPED_TRACE(args[0]);
        // Written anew for each command, since the one before has removed them.
        testing::writeLeftovers(dir);
        EXPECT_EQ(run(args), 0) << err;
        EXPECT_EQ(testing::present(dir, testing::kLeftoverFiles), std::vector<std::string>{});
        // Names that merely resemble the program's temporary files must all survive, or a user's
        // own files could be lost.
        EXPECT_EQ(testing::present(dir, testing::kLookAlikeFiles), testing::kLookAlikeFiles);
    }
}

// While the league is open in another program, every command says which and does nothing.
TEST_F(Commands, ALockedLeagueIsLeftAlone) {
    // Held by the test's own process, which is why its number is expected in the message. The lock
    // must therefore refuse a second holder even within one process.
    LeagueLock held(folder);
    const std::string want = "ludrix: the league in " + folder +
                             " is open in another program (process " + std::to_string(getpid()) +
                             ")\n";
    for (const auto& args : std::vector<std::vector<std::string>>{{"export"},
                                                                  {"import-players", "roster.csv"},
                                                                  {"new-season", "--yes"},
                                                                  {"undo"},
                                                                  {"redo"}}) {
        // The arguments are valid for each command, so the status 1 comes from the lock and not
        // from parse.
        EXPECT_EQ(run(args), 1) << args[0];
        EXPECT_EQ(err, want) << args[0];
    }
    EXPECT_FALSE(fs::exists("export"));
    EXPECT_FALSE(fs::exists("1.buf"));
}

// The league file itself is held, not only its folder: a folder whose ludrix.mdb is a link
// to the open league's file is refused too, also after a restore has put a new file in
// the league's place.
TEST_F(Commands, ALinkToAnOpenLeagueFromAnotherFolderIsRefused) {
    fs::create_directory("linked");
    fs::create_directory("hard");
    // The target is absolute: a relative one would be looked up from inside "linked". The hard
    // link below has no target at all; it is a second name for the same file.
    fs::create_symlink(folder + "/ludrix.mdb", "linked/ludrix.mdb");
    fs::create_hard_link("ludrix.mdb", "hard/ludrix.mdb");
    {
        LeagueLock held(folder);  // the program on the league, as it runs
        db::League open;
        open.openOrCreate();
        const std::string pid = std::to_string(getpid());
        for (const char* other : {"linked", "hard"}) {
            SCOPED_TRACE(other);
            EXPECT_EQ(runIn(folder + "/" + other, {"export"}), 1);
            EXPECT_EQ(err, "ludrix: the league in " + folder + "/" + other +
                               " is open in another program (process " +
                               (other == std::string("linked") ? pid : "unknown") + ")\n");
            EXPECT_FALSE(fs::exists(std::string(other) + "/export"));
        }
        // The first set of this league, hence number 1 in the restore that follows.
        processing::writeBackupSet(open);
        ASSERT_EQ(processing::restoreBackupSet(open, 1), processing::RestoreResult::Restored);
        // Only the symbolic link is tried again. It follows the name to the file the restore put
        // there, while the hard link would still be the old file.
        EXPECT_EQ(runIn(folder + "/linked", {"export"}), 1);
        EXPECT_NE(err.find("is open in another program"), std::string::npos) << err;
    }
    // The block has ended and the league is free again, so the refusals came from the holder and
    // not from the link.
    EXPECT_EQ(runIn(folder + "/linked", {"export"}), 0) << err;
    // The default folder is made beside the link, in the folder given with --dir, and not where
    // the linked file lies.
    EXPECT_TRUE(fs::exists("linked/export/standings.csv"));
}

// history --check and --rebuild on a league of two processed weeks.
TEST(HistoryCommand, TheAuditAgreesFindsAHandEditAndTheRebuildMendsIt) {
    testing::TempDir dir;
    const std::string folder = fs::current_path().string();
    {
        db::League league;
        league.openOrCreate();
        // Each week played adds a run and a backup set, which gives the 2 sets that the audit
        // replays below.
        testing::SeasonLeague season(league, 4);
        ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
        ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    }
    std::string out, err;
    const auto run = [&](std::vector<std::string> args) {
        Said said;
        const int status = runFrom(folder, folder, std::move(args), said);
        out = said.out;
        err = said.err;
        return status;
    };
    const std::string agrees =
        "The ledger agrees with the 2 backup sets replayed. The ledger holds every run of the "
        "league.\n";
    EXPECT_EQ(run({"history", "--check"}), 0) << err;
    EXPECT_EQ(out, agrees);
    {
        db::League league;
        league.openOrCreate();
        // Changes the ledger alone, in the second week's run, and leaves the backup sets as they
        // were, so that a replay gives a different figure.
        ASSERT_EQ(sqlite3_exec(league.database().handle(),
                               "UPDATE LedgerTeam SET WeekPoints = 12.5 WHERE RunID = 2 AND "
                               "TeamID = 1",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    EXPECT_EQ(run({"history", "--check"}), 1);
    // The expected text stops at "but" because the replayed figure follows. Comparing the position
    // with 0 requires the message to start this way.
    EXPECT_EQ(err.find("ludrix: Season 1, week 2 (the run of 03-08-2026, backup set 2): team 1 "
                       "(Team 1): WeekPoints is 12.5 in the ledger but "),
              0u)
        << err;
    // The rebuild takes its figures from the sets, so the edited 12.5 is replaced and the next
    // check gives the same text as the first.
    EXPECT_EQ(run({"history", "--rebuild"}), 0) << err;
    EXPECT_EQ(out,
              "The ledger was rebuilt: 2 runs replayed from the backup sets. The ledger holds "
              "every run of the league.\n");
    EXPECT_EQ(run({"history", "--check"}), 0) << err;
    EXPECT_EQ(out, agrees);

    EXPECT_EQ(run({"history"}), 2);
    EXPECT_EQ(err.find("ludrix: history needs --check or --rebuild\nUsage: ludrix export"), 0u)
        << err;
    // The first option is taken, and the second is then an unknown argument.
    EXPECT_EQ(run({"history", "--check", "--rebuild"}), 2);
    EXPECT_EQ(err.find("ludrix: unknown argument '--rebuild'"), 0u) << err;
    EXPECT_TRUE(isCommand("history"));
}

// ---- correct ---------------------------------------------------------------------------------

// The league of a wrong card (testing/wrong_card_league.h): Bo's 45 of week 1 was a 36.
class CorrectCommand : public ::testing::Test {
protected:
    // The league is let go at the end of the inner block, before the commands of the tests open
    // it.
    CorrectCommand() {
        {
            db::League league;
            league.openOrCreate();
            testing::buildWrongCardLeague(league);
        }
        clock::setFixed(std::nullopt);
        // All fours make 36 for both players. In own.csv player 2 has nine fives, 45, as the week
        // was stored, and the course is given by its number instead of its name.
        dir.write("right.csv", kHeader + card(1, 2, "Fours", "4") + card(2, 1, "Fours", "4"));
        dir.write("own.csv", kHeader + card(1, 2, "1", "4") + card(2, 1, "1", "5"));
    }

    static std::string card(int player, int opponent, const std::string& course,
                            const std::string& holes) {
        std::string row = "1,1,03-01-2026," + std::to_string(player) + ",Name,1," +
                          std::to_string(opponent) + "," + course;
        for (int h = 0; h < 9; ++h) row += "," + holes;
        // These last six columns are the same for every card, whatever its holes add up to. That
        // does no harm, because the reader ignores them.
        return row + ",36,0,36,0,0,9\r\n";
    }

    int run(std::vector<std::string> args) {
        Said said;
        const int status = runFrom(folder, folder, std::move(args), said);
        out = said.out;
        err = said.err;
        return status;
    }

    // All the columns of history.csv, so the wanted ones stand between others and must be found by
    // name: ID is the fourth column here.
    inline static const std::string kHeader =
        "Season,Week,Date,ID,Name,Team,OpponentID,Course,Hole1,Hole2,Hole3,Hole4,Hole5,Hole6,"
        "Hole7,Hole8,Hole9,Gross,Strokes,Net,HandicapBefore,HandicapAfter,Points\r\n";
    testing::TempDir dir;
    const std::string folder = fs::current_path().string();
    std::string out, err;
};

TEST_F(CorrectCommand, ThePreviewSaysEachChangeAndChangesNothing) {
    // A record of the folder's files, compared later to show that a preview leaves them as they
    // were.
    const auto before = dir.files();
    EXPECT_EQ(run({"correct", "--week", "1", "--cards", "right.csv"}), 0) << err;
    const std::string w1 = "Week 1 of season 1 (03-01-2026): ";
    // Bo's 45 becomes 36, level with Al's 36, so Al's win turns into a half.
    EXPECT_EQ(out.substr(0, out.find('\n')), w1 + "Al: points 18 -> 9, won -> halved");
    EXPECT_NE(out.find("Now: Bo: handicap 4.5 -> 0\n"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 9);
    EXPECT_EQ(dir.files(), before);
    // The week's own cards (the course by its number this time).
    EXPECT_EQ(run({"correct", "--week=1", "--season=1", "--cards=own.csv"}), 0) << err;
    EXPECT_EQ(out, "No changes.\n");
    EXPECT_EQ(run({"correct", "--week", "1", "--cards", "own.csv", "--apply"}), 0) << err;
    // --apply with nothing to change is a success, but it must not write a backup set; the
    // comparison of files below would show one.
    EXPECT_EQ(out, "No changes.\nNothing to apply: the cards are the week's own.\n");
    EXPECT_EQ(dir.files(), before);
}

TEST_F(CorrectCommand, ApplyStoresItAndTheAuditAgrees) {
    // The two played weeks have sets 1 and 2, so the correction's own set is number 3.
    EXPECT_EQ(run({"correct", "--week", "1", "--cards", "right.csv", "--apply"}), 0) << err;
    EXPECT_NE(out.find("The correction of week 1 of season 1 (03-01-2026) is applied; backup set "
                       "3 holds the league as it was before it (Restore Files brings it back).\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(fs::exists("3.buf"));
    // Previewing the same cards again finds nothing, which shows that they are now the week's
    // stored cards.
    EXPECT_EQ(run({"correct", "--week", "1", "--cards", "right.csv"}), 0) << err;
    EXPECT_EQ(out, "No changes.\n");
    // The correction has to reach the backup sets that the audit replays as well as the ledger, or
    // the two would disagree here.
    EXPECT_EQ(run({"history", "--check"}), 0) << err;
}

TEST_F(CorrectCommand, WhatIsRefusedAndWhy) {
    dir.write("bad.csv", kHeader + card(1, 2, "Fours", "4") + card(2, 1, "Fours", "0") +
                             card(7, 0, "Fours", "4"));
    // Player 1 names player 2 as the opponent, but player 2 names nobody: a pair must agree from
    // both sides.
    dir.write("unpaired.csv", kHeader + card(1, 2, "Fours", "4") + card(2, 0, "Fours", "4"));
    dir.write("nowhere.csv", kHeader + card(1, 0, "Sixes", "4"));
    // Lacks eight of the nine hole columns, so its row is not looked at.
    dir.write("short.csv", "ID,OpponentID,Course,Hole1\r\n1,0,Fours,4\r\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;  // on standard error
    } cases[] = {
        {{"correct", "--cards", "right.csv"}, 2, "ludrix: correct needs --week N"},
        {{"correct", "--week", "0", "--cards", "right.csv"}, 2, "ludrix: correct needs --week N"},
        {{"correct", "--week", "1"}, 2, "ludrix: correct needs --cards FILE.csv"},
        {{"correct", "--week", "1", "--season", "x", "--cards", "right.csv"},
         2,
         "ludrix: --season takes a season's number"},
        {{"correct", "--week", "1", "--cards", "right.csv", "--yes"},
         2,
         "ludrix: unknown argument '--yes'"},
        {{"correct", "--week", "3", "--cards", "right.csv"},
         1,
         "ludrix: the ledger holds no week 3 of season 1\n"},
        {{"correct", "--week", "1", "--cards", "missing.csv"}, 1, "ludrix: Cannot read"},
        {{"correct", "--week", "1", "--cards", "bad.csv"},
         1,
         "ludrix: no correction: 2 refusals in " + folder +
             "/bad.csv\n  Line 4: no player has the ID 7\n  Line 3: Invalid Score On Hole: 1\n"},
        {{"correct", "--week", "1", "--cards", "unpaired.csv"},
         1,
         "  Line 2: the card of player 2 (line 3) names another opponent\n"},
        {{"correct", "--week", "1", "--cards", "nowhere.csv"},
         1,
         "  Line 2: You Must Choose A Course: there is no course \"Sixes\"\n"},
        {{"correct", "--week", "1", "--cards", "short.csv"},
         1,
         "  Line 1: there are no columns Hole2, Hole3, Hole4, Hole5, Hole6, Hole7, Hole8, Hole9 "
         "(a cards file has the columns of history.csv"},
    };
    // Taken after the faulty files are written, so that only the commands could make a difference.
    const auto before = dir.files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // A refused correction prints no part of a preview on standard output.
        EXPECT_EQ(out, "");
    }
    EXPECT_EQ(dir.files(), before);
    EXPECT_TRUE(isCommand("correct"));
}

}  // namespace
}  // namespace ludrix
