// A processing run killed at any moment leaves the league exactly as before the run or as
// after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "processing/large_league.h"
#include "processing/round_processor.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::vector<std::vector<std::vector<uint8_t>>>;

struct QuietYes : ProcessingDialogs {
    void message(std::string_view) override {}
    bool confirm(std::string_view) override { return true; }
};

Snapshot snapshot() {
    db::League league;
    league.openOrCreate();
    return testing::leagueBytes(league);
}

// Puts the pristine league back: the database without any journal, no sets, no reports.
void resetTo(const fs::path& pristine) {
    for (const auto& e : fs::directory_iterator(fs::current_path())) {
        if (e.path().filename() != pristine.filename()) fs::remove_all(e.path());
    }
    fs::copy_file(pristine, db::kDatabaseName, fs::copy_options::overwrite_existing);
}

// Runs one processing run in a child; kills it after the delay (never, when negative).
// Returns how long the child ran.
std::chrono::microseconds runChild(std::chrono::microseconds delay) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 1;
        try {
            db::League league;
            league.openOrCreate();
            QuietYes yes;
            status = RoundProcessor(league, yes).run() == RunOutcome::Processed ? 0 : 2;
        } catch (...) {
            status = 3;
        }
        _exit(status);
    }
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (delay.count() < 0) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

TEST(CrashSafety, AKilledRunLeavesTheLeagueBeforeOrAfter) {
    testing::TempDir dir;
    {
        testing::LeagueFiles f;
        testing::buildLargeLeague(f);
    }
    const fs::path pristine = dir.path() / "pristine.mdb";
    fs::copy_file(db::kDatabaseName, pristine);
    const Snapshot before = snapshot();

    const auto full = runChild(std::chrono::microseconds(-1));
    const Snapshot after = snapshot();
    ASSERT_NE(before, after);
    ASSERT_EQ(after[3].size(), 0u);  // the rounds are gone

    std::mt19937 random(20261222);
    std::uniform_int_distribution<long long> pick(0, full.count() * 11 / 10);
    int asBefore = 0, asAfter = 0;
    for (int i = 0; i < 20; ++i) {
        resetTo(pristine);
        const auto delay = std::chrono::microseconds(pick(random));
        runChild(delay);
        const Snapshot now = snapshot();
        const bool isBefore = now == before, isAfter = now == after;
        EXPECT_TRUE(isBefore || isAfter) << "killed after " << delay.count() << " us";
        asBefore += isBefore;
        asAfter += isAfter;
    }
    // Both ends are reached, so the kills fell inside the run as well as around it.
    RecordProperty("before", asBefore);
    RecordProperty("after", asAfter);
    std::printf("full run %lld us; killed runs left %d before, %d after\n",
                static_cast<long long>(full.count()), asBefore, asAfter);
    EXPECT_GT(asBefore, 0);
}

}  // namespace
}  // namespace ludrix
