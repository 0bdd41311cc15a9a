// A processing run killed at any moment leaves the league and its ledger exactly as before
// the run or as after it, and, once the next start has settled them, the reports that go
// with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <thread>

#include "common/clock.h"
#include "common/files.h"
#include "processing/round_processor.h"
#include "testing/child_process.h"
#include "testing/large_league.h"
#include "testing/ledger_snapshot.h"
#include "testing/temp_dir.h"

namespace ludrix::processing {
namespace {

namespace fs = std::filesystem;
// Every table's records, then the ledger's rows as text.
using Snapshot =
    std::pair<std::vector<std::vector<std::vector<uint8_t>>>, std::vector<std::string>>;

struct QuietYes : ProcessingDialogs {
    void message(std::string_view) override {}
    bool confirm(std::string_view) override { return true; }
};

// The league as the next start finds it, after settling the reports of a stopped run.
Snapshot snapshot() {
    db::League league;
    league.openOrCreate();
    settleRunReports(league);
    return {testing::leagueBytes(league), testing::ledgerRows(league)};
}

struct Reports {
    std::string round, handCalc;
    bool operator==(const Reports&) const = default;
};

Reports reports(testing::TempDir& dir) {
    return {dir.read("Round.Prt"), dir.read("HandCalc.Prt")};
}

const Reports kLastWeek{"last week's rounds\r\n", "last week's handicaps\r\n"};

void writeLastWeek(testing::TempDir& dir) {
    dir.write("Round.Prt", kLastWeek.round);
    dir.write("HandCalc.Prt", kLastWeek.handCalc);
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
    return testing::runChild(
        [] {
            db::League league;
            league.openOrCreate();
            QuietYes yes;
            return RoundProcessor(league, yes).run() == RunOutcome::Processed ? 0 : 2;
        },
        delay);
}

TEST(CrashSafety, AKilledRunLeavesTheLeagueBeforeOrAfter) {
    testing::TempDir dir;
    {
        testing::LeagueFiles f;
        testing::buildLargeLeague(f.league);
    }
    const fs::path pristine = dir.path() / "pristine.mdb";
    fs::copy_file(db::kDatabaseName, pristine);
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 22;
    clock::setFixed(day);  // the children's reports carry the same date
    writeLastWeek(dir);
    const Snapshot before = snapshot();

    const auto full = runChild(std::chrono::microseconds(-1));
    const Snapshot after = snapshot();
    ASSERT_NE(before, after);
    ASSERT_EQ(after.first[3].size(), 0u);  // the rounds are gone
    ASSERT_TRUE(before.second.empty());
    ASSERT_GT(after.second.size(), 400u);  // the run, its rounds, matches and team weeks
    const Reports processed = reports(dir);
    ASSERT_NE(processed, kLastWeek);
    const std::string processedSet = dir.read("1.buf");
    ASSERT_FALSE(processedSet.empty());

    std::mt19937 random(20261222);
    std::uniform_int_distribution<long long> pick(0, full.count() * 11 / 10);
    int asBefore = 0, asAfter = 0;
    for (int i = 0; i < 20; ++i) {
        resetTo(pristine);
        writeLastWeek(dir);
        const auto delay = std::chrono::microseconds(pick(random));
        runChild(delay);
        const Snapshot now = snapshot();
        const bool isBefore = now == before, isAfter = now == after;
        EXPECT_TRUE(isBefore || isAfter) << "killed after " << delay.count() << " us";
        EXPECT_EQ(reports(dir), isAfter ? processed : kLastWeek)
            << "killed after " << delay.count() << " us";
        EXPECT_EQ(dir.read("1.buf"), isAfter ? processedSet : "")  // the set goes with the run
            << "killed after " << delay.count() << " us";
        for (const char* name : {kRunReports[0], kRunReports[1], "1.buf"}) {  // nothing aside
            EXPECT_FALSE(fs::exists(files::asideWriting(name))) << name;
            EXPECT_FALSE(fs::exists(files::asideFinished(name))) << name;
        }
        asBefore += isBefore;
        asAfter += isAfter;
    }
    // Both ends are reached, so the kills fell inside the run as well as around it.
    RecordProperty("before", asBefore);
    RecordProperty("after", asAfter);
    std::printf("full run %lld us; killed runs left %d before, %d after\n",
                static_cast<long long>(full.count()), asBefore, asAfter);
    EXPECT_GT(asBefore, 0);
    clock::setFixed(std::nullopt);
}

}  // namespace
}  // namespace ludrix::processing
