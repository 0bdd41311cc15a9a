/*
 * Checks that the ledger gives back what was written to it and keeps its rules on seasons, weeks,
 * places, removal and version. Most tests build rows with sampleRows, write them through the
 * fixture's record and read them back with the ledger's queries; raw SQLite is used to look at
 * stored text and to force edits. A set has to be added first, because the run or season recorded
 * next is tied to the set's id. Recording fills in the run's season, week and id, so later
 * comparisons need the same object that was recorded.
 */
#include "ledger/ledger.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "testing/test_league.h"

namespace ludrix::ledger {
namespace {

const std::string kStamp1 = " Date:03-01-2026  Time:12:00:00";
const std::string kStamp2 = " Date:03-08-2026  Time:12:00:00";
const std::string kStamp3 = " Date:03-15-2026  Time:12:00:00";

// A run's rows with the values that are easy to lose on the way through SQL: PC letters,
// doubles and floats that only their shortest form gives back, lists empty and not tried.
RunRows sampleRows(const std::string& stamp, int setNumber) {
    RunRows rows;
    rows.run.setNumber = setNumber;
    rows.run.setStamp = stamp;
    // In these stamps the date takes the 10 characters from position 6 and the time the 8 from
    // position 23, so a stamp laid out differently would give wrong run rows.
    rows.run.date = stamp.substr(6, 10);
    rows.run.time = stamp.substr(23, 8);
    rows.run.settings = {2, 4, 1, 5, 80, 1, 0, 9};
    Round a;
    a.player = 7;
    // The literal is split because a hex escape takes in each hex digit after it: joined to
    // "bner", \x81 would be read as \x81b.
    a.name =
        "H\x81"
        "bner Greta";  // PC text: u with diaeresis
    a.team = 1;
    a.opponent = 8;
    a.course = 2;
    a.holes = {5, 3, 12, 4, 5, 4, 5, 6, 5};
    a.gross = 49;
    a.par = 36;
    a.strokes = 11;
    a.fullHandicap = 10;
    a.handicapBefore = 11.499;
    a.handicapAfter = 0.1 + 0.2;  // 0.30000000000000004
    a.used = {8, 12.8, 9.6, 0.1 + 0.2, -0.0};
    a.usedSum = 30.7f;
    // One high entry dropped from the five used: 30.7 - 12.8 leaves the sum 17.9 over 4 entries.
    // The empty list in lowDrops must read back as empty and not as nullopt, which b's reset lists
    // cover.
    a.highDrops = std::vector<float>{12.8f};
    a.lowDrops = std::vector<float>{};  // tried, none found
    a.sum = 17.9f;
    a.count = 4;
    // Position in rows.matches. Round b copies it, so both players' rounds lead to the one match.
    a.match = 0;
    Round b = a;
    b.player = 8;
    b.name = "Bob";
    b.opponent = 7;
    b.highDrops.reset();
    b.lowDrops.reset();
    b.sum = b.usedSum;  // without a drop, the sum and count of the entries used
    b.count = 5;
    b.handicapBefore = db::kNoValue;
    rows.rounds = {a, b};
    Match m;
    m.course = 2;
    m.a = {7, 1, 11, 38, {4, 3, 11, 3, 5, 4, 5, 5, 4}, 9.5f};
    m.b = {8, 2, 11, 38, {5, 3, 11, 4, 5, 4, 5, 6, 5}, 8.5f};
    rows.matches = {m};
    rows.teams = {{1, "Aces", 2, 80, 82, 7, 0, 2.0f, 1, 11.5, 33.25},
                  {2, "Birdies", 1, 82, 80, 8, 9, -1.0f, 1, 7.5, 33.25},
                  {3, "Condors", 0, 0, 0, 0, 0, -2.0f, 2, -2, 40}};
    return rows;
}

// GoogleTest builds the fixture anew for each test, so each starts with its own league and no
// ledger.
struct LedgerTest : ::testing::Test {
    testing::TestLeague t;
    store::Database& db() { return t.league.database(); }

    // Takes rows by reference because recordRun writes the run's season, week and id into them;
    // the tests compare those same rows with what the ledger returns.
    long long record(RunRows& rows, bool firstSet = true) {
        const long long set =
            addSet(db(), {rows.run.setNumber, rows.run.setStamp, firstSet}, SetPurpose::Run);
        recordRun(db(), rows, set);
        return rows.run.id;
    }
    void exec(const std::string& sql) {
        // ASSERT_EQ leaves only this helper, not the test that called it, and compiles only in a
        // function returning void.
        ASSERT_EQ(sqlite3_exec(db().handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db().handle());
    }
};

TEST_F(LedgerTest, ALeagueWithoutALedgerReadsEmpty) {
    EXPECT_FALSE(exists(db()));
    EXPECT_TRUE(runs(db()).empty());
    EXPECT_TRUE(sets(db()).empty());
    EXPECT_TRUE(playerRounds(db(), 7).empty());
    EXPECT_TRUE(teamWeeks(db(), 1).empty());
    EXPECT_EQ(currentSeason(db()), 1);
    EXPECT_FALSE(completeFrom(db()));
}

TEST_F(LedgerTest, ARunReadsBackAsItWasRecorded) {
    RunRows rows = sampleRows(kStamp1, 1);
    const long long id = record(rows);
    EXPECT_EQ(rows.run.season, 1);
    EXPECT_EQ(rows.run.week, 1);
    // Compares the whole struct, so a field lost or altered on the way through SQL fails here,
    // including the id and week that recordRun filled in.
    EXPECT_EQ(runRows(db(), id), rows);
    // The name is stored as the database's text: UTF-8.
    sqlite3_stmt* st = nullptr;
    // The result needs no check of its own: a failed prepare leaves st null, and stepping a null
    // statement does not return SQLITE_ROW.
    sqlite3_prepare_v2(db().handle(), "SELECT Name FROM LedgerName WHERE PlayerID = 7", -1, &st,
                       nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
              "H\xC3\xBC"
              "bner Greta");
    // Finalizing frees the text that sqlite3_column_text pointed to, so it comes after the
    // comparison.
    sqlite3_finalize(st);
}

TEST_F(LedgerTest, APlayersRoundsComeOldestFirstWithTheirRunAndMatch) {
    RunRows week1 = sampleRows(kStamp1, 1), week2 = sampleRows(kStamp2, 2);
    // Only gross changes; the holes still add up to 49. Reading 51 back shows that the stored
    // value is returned, not one worked out from the holes.
    week2.rounds[0].gross = 51;
    week2.matches[0].a.scores.fill(9);
    record(week1);
    record(week2);
    const std::vector<PlayerWeek> rounds = playerRounds(db(), 7);
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0].run, week1.run);
    EXPECT_EQ(rounds[1].run.week, 2);
    EXPECT_EQ(rounds[0].round, week1.rounds[0]);
    EXPECT_EQ(rounds[1].round.gross, 51);
    EXPECT_EQ(rounds[0].match, week1.matches[0]);
    // The lower score takes the hole and equal scores give "=": hole 1 is 4 against 5, so A; hole
    // 2 is 3 against 3.
    EXPECT_EQ(rounds[0].match.winners(), "A==A===AA");
    EXPECT_EQ(rounds[1].match.winners(), "BBABBBBBB");  // hole 3: 9 against 11
    EXPECT_EQ(playerRounds(db(), 8).size(), 2u);
    EXPECT_TRUE(playerRounds(db(), 9).empty());
    EXPECT_EQ(runOfWeek(db(), 1, 2), week2.run);
    EXPECT_FALSE(runOfWeek(db(), 1, 3));
    EXPECT_EQ(runsOfSeason(db(), 1).size(), 2u);
}

TEST_F(LedgerTest, ARoundKeepsThePlayersNameOfItsRun) {
    RunRows w1 = sampleRows(kStamp1, 1), w2 = sampleRows(kStamp2, 2), w3 = sampleRows(kStamp3, 3);
    w2.rounds[0].name = "Greta Hubner";  // renamed after week 1
    w3.rounds[0].name = "Greta Hubner";
    // Pointers, so that record fills in the originals; their ids are needed below.
    for (RunRows* w : {&w1, &w2, &w3}) record(*w);
    const std::vector<PlayerWeek> rounds = playerRounds(db(), 7);
    ASSERT_EQ(rounds.size(), 3u);
    EXPECT_EQ(rounds[0].round.name, w1.rounds[0].name);
    EXPECT_EQ(rounds[1].round.name, "Greta Hubner");
    EXPECT_EQ(rounds[2].round.name, "Greta Hubner");
    EXPECT_EQ(runRows(db(), w1.run.id), w1);
    EXPECT_EQ(runRows(db(), w3.run.id), w3);
    // A name is kept once for the runs that share it.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db().handle(), "SELECT count(*) FROM LedgerName", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 3);  // Greta twice, Bob once
    sqlite3_finalize(st);
    // Removing week 2 on takes the new name with it.
    removeFrom(db(), w2.run.id, 99);
    // Only week 1 is left, so back() is its round. No season was started in this test, so the set
    // id 99 passed to removeFrom has none to take back.
    EXPECT_EQ(playerRounds(db(), 7).back().round.name, w1.rounds[0].name);
}

TEST_F(LedgerTest, ATeamsPlaceIsOneMoreThanTheTeamsAheadOfIt) {
    RunRows rows = sampleRows(kStamp1, 1);
    record(rows);
    // The teams come back in the order they were recorded, not by place: Aces are first here
    // though they stand second.
    const std::vector<TeamPlace> week = teamsOfRun(db(), rows.run.id);
    ASSERT_EQ(week.size(), 3u);
    // Condors 40 ahead; Aces and Birdies level on 33.25 share second place.
    EXPECT_EQ(week[0].week, rows.teams[0]);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array{week[0].place, week[1].place, week[2].place}), (std::array{2, 2, 1}));
    ASSERT_EQ(teamWeeks(db(), 3).size(), 1u);
    EXPECT_EQ(teamWeeks(db(), 3)[0].place, 1);
    // The same places from the rows alone, for a run the ledger does not hold.
    EXPECT_EQ(places(rows.teams), (std::vector<int>{2, 2, 1}));
}

TEST_F(LedgerTest, WeeksCountWithinASeasonAndANewSeasonStartsAgain) {
    // Week 3 uses set number 4 because the new season's set takes number 3.
    RunRows w1 = sampleRows(kStamp1, 1), w2 = sampleRows(kStamp2, 2), w3 = sampleRows(kStamp3, 4);
    record(w1);
    record(w2);
    startSeason(db(), addSet(db(), {3, kStamp2, false}, SetPurpose::NewSeason));
    EXPECT_EQ(currentSeason(db()), 2);
    record(w3);
    // Season and week in pairs: 1/1, 1/2, then 2/1, since the first run after startSeason counts
    // from week 1 again.
    EXPECT_EQ((std::array{w1.run.season, w1.run.week, w2.run.season, w2.run.week, w3.run.season,
                          w3.run.week}),
              (std::array{1, 1, 1, 2, 2, 1}));
    const std::vector<KnownSet> known = sets(db());
    ASSERT_EQ(known.size(), 4u);
    EXPECT_EQ(known[3].purpose, SetPurpose::Run);
    EXPECT_EQ(known[2].purpose, SetPurpose::NewSeason);
    // A new season's set has no run, so the field is empty, while the set after it names the run
    // it was made for.
    EXPECT_FALSE(known[2].run);
    EXPECT_EQ(known[3].run, w3.run.id);
    EXPECT_EQ(known[3].runDate, "03-15-2026");
}

TEST_F(LedgerTest, RemovingFromARunTakesItsSuccessorsAndLaterSeasonsButKeepsTheSets) {
    RunRows w1 = sampleRows(kStamp1, 1), w2 = sampleRows(kStamp2, 2), w3 = sampleRows(kStamp3, 3);
    record(w1);
    // The season starts before w2 is recorded, so w2 and w3 are weeks 1 and 2 of season 2. Passing
    // this set's id to removeFrom takes back the season along with the runs.
    const long long season2 = addSet(db(), {9, kStamp1, false}, SetPurpose::NewSeason);
    startSeason(db(), season2);
    record(w2);
    record(w3);
    removeFrom(db(), w2.run.id, season2);
    // Run is qualified because inside a test body the plain name finds the member function Run of
    // testing::Test.
    EXPECT_EQ(runs(db()), std::vector<ledger::Run>{w1.run});
    EXPECT_EQ(currentSeason(db()), 1);
    EXPECT_TRUE(playerRounds(db(), 7).size() == 1 && teamWeeks(db(), 1).size() == 1);
    EXPECT_EQ(sets(db()).size(), 4u);
    // The next run takes the week after the last one kept.
    RunRows again = sampleRows(kStamp3, 5);
    record(again);
    EXPECT_EQ(again.run.week, 2);
    // A removed run's id is given out again, so an id kept from before a removal may name a
    // different run afterwards.
    EXPECT_EQ(again.run.id, w2.run.id);
}

TEST_F(LedgerTest, CompleteFromTheStartOrFromTheFirstRunItSaw) {
    {
        RunRows rows = sampleRows(kStamp1, 1);
        record(rows, true);  // the league's first set: nothing before it
        EXPECT_FALSE(completeFrom(db()));
    }
    testing::TestLeague other;
    store::Database& db2 = other.league.database();
    RunRows rows = sampleRows(kStamp2, 3);
    // The set is marked as not the league's first, so earlier weeks may be missing and the ledger
    // counts as complete only from this run.
    recordRun(db2, rows, addSet(db2, {3, kStamp2, false}, SetPurpose::Run));
    EXPECT_EQ(completeFrom(db2), rows.run.id);
    // Removing that run: complete from the next one recorded.
    removeFrom(db2, rows.run.id, 99);
    EXPECT_EQ(completeFrom(db2), rows.run.id);
    setCompleteFrom(db2, std::nullopt);
    EXPECT_FALSE(completeFrom(db2));
}

TEST_F(LedgerTest, AFileHoldsTheNewestSetOfItsNumber) {
    addSet(db(), {1, kStamp1, true}, SetPurpose::Run);
    addSet(db(), {2, kStamp2, false}, SetPurpose::NewSeason);
    addSet(db(), {1, kStamp3, false}, SetPurpose::Unknown);  // 1.buf written again
    const std::vector<KnownSet> known = sets(db());
    // findSet needs both number and stamp to match, and only the newest set of a number counts:
    // number 1 answers to kStamp3 but no longer to kStamp1.
    ASSERT_TRUE(findSet(known, 1, kStamp3));
    EXPECT_EQ(findSet(known, 1, kStamp3)->purpose, SetPurpose::Unknown);
    EXPECT_FALSE(findSet(known, 1, kStamp1));  // the older set of number 1 is gone
    EXPECT_EQ(findSet(known, 2, kStamp2)->purpose, SetPurpose::NewSeason);
    EXPECT_FALSE(findSet(known, 2, kStamp1));
    EXPECT_FALSE(findSet(known, 3, kStamp1));
}

TEST_F(LedgerTest, ALedgerOfAnotherVersionIsNeitherReadNorWritten) {
    RunRows rows = sampleRows(kStamp1, 1);
    record(rows);
    exec("UPDATE LedgerInfo SET Version = 2");
    // Two reads and one write, each of which must throw before it uses the tables.
    for (const auto& use :
         std::vector<std::function<void()>>{[&] { runs(db()); }, [&] { playerRounds(db(), 7); },
                                            [&] {
                                                addSet(db(), {2, kStamp2, false}, SetPurpose::Run);
                                            }}) {
        try {
            use();
            ADD_FAILURE() << "used a ledger of version 2";
        } catch (const store::StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("has the version 2"), std::string::npos)
                << e.what();
        }
    }
    exec("UPDATE LedgerInfo SET Version = 1");
    // Still the one set from record: the refused addSet left no row behind.
    EXPECT_EQ(sets(db()).size(), 1u);
}

TEST_F(LedgerTest, TheTablesRefuseValuesOfAnotherType) {
    RunRows rows = sampleRows(kStamp1, 1);
    // The edits need rows to act on; an UPDATE that touches no row breaks no constraint and would
    // succeed.
    record(rows);
    for (const char* edit :
         {"UPDATE LedgerRound SET Gross = 'many'", "UPDATE LedgerRun SET Week = 0",
          "UPDATE LedgerMatch SET PointsA = NULL", "UPDATE LedgerSet SET Purpose = 'lunch'"}) {
        SCOPED_TRACE(edit);
        EXPECT_NE(sqlite3_exec(db().handle(), edit, nullptr, nullptr, nullptr), SQLITE_OK);
    }
}

TEST(StampTime, DateAndTimeOfAStampAndTheirCalendarOrder) {
    const auto t = stampTime(kStamp1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->date, "03-01-2026");
    EXPECT_EQ(t->time, "12:00:00");
    EXPECT_FALSE(stampTime(" Date:1"));
    // "Tame" is as long as "Time", so the length and positions fit and only the label can give the
    // stamp away.
    EXPECT_FALSE(stampTime(" Date:03-01-2026  Tame:12:00:00"));
    // Text order puts December 2025 after March 2026; calendar order does not.
    EXPECT_LT(calendarKey(" Date:12-31-2025  Time:23:59:59"), calendarKey(kStamp1));
    EXPECT_LT(calendarKey(kStamp1), calendarKey(" Date:03-01-2026  Time:12:00:01"));
}

}  // namespace
}  // namespace ludrix::ledger
