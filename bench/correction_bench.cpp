// The preview of a correction ten weeks back (100 teams, 400 round records a week, one card
// changed in the oldest week), at each league size, against its floor: the ten processing
// runs of the same league that first processed those weeks, each as Process Rounds runs it
// (its week's rounds entered beforehand, outside the time). The preview replays the ten
// weeks twice on scratch leagues in memory (as first processed, which the hand edits are
// measured against, and as corrected) and carries the edits from week to week; it must
// stay within 1.3 times the floor, and within 2 seconds at 1,000 players and 10 at 10,000.
// Before it is timed, the floor is checked to leave the league as the ten weeks did.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/clock.h"
#include "correction/correction.h"
#include "processing/round_processor.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace {

using namespace ludrix;
namespace fs = std::filesystem;

constexpr double kBar = 1.3;
constexpr int kWeeks = 10;

double secondsBar(int players) {
    return players > 1000 ? 10 : 2;
}

// The ten weeks processed in the current folder from the pristine league, each run timed.
double processWeeks(const fs::path& pristine, const std::vector<db::RoundRecord>& rounds) {
    for (const auto& e : fs::directory_iterator(fs::current_path())) fs::remove_all(e.path());
    fs::copy_file(pristine, db::kDatabaseName);
    db::League league;
    league.openOrCreate();
    bench::YesToRuns yes;
    double seconds = 0;
    for (int w = 0; w < kWeeks; ++w) {
        if (w > 0) bench::enterRounds(league, rounds);
        bench::atWeek(w);
        processing::RunOutcome outcome{};
        seconds +=
            bench::secondsOf([&] { outcome = processing::RoundProcessor(league, yes).run(); });
        if (outcome != processing::RunOutcome::Processed)
            throw std::runtime_error("a week did not process");
    }
    return seconds;
}

void benchSize(int players, const bench::Options& o, bench::Results& results) {
    testing::TempDir dir;
    const fs::path root = fs::current_path(), weeks = root / "weeks", floor = root / "floor";
    const fs::path pristine = root / "pristine.mdb";
    std::vector<db::RoundRecord> rounds;
    {
        fs::create_directory(weeks);
        fs::current_path(weeks);
        db::League league;
        league.openOrCreate();
        bench::buildLeague(league, {players, 400});
        bench::setBackUpsRetained(league, 20);
        rounds = bench::roundRecords(league);
        league.close();
        fs::copy_file(db::kDatabaseName, pristine);
    }
    fs::create_directory(floor);
    fs::current_path(floor);
    processWeeks(pristine, rounds);
    fs::copy(floor, weeks, fs::copy_options::overwrite_existing | fs::copy_options::recursive);

    fs::current_path(weeks);
    db::League league;
    league.openOrCreate();
    bench::enterRounds(league, rounds);  // the coming week's rounds, kept as they are
    const std::vector<correction::Week> past = correction::pastWeeks(league);
    if (past.size() != kWeeks || !past.back().refusal.empty()) {
        throw std::runtime_error("the oldest of the ten weeks cannot be corrected");
    }
    std::vector<db::RoundRecord> cards = correction::roundsOf(league);
    cards.front().Hole[0] += 1;  // the wrong card
    int replayed = 0;
    const auto preview = [&] {
        fs::current_path(weeks);
        return bench::secondsOf([&] {
            replayed =
                static_cast<int>(correction::preview(league, past.back(), cards).runsAfter.size());
        });
    };
    const auto processed = [&] {
        fs::current_path(floor);
        return processWeeks(pristine, rounds);
    };
    const bench::Timing t = bench::timeEach(std::max(3, o.repetitions / 5), preview, processed);
    clock::setFixed(std::nullopt);
    if (replayed != kWeeks) throw std::runtime_error("the preview did not replay the ten weeks");
    results.add({"correction preview, 10 weeks back", players, t, bench::Bar::Ratio, kBar});
    results.add({"correction preview, 10 weeks back (ms)", players, t, bench::Bar::Milliseconds,
                 secondsBar(players) * 1000});
    fs::current_path(root);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        bench::Results results(o);
        for (int players : o.sizes) benchSize(players, o, results);
        return results.finish();
    });
}
