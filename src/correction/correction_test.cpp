#include "correction/correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/files.h"
#include "correction/cards.h"
#include "correction/changes.h"
#include "history/ledger_audit.h"
#include "processing/backup_set.h"
#include "processing/round_processor.h"
#include "processing/run_core.h"
#include "testing/ledger_snapshot.h"
#include "testing/season_league.h"
#include "testing/test_league.h"
#include "testing/wrong_card_league.h"

namespace ludrix::correction {
namespace {

using testing::leagueBytes;
using testing::ledgerRows;

std::vector<db::RoundRecord> cardsOf(const history::LeagueRecords& set) {
    std::vector<db::RoundRecord> cards;
    for (const auto& [id, bytes] : set.rounds) {
        db::RoundRecord r;
        db::unpack({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, r);
        cards.push_back(r);
    }
    return cards;
}

std::vector<ledger::RunRows> ledgerRunsFrom(db::League& league, long long first) {
    std::vector<ledger::RunRows> rows;
    for (const ledger::Run& r : ledger::runs(league.database())) {
        if (r.id >= first) rows.push_back(ledger::runRows(league.database(), r.id));
    }
    return rows;
}

template <class R>
void update(db::TableOf<R>& table, long long id, const std::function<void(R&)>& change) {
    table.setIndex("IDIndex");
    table.seekEqual({id});
    ASSERT_FALSE(table.eof());
    table.retrieve();
    change(table.buf);
    table.update();
}

// ---- the same cards give the same league -------------------------------------------------

struct UnchangedCards : ::testing::TestWithParam<unsigned> {
    testing::TestLeague t;
    testing::SeasonLeague season{t.league, GetParam()};
};

// A season with edits made by hand between the runs (a handicap set, a team renamed, a
// player added, the settings changed) and rounds entered for the coming run: replaying any
// week with its own cards gives back the league, the runs and the sets exactly, and applying
// it leaves every record and every run of the ledger as they were.
TEST_P(UnchangedCards, ReplayTheLeagueAndTheLedgerByteForByte) {
    for (int w = 0; w < 6; ++w) {
        ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
        if (w == 1) update<db::PlayerRecord>(t.league.player, 3, [](auto& p) { p.Handicap = 7.5; });
        if (w == 2)
            update<db::TeamRecord>(t.league.team, 2, [](auto& team) { team.Name = "Renamed"; });
        if (w == 3) t.addPlayer(99, "Newcomer Nell", 1, 12.25);
        if (w == 4) {
            db::ConfigRecord c = t.league.config.buf;
            c.HolePoints = 3;
            t.league.storeConfig(c);
        }
    }
    season.enterWeek();
    const auto records = leagueBytes(t.league);
    const auto runs = ledgerRows(t.league, testing::kLedgerRunTables);

    const std::vector<Week> weeks = pastWeeks(t.league);
    ASSERT_EQ(weeks.size(), 6u);
    for (const Week& week : weeks) {
        SCOPED_TRACE(weekName(week.run));
        ASSERT_EQ(week.refusal, "");
        const Preview p = preview(t.league, week, cardsOf(weekSet(t.league, week)));
        EXPECT_TRUE(p.after == p.before) << "the league comes back otherwise";
        EXPECT_EQ(p.runsAfter, p.runsBefore);
        EXPECT_EQ(p.runsBefore, ledgerRunsFrom(t.league, week.run.id));
        EXPECT_TRUE(p.patches.empty());
        EXPECT_FALSE(p.changesAnything());
        EXPECT_EQ(previewLines(p), std::vector<std::string>{"No changes."});
    }
    const Preview oldest =
        preview(t.league, weeks.back(), cardsOf(weekSet(t.league, weeks.back())));
    apply(t.league, oldest);
    EXPECT_EQ(leagueBytes(t.league), records);
    EXPECT_EQ(ledgerRows(t.league, testing::kLedgerRunTables), runs);
    EXPECT_TRUE(history::checkLedger(t.league).agrees);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UnchangedCards, ::testing::Values(1u, 4u, 7u, 21u));

// ---- a wrong card, worked out by hand ----------------------------------------------------

using testing::kFives;
using testing::kFours;

// The league of testing/wrong_card_league.h, two weeks processed.
struct WrongCard : ::testing::Test {
    testing::TestLeague t;
    void SetUp() override { testing::buildWrongCardLeague(t.league); }
    void TearDown() override { clock::setFixed(std::nullopt); }
    void enter(const std::array<int16_t, 9>& al, const std::array<int16_t, 9>& bo) {
        testing::enterMatch(t.league, al, bo);
    }
    Week firstWeek() { return pastWeeks(t.league).back(); }
    std::vector<db::RoundRecord> rightCards() { return testing::rightCards(); }
    // Restore Files of the set: the records and the runs as given, and the audit agrees.
    void expectRestored(int set, const std::vector<std::vector<std::vector<uint8_t>>>& records,
                        const std::vector<std::string>& runs) {
        ASSERT_EQ(processing::restoreBackupSet(t.league, set), processing::RestoreResult::Restored);
        EXPECT_EQ(leagueBytes(t.league), records);
        EXPECT_EQ(ledgerRows(t.league, testing::kLedgerRunTables), runs);
        EXPECT_TRUE(history::checkLedger(t.league).agrees);
    }
};

// Week 1 as it should have been: every hole halved (9 points each), the nets tied (1 team
// point each), Bo's handicap 0 instead of (9 + 0) / 2. Week 2 as first processed: Bo got
// 4 strokes (4.5 rounded to even) and won the four hardest holes, 13 points to 5, and the
// team match (2 points); replayed, no strokes, all halved again. Totals: 20 and 0 after
// week 1, 25 and 15 after week 2; replayed 10 and 10, 20 and 20.
TEST_F(WrongCard, ThePreviewListsExactlyWhatChangesWeekByWeek) {
    const Preview p = preview(t.league, firstWeek(), rightCards());
    const std::string w1 = "Week 1 of season 1 (03-01-2026): ",
                      w2 = "Week 2 of season 1 (03-08-2026): ";
    EXPECT_EQ(changeLines(p),
              (std::vector<std::string>{
                  w1 + "Al: points 18 -> 9, won -> halved",
                  w1 + "Bo: gross 45 -> 36, handicap 4.5 -> 0, points 0 -> 9, lost -> halved",
                  w1 + "Team 1 Aces: week points 20 -> 10, total points 20 -> 10",
                  w1 + "Team 2 Birdies: week points 0 -> 10, total points 0 -> 10, place 2 -> 1",
                  w2 + "Al: points 5 -> 9, lost -> halved",
                  w2 + "Bo: handicap 4.5 -> 0, points 13 -> 9, won -> halved",
                  w2 + "Team 1 Aces: week points 5 -> 10, total points 25 -> 20",
                  w2 + "Team 2 Birdies: week points 15 -> 10, total points 15 -> 20, place 2 -> 1",
                  "Now: Bo: handicap 4.5 -> 0",
              }));
    EXPECT_TRUE(p.changesAnything());
}

TEST_F(WrongCard, PreviewChangesNothing) {
    enter(kFours, kFours);  // the coming week's rounds
    const auto records = leagueBytes(t.league);
    const auto ledger = ledgerRows(t.league);
    const auto sets = files::list("*.buf");
    preview(t.league, firstWeek(), rightCards());
    EXPECT_EQ(leagueBytes(t.league), records);
    EXPECT_EQ(ledgerRows(t.league), ledger);
    EXPECT_EQ(files::list("*"), (std::vector<std::string>{"1.buf", "2.buf", "HandCalc.Prt",
                                                          "ludrix.mdb", "Round.Prt"}));
}

// Applied: the league and the ledger as replayed, the coming week's rounds as they were,
// the audit agrees; Restore Files of the set taken before it brings everything back.
TEST_F(WrongCard, ApplyStoresTheReplayAndRestoreFilesUndoesIt) {
    enter(kFours, kFours);
    const auto records = leagueBytes(t.league);
    const auto runs = ledgerRows(t.league, testing::kLedgerRunTables);
    const auto rounds = testing::storedRecords(t.league.round);
    testing::setDay(10);
    const Preview p = preview(t.league, firstWeek(), rightCards());
    const Applied applied = apply(t.league, p);
    EXPECT_EQ(applied.backupSet, 3);
    EXPECT_EQ(applied.problem, "");
    EXPECT_EQ(testing::storedRecords(t.league.round), rounds);
    std::vector<double> totals;
    for (const db::TeamRecord& team : testing::storedRecords(t.league.team)) {
        totals.push_back(team.TotalPoints);
    }
    EXPECT_EQ(totals, (std::vector<double>{20, 20}));
    EXPECT_EQ(testing::storedRecords(t.league.player)[1].Handicap, 0);
    EXPECT_EQ(ledgerRunsFrom(t.league, 1), p.runsAfter);
    const history::CheckResult check = history::checkLedger(t.league);
    EXPECT_TRUE(check.agrees) << check.difference;
    EXPECT_EQ(check.replayed, 2);
    const auto known = ledger::sets(t.league.database());
    ASSERT_EQ(known.size(), 3u);
    EXPECT_EQ(known.back().purpose, ledger::SetPurpose::Correction);
    EXPECT_EQ(known.back().correctedDate, "03-01-2026");
    expectRestored(applied.backupSet, records, runs);
}

// The set of a week the correction replayed holds that week as first processed: restoring
// it goes back to before the correction too.
TEST_F(WrongCard, RestoringTheSetOfAReplayedWeekGoesBackToBeforeTheCorrection) {
    const ledger::RunRows firstRun = ledger::runRows(t.league.database(), 1);
    const auto set2 = history::readRecords(files::readAll("2.buf"));
    ASSERT_TRUE(set2);
    testing::setDay(10);
    apply(t.league, preview(t.league, firstWeek(), rightCards()));
    ASSERT_EQ(processing::restoreBackupSet(t.league, 2), processing::RestoreResult::Restored);
    history::LeagueRecords now = history::leagueRecords(t.league, set2->header);
    EXPECT_TRUE(now == *set2);
    ASSERT_EQ(ledger::runs(t.league.database()).size(), 1u);
    EXPECT_EQ(ledger::runRows(t.league.database(), 1), firstRun);
    EXPECT_TRUE(history::checkLedger(t.league).agrees);
}

// Bo's handicap set by hand to 2 after week 1: the replayed week 2 gives him his 2 strokes
// as the first run did, and the preview says the hand edit wins over the replay's 0.
TEST_F(WrongCard, AHandSetHandicapBetweenTheWeeksStays) {
    // Week 2 again, with the edit made before it.
    ASSERT_EQ(processing::restoreBackupSet(t.league, 2), processing::RestoreResult::Restored);
    update<db::PlayerRecord>(t.league.player, 2, [](auto& bo) { bo.Handicap = 2; });
    testing::setDay(7);
    testing::YesToAll yes;
    ASSERT_EQ(processing::RoundProcessor(t.league, yes).run(), processing::RunOutcome::Processed);

    const Preview p = preview(t.league, firstWeek(), rightCards());
    ASSERT_EQ(p.weeks.size(), 2u);
    EXPECT_EQ(p.weeks[0].kept, (std::vector<KeptEdit>{{'P', 2, "Bo", "Handicap", "2", "0"}}));
    const auto strokesOf = [](const ledger::RunRows& rows, int player) {
        for (const ledger::Round& r : rows.rounds) {
            if (r.player == player) return r.strokes;
        }
        return -1;
    };
    EXPECT_EQ(strokesOf(p.runsAfter[1], 2), 2);
    EXPECT_EQ(strokesOf(p.runsBefore[1], 2), 2);
    EXPECT_NE(previewLines(p)[5].find("Bo: Handicap stays 2 as set by hand after this week "
                                      "(the replay gives 0)"),
              std::string::npos);
    apply(t.league, p);
    EXPECT_EQ(strokesOf(ledger::runRows(t.league.database(), 2), 2), 2);
}

// A new season after week 2 and a week of it: the correction of week 1 goes through the
// new season, whose standings at zero stay (the preview says they were set after that
// week, by hand or by New Season), and the handicaps go on as corrected.
TEST_F(WrongCard, ACorrectionGoesThroughANewSeason) {
    store::Database& db = t.league.database();
    testing::setDay(8);
    {  // New Season as the program begins one: a set, the standings at zero
        store::Transaction tx(db);
        ledger::startSeason(
            db, ledger::addSet(db, processing::writeSet(t.league), ledger::SetPurpose::NewSeason));
        for (int id : {1, 2}) {
            update<db::TeamRecord>(t.league.team, id, [](auto& team) {
                processing::clearWeek(team);
                team.TotalPoints = 0;
            });
        }
        tx.commit();
    }
    enter(kFours, kFours);
    testing::setDay(14);
    testing::YesToAll yes;
    ASSERT_EQ(processing::RoundProcessor(t.league, yes).run(), processing::RunOutcome::Processed);

    const Preview p = preview(t.league, firstWeek(), rightCards());
    ASSERT_EQ(p.weeks.size(), 3u);
    EXPECT_EQ(p.weeks[2].run.season, 2);
    EXPECT_EQ(p.weeks[2].run.week, 1);
    EXPECT_FALSE(p.weeks[0].newSeasonAfter);
    EXPECT_TRUE(p.weeks[1].newSeasonAfter);
    EXPECT_EQ(p.weeks[1].kept,
              (std::vector<KeptEdit>{{'T', 1, "Aces", "TotalPoints", "0", "20"},
                                     {'T', 2, "Birdies", "TotalPoints", "0", "20"}}));
    const std::vector<std::string> lines = changeLines(p);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Week 2 of season 1 (03-08-2026): Team 1 Aces: TotalPoints stays 0 as set "
                        "after this week (by hand or by New Season) (the replay gives 20)"),
              lines.end());
    // Season 2's first week: Bo on his 4 strokes won 13 to 5; corrected, on none, all halved.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Week 1 of season 2 (03-15-2026): Team 2 Birdies: week points 15 -> 10, "
                        "total points 15 -> 10"),
              lines.end());
    apply(t.league, p);
    EXPECT_TRUE(history::checkLedger(t.league).agrees);
    const std::vector<ledger::Run> runs = ledger::runs(db);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ((std::array{runs[2].season, runs[2].week}), (std::array{2, 1}));
    EXPECT_EQ(testing::storedRecords(t.league.team)[1].TotalPoints, 10);
}

TEST_F(WrongCard, CardsAndWeeksThatCannotBeReplayedAreRefused) {
    std::vector<db::RoundRecord> twice = rightCards();
    twice.push_back(twice.front());
    EXPECT_THROW(preview(t.league, firstWeek(), twice), CorrectionError);
    Week gone = firstWeek();
    gone.refusal = "the backup set of that week is no longer kept: BackUps Retained is 1";
    EXPECT_THROW(preview(t.league, gone, rightCards()), CorrectionError);
    // A card naming a course that does not exist: the run of that week does not go through.
    std::vector<db::RoundRecord> nowhere = rightCards();
    for (auto& card : nowhere) card.Courseid = 9;
    EXPECT_THROW(preview(t.league, firstWeek(), nowhere), history::ReplayError);
}

TEST_F(WrongCard, ApplyRefusesALeagueChangedSinceThePreview) {
    const Preview p = preview(t.league, firstWeek(), rightCards());
    update<db::PlayerRecord>(t.league.player, 1, [](auto& al) { al.Handicap = 3; });
    const auto records = leagueBytes(t.league);
    EXPECT_THROW(apply(t.league, p), CorrectionError);
    EXPECT_EQ(leagueBytes(t.league), records);
    EXPECT_EQ(files::list("*.buf"), (std::vector<std::string>{"1.buf", "2.buf"}));
}

// A second correction, of the week after the first one's: it replays the first's replayed
// history (the sets as corrected), the audit agrees with both, and restoring the second's
// set brings back the league as the first left it.
TEST_F(WrongCard, ACorrectionOfACorrectedHistoryBuildsOnIt) {
    testing::setDay(10);
    apply(t.league, preview(t.league, firstWeek(), rightCards()));
    const auto afterFirst = leagueBytes(t.league);
    const auto ledgerFirst = ledgerRows(t.league, testing::kLedgerRunTables);
    const Week second = pastWeeks(t.league).front();
    ASSERT_EQ(second.run.week, 2);
    // Al's week-2 card was 5 on the first hole.
    std::vector<db::RoundRecord> cards = cardsOf(weekSet(t.league, second));
    cards[0].Hole[0] = 5;
    const Preview p = preview(t.league, second, cards);
    EXPECT_TRUE(p.runsBefore.front() == ledgerRunsFrom(t.league, 2).front())
        << "the second correction starts from the first one's week 2";
    testing::setDay(11);
    const Applied applied = apply(t.league, p);
    const history::CheckResult check = history::checkLedger(t.league);
    EXPECT_TRUE(check.agrees) << check.difference;
    expectRestored(applied.backupSet, afterFirst, ledgerFirst);
}

// A change wider than a line of the preview (a report's page, the window) is broken where
// one of its items ends; nothing of it is lost.
TEST(PreviewLines, AWideChangeBreaksBetweenItsItems) {
    Preview p;
    WeekChanges week;
    week.run.week = 3;
    week.run.season = 1;
    week.run.date = "03-15-2026";
    week.teams.push_back({12, "The Thirty Character Team Name", 10.5, 12, 100.5, 102, 10, 9});
    week.kept.push_back({'P', 7, "Worthington-Smythe Alexandra", "Handicap", "12.35", "12.4"});
    p.weeks.push_back(week);
    const std::vector<std::string> lines = previewLines(p);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Week 3 of season 1 (03-15-2026)",
                  "  Team 12 The Thirty Character Team Name: week points 10.5 -> 12,",
                  "      total points 100.5 -> 102, place 10 -> 9",
                  "  Worthington-Smythe Alexandra: Handicap stays 12.35 as set by hand after",
                  "      this week (the replay gives 12.4)",
                  "",
              }));
}

// ---- cards from a file -------------------------------------------------------------------

CardRow row(int line, const std::string& player, const std::string& opponent,
            const std::string& course, const std::string& holes = "4") {
    CardRow r{line, player, opponent, course, {}};
    r.holes.fill(holes);
    return r;
}

TEST_F(WrongCard, CardsFromAFileAreTheCardsRoundEntryStores) {
    history::LeagueRecords week = weekSet(t.league, firstWeek());
    const Cards right = cardsFromRows(week, {row(2, "1", "2", "Fours"), row(3, "2", "1", "1")});
    EXPECT_EQ(right.refusals, std::vector<std::string>{});
    EXPECT_EQ(right.cards, rightCards());
    // Bo a substitute that week: he plays for the team of his card of that week.
    db::PlayerRecord bo;
    db::unpack(
        {reinterpret_cast<const uint8_t*>(week.players.at(2).data()), db::PlayerRecord::kLength},
        bo);
    bo.Team = 0;
    db::pack(bo,
             {reinterpret_cast<uint8_t*>(week.players.at(2).data()), db::PlayerRecord::kLength});
    EXPECT_EQ(cardsFromRows(week, {row(2, "1", "2", "Fours"), row(3, "2", "1", "Fours")}).cards,
              rightCards());
    // Without a card that week he has no team to play for.
    week.rounds.erase(2);
    EXPECT_EQ(cardsFromRows(week, {row(2, "2", "", "Fours")}).refusals,
              (std::vector<std::string>{"Line 2: Bo plays for no team and had no card that week: "
                                        "enter his card in Correct a Past Week, which asks for his "
                                        "team"}));
    EXPECT_EQ(
        cardsFromRows(week, {row(2, "1", "1", "Fours"), row(3, "1", "", "Fours", "")}).refusals,
        (std::vector<std::string>{"Line 3: player 1 has a card on line 2 already",
                                  "Line 2: A Player is not Allowed to Play against Himself"}));
}

// ---- the weeks offered ---------------------------------------------------------------------

TEST(PastWeeks, NewestFirstAndOnlyWhileTheirSetsAreKept) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 4);
    db::ConfigRecord c = t.league.config.buf;
    c.Bufiles = 3;
    t.league.storeConfig(c);
    for (int w = 0; w < 5; ++w) ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    const std::vector<Week> weeks = pastWeeks(t.league);
    ASSERT_EQ(weeks.size(), 5u);
    const auto played = ledger::roundsByCourse(t.league.database());
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(weeks[i].run.week, 5 - static_cast<int>(i));
        EXPECT_EQ(
            weeks[i].rounds,
            static_cast<int>(ledger::runRows(t.league.database(), weeks[i].run.id).rounds.size()));
        EXPECT_NE(weeks[i].courses.find("Course "), std::string::npos);
        EXPECT_EQ(
            weeks[i].refusal,
            i < 3 ? "" : "the backup set of that week is no longer kept: BackUps Retained is 3");
    }
}

}  // namespace
}  // namespace ludrix::correction
