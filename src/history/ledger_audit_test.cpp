#include "history/ledger_audit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "common/files.h"
#include "processing/backup_set.h"
#include "testing/season_league.h"
#include "testing/test_league.h"

namespace ludrix::history {
namespace {

using processing::Recording;
using processing::RunOutcome;

// A league played week by week; `recording` None plays it as the program did before the
// ledger, which is what a rebuild is for.
struct Played {
    testing::TestLeague t;
    testing::SeasonLeague season;
    Recording recording;
    Played(unsigned seed, Recording r, int bufiles = 20) : season(t.league, seed), recording(r) {
        t.league.loadConfig();
        db::ConfigRecord settings = t.league.config.buf;
        settings.Bufiles = static_cast<int16_t>(bufiles);
        t.league.storeConfig(settings);
    }
    store::Database& db() { return t.league.database(); }
    void weeks(int n) {
        for (int w = 0; w < n; ++w) ASSERT_EQ(season.playWeek(recording), RunOutcome::Processed);
    }
    // A new season as the program starts one: a set, then the standings at zero, and, when
    // recording, the ledger's next season.
    void newSeason() {
        testing::setDay(7 * season.weeksProcessed() - 1);
        const ledger::SetWritten set = processing::writeSet(t.league);
        store::Transaction tx(db());
        for (db::TeamRecord& team : t.league.team.records("IDIndex")) {
            team.TotalPoints = team.WeekPoints = 0;
            team.Net = team.Player1 = team.Player2 = team.Opponent = 0;
            t.league.team.update();
        }
        if (recording == Recording::Ledger) {
            ledger::startSeason(db(), ledger::addSet(db(), set, ledger::SetPurpose::NewSeason));
        }
        tx.commit();
    }
    // Round records that a restore brought back are cleared for the week played anew.
    void clearRounds() {
        t.league.round.setIndex("IDIndex");
        t.league.round.table().removeFrom({0LL});
    }
    void exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db().handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db().handle());
    }
};

// The ledger's runs with their rows; `fromWeek` leaves out the runs before it, and the
// weeks are counted from there.
std::vector<ledger::RunRows> ledgerOf(store::Database& db, std::size_t from = 0) {
    std::vector<ledger::RunRows> all;
    const std::vector<ledger::Run> runs = ledger::runs(db);
    for (std::size_t i = from; i < runs.size(); ++i) all.push_back(ledger::runRows(db, runs[i].id));
    return all;
}

TEST(LedgerCheck, AgreesWithASeasonRestoredAndBegunAgain) {
    Played p(7, Recording::Ledger);
    p.weeks(3);
    ASSERT_EQ(processing::restoreBackupSet(p.t.league, 3), processing::RestoreResult::Restored);
    p.clearRounds();
    p.weeks(1);
    p.newSeason();
    p.weeks(2);
    const CheckResult r = checkLedger(p.t.league);
    EXPECT_TRUE(r.agrees) << r.difference;
    EXPECT_EQ(r.replayed, 5);  // the restored run's set is there, its run is not
    EXPECT_EQ(r.unknown, 0);
}

TEST(LedgerCheck, FindsARowChangedByHand) {
    struct Case {
        const char* edit;
        const char* says;
    };
    const Case cases[] = {
        {"UPDATE LedgerRound SET HandicapAfter = HandicapAfter + 0.01 WHERE RunID = 2 AND Seq = 1",
         "HandicapAfter is"},
        {"UPDATE LedgerRound SET Hole_4 = 1 WHERE RunID = 1 AND Seq = 0",
         "Hole_4 is 1 in the ledger"},
        {"UPDATE LedgerRound SET Used = '1 2 3' WHERE RunID = 3 AND Seq = 2", "Used is (1 2 3)"},
        {"UPDATE LedgerMatch SET PointsA = 99 WHERE RunID = 3 AND Seq = 0", "PointsA is 99"},
        {"UPDATE LedgerMatch SET ScoreB_9 = ScoreB_9 + 1 WHERE RunID = 1 AND Seq = 0", "ScoreB_9"},
        {"UPDATE LedgerTeam SET TotalPoints = 99 WHERE RunID = 2 AND TeamID = 3",
         "TotalPoints is 99"},
        {"UPDATE LedgerRun SET HolePoints = 7 WHERE RunID = 1", "HolePoints is 7"},
        {"UPDATE LedgerName SET Name = 'Nobody' WHERE PlayerID = (SELECT PlayerID FROM "
         "LedgerRound WHERE RunID = 2 AND Seq = 0)",
         "Name is \"Nobody\" in the ledger"},
        {"UPDATE LedgerRun SET Date = '01-01-2000' WHERE RunID = 2", "Date is \"01-01-2000\""},
        {"DELETE FROM LedgerRound WHERE RunID = 2 AND Seq = 0", "PlayerID is"},
        {"DELETE FROM LedgerTeam WHERE RunID = 3 AND TeamID = 6", "the ledger has 5 team weeks"},
        {"UPDATE LedgerRun SET Week = 3 WHERE RunID = 2", "the week is 3 in the ledger but 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Played p(4, Recording::Ledger);
        p.weeks(3);
        ASSERT_TRUE(checkLedger(p.t.league).agrees);
        p.exec(c.edit);
        const CheckResult r = checkLedger(p.t.league);
        EXPECT_FALSE(r.agrees);
        EXPECT_NE(r.difference.find(c.says), std::string::npos) << r.difference;
        EXPECT_EQ(r.difference.find("Season 1, week"), 0u) << r.difference;
    }
}

// The ledger of a league played with recording, by the script; the league is gone after
// it (leagues work in the current folder, one at a time).
std::vector<ledger::RunRows> recordedLedger(unsigned seed, int bufiles,
                                            const std::function<void(Played&)>& script) {
    Played recorded(seed, Recording::Ledger, bufiles);
    script(recorded);
    return ledgerOf(recorded.db());
}

TEST(LedgerRebuild, AnOldLeagueGetsTheLedgerItsRunsWouldHaveRecorded) {
    const auto script = [](Played& p) {
        p.weeks(3);
        p.newSeason();
        p.weeks(2);
    };
    const std::vector<ledger::RunRows> recorded = recordedLedger(8, 20, script);
    Played old(8, Recording::None);
    script(old);
    EXPECT_FALSE(ledger::exists(old.db()));
    EXPECT_TRUE(ledgerMissing(old.t.league));

    const RebuildResult r = rebuildLedger(old.t.league);
    EXPECT_EQ(r.replayed, 5);
    EXPECT_EQ(ledgerOf(old.db()), recorded);
    EXPECT_EQ(ledger::currentSeason(old.db()), 2);
    EXPECT_FALSE(ledgerMissing(old.t.league));
    EXPECT_EQ(r.completeness,
              "The ledger is complete from week 1 of season 1 (the run of 03-01-2026); earlier "
              "runs are not in it.");
    const CheckResult check = checkLedger(old.t.league);
    EXPECT_TRUE(check.agrees) << check.difference;
    EXPECT_EQ(check.replayed, 5);
    // The set before the new season is known as a set, but not for what it was.
    int unknownPurpose = 0;
    for (const ledger::KnownSet& k : ledger::sets(old.db())) {
        unknownPurpose += k.purpose == ledger::SetPurpose::Unknown;
    }
    EXPECT_EQ(unknownPurpose, 1);
}

TEST(LedgerRebuild, WhereSetsAreGoneTheLedgerSaysFromWhichWeekItIsComplete) {
    // Three sets kept of five runs: the runs of weeks 3, 4 and 5 can be replayed.
    const auto script = [](Played& p) { p.weeks(5); };
    const std::vector<ledger::RunRows> recorded = recordedLedger(1, 3, script);
    Played old(1, Recording::None, 3);
    script(old);
    const RebuildResult r = rebuildLedger(old.t.league);
    EXPECT_EQ(r.replayed, 3);
    EXPECT_EQ(r.completeness,
              "The ledger is complete from week 1 of season 1 (the run of 03-15-2026); earlier "
              "runs are not in it.");
    const std::vector<ledger::RunRows> rebuilt = ledgerOf(old.db());
    ASSERT_EQ(rebuilt.size(), 3u);
    for (std::size_t i = 0; i < rebuilt.size(); ++i) {
        SCOPED_TRACE(i);
        const ledger::RunRows& expected = recorded[i + 2];
        EXPECT_EQ(rebuilt[i].run.week, static_cast<int>(i) + 1);  // counted from what is known
        EXPECT_EQ(rebuilt[i].run.setStamp, expected.run.setStamp);
        EXPECT_TRUE(rebuilt[i].rounds == expected.rounds &&
                    rebuilt[i].matches == expected.matches && rebuilt[i].teams == expected.teams);
    }
    EXPECT_TRUE(checkLedger(old.t.league).agrees);
}

TEST(LedgerRebuild, AKeptLedgerKeepsTheRunsWhoseSetsAreGone) {
    Played p(1, Recording::Ledger, 3);
    p.weeks(5);
    const auto before = ledgerOf(p.db());
    const RebuildResult r = rebuildLedger(p.t.league);
    EXPECT_EQ(r.replayed, 3);
    EXPECT_EQ(ledgerOf(p.db()), before);
    EXPECT_EQ(r.completeness, "The ledger holds every run of the league.");
}

// After a restore the sets of the runs it undid are still there; their runs are not
// replayed, they never happened in the league as it stands.
TEST(LedgerRebuild, TheRunsARestoreUndidStayUndone) {
    Played p(4, Recording::Ledger);
    p.weeks(4);
    ASSERT_EQ(processing::restoreBackupSet(p.t.league, 3), processing::RestoreResult::Restored);
    p.clearRounds();
    p.weeks(1);
    const auto before = ledgerOf(p.db());
    ASSERT_EQ(before.size(), 3u);
    const RebuildResult r = rebuildLedger(p.t.league);
    EXPECT_EQ(r.replayed, 3);
    EXPECT_EQ(ledgerOf(p.db()), before);
    EXPECT_TRUE(checkLedger(p.t.league).agrees);
}

TEST(LedgerRebuild, ALeagueWithoutSetsHasNothingToRebuild) {
    Played p(1, Recording::None);
    EXPECT_FALSE(ledgerMissing(p.t.league));
    const RebuildResult r = rebuildLedger(p.t.league);
    EXPECT_EQ(r.replayed, 0);
    EXPECT_EQ(r.completeness, "The ledger holds no run yet.");
    EXPECT_TRUE(checkLedger(p.t.league).agrees);
}

TEST(LedgerCheck, ALedgerMissingIsADifference) {
    Played p(1, Recording::None);
    p.weeks(2);
    const CheckResult r = checkLedger(p.t.league);
    EXPECT_FALSE(r.agrees);
    EXPECT_NE(r.difference.find("ludrix history --rebuild"), std::string::npos) << r.difference;
}

}  // namespace
}  // namespace ludrix::history
