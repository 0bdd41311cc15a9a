// A step taken, undone or redone in a process killed at any moment leaves the league (its
// records and its steps) exactly as before that work or as after it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>

#include "testing/child_process.h"
#include "testing/large_league.h"
#include "testing/temp_dir.h"
#include "undo/steps.h"

namespace ludrix::undo {
namespace {

namespace fs = std::filesystem;

struct Snapshot {
    std::vector<std::vector<std::vector<uint8_t>>> records;
    std::vector<StepInfo> steps;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
    db::League league;
    league.openOrCreate();
    return {testing::leagueBytes(league), listSteps(league)};
}

// Every player deleted, as one step: a thousand records to put back.
void deleteEveryPlayer(db::League& league) {
    asStep(league, "Delete every player", [&] {
        auto& player = league.player;
        player.setIndex("IdIndex");
        for (player.moveFirst(); !player.eof();) player.remove();
    });
}

// An undo or redo that must be done (in the child too, where no test assertion counts).
void done(const Outcome& outcome) {
    if (!outcome.done) throw std::runtime_error(outcome.message);
}

void resetTo(const fs::path& pristine) {
    std::error_code ignored;
    fs::remove(std::string(db::kDatabaseName) + "-journal", ignored);
    fs::copy_file(pristine, db::kDatabaseName, fs::copy_options::overwrite_existing);
}

// Runs the work on the league in a child, killed after the delay (never, when negative);
// returns how long the child ran.
std::chrono::microseconds runChild(const std::function<void(db::League&)>& work,
                                   std::chrono::microseconds delay) {
    return testing::runChild(
        [&] {
            db::League league;
            league.openOrCreate();
            work(league);
            return 0;
        },
        delay);
}

TEST(CrashSafety, AKilledStepUndoOrRedoLeavesTheLeagueBeforeOrAfter) {
    testing::TempDir dir;
    {
        testing::LeagueFiles f;
        testing::buildLargeLeague(f.league);
    }
    struct Case {
        const char* what;
        std::function<void(db::League&)> prepare, work;
    };
    const Case cases[] = {
        {"a step taken", [](db::League&) {}, deleteEveryPlayer},
        {"an undo", deleteEveryPlayer, [](db::League& l) { done(undoStep(l)); }},
        {"a redo",
         [](db::League& l) {
             deleteEveryPlayer(l);
             done(undoStep(l));
         },
         [](db::League& l) { done(redoStep(l)); }},
    };
    const fs::path large = dir.path() / "large.mdb";
    fs::copy_file(db::kDatabaseName, large);
    std::mt19937 random(20261222);
    int asBefore = 0, asAfter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetTo(large);
        {
            db::League league;
            league.openOrCreate();
            c.prepare(league);
        }
        const fs::path pristine = dir.path() / "pristine.mdb";
        fs::copy_file(db::kDatabaseName, pristine, fs::copy_options::overwrite_existing);
        const Snapshot before = snapshot();
        const auto full = runChild(c.work, std::chrono::microseconds(-1));
        const Snapshot after = snapshot();
        ASSERT_NE(before, after);
        std::uniform_int_distribution<long long> pick(0, full.count() * 11 / 10);
        for (int i = 0; i < 15; ++i) {
            resetTo(pristine);
            const auto delay = std::chrono::microseconds(pick(random));
            runChild(c.work, delay);
            const Snapshot now = snapshot();
            const bool isBefore = now == before, isAfter = now == after;
            EXPECT_TRUE(isBefore || isAfter) << "killed after " << delay.count() << " us";
            asBefore += isBefore;
            asAfter += isAfter;
        }
        std::printf("%s: %lld us in full\n", c.what, static_cast<long long>(full.count()));
    }
    // Both ends are reached, so the kills fell inside the work as well as around it.
    std::printf("killed: %d left before, %d after\n", asBefore, asAfter);
    EXPECT_GT(asBefore, 0);
    EXPECT_GT(asAfter, 0);
}

}  // namespace
}  // namespace ludrix::undo
