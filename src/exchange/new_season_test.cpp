/*
 * Runs startNewSeason against small leagues and checks what it changes, what it keeps and how it
 * can be taken back. The fixture stores three teams, two players and a course, and each of its
 * tests copies the records first and compares them after the call. The call clears the team
 * results, optionally the players' results by par, writes a numbered backup set and drops the undo
 * steps, and a failed write has to leave all of that as it was. The ledger test plays whole weeks
 * instead, because season and week numbers come only from processed runs.
 */
#include "exchange/new_season.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/files.h"
#include "ledger/ledger.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "testing/exchange_league.h"
#include "testing/season_league.h"
#include "testing/test_league.h"
#include "undo/steps.h"

namespace ludrix {
namespace {

using testing::storedRecords;

class NewSeason : public ::testing::Test, public testing::TestLeague {
protected:
    NewSeason() {
        // Every team field set here is non-zero, so one the reset forgot shows up in the
        // comparison. Team 1, for instance, gets players 1 and 11, opponent 3, net 71 and 10.5
        // points.
        for (int id : {1, 2, 3}) {
            db::TeamRecord t;
            t.ID = static_cast<int16_t>(id);
            t.Name = "Team " + std::to_string(id);
            t.Player1 = static_cast<int16_t>(id);
            t.Player2 = static_cast<int16_t>(id + 10);
            t.Opponent = static_cast<int16_t>(4 - id);
            t.Net = static_cast<int16_t>(70 + id);
            t.TotalPoints = 10.5 * id;
            t.WeekPoints = id;
            league.team.buf = t;
            league.team.insert();
        }
        for (int id : {1, 2}) {
            db::PlayerRecord p = addPlayer(id, "Player " + std::to_string(id), id, 9.5 + id);
            p.Eagle = {1, 2, 3};
            p.Other = {4, 5, 6};
            p.OldGross = 44;
            p.OldHcap = 7;
            p.history[3] = 2.25;
            // addPlayer has already stored the row, so the extra fields go in by finding it by ID
            // and updating it, not by a second insert.
            league.player.setIndex("IdIndex");
            league.player.seekEqual({static_cast<long long>(id)});
            league.player.buf = p;
            league.player.update();
        }
        addCourse(1, "Pine Hollow");
    }
    std::vector<db::TeamRecord> teams() { return storedRecords(league.team); }
    std::vector<db::PlayerRecord> players() { return storedRecords(league.player); }
};

TEST_F(NewSeason, TheStandingsGoToZeroAndEverythingElseStays) {
    const auto beforeTeams = teams();
    const auto beforePlayers = players();
    const auto beforeCourses = storedRecords(league.course);
    // The result is the number of the backup set written on the way, 1 where no set exists yet.
    EXPECT_EQ(startNewSeason(league, false), 1);
    const auto after = teams();
    ASSERT_EQ(after.size(), beforeTeams.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The expected team is a default record with only ID and Name copied over, so every other
        // field must return to its default. A field that should survive a new season has to be
        // copied here too.
        db::TeamRecord zero;
        zero.ID = beforeTeams[i].ID;
        zero.Name = beforeTeams[i].Name;
        EXPECT_EQ(after[i], zero) << zero.ID;
    }
    EXPECT_EQ(players(), beforePlayers);
    EXPECT_EQ(storedRecords(league.course), beforeCourses);
}

TEST_F(NewSeason, ClearingTheStatsClearsOnlyTheResultsByPar) {
    auto want = players();
    startNewSeason(league, true);
    // The assignments run from right to left, so the three zeros reach all six counters. The rest
    // of want stays as it was read, which makes the comparison cover the untouched fields as well.
    for (auto& p : want) p.Eagle = p.Birdie = p.Par = p.Bogie = p.DblBogie = p.Other = {0, 0, 0};
    EXPECT_EQ(players(), want);  // handicaps, histories, last round kept
}

// The backup set is the one a processing run writes: Restore Files brings the season back.
TEST_F(NewSeason, TheBackupSetBringsTheOldSeasonBack) {
    const auto beforeTeams = teams();
    const auto beforePlayers = players();
    // This set takes number 1, so the one startNewSeason writes must be number 2.
    ASSERT_EQ(processing::writeBackupSet(league), 1);
    const std::string processingSet = files::readAll("1.buf");
    ASSERT_EQ(startNewSeason(league, true), 2);
    const std::string seasonSet = files::readAll("2.buf");
    // The same records after a header that differs only in its number (and maybe time).
    EXPECT_EQ(seasonSet.substr(processing::kBackupHeaderLength), processingSet.substr(processing::kBackupHeaderLength));
    EXPECT_TRUE(seasonSet.starts_with(" 2. Date:"));
    // Set 2 is restored, not set 1. That only brings the points back if startNewSeason wrote its
    // set before clearing anything.
    ASSERT_EQ(processing::restoreBackupSet(league, 2), processing::RestoreResult::Restored);
    EXPECT_EQ(teams(), beforeTeams);
    EXPECT_EQ(players(), beforePlayers);
}

TEST_F(NewSeason, RoundsEnteredAreSeen) {
    EXPECT_FALSE(roundsEntered(league));
    addRound(1, 1, 1, 0, {4, 4, 4, 4, 4, 4, 4, 4, 4});
    EXPECT_TRUE(roundsEntered(league));
}

// A write that fails half way leaves every team as it was, the steps, and the backup sets
// too: the new set is put in place only once the season has begun.
TEST_F(NewSeason, AFailingWriteChangesNothing) {
    // This gives the undo list an entry whose survival can be checked below; a new season that
    // succeeds empties the list.
    undo::asStep(league, "Add player Cole", [&] { addPlayer(3, "Cole"); });
    // The refused row is the middle one of three. Taken in ID order, team 1 is already rewritten
    // when the error comes, and only a rollback gives it its points back.
    ASSERT_TRUE(testing::failWrites(league, "BEFORE UPDATE ON Team WHEN NEW.ID = 2"));
    // The copies are taken after Cole was added, so he belongs to the state that must survive.
    const auto before = teams();
    const auto beforePlayers = players();
    EXPECT_THROW(startNewSeason(league, true), store::StoreError);
    EXPECT_EQ(teams(), before);
    EXPECT_EQ(players(), beforePlayers);
    EXPECT_EQ(undo::nextUndo(league), "Add player Cole");
    EXPECT_FALSE(std::filesystem::exists("1.buf"));
    EXPECT_EQ(files::list(".*"), std::vector<std::string>{});
    EXPECT_TRUE(ledger::sets(league.database()).empty());  // the ledger is rolled back too
}

// The ledger keeps the old season and numbers the new one; restoring the new season's set
// brings the old season's numbering back.
TEST(NewSeasonLedger, TheNextSeasonNumberAndBackAgainByARestore) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 7);
    ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    testing::setDay(10);
    // The number is kept from the call because the two weeks played before may have made sets of
    // their own.
    const int set = startNewSeason(t.league, false);
    store::Database& db = t.league.database();
    EXPECT_EQ(ledger::currentSeason(db), 2);
    EXPECT_EQ(ledger::sets(db).back().purpose, ledger::SetPurpose::NewSeason);
    EXPECT_EQ(ledger::sets(db).back().number, set);
    ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    // The list still holds both runs of season 1, so the new one is at index 2, and its week count
    // starts again at 1.
    const auto runs = ledger::runs(db);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ((std::array{runs[2].season, runs[2].week}), (std::array{2, 1}));
    EXPECT_EQ(ledger::runsOfSeason(db, 1).size(), 2u);

    ASSERT_EQ(processing::restoreBackupSet(t.league, set), processing::RestoreResult::Restored);
    // The database is fetched from the league again from here on. db was bound before the restore,
    // so do not count on it still referring to the open database.
    EXPECT_EQ(ledger::currentSeason(t.league.database()), 1);
    EXPECT_EQ(ledger::runs(t.league.database()).size(), 2u);
    ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    const auto after = ledger::runs(t.league.database());
    ASSERT_EQ(after.size(), 3u);
    // The week played in season 2 went with the restore. Season 1 had weeks 1 and 2, so the next
    // run is its week 3.
    EXPECT_EQ((std::array{after[2].season, after[2].week}), (std::array{1, 3}));
}

TEST_F(NewSeason, ANewSeasonEndsTheSteps) {
    undo::asStep(league, "Add player Cole", [&] { addPlayer(3, "Cole"); });
    startNewSeason(league, false);
    EXPECT_TRUE(undo::listSteps(league).empty());
}

}  // namespace
}  // namespace ludrix
