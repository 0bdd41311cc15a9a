#include "processing/round_processor.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/files.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "testing/child_process.h"
#include "testing/older_league.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"
#include "undo/steps.h"

namespace ludrix::processing {
namespace {

using testing::makePlayer;
using testing::makeRound;
using testing::makeTeam;

// Records every message; answers the double check as told.
struct ScriptedDialogs : ProcessingDialogs {
    bool yes = true;
    std::vector<std::string> messages, questions;
    void message(std::string_view text) override { messages.emplace_back(text); }
    bool confirm(std::string_view text) override {
        questions.emplace_back(text);
        return yes;
    }
};

// The matches a round report shows: each has one "Player 1:" net line.
std::size_t matchesInReport(const std::string& report) {
    std::size_t matches = 0;
    for (auto at = report.find("Player 1:"); at != std::string::npos;
         at = report.find("Player 1:", at + 1)) {
        ++matches;
    }
    return matches;
}

constexpr std::array<int16_t, 9> kFives{5, 5, 5, 5, 5, 5, 5, 5, 5};

// Two teams of two with one match each way: 1 v 3 and 2 v 4.
struct TwoTeams : ::testing::Test {
    testing::TempDir dir;
    testing::LeagueFiles files;
    ScriptedDialogs dialogs;

    TwoTeams() {
        files.add(testing::parFourCourse());
        files.add(makeTeam(1, "Ones", 10));
        files.add(makeTeam(2, "Twos", 20));
        files.add(makePlayer(1, "Al", 1, 8, 8));
        files.add(makePlayer(2, "Bea", 1, 8, 8));
        files.add(makePlayer(3, "Cal", 2, 8, 8));
        files.add(makePlayer(4, "Dee", 2, 8, 8));
        files.add(makeRound(1, 1, 1, 3, kFives));
        files.add(makeRound(1, 3, 2, 1, kFives));
        files.add(makeRound(1, 2, 1, 4, kFives));
        files.add(makeRound(1, 4, 2, 2, kFives));
    }
    RunOutcome run() { return RoundProcessor(files.league, dialogs).run(); }
    // Last week's figures of a team, as the previous run left them.
    void setWeek(int team, int net, double weekPoints) {
        league().team.setIndex("IDIndex");
        league().team.seekEqual({static_cast<long long>(team)});
        league().team.retrieve();
        league().team.buf.Net = static_cast<int16_t>(net);
        league().team.buf.WeekPoints = weekPoints;
        league().team.buf.Player1 = 1;
        league().team.buf.Opponent = 2;
        league().team.update();
    }
    // Changes the opponent a player's round record names.
    void setOpponent(int player, int opponent) {
        league().round.setIndex("IDIndex");
        league().round.seekEqual({static_cast<long long>(player)});
        league().round.retrieve();
        league().round.buf.Opponentid = static_cast<int16_t>(opponent);
        league().round.update();
    }
    db::League& league() { return files.league; }
};

TEST_F(TwoTeams, RefusedRecordsChangeNothing) {
    struct Case {
        const char* message;
        std::function<void(testing::LeagueFiles&)> spoil;
    };
    const Case cases[] = {
        {"File Incompatability on Courses", [](auto& f) { f.add(makeRound(7, 9, 1, 0, kFives)); }},
        {"File Incompatability on Courses",
         [](auto& f) {
             f.add(testing::makeCourse(2, "Bad", {1, 2, 3, 4, 5, 6, 7, 8, 10}, {}));
             f.add(makeRound(2, 9, 1, 0, kFives));
         }},
        {"File Incompatability on Players", [](auto& f) { f.add(makeRound(1, 9, 1, 0, kFives)); }},
        {"File Incompatability on Players",
         [](auto& f) {
             f.add(makePlayer(9, "Ned", 1, 8, 8));
             f.add(makeRound(1, 9, 1, 12, kFives));
         }},
        {"File Incompatability on Teams",
         [](auto& f) {
             f.add(makePlayer(9, "Ned", 0, 8, 8));
             f.add(makeRound(1, 9, 0, 0, kFives));
         }},
        // Within one record every lookup after the course is made; the last failing decides.
        {"File Incompatability on Teams",
         [](auto& f) { f.add(makeRound(1, 9, 7, 0, kFives)); }},  // no player 9, no team 7
        {"File Incompatability on Players",
         [](auto& f) {
             f.add(makePlayer(9, "Ned", 1, 8, 8));
             f.add(makeRound(1, 9, 7, 12, kFives));  // no team 7, no opposing player 12
         }},
        {"File Incompatability on Courses",
         [](auto& f) { f.add(makeRound(7, 9, 7, 12, kFives)); }},  // nothing exists
        // The opposing player exists but has no round of his own.
        {"File Incompatability on Rounds",
         [](auto& f) {
             f.add(makePlayer(9, "Ned", 1, 8, 8));
             f.add(makePlayer(10, "Olga", 2, 8, 8));
             f.add(makeRound(1, 9, 1, 10, kFives));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        testing::TempDir caseDir;
        testing::LeagueFiles f;
        f.add(testing::parFourCourse());
        f.add(makeTeam(1, "Ones"));
        f.add(makeTeam(2, "Twos"));
        f.add(makePlayer(1, "Al", 1, 8, 8));
        f.add(makeRound(1, 1, 1, 0, kFives));
        c.spoil(f);
        const auto before = testing::leagueBytes(f.league);
        ScriptedDialogs d;
        EXPECT_EQ(RoundProcessor(f.league, d).run(), RunOutcome::Incompatible);
        EXPECT_EQ(d.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(d.questions.empty());
        EXPECT_EQ(testing::leagueBytes(f.league), before);
        EXPECT_FALSE(files::exists("1.buf"));
        EXPECT_FALSE(files::exists("Round.Prt"));
    }
}

// A number edited from outside that does not fit its field (in a league file of the older
// form, whose schema took any value) is read as 32767, but a seek for 32767 does not find
// it: the run judges such records by what a seek finds.
TEST_F(TwoTeams, ANumberThatDoesNotFitIsJudgedByWhatASeekFinds) {
    testing::reopenInOlderForm(league());
    struct Case {
        const char* edit;  // SQL on the league file
        RunOutcome outcome;
        const char* message;
    };
    const Case cases[] = {
        // Player 3 stored as 70000; the round records name 32767, as he reads.
        {"UPDATE Player SET ID = 70000 WHERE ID = 3;"
         "UPDATE Round SET Playerid = 32767 WHERE Playerid = 3;"
         "UPDATE Round SET Opponentid = 32767 WHERE Opponentid = 3",
         RunOutcome::Incompatible, "File Incompatability on Players"},
        // Team 2 stored as 70000: clearing its week finds no team 32767, before the set.
        {"UPDATE Team SET ID = 70000 WHERE ID = 2;"
         "UPDATE Round SET Teamid = 32767 WHERE Teamid = 2",
         RunOutcome::Failed,
         "Rounds Not Processed: Team 32767 is missing. The league is as it was before the run."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        store::Transaction edit(league().database());
        ASSERT_EQ(sqlite3_exec(league().database().handle(), c.edit, nullptr, nullptr, nullptr),
                  SQLITE_OK);
        const auto before = testing::leagueBytes(league());
        ScriptedDialogs d;
        EXPECT_EQ(RoundProcessor(league(), d).run(), c.outcome);
        EXPECT_EQ(d.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(testing::leagueBytes(league()), before);
        EXPECT_FALSE(files::exists("1.buf"));
        EXPECT_FALSE(files::exists("Round.Prt"));
    }  // each edit is rolled back
}

TEST_F(TwoTeams, AMutualPairIsOneMatch) {
    EXPECT_EQ(run(), RunOutcome::Processed);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.questions.empty());  // both teams have two players
    EXPECT_EQ(matchesInReport(dir.read("Round.Prt")), 2u);
    EXPECT_EQ(files.rounds(), 0);
    EXPECT_TRUE(files::exists("1.buf"));
    // All four level: every hole halved, 9 points each; the team match halved: 2 more.
    const auto t1 = files.team(1), t2 = files.team(2);
    EXPECT_EQ(t1.Opponent, 2);
    EXPECT_EQ(t2.Opponent, 1);
    EXPECT_EQ(t1.Net, 74);  // 45 - 8, twice
    EXPECT_EQ(t1.WeekPoints, 20);
    EXPECT_EQ(t1.TotalPoints, 30);
    EXPECT_EQ(t2.TotalPoints, 40);
    EXPECT_EQ(t1.Player1, 1);
    EXPECT_EQ(t1.Player2, 2);
    const auto al = files.player(1);
    EXPECT_EQ(al.OldHcap, 8);
    EXPECT_EQ(al.OldGross, 45);
    EXPECT_EQ(al.history[0], 7.2);  // 80 percent of 9
}

// What the run tells the user: the matches played (one against the course counts), the
// rounds scored and the set written; a run that does not go ahead did none of it.
TEST_F(TwoTeams, TheSummaryCountsWhatTheRunDid) {
    RoundProcessor first(files.league, dialogs);
    ASSERT_EQ(first.run(), RunOutcome::Processed);
    EXPECT_EQ(first.summary().matches, 2);
    EXPECT_EQ(first.summary().rounds, 4);
    EXPECT_EQ(first.summary().backupSet, 1);
    EXPECT_TRUE(first.summary().reportsPlaced);

    files.add(makePlayer(5, "Eve", 2, 8, 8));
    for (const auto& r : {makeRound(1, 1, 1, 3, kFives), makeRound(1, 3, 2, 1, kFives),
                          makeRound(1, 5, 2, 0, kFives)}) {
        files.add(r);
    }
    RoundProcessor second(files.league, dialogs);
    ASSERT_EQ(second.run(), RunOutcome::Processed);  // the odd count confirmed
    EXPECT_EQ(second.summary().matches, 2);
    EXPECT_EQ(second.summary().rounds, 3);
    EXPECT_EQ(second.summary().backupSet, 2);

    files.add(makeRound(1, 5, 2, 0, kFives));
    dialogs.yes = false;
    ASSERT_EQ(second.run(), RunOutcome::NotConfirmed);
    EXPECT_EQ(second.summary().matches, 0);
    EXPECT_EQ(second.summary().rounds, 0);
    EXPECT_EQ(second.summary().backupSet, 0);
    EXPECT_FALSE(second.summary().reportsPlaced);
}

TEST_F(TwoTeams, AnswerNoChangesNothing) {
    files.add(makePlayer(5, "Eve", 2, 8, 8));
    files.add(makeRound(1, 5, 2, 0, kFives));
    setWeek(1, 77, 3);
    const auto before = testing::leagueBytes(league());
    dialogs.yes = false;
    EXPECT_EQ(run(), RunOutcome::NotConfirmed);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{" 3 Players on Team 2 Playing This Round.\r\n"});
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Round Not Processed"});
    EXPECT_EQ(files.team(1).WeekPoints, 3);  // last week's figures stay for the standings
    EXPECT_EQ(files.team(1).Net, 77);
    EXPECT_EQ(testing::leagueBytes(league()), before);
    EXPECT_FALSE(files::exists("1.buf"));
}

TEST_F(TwoTeams, TheBackupSetHoldsTheTeamsWithTheirWeekCleared) {
    files.add(makePlayer(5, "Eve", 2, 8, 8));
    files.add(makeRound(1, 5, 2, 0, kFives));
    setWeek(1, 77, 3);
    EXPECT_EQ(run(), RunOutcome::Processed);  // confirmed
    const auto set = parseBackupSet(dir.read("1.buf"));
    ASSERT_TRUE(set);
    std::vector<db::TeamRecord> teams;
    for (const auto& r : set->records) {
        if (r[0] != 'T') continue;
        teams.emplace_back();
        db::unpack(r, teams.back());
    }
    ASSERT_EQ(teams.size(), 2u);
    for (const db::TeamRecord& t : teams) {
        SCOPED_TRACE(t.ID);
        EXPECT_EQ(t.Net, 0);
        EXPECT_EQ(t.WeekPoints, 0);
        EXPECT_EQ(t.Player1, 0);
        EXPECT_EQ(t.Player2, 0);
        EXPECT_EQ(t.Opponent, 0);
    }
    EXPECT_EQ(teams[0].TotalPoints, 10);
}

TEST_F(TwoTeams, AThirdPlayerOverwritesPlayer2) {
    files.add(makePlayer(5, "Eve", 2, 8, 8));
    files.add(makeRound(1, 5, 2, 0, kFives));
    EXPECT_EQ(run(), RunOutcome::Processed);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{" 3 Players on Team 2 Playing This Round.\r\n"});
    const auto t2 = files.team(2);
    EXPECT_EQ(t2.Player1, 3);
    EXPECT_EQ(t2.Player2, 5);
    // Eve played the course: her team's opponent (team 1) receives the par total as net.
    EXPECT_EQ(files.team(1).Net, 74 + 36);
}

TEST_F(TwoTeams, ARoundWithoutScoresIsScoredOnlyAsAnOpponent) {
    // Fay (no scores) is Al's new opponent; Gil (no scores) plays nobody.
    files.add(makePlayer(5, "Fay", 2, 8, 8));
    files.add(makePlayer(6, "Gil", 2, 8, 8));
    setOpponent(1, 5);
    setOpponent(3, 0);
    files.add(makeRound(1, 5, 2, 1, {}));
    files.add(makeRound(1, 6, 2, 0, {}));
    EXPECT_EQ(run(), RunOutcome::Processed);
    const std::string report = dir.read("Round.Prt");
    EXPECT_NE(report.find("Fay Handicap this Round: 8 "), std::string::npos);
    EXPECT_EQ(report.find("Gil"), std::string::npos);
    EXPECT_EQ(files.player(5).OldGross, 0);
    EXPECT_EQ(files.player(5).history[0], 0);  // a round below par
    EXPECT_EQ(files.player(6).history[0], 8);  // untouched
    EXPECT_EQ(files.rounds(), 0);
}

TEST_F(TwoTeams, AnOpponentWhoseOwnRoundIsAgainstTheCourseIsScoredAgainByIt) {
    // Cal's own record names no opponent: scoring him as Al's opponent leaves its 0, so the
    // pass reaches it later and plays it against the course as well.
    setOpponent(3, 0);
    EXPECT_EQ(run(), RunOutcome::Processed);
    const std::string report = dir.read("Round.Prt");
    // His own record has no opponent, so both scorings take the strokes of a course round.
    EXPECT_NE(report.find("Cal Handicap ( 8 ) Due To Playing Course: 10 "), std::string::npos);
    EXPECT_NE(report.find("Cal Handicap ( 7.84 ) Due To Playing Course: 10 "), std::string::npos);
    const auto cal = files.player(3);
    EXPECT_EQ(cal.history[0], 7.2);
    EXPECT_EQ(cal.history[1], 7.2);
    EXPECT_EQ(cal.OldHcap, 10);
}

TEST_F(TwoTeams, RecordsWithoutAPlayerNumberAreCountedNotPlayedAndFromZeroOnDeleted) {
    files.add(makeRound(1, 0, 1, 0, kFives));
    files.add(makeRound(1, -1, 2, 0, kFives));
    EXPECT_EQ(run(), RunOutcome::Processed);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{" 3 Players on Team 1 Playing This Round.\r\n"
                                       " 3 Players on Team 2 Playing This Round.\r\n"});
    // Both are in the backup set: 4 players, 2 teams, 1 course, 6 rounds, the settings.
    EXPECT_EQ(dir.read("1.buf").size(), 100u + 4 * 357 + 2 * 57 + 59 + 6 * 27 + 67);
    EXPECT_EQ(matchesInReport(dir.read("Round.Prt")), 2u);
    // The round table is emptied from the first record numbered 0 or more: 0 goes, -1 stays.
    ASSERT_EQ(files.rounds(), 1);
    league().round.setIndex("IDIndex");
    league().round.moveFirst();
    league().round.retrieve();
    EXPECT_EQ(league().round.buf.Playerid, -1);
}

TEST_F(TwoTeams, ARecordHandledAsAnOpponentIsNeverPlayedAsSideA) {
    // Bea names Cal too, so Cal is scored as the opponent of Al and of Bea. Marking him
    // twice must not turn the mark back: his own record is passed over, and Al, whom his
    // record names, is scored once.
    setOpponent(2, 3);
    EXPECT_EQ(run(), RunOutcome::Processed);
    const auto cal = files.player(3), al = files.player(1);
    EXPECT_EQ(cal.history[1], 7.2);
    EXPECT_EQ(cal.history[2], 8);  // twice, not three times
    EXPECT_EQ(al.history[0], 7.2);
    EXPECT_EQ(al.history[1], 8);
}

TEST_F(TwoTeams, ALongNamePushesTeamToTheNextLine) {
    league().player.setIndex("IDIndex");
    league().player.seekEqual({1LL});
    league().player.retrieve();
    league().player.buf.Name = "Bartholomew Longname Jr";  // 23 characters
    league().player.update();
    EXPECT_EQ(run(), RunOutcome::Processed);
    const std::string report = dir.read("Round.Prt");
    EXPECT_NE(report.find("Bartholomew Longname Jr\r\n" + std::string(22, ' ') + "Team: 1 "),
              std::string::npos);
}

// A handicap whose strokes OldHcap cannot hold (edited from outside, or typed in the
// window) stops the run, which names the player to correct.
TEST_F(TwoTeams, AHandicapARunCannotStoreNamesThePlayer) {
    league().player.setIndex("IdIndex");
    league().player.seekEqual({3LL});
    league().player.retrieve();
    league().player.buf.Handicap = 40000;
    league().player.update();
    const auto before = testing::leagueBytes(league());
    EXPECT_EQ(run(), RunOutcome::Failed);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Rounds Not Processed: Player Cal: OldHcap: 40000 does not "
                                       "fit (-32768 to 32767). The league is as it was before "
                                       "the run."});
    EXPECT_EQ(testing::leagueBytes(league()), before);
}

TEST_F(TwoTeams, AReportThatCannotBeWrittenStopsTheRunBeforeScoring) {
    std::filesystem::create_directory("Round.Prt");
    const auto before = testing::leagueBytes(league());
    EXPECT_EQ(run(), RunOutcome::Failed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("Rounds Not Processed: ", 0), 0u) << dialogs.messages[0];
    EXPECT_EQ(testing::leagueBytes(league()), before);
}

// A processed week is no step to take back: the run ends the list, a run that fails keeps it.
TEST_F(TwoTeams, AProcessedRunEndsTheSteps) {
    undo::asStep(league(), "Add team Threes", [&] { files.add(makeTeam(3, "Threes")); });
    std::filesystem::create_directory("Round.Prt");
    ASSERT_EQ(run(), RunOutcome::Failed);
    EXPECT_EQ(undo::nextUndo(league()), "Add team Threes");
    std::filesystem::remove("Round.Prt");
    ASSERT_EQ(run(), RunOutcome::Processed);
    EXPECT_TRUE(undo::listSteps(league()).empty());
}

TEST_F(TwoTeams, ABackupSetThatCannotBeWrittenStopsTheRunBeforeScoring) {
    // 300 more players make the set about 110 KB; files are limited to 48 KB, which leaves
    // room for the journal of the cleared week fields but not for the set.
    {
        store::Transaction tx(league().database());
        for (int p = 10; p < 310; ++p) files.add(makePlayer(p, "P" + std::to_string(p), 0, 8, 8));
        tx.commit();
    }
    const auto before = testing::leagueBytes(league());
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 48 * 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    const RunOutcome outcome = run();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(outcome, RunOutcome::Failed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("1.buf"), std::string::npos) << dialogs.messages[0];
    EXPECT_FALSE(files::exists("1.buf"));
    EXPECT_FALSE(files::exists("Round.Prt"));
    EXPECT_EQ(testing::leagueBytes(league()), before);
}

TEST_F(TwoTeams, ABackupSetThatIsNotAFileStopsTheRunAtOnce) {
    ASSERT_EQ(mkfifo("1.buf", 0600), 0);
    const auto before = testing::leagueBytes(league());
    // In a child, so that a run waiting on the FIFO fails the test instead of hanging it.
    const int status = testing::exitOfChild(
        [&] {
            const RunOutcome outcome = run();
            const bool said = dialogs.messages.size() == 1 &&
                              dialogs.messages[0].find("Cannot read 1.buf: not a regular file") !=
                                  std::string::npos;
            return outcome == RunOutcome::Failed && said ? 0 : 1;
        },
        std::chrono::seconds(10));
    ASSERT_NE(status, testing::kChildHung) << "the run waits on the FIFO";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(testing::leagueBytes(league()), before);
    EXPECT_TRUE(std::filesystem::is_fifo("1.buf"));
    EXPECT_FALSE(files::exists("Round.Prt"));
}

// Last week's reports, as the previous run left them.
void writeLastWeeksReports(testing::TempDir& dir) {
    dir.write("Round.Prt", "last week's rounds\r\n");
    dir.write("HandCalc.Prt", "last week's handicaps\r\n");
}

void expectLastWeeksReports(testing::TempDir& dir) {
    EXPECT_EQ(dir.read("Round.Prt"), "last week's rounds\r\n");
    EXPECT_EQ(dir.read("HandCalc.Prt"), "last week's handicaps\r\n");
    for (const char* name : {"Round.Prt", "HandCalc.Prt"}) {
        EXPECT_FALSE(std::filesystem::exists(files::asideWriting(name))) << name;
        EXPECT_FALSE(std::filesystem::exists(files::asideFinished(name))) << name;
    }
}

TEST_F(TwoTeams, ARunThatCannotCommitKeepsLastWeeksReports) {
    writeLastWeeksReports(dir);
    const auto before = testing::leagueBytes(league());
    // Another connection reading the league keeps the run from committing (after the
    // store's wait for the lock), when every report has been written.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(db::kDatabaseName, &reader), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Player;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const RunOutcome outcome = run();
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(outcome, RunOutcome::Failed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("The league is as it was before the run."),
              std::string::npos);
    EXPECT_EQ(testing::leagueBytes(league()), before);
    expectLastWeeksReports(dir);
}

TEST_F(TwoTeams, AProcessedRunReplacesBothReportsAndLeavesNoTemporaryFile) {
    writeLastWeeksReports(dir);
    EXPECT_EQ(run(), RunOutcome::Processed);
    EXPECT_EQ(dir.read("Round.Prt").find("last week"), std::string::npos);
    EXPECT_NE(dir.read("Round.Prt").find("Round Process Report"), std::string::npos);
    EXPECT_NE(dir.read("HandCalc.Prt").find("Handicap Calculations"), std::string::npos);
    EXPECT_EQ(files::list("*.prt*"), (std::vector<std::string>{"HandCalc.Prt", "Round.Prt"}));
    EXPECT_EQ(files::list(".*"), std::vector<std::string>{});
}

TEST_F(TwoTeams, ReportsLeftAsideAreSettledAtTheNextStart) {
    // A run stopped after its commit: the Round table is empty, the finished backup set and
    // reports are put in place and those still being written are removed.
    struct Case {
        const char* what;
        bool committed;
    } cases[] = {{"committed", true}, {"not committed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir caseDir;
        testing::LeagueFiles f;
        f.add(makeTeam(1, "Ones"));
        if (!c.committed) f.add(makeRound(1, 1, 1, 0, kFives));
        writeLastWeeksReports(caseDir);
        caseDir.write("1.buf", "last week's set");
        caseDir.write(files::asideFinished("1.buf"), "this week's set");
        caseDir.write(files::asideWriting("2.buf"), "a set being writ");
        caseDir.write(files::asideFinished("Round.Prt"), "this week's rounds\r\n");
        caseDir.write(files::asideWriting("HandCalc.Prt"), "this week's hand");
        settleRunReports(f.league);
        EXPECT_EQ(caseDir.read("1.buf"), c.committed ? "this week's set" : "last week's set");
        EXPECT_FALSE(files::exists("2.buf"));
        EXPECT_EQ(caseDir.read("Round.Prt"),
                  c.committed ? "this week's rounds\r\n" : "last week's rounds\r\n");
        EXPECT_EQ(caseDir.read("HandCalc.Prt"), "last week's handicaps\r\n");
        EXPECT_EQ(files::list(".*"), std::vector<std::string>{});
    }
}

TEST(RoundProcessing, AnEmptyWeekListsEveryTeamAndDeductsTheNoShows) {
    testing::TempDir dir;
    testing::LeagueFiles f;
    db::ConfigRecord cfg;
    cfg.NoshowPenalty = 1;
    f.setConfig(cfg);
    for (int t = 1; t <= 17; ++t) f.add(makeTeam(t, "Team"));
    ScriptedDialogs d;
    EXPECT_EQ(RoundProcessor(f.league, d).run(), RunOutcome::Processed);
    ASSERT_EQ(d.questions.size(), 1u);
    std::string expected;
    for (int t = 1; t <= 15; ++t) {
        expected += " 0 Players on Team " + std::to_string(t) + " Playing This Round.\r\n";
    }
    EXPECT_EQ(d.questions[0], expected);
    EXPECT_TRUE(files::exists("1.buf"));
    EXPECT_EQ(f.team(17).TotalPoints, -2);
    EXPECT_EQ(f.team(17).WeekPoints, -2);
    const std::string report = dir.read("Round.Prt");
    EXPECT_EQ(report.substr(0, 55), std::string(26, ' ') + "Round Process Report         ");
    EXPECT_NE(report.find("\r\n\r\nTeam: 1  Net: 0   Team: 0  Net: 0 Team: 1  Points Deducted "
                          "For NoShow: 2 \r\nTeam: 1  Points:-2 \r\n"),
              std::string::npos);
}

TEST(RoundProcessing, ATeamWithoutOpponentIsMeasuredAgainstTwiceTheLastParTotal) {
    // Both players of team 1 play the course, team 2 is absent. Al (par 36) is scored
    // before Bea (par 27), so the last par total is 27: team 1's net 61 (35 + 26) loses
    // to 54, where twice 36 would have let it win.
    testing::TempDir dir;
    testing::LeagueFiles f;
    f.add(testing::parFourCourse(1));
    f.add(
        testing::makeCourse(2, "Threes", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 3, 3, 3, 3, 3, 3, 3, 3}));
    f.add(makeTeam(1, "Ones", 10));
    f.add(makeTeam(2, "Twos", 20));
    f.add(makePlayer(1, "Al", 1, 8, 8));
    f.add(makePlayer(2, "Bea", 1, 8, 8));
    f.add(makeRound(1, 1, 1, 0, kFives));
    f.add(makeRound(2, 2, 1, 0, {4, 4, 4, 4, 4, 4, 4, 4, 4}));
    ScriptedDialogs d;
    EXPECT_EQ(RoundProcessor(f.league, d).run(), RunOutcome::Processed);
    const std::string report = dir.read("Round.Prt");
    EXPECT_NE(report.find("\r\nTeam: 1  Net: 61   Team: 0  Net: 54 Team: 1  Points: 0 \r\n"
                          "Team: 2  Net: 0   Team: 0  Net: 0 Team: 2  Points: 0 \r\n"),
              std::string::npos)
        << report;
    // Each won hole 1 (two strokes there) and halved the rest: 10 hole points each.
    EXPECT_EQ(f.team(1).WeekPoints, 20);
    EXPECT_EQ(f.team(1).TotalPoints, 30);
    EXPECT_EQ(f.team(1).Opponent, 0);
}

TEST(RoundProcessing, NoTeams) {
    testing::TempDir dir;
    testing::LeagueFiles f;
    ScriptedDialogs d;
    EXPECT_EQ(RoundProcessor(f.league, d).run(), RunOutcome::NoTeams);
    EXPECT_EQ(d.messages, std::vector<std::string>{"No Teams To Process"});
    EXPECT_FALSE(files::exists("1.buf"));
}

}  // namespace
}  // namespace ludrix::processing
