// What the processing runs record in the season's ledger, held against what they did to
// the league and wrote in their reports, and what a restore leaves of it.
#include "processing/ledger_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/report_writer.h"
#include "processing/backup_set.h"
#include "processing/handicap_report.h"
#include "processing/round_processor.h"
#include "testing/season_league.h"
#include "testing/test_league.h"

namespace ludrix::processing {
namespace {

using testing::storedRecords;

// The HandCalc.Prt a run's ledger rows give: the title with the run's date, then each
// scored round's block from its recorded steps.
std::string handCalcFromLedger(const testing::TempDir& dir, const ledger::RunRows& rows) {
    {
        ReportWriter out("rebuilt.prt");
        writeHandicapReportTitle(out, rows.run.date);
        for (const ledger::Round& r : rows.rounds) {
            writeHandicapBlock(out, handicapSteps(r, rows.run.settings));
        }
        out.close();
    }
    return dir.read("rebuilt.prt");
}

struct Recording : ::testing::TestWithParam<unsigned> {
    testing::TestLeague t;
    testing::SeasonLeague season{t.league, GetParam()};
    store::Database& db() { return t.league.database(); }

    // Plays a week and checks its run in the ledger against the league and the reports.
    ledger::RunRows playAndCheck() {
        season.enterWeek();
        const std::vector<db::RoundRecord> entered = storedRecords(t.league.round);
        EXPECT_EQ(season.processWeek(), RunOutcome::Processed)
            << ::testing::PrintToString(season.messages);
        const std::vector<ledger::Run> runs = ledger::runs(db());
        if (runs.empty()) {
            ADD_FAILURE() << "no run recorded";
            return {};
        }
        const ledger::RunRows rows = ledger::runRows(db(), runs.back().id);
        // Every entered round was scored (some twice, as somebody's opponent too).
        std::set<int> scored;
        for (const ledger::Round& r : rows.rounds) scored.insert(r.player);
        for (const db::RoundRecord& r : entered)
            EXPECT_TRUE(scored.contains(r.Playerid)) << r.Playerid;
        // The last figures of each player and team are the league's.
        std::map<int, double> handicapAfter;
        for (const ledger::Round& r : rows.rounds) handicapAfter[r.player] = r.handicapAfter;
        for (const db::PlayerRecord& p : storedRecords(t.league.player)) {
            if (handicapAfter.contains(p.ID)) {
                EXPECT_EQ(handicapAfter[p.ID], p.Handicap) << p.ID;
            }
        }
        const auto teams = storedRecords(t.league.team);
        EXPECT_EQ(rows.teams.size(), teams.size());
        for (std::size_t i = 0; i < std::min(rows.teams.size(), teams.size()); ++i) {
            EXPECT_EQ(rows.teams[i].team, teams[i].ID);
            EXPECT_EQ(rows.teams[i].totalPoints, teams[i].TotalPoints);
            EXPECT_EQ(rows.teams[i].weekPoints, teams[i].WeekPoints);
            EXPECT_EQ(rows.teams[i].net, teams[i].Net);
        }
        // The week's HandCalc.Prt, again from the ledger, in its own words and figures.
        EXPECT_EQ(handCalcFromLedger(t.dir, rows), t.dir.read("HandCalc.Prt"));
        // Each match names rounds of the run, and each round its match.
        for (const ledger::Round& r : rows.rounds) {
            EXPECT_LT(r.match, static_cast<int>(rows.matches.size()));
            if (r.match >= static_cast<int>(rows.matches.size())) continue;
            const ledger::Match& m = rows.matches[r.match];
            EXPECT_TRUE(m.a.player == r.player || m.b.player == r.player) << r.player;
        }
        return rows;
    }
};

TEST_P(Recording, ASeasonRestoredOnceAndReprocessedShowsExactlyWhatHappened) {
    std::vector<ledger::RunRows> weeks;
    for (int w = 0; w < 4; ++w) weeks.push_back(playAndCheck());
    std::vector<ledger::Run> runs = ledger::runs(db());
    ASSERT_EQ(runs.size(), 4u);
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(runs[w].season, 1);
        EXPECT_EQ(runs[w].week, w + 1);
        EXPECT_EQ(runs[w].setNumber, w + 1);
        const char* dates[] = {"03-01-2026", "03-08-2026", "03-15-2026", "03-22-2026"};
        EXPECT_EQ(runs[w].date, dates[w]);
    }

    // Back to before week 3's run: weeks 3 and 4 never happened.
    ASSERT_EQ(restoreBackupSet(t.league, 3), RestoreResult::Restored);
    runs = ledger::runs(db());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(ledger::runRows(db(), runs[0].id), weeks[0]);
    EXPECT_EQ(ledger::runRows(db(), runs[1].id), weeks[1]);
    EXPECT_EQ(ledger::sets(db()).size(), 4u);  // the sets are all still there

    // Week 3 played again, with other cards: it takes the restored week's place.
    t.league.round.setIndex("IDIndex");
    t.league.round.table().removeFrom({0LL});
    const ledger::RunRows replacement = playAndCheck();
    runs = ledger::runs(db());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].week, 3);
    EXPECT_EQ(runs[2].setNumber, 5);
    EXPECT_NE(replacement.rounds, weeks[2].rounds);
    for (const ledger::PlayerWeek& w : ledger::playerRounds(db(), replacement.rounds[0].player)) {
        EXPECT_LE(w.run.week, 3);
    }
}

// Seeds whose settings differ: no drops at 100%; high and low drops with a cap of 9 at 80%;
// two high drops with a cap of 8.
INSTANTIATE_TEST_SUITE_P(Seeds, Recording, ::testing::Values(1u, 4u, 7u, 8u));

// A run that does not process records nothing.
TEST(RecordingRefused, ARunThatDoesNotProcessLeavesTheLedgerAsItWas) {
    struct Case {
        const char* what;
        std::function<void(testing::TestLeague&)> spoil;
        bool answer;
        RunOutcome outcome;
    };
    const Case cases[] = {
        {"not confirmed",
         [](auto& t) {
             t.addRound(1, 1, 1, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5});
         },
         false, RunOutcome::NotConfirmed},
        {"an unknown course",
         [](auto& t) {
             t.addRound(1, 9, 1, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5});
         },
         true, RunOutcome::Incompatible},
        {"a report that cannot be written",
         [](auto& t) {
             t.addRound(1, 1, 1, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5});
             std::filesystem::create_directory(t.dir.path() / "HandCalc.Prt");
         },
         true, RunOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestLeague t;
        t.addCourse(1, "Oaks");
        t.addTeam(1, "Ones");
        t.addPlayer(1, "Al", 1, 8);
        c.spoil(t);
        struct Answer : ProcessingDialogs {
            bool yes;
            void message(std::string_view) override {}
            bool confirm(std::string_view) override { return yes; }
        } dialogs;
        dialogs.yes = c.answer;
        EXPECT_EQ(RoundProcessor(t.league, dialogs).run(), c.outcome);
        EXPECT_TRUE(ledger::runs(t.league.database()).empty());
        EXPECT_TRUE(ledger::sets(t.league.database()).empty());
    }
}

// Restore Files keeps the ledger's runs before the restored set and nothing after it.
TEST(RestoreTrimming, TheRunsFromTheRestoredSetOnAreGone) {
    struct Case {
        const char* what;
        int runsBefore;  // weeks played before the extra set, if any
        bool extraSet;   // a set the ledger does not know, written after them
        int restore;     // the set restored
        std::size_t runsLeft;
    };
    const Case cases[] = {
        {"the set of the last run", 3, false, 3, 2},
        {"the set of the first run", 3, false, 1, 0},
        {"a set written after every run, unknown to the ledger", 3, true, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestLeague t;
        testing::SeasonLeague season(t.league, 11);
        for (int w = 0; w < c.runsBefore; ++w) ASSERT_EQ(season.playWeek(), RunOutcome::Processed);
        if (c.extraSet) {
            testing::setDay(100);
            writeBackupSet(t.league);
        }
        const auto before = ledger::runs(t.league.database());
        ASSERT_EQ(restoreBackupSet(t.league, c.restore), RestoreResult::Restored);
        const auto after = ledger::runs(t.league.database());
        ASSERT_EQ(after.size(), c.runsLeft);
        EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin()));
    }
}

// A set from a past that an earlier restore undid, restored "forward": the league it holds
// had runs the ledger no longer has, so the ledger is complete only from the next run on.
// A restore back in time leaves it complete.
TEST(RestoreTrimming, ASetRestoredForwardLeavesTheLedgerCompleteOnlyFromTheNextRun) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 14);
    for (int w = 0; w < 4; ++w) ASSERT_EQ(season.playWeek(), RunOutcome::Processed);
    ASSERT_EQ(restoreBackupSet(t.league, 2), RestoreResult::Restored);  // back: runs 2-4 undone
    EXPECT_EQ(ledger::runs(t.league.database()).size(), 1u);
    EXPECT_EQ(ledger::completeFrom(t.league.database()), std::nullopt);
    ASSERT_EQ(restoreBackupSet(t.league, 4), RestoreResult::Restored);  // forward: before run 4
    EXPECT_EQ(ledger::runs(t.league.database()).size(), 1u);
    EXPECT_EQ(ledger::completeFrom(t.league.database()), 2);
    struct Yes : ProcessingDialogs {
        void message(std::string_view) override {}
        bool confirm(std::string_view) override { return true; }
    } yes;
    ASSERT_EQ(RoundProcessor(t.league, yes).run(), RunOutcome::Processed);  // the set's week
    const auto runs = ledger::runs(t.league.database());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].id, 2);
}

TEST(RestoreTrimming, AnOlderSetTheLedgerDoesNotKnowTrimsByItsDateAndTime) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 12);
    ASSERT_EQ(season.playWeek(), RunOutcome::Processed);  // 03-01: set 1
    ASSERT_EQ(season.playWeek(), RunOutcome::Processed);  // 03-08: set 2
    // Set 2 rewritten by hand with an earlier date than the run that wrote it.
    std::string bytes = t.dir.read("2.buf");
    bytes.replace(0, 34, backupHeader(2, "03-05-2026", "12:00:00"));
    t.dir.write("2.buf", bytes);
    ASSERT_EQ(restoreBackupSet(t.league, 2), RestoreResult::Restored);
    const auto runs = ledger::runs(t.league.database());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].date, "03-01-2026");
}

TEST(RestoreTrimming, ALeagueThatCouldNotBeOpenedIsRestoredWithoutALedger) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 13);
    ASSERT_EQ(season.playWeek(), RunOutcome::Processed);
    ASSERT_EQ(season.playWeek(), RunOutcome::Processed);
    t.league.close();
    ASSERT_EQ(restoreBackupSet(t.league, 2), RestoreResult::Restored);
    EXPECT_FALSE(ledger::exists(t.league.database()));
}

}  // namespace
}  // namespace ludrix::processing
