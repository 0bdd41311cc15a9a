#include "history/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/files.h"
#include "processing/backup_set.h"
#include "testing/golden_league.h"
#include "testing/season_league.h"
#include "testing/test_league.h"

namespace ludrix::history {
namespace {

// The league's records as a set holds them, without the header.
std::string leagueRecords(db::League& league) {
    return processing::setBytes("", processing::readSetRecords(league), league)
        .substr(processing::kBackupHeaderLength);
}

SetLeague setOf(int number) {
    const auto set = readSetLeague(files::readAll(processing::backupFileName(number)));
    if (!set) throw std::runtime_error("set " + std::to_string(number) + " does not read");
    return *set;
}

ledger::SetWritten named(int number) {
    const std::string header = files::readPrefix(processing::backupFileName(number), 100);
    return {number, processing::backupStamp(header).value_or(""), false};
}

// What only the ledger gives a run.
ledger::RunRows asRecorded(ledger::RunRows rows, const ledger::Run& run) {
    rows.run.id = run.id;
    rows.run.season = run.season;
    rows.run.week = run.week;
    return rows;
}

struct Replay : ::testing::TestWithParam<unsigned> {
    testing::TestLeague t;
    testing::SeasonLeague season{t.league, GetParam()};
};

TEST_P(Replay, TheNewestRunLeavesExactlyTheLeagueAndRowsOfTheRun) {
    constexpr int kWeeks = 5;
    for (int w = 0; w < kWeeks; ++w)
        ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    const std::vector<ledger::Run> runs = ledger::runs(t.league.database());
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kWeeks));
    const auto files = t.dir.files();

    const Replayed newest = replay(setOf(kWeeks), named(kWeeks));
    EXPECT_EQ(newest.league.substr(0, 100),
              files.at(std::to_string(kWeeks) + ".buf").substr(0, 100));
    EXPECT_TRUE(newest.league.substr(100) == leagueRecords(t.league))
        << "the replay does not leave the league the run left";
    EXPECT_EQ(asRecorded(newest.rows, runs.back()),
              ledger::runRows(t.league.database(), runs.back().id));

    // Every earlier run too: its rows, and the players the next set holds.
    for (int w = 1; w < kWeeks; ++w) {
        SCOPED_TRACE(w);
        const Replayed r = replay(setOf(w), named(w));
        EXPECT_EQ(asRecorded(r.rows, runs[w - 1]),
                  ledger::runRows(t.league.database(), runs[w - 1].id));
        const auto after = readSetLeague(r.league);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->players, setOf(w + 1).players);
        EXPECT_EQ(after->courses, setOf(w + 1).courses);
    }
    // Nothing of the league folder changed.
    EXPECT_EQ(t.dir.files(), files);
}

// A run replayed on the records it works on (weekRecords) leaves them as the replay of the
// whole set does, with the same rows, and the replay of the whole set leaves the other
// players as they were: they are no part of the run. A replay week after week on one
// scratch league (become) gives each week's run as the replay of its own set does.
TEST_P(Replay, ARunOnTheRecordsItWorksOnIsTheRunOfTheWholeLeague) {
    constexpr int kWeeks = 4;
    for (int w = 0; w < kWeeks; ++w)
        ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    const auto first = readRecords(files::readAll("1.buf"));
    ASSERT_TRUE(first);
    WeekReplay onward(*first, 1);
    for (int n = 1; n <= kWeeks; ++n) {
        SCOPED_TRACE(n);
        const auto whole = readRecords(files::readAll(processing::backupFileName(n)));
        ASSERT_TRUE(whole);
        const LeagueRecords used = weekRecords(*whole);
        EXPECT_LT(used.players.size(), whole->players.size());
        WeekReplay all(*whole, n), part(used, n);
        const ledger::SetWritten set = named(n);
        if (n > 1) onward.become(*whole);
        const ledger::RunRows rows = all.run(set);
        EXPECT_EQ(part.run(set), rows);
        EXPECT_EQ(onward.run(set), rows);
        EXPECT_TRUE(onward.league() == all.league());
        for (const RecordKind& kind : recordKinds()) {
            for (const auto& [id, record] : part.league().*kind.records) {
                EXPECT_EQ((all.league().*kind.records).at(id), record) << kind.type << id;
            }
        }
        for (const auto& [id, record] : all.league().players) {
            if (!used.players.contains(id)) {
                EXPECT_EQ(record, whole->players.at(id)) << id;
            }
        }
        EXPECT_EQ(setBytes(all.league()), replay(setOf(n), set).league);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Replay, ::testing::Values(1u, 4u, 7u, 8u, 21u));

// The golden files' league: a substitute, three players on a team, one and none on others.
TEST(ReplayGolden, TheGoldenRunReplaysByteForByte) {
    testing::TempDir dir;
    testing::setDay(0);
    testing::LeagueFiles f;
    testing::buildGoldenLeague(f);
    testing::YesToAll yes;
    ASSERT_EQ(processing::RoundProcessor(f.league, yes).run(), processing::RunOutcome::Processed);
    clock::setFixed(std::nullopt);
    const Replayed r = replay(setOf(1), named(1));
    EXPECT_TRUE(r.league.substr(100) == leagueRecords(f.league));
    const auto runs = ledger::runs(f.league.database());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(asRecorded(r.rows, runs[0]), ledger::runRows(f.league.database(), runs[0].id));
}

TEST(ReplayCards, ChangedCardsAreScoredInsteadOfTheSetsOwn) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 4);
    ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    SetLeague set = setOf(1);
    ASSERT_FALSE(set.rounds.empty());
    db::RoundRecord& card = set.rounds.front();
    card.Hole = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    const Replayed changed = replay(set, named(1));
    const Replayed own = replay(setOf(1), named(1));
    EXPECT_NE(changed.rows, own.rows);
    bool found = false;
    for (const ledger::Round& r : changed.rows.rounds) {
        if (r.player != card.Playerid) continue;
        found = true;
        EXPECT_EQ(r.gross, 81);
        EXPECT_EQ(r.holes, (std::array<int, 9>{9, 9, 9, 9, 9, 9, 9, 9, 9}));
    }
    EXPECT_TRUE(found);
    // The set's bytes come back as they were read.
    EXPECT_EQ(setBytes(setOf(1)), files::readAll("1.buf"));
}

TEST(ReplayErrors, ASetThatCannotBeReplayedSaysWhy) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 4);
    ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    EXPECT_FALSE(readSetLeague(files::readAll("1.buf").substr(0, 150)));  // cut short

    SetLeague twice = setOf(1);
    twice.players.push_back(twice.players.front());  // a player number twice
    EXPECT_THROW(replay(twice, named(1)), ReplayError);

    SetLeague unknownCourse = setOf(1);
    unknownCourse.rounds.front().Courseid = 77;
    try {
        replay(unknownCourse, named(1));
        ADD_FAILURE() << "replayed a round on a course that does not exist";
    } catch (const ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find("File Incompatability on Courses"), std::string::npos)
            << e.what();
    }
}

TEST(SetPurposeGuess, ARunsSetHasTheWeekClearedAndASeasonsFirstNoPoints) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 4);
    ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    EXPECT_TRUE(looksTakenBeforeRun(setOf(1)));
    EXPECT_TRUE(beginsSeason(setOf(1)));
    EXPECT_TRUE(looksTakenBeforeRun(setOf(2)));
    EXPECT_FALSE(beginsSeason(setOf(2)));
    // A set of the league as the last run left it (a new season's) shows that week.
    processing::writeBackupSet(t.league);
    EXPECT_FALSE(looksTakenBeforeRun(setOf(3)));
}

}  // namespace
}  // namespace ludrix::history
