// Apply of a correction killed at any moment leaves the league, its ledger and its backup
// sets as before the correction or as after it, once the next start has settled them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/files.h"
#include "correction/correction.h"
#include "processing/league_start.h"
#include "processing/round_processor.h"
#include "testing/child_process.h"
#include "testing/large_league.h"
#include "testing/ledger_snapshot.h"
#include "testing/season_league.h"
#include "testing/temp_dir.h"

namespace ludrix::correction {
namespace {

namespace fs = std::filesystem;

struct Snapshot {
    std::vector<std::vector<std::vector<uint8_t>>> records;
    std::vector<std::string> ledger;
    std::map<std::string, std::string> files;  // every file of the folder but the league's
    bool operator==(const Snapshot&) const = default;
};

// The folder as the next start finds it, once it has settled what a stopped program left.
Snapshot snapshot(const testing::TempDir& dir) {
    db::League league;
    league.openOrCreate();
    processing::settleLeague(league);
    Snapshot s{testing::leagueBytes(league), testing::ledgerRows(league), {}};
    league.close();
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(db::kDatabaseName) || name.starts_with("pristine")) continue;
        s.files[name] = dir.read(name);
    }
    return s;
}

// Puts the pristine folder back: its league file and sets, nothing else.
void resetTo(const fs::path& pristine) {
    for (const auto& e : fs::directory_iterator(fs::current_path())) {
        if (e.path() != pristine) fs::remove_all(e.path());
    }
    for (const auto& e : fs::directory_iterator(pristine))
        fs::copy_file(e.path(), e.path().filename());
}

TEST(CorrectionCrash, AKilledApplyLeavesTheLeagueBeforeOrCorrected) {
    testing::TempDir dir;
    Preview preview;
    {
        db::League league;
        league.openOrCreate();
        testing::buildLargeLeague(league);
        std::vector<db::RoundRecord> rounds = roundsOf(league);
        testing::YesToAll yes;
        for (int w = 0; w < 3; ++w) {
            if (w > 0) {
                store::Transaction tx(league.database());
                for (const db::RoundRecord& r : rounds) {
                    league.round.buf = r;
                    league.round.insert();
                }
                tx.commit();
            }
            testing::setDay(7 * w);
            ASSERT_EQ(processing::RoundProcessor(league, yes).run(),
                      processing::RunOutcome::Processed);
        }
        testing::setDay(20);  // the children's backup sets carry the same stamp
        const Week first = pastWeeks(league).back();
        rounds.front().Hole.fill(9);
        preview = correction::preview(league, first, rounds);
    }
    const fs::path pristine = dir.path() / "pristine";
    fs::create_directory(pristine);
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.path() != pristine) fs::copy_file(e.path(), pristine / e.path().filename());
    }
    const Snapshot before = snapshot(dir);
    const auto apply = [&] {
        db::League league;
        league.openOrCreate();
        correction::apply(league, preview);
        return 0;
    };
    const auto full = testing::runChild(apply, std::chrono::microseconds(-1));
    const Snapshot after = snapshot(dir);
    ASSERT_NE(before.records, after.records);
    ASSERT_NE(before.ledger, after.ledger);
    ASSERT_EQ(after.files.size(), before.files.size() + 1);  // the set taken before it

    std::mt19937 random(20260321);
    std::uniform_int_distribution<long long> pick(0, full.count() * 11 / 10);
    int asBefore = 0, asAfter = 0;
    for (int i = 0; i < 20; ++i) {
        resetTo(pristine);
        const auto delay = std::chrono::microseconds(pick(random));
        testing::runChild(apply, delay);
        const Snapshot now = snapshot(dir);
        const bool isBefore = now == before, isAfter = now == after;
        EXPECT_TRUE(isBefore || isAfter) << "killed after " << delay.count() << " us";
        for (const auto& [name, bytes] : now.files) {  // nothing aside
            EXPECT_FALSE(files::isLeftover(name)) << name;
        }
        asBefore += isBefore;
        asAfter += isAfter;
    }
    // Both ends are reached, so the kills fell inside the work as well as around it.
    std::printf("full apply %lld us; killed ones left %d before, %d after\n",
                static_cast<long long>(full.count()), asBefore, asAfter);
    EXPECT_GT(asBefore, 0);
    EXPECT_GT(asAfter, 0);
    clock::setFixed(std::nullopt);
}

}  // namespace
}  // namespace ludrix::correction
