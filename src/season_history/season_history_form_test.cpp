#include "season_history/season_history_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "history/history_report.h"
#include "history/ledger_audit.h"
#include "platform/ui/headless.h"
#include "season_history/season_history_records.h"
#include "testing/faulty_file_system.h"
#include "testing/season_league.h"
#include "testing/test_league.h"

namespace ludrix {
namespace {

std::string padded(std::string_view name) {
    return db::Text<30>(name).str();
}

// Four teams of three played for three weeks, and three players who have not played yet,
// whose names begin with other letters.
class HistoryWindow : public ::testing::Test {
protected:
    explicit HistoryWindow(processing::Recording recording = processing::Recording::Ledger)
        : season(t.league, 11, 4, 3) {
        for (int w = 0; w < 3; ++w)
            EXPECT_EQ(season.playWeek(recording), processing::RunOutcome::Processed);
        t.addPlayer(20, "Baker Bo", 1, 10);
        t.addPlayer(21, "baxter ben", 2, 12);
        t.addPlayer(22, "Adams Al", 3, 9);
    }
    void open(int rows = 25) {
        h = std::make_unique<ui::Harness>(rows, 80);
        form = std::make_unique<SeasonHistoryForm>(h->rt, t.league);
        form->show();
        h->runUntilIdle();
    }
    // Chooses the player of the list item with the name.
    void choose(std::string_view name) {
        const auto& items = form->LstNames.items();
        const auto at = std::find(items.begin(), items.end(), padded(name));
        ASSERT_NE(at, items.end()) << name;
        form->LstNames.setListIndex(static_cast<int>(at - items.begin()));
        h->runUntilIdle();
    }
    // Runs what is queued; true when a modal window waited for more, its screen kept.
    bool stalled() {
        try {
            h->runUntilIdle();
        } catch (const ui::ModalStall&) {
            return true;
        }
        return false;
    }
    std::string screen() const {
        std::string all;
        for (const std::string& row : h->screenText()) all += row + "\n";
        return all;
    }
    store::Database& db() { return t.league.database(); }

    testing::TestLeague t;
    testing::SeasonLeague season;
    std::unique_ptr<ui::Harness> h;
    std::unique_ptr<SeasonHistoryForm> form;
};

TEST_F(HistoryWindow, ItFitsTheSmallestScreenWithTheWeekColumnsWhole) {
    open(23);
    EXPECT_EQ(form->name(), "FrmHistory");
    EXPECT_EQ(form->caption(), "Season History");
    EXPECT_LE(form->top() + form->height(), 23);
    EXPECT_LE(form->left() + form->width(), 80);
    // Every line of either view, with the list's scroll bar, fits the list of weeks.
    EXPECT_LT(history::playerWeekHeading().size(),
              static_cast<std::size_t>(form->LstWeeks.width()));
    EXPECT_LT(history::teamWeekHeading().size(), static_cast<std::size_t>(form->LstWeeks.width()));
    EXPECT_NE(screen().find(history::playerWeekHeading()), std::string::npos) << screen();
    EXPECT_TRUE(form->OptPlayers.value());
    EXPECT_FALSE(form->CmdHow.enabled());
    EXPECT_FALSE(form->CmdReport.enabled());
}

// The list rule of the Players window: everyone in name order, narrowed by the letters
// typed in the name box (any case), a blank or a digit narrowing nothing; in the list a
// letter jumps to the next name beginning with it.
TEST_F(HistoryWindow, TheNameBoxNarrowsTheListAndALetterJumps) {
    open();
    const std::vector<std::string> all = form->LstNames.items();
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all[0], padded("Adams Al"));
    EXPECT_EQ(all, playersBeginning(t.league, "").items);
    form->TxtName.setFocus();
    h->type("bA");
    h->runUntilIdle();
    EXPECT_EQ(form->LstNames.items(),
              (std::vector<std::string>{padded("Baker Bo"), padded("baxter ben")}));
    h->type("1");
    h->runUntilIdle();
    EXPECT_EQ(form->LstNames.items().size(), 2u) << "a digit narrows nothing";
    form->LstNames.setFocus();  // the name box's focus lists everyone again when it returns
    form->TxtName.setFocus();
    h->runUntilIdle();
    EXPECT_EQ(form->LstNames.items(), all);
    form->LstNames.setFocus();
    h->type("P");
    h->runUntilIdle();
    EXPECT_EQ(form->LstNames.text(), padded("Player 1"));
    h->type("P");
    h->runUntilIdle();
    EXPECT_EQ(form->LstNames.text(), padded("Player 10"));
}

TEST_F(HistoryWindow, AChosenPlayersWeeksNewestFirst) {
    open();
    choose("Player 4");
    const std::vector<ledger::PlayerWeek> weeks = ledger::playerRounds(db(), 4);
    ASSERT_FALSE(weeks.empty());
    EXPECT_EQ(form->LstWeeks.items(),
              history::playerWeekLines(weeks, history::CourseNames(t.league)));
    EXPECT_EQ(form->LstWeeks.listIndex(), 0) << "the newest week chosen";
    EXPECT_TRUE(form->CmdHow.enabled());
    // A player without a week says so, and has nothing to explain.
    choose("Adams Al");
    EXPECT_EQ(form->LstWeeks.items(), std::vector<std::string>{"No week of the season's ledger."});
    EXPECT_FALSE(form->CmdHow.enabled());
    EXPECT_TRUE(form->CmdReport.enabled());
}

// Enter, a double click or How on a week: the week's text in a window of its own, which
// Esc closes, back to the week chosen.
TEST_F(HistoryWindow, HowAWeekCameAboutOnEnterDoubleClickOrHow) {
    open();
    choose("Player 4");
    const std::vector<ledger::PlayerWeek> weeks = ledger::playerRounds(db(), 4);
    ASSERT_GE(weeks.size(), 2u);
    form->LstWeeks.setFocus();
    h->press(ui::key::Down);  // the week before the newest
    h->press(ui::key::Return);
    ASSERT_TRUE(stalled());
    const ledger::PlayerWeek& week = weeks[weeks.size() - 2];
    const std::string how =
        history::howText(week, history::opponentRound(db(), week), history::CourseNames(t.league));
    const std::string shown = screen();
    EXPECT_NE(shown.find("How this came about"), std::string::npos) << shown;
    EXPECT_NE(shown.find(how.substr(0, how.find("\r\n"))), std::string::npos) << shown;
    EXPECT_NE(shown.find("Player:" + week.round.name), std::string::npos) << shown;

    h->doubleClickItem(form->LstWeeks, 0);
    ASSERT_TRUE(stalled());
    EXPECT_NE(screen().find("the run of " + weeks.back().run.date), std::string::npos) << screen();

    h->click(form->CmdHow);
    h->press(ui::key::Escape);
    EXPECT_FALSE(stalled());
    EXPECT_EQ(h->rt.activeForm(), form.get());
    EXPECT_EQ(h->rt.activeControl(), &form->LstWeeks);
}

TEST_F(HistoryWindow, TheTeamViewListsEachTeamsPointsAndPlaceByWeek) {
    open();
    h->alt('t');
    h->runUntilIdle();
    EXPECT_TRUE(form->OptTeams.value());
    EXPECT_FALSE(form->TxtName.enabled());
    EXPECT_EQ(form->LblColumns.caption(), history::teamWeekHeading());
    EXPECT_EQ(form->LstNames.items(), (std::vector<std::string>{"  1  Team 1", "  2  Team 2",
                                                                "  3  Team 3", "  4  Team 4"}));
    form->LstNames.setListIndex(2);
    h->runUntilIdle();
    const std::vector<ledger::TeamPlace> weeks = ledger::teamWeeks(db(), 3);
    ASSERT_EQ(weeks.size(), 3u);
    EXPECT_EQ(form->LstWeeks.items(), history::teamWeekLines(weeks));
    form->LstWeeks.setFocus();
    h->press(ui::key::Return);
    ASSERT_TRUE(stalled());
    EXPECT_NE(screen().find("team 3 (Team 3)"), std::string::npos) << screen();
    // Back to the players: the list of players again, nobody chosen.
    h->alt('p');
    h->runUntilIdle();
    EXPECT_EQ(form->LstNames.items().size(), 15u);
    EXPECT_TRUE(form->LstWeeks.items().empty());
}

TEST_F(HistoryWindow, ReportWritesTheChosenHistory) {
    open();
    choose("Player 4");
    h->alt('r');
    h->runUntilIdle();
    const std::string report = t.dir.read(history::kHistoryReport);
    EXPECT_NE(report.find("Season History of Player 4\r\n"), std::string::npos) << report;
    const auto weeks = ledger::playerRounds(db(), 4);
    EXPECT_NE(report.find("  1 " +
                          history::playerWeekLine(weeks.front(), history::CourseNames(t.league))),
              std::string::npos)
        << report;
    EXPECT_EQ(h->rt.notice(), "History.prt written: the season history of Player 4");
    // A disk that is full is said, and the old file stays.
    t.dir.write("History.prt", "old");
    {
        testing::FaultyFileSystem full;
        full.failAt(1, testing::Fault::DiskFull);
        UseFileSystem use(full);
        h->click(form->CmdReport);
        h->answer(ui::kOk);
        h->runUntilIdle();
        EXPECT_TRUE(full.failed());
    }
    ASSERT_FALSE(h->messages().empty());
    EXPECT_NE(h->messages().back().find("History.prt"), std::string::npos) << h->messages().back();
    EXPECT_EQ(t.dir.read("History.prt"), "old");
}

// A league played before the ledger: the window offers the rebuild, and says from which week
// the ledger is complete.
class HistoryWindowWithoutLedger : public HistoryWindow {
protected:
    HistoryWindowWithoutLedger() : HistoryWindow(processing::Recording::None) {}
};

TEST_F(HistoryWindowWithoutLedger, YesRebuildsTheLedgerNoLeavesItMissing) {
    ASSERT_TRUE(history::ledgerMissing(t.league));
    h = std::make_unique<ui::Harness>();
    form = std::make_unique<SeasonHistoryForm>(h->rt, t.league);
    h->answer(ui::kNo);
    form->show();
    h->runUntilIdle();
    ASSERT_EQ(h->dialogs().size(), 1u);
    EXPECT_EQ(h->dialogs()[0].title, "Season History");
    EXPECT_NE(h->dialogs()[0].text.find("Rebuild the ledger"), std::string::npos);
    EXPECT_TRUE(history::ledgerMissing(t.league));
    form->unload();
    form.reset();  // before its runtime goes

    h = std::make_unique<ui::Harness>();
    form = std::make_unique<SeasonHistoryForm>(h->rt, t.league);
    h->answer(ui::kYes);
    h->answer(ui::kOk);
    form->show();
    h->runUntilIdle();
    EXPECT_FALSE(history::ledgerMissing(t.league));
    EXPECT_EQ(ledger::runs(db()).size(), 3u);
    ASSERT_EQ(h->dialogs().size(), 2u);
    EXPECT_EQ(h->dialogs()[1].text, history::completenessText(db()));
    EXPECT_EQ(h->rt.notice(), "Ledger rebuilt: 3 runs replayed");
    choose("Player 4");
    EXPECT_EQ(form->LstWeeks.items().size(), ledger::playerRounds(db(), 4).size());
}

}  // namespace
}  // namespace ludrix
