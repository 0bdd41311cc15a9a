#include "processing/round_processor.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/files.h"
#include "platform/store.h"
#include "processing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace ludrix {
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

TEST_F(TwoTeams, AMutualPairIsOneMatch) {
    EXPECT_EQ(run(), RunOutcome::Processed);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.questions.empty());  // both teams have two players
    const std::string report = dir.read("Round.Prt");
    std::size_t matches = 0;
    for (auto at = report.find("Player 1:"); at != std::string::npos;
         at = report.find("Player 1:", at + 1)) {
        ++matches;
    }
    EXPECT_EQ(matches, 2u);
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

TEST_F(TwoTeams, AnswerNoKeepsTheRoundsButClearsTheWeek) {
    files.add(makePlayer(5, "Eve", 2, 8, 8));
    files.add(makeRound(1, 5, 2, 0, kFives));
    league().team.setIndex("IDIndex");
    league().team.seekEqual({1LL});
    league().team.retrieve();
    league().team.buf.WeekPoints = 3;
    league().team.buf.Net = 77;
    league().team.update();
    const auto players = testing::tableBytes(league().player.table());
    dialogs.yes = false;
    EXPECT_EQ(run(), RunOutcome::NotConfirmed);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{" 3 Players on Team 2 Playing This Round.\r\n"});
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Round Not Processed"});
    const auto t1 = files.team(1);
    EXPECT_EQ(t1.WeekPoints, 0);
    EXPECT_EQ(t1.Net, 0);
    EXPECT_EQ(t1.TotalPoints, 10);
    EXPECT_EQ(files.rounds(), 5);
    EXPECT_EQ(testing::tableBytes(league().player.table()), players);
    EXPECT_FALSE(files::exists("1.buf"));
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
    league().round.setIndex("IDIndex");
    league().round.seekEqual({1LL});
    league().round.retrieve();
    league().round.buf.Opponentid = 5;
    league().round.update();
    league().round.seekEqual({3LL});
    league().round.retrieve();
    league().round.buf.Opponentid = 0;
    league().round.update();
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
    league().round.setIndex("IDIndex");
    league().round.seekEqual({3LL});
    league().round.retrieve();
    league().round.buf.Opponentid = 0;
    league().round.update();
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
    const std::string report = dir.read("Round.Prt");
    std::size_t matches = 0;
    for (auto at = report.find("Player 1:"); at != std::string::npos;
         at = report.find("Player 1:", at + 1)) {
        ++matches;
    }
    EXPECT_EQ(matches, 2u);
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
    league().round.setIndex("IDIndex");
    league().round.seekEqual({2LL});
    league().round.retrieve();
    league().round.buf.Opponentid = 3;
    league().round.update();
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

TEST_F(TwoTeams, AReportThatCannotBeWrittenStopsTheRunBeforeScoring) {
    std::filesystem::create_directory("Round.Prt");
    const auto before = testing::leagueBytes(league());
    EXPECT_EQ(run(), RunOutcome::Failed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("Rounds Not Processed: ", 0), 0u) << dialogs.messages[0];
    EXPECT_EQ(testing::leagueBytes(league()), before);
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
}  // namespace ludrix
