#include "correction_window/correction_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/clock.h"
#include "correction/changes.h"
#include "platform/ui/headless.h"
#include "processing/backup_set.h"
#include "testing/test_league.h"
#include "testing/wrong_card_league.h"

namespace ludrix {
namespace {

// The league of a wrong card found three weeks later (testing/wrong_card_league.h).
class CorrectionWindow : public ::testing::Test {
protected:
    CorrectionWindow() {
        testing::buildWrongCardLeague(t.league, 3);
        testing::setDay(20);
    }
    ~CorrectionWindow() override { clock::setFixed(std::nullopt); }

    correction::Week firstWeek() { return correction::pastWeeks(t.league).back(); }

    void open() {
        form = std::make_unique<CorrectionForm>(h.rt, t.league, firstWeek());
        form->show();
        h.runUntilIdle();
    }

    // Bo's card as it should have been: chosen by his first letter, then the quick score.
    void rightCard() {
        form->TxtName1.setFocus();
        h.type("B444444444");
        h.runUntilIdle();
        h.type("36");
        h.alt('U');
        h.runUntilIdle();
    }

    testing::TestLeague t;
    ui::Harness h;
    std::unique_ptr<CorrectionForm> form;
};

TEST_F(CorrectionWindow, TheWeeksCardsOpenInRoundEntryInOldMode) {
    open();
    EXPECT_EQ(form->caption(), "Correct Week 1 of season 1 (03-01-2026)");
    EXPECT_TRUE(form->OptUpdate.value());
    EXPECT_EQ(form->LstPlayers[1]->items(),
              (std::vector<std::string>{db::Text<30>("Al").str(), db::Text<30>("Bo").str()}));
    // Bo's card recalled, as Round Entry recalls a stored match.
    form->TxtName1.setFocus();
    h.type("B");
    h.runUntilIdle();
    EXPECT_EQ(form->TxtTotal1.text(), " 45");
    EXPECT_EQ(form->TxtName2.text(), db::Text<30>("Al").str());
    // The seven commands in one row, within the window.
    int left = 0;
    for (const ui::CommandButton* b :
         {&form->CmdAdd, &form->CmdUpdate, &form->CmdDelete, &form->CmdClear, &form->CmdPreview,
          &form->CmdApply, &form->CmdExit}) {
        EXPECT_EQ(b->top(), 18) << b->caption();
        EXPECT_GT(b->left(), left) << b->caption();
        left = b->left() + b->width();
    }
    EXPECT_LE(left, 78);
    EXPECT_EQ(form->CmdExit.caption(), "Cance&l");
}

// Cancel, or No to Apply's question, leaves the league and its folder as they were: the
// changed card lives in the scratch league only.
TEST_F(CorrectionWindow, CancelAndNoLeaveEverythingAsItWas) {
    const auto before = t.dir.files();
    open();
    rightCard();
    h.alt('Y');
    h.answer(ui::kNo);
    h.runUntilIdle();
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].title, "Double Check");
    EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_TRUE(form->loaded());
    h.alt('L');
    h.runUntilIdle();
    EXPECT_FALSE(form->loaded());
    EXPECT_FALSE(form->applied());
    EXPECT_EQ(t.dir.files(), before);
}

// Preview: the replay of the three weeks, Correction.prt written, the changes shown; the
// progress line is gone once it is done.
TEST_F(CorrectionWindow, PreviewWritesCorrectionPrtAndShowsTheChanges) {
    open();
    rightCard();
    h.alt('P');
    h.press(ui::key::Escape);  // closes the preview
    h.runUntilIdle();
    EXPECT_TRUE(h.dialogs().empty()) << h.dialogs()[0].text;
    const std::string report = t.dir.read("Correction.prt");
    EXPECT_NE(report.find("Correction of week 1 of season 1 (03-01-2026)"), std::string::npos);
    EXPECT_NE(
        report.find("  Bo: gross 45 -> 36, handicap 4.5 -> 0, points 0 -> 9, lost -> halved\r\n"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("Week 3 of season 1 (03-15-2026)\r\n"), std::string::npos);
    EXPECT_EQ(h.rt.notice(), "");
    // Nothing stored: Bo's team still won week 3 on his strokes, 15 points to 5.
    EXPECT_EQ(testing::storedRecords(t.league.team)[1].WeekPoints, 15);
}

// Apply, Yes: stored, said on the notice line, the window closed.
TEST_F(CorrectionWindow, ApplyStoresTheCorrection) {
    open();
    rightCard();
    h.alt('Y');
    h.answer(ui::kYes);
    h.runUntilIdle();
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text,
              "Apply the correction of week 1 of season 1 (03-01-2026)?  A backup set of the "
              "league as it stands is written first: Restore Files takes the correction back.");
    EXPECT_FALSE(form->loaded());
    EXPECT_TRUE(form->applied());
    EXPECT_EQ(h.rt.notice(),
              "Week 1 of season 1 (03-01-2026) corrected; Restore Files, set 4, takes it back");
    EXPECT_LE(h.rt.notice().size(), 78u);
    // Week 3 replayed: no strokes for Bo, every hole halved.
    const std::vector<db::TeamRecord> teams = testing::storedRecords(t.league.team);
    EXPECT_EQ(teams[0].WeekPoints, 10);
    EXPECT_EQ(teams[1].WeekPoints, 10);
}

TEST_F(CorrectionWindow, TheWeeksOwnCardsHaveNothingToApply) {
    open();
    h.alt('Y');
    h.answer(ui::kOk);
    h.runUntilIdle();
    EXPECT_EQ(h.messages(), std::vector<std::string>{
                                "The cards are the week's own: the correction changes nothing."});
    EXPECT_TRUE(form->loaded());
}

// The changes scroll: the list has the focus, and Page Down moves on a page at a time.
TEST(CorrectionPreviewWindow, TheChangesScrollAndEscCloses) {
    ui::Harness h;
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) lines.push_back("line " + std::to_string(i));
    CorrectionPreviewForm w(h.rt, "Correction of week 1", lines, "Written to Correction.prt.");
    w.show();
    h.runUntilIdle();
    EXPECT_EQ(h.rt.activeControl(), &w.LstChanges);
    EXPECT_NE(h.screenRow(2).find("line 0"), std::string::npos);
    h.press(ui::key::PageDown);  // to the bottom of the page
    h.press(ui::key::PageDown);  // and the next page
    h.runUntilIdle();
    EXPECT_EQ(w.LstChanges.listIndex(), 28);
    EXPECT_GT(w.LstChanges.topIndex(), 0);
    EXPECT_EQ(h.screenRow(2).find("line 0"), std::string::npos);
    h.press(ui::key::Escape);
    h.runUntilIdle();
    EXPECT_FALSE(w.loaded());
}

TEST_F(CorrectionWindow, TheListOffersTheWeeksWhoseSetsAreKept) {
    db::ConfigRecord c = t.league.config.buf;
    c.Bufiles = 2;
    t.league.storeConfig(c);
    testing::enterMatch(t.league, testing::kFours, testing::kFours);
    testing::setDay(21);
    testing::YesToAll yes;
    ASSERT_EQ(processing::RoundProcessor(t.league, yes).run(), processing::RunOutcome::Processed);
    CorrectWeeksForm w(h.rt, t.league);
    w.show();
    h.runUntilIdle();
    EXPECT_EQ(w.LstWeeks.items(),
              (std::vector<std::string>{"Week 4 of season 1 (03-22-2026)  Fours  2 rounds",
                                        "Week 3 of season 1 (03-15-2026)  Fours  2 rounds",
                                        "Week 2 of season 1 (03-08-2026)  Fours  2 rounds"}));
    EXPECT_EQ(w.LstWeeks.listIndex(), 0);
    EXPECT_EQ(w.LblNotOffered.caption(),
              "Not offered: the week of 03-01-2026: the backup set of that week is no longer "
              "kept: BackUps Retained is 2.");
    EXPECT_TRUE(w.CmdOpen.enabled());
    h.press(ui::key::Escape);
    h.runUntilIdle();
    EXPECT_FALSE(w.loaded());
}

// A league with backup sets from before the ledger: nothing to offer, and what to do.
TEST(CorrectWeeksWindow, ALeagueWithoutItsLedgerSaysHowToMakeIt) {
    testing::TestLeague t;
    ui::Harness h;
    t.addTeam(1, "Aces");
    t.addPlayer(1, "Al", 1, 0);
    processing::writeBackupSet(t.league);
    CorrectWeeksForm w(h.rt, t.league);
    w.show();
    h.runUntilIdle();
    EXPECT_EQ(w.LstWeeks.listCount(), 0);
    EXPECT_FALSE(w.CmdOpen.enabled());
    EXPECT_EQ(w.LblNotOffered.caption(),
              "The season's ledger is missing: \"ludrix history --rebuild\" makes it from the "
              "backup sets.");
}

}  // namespace
}  // namespace ludrix
