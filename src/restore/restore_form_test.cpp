#include "restore/restore_form.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "common/clock.h"
#include "ledger/ledger.h"
#include "platform/ui/headless.h"
#include "processing/backup_set.h"
#include "testing/processing_fixture.h"
#include "testing/season_league.h"
#include "testing/temp_dir.h"
#include "testing/test_league.h"

namespace ludrix {
namespace {

// A league with set 1 (title "Restored League", one player) and, after it, a second
// player and the title "Changed Since"; set 2 by hand, set 3 too short to be listed.
struct RestoreWindow : ::testing::Test {
    testing::TempDir dir;
    testing::LeagueFiles f;
    ui::Harness h;
    std::vector<std::vector<std::vector<uint8_t>>> atBackup;

    // The steps depend on their order: the clock is fixed before the backup so that its stamp is
    // known, and atBackup is taken before Bob and the new title are added.
    RestoreWindow() {
        std::tm t{};
        // tm counts years from 1900 and months from 0, so month 11 is December, as in stamp1.
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = 22;
        t.tm_hour = 19;
        t.tm_min = 30;
        clock::setFixed(t);
        f.add(testing::makePlayer(1, "Amy", 1, 5, 5));
        db::ConfigRecord cfg;
        cfg.Title = "Restored League";
        f.setConfig(cfg);
        processing::writeBackupSet(f.league);
        // Lets the clock run again, so that the fixed time reaches no further than the backup.
        clock::setFixed(std::nullopt);
        atBackup = testing::leagueBytes(f.league);
        f.add(testing::makePlayer(2, "Bob", 1, 5, 5));
        cfg.Title = "Changed Since";
        f.setConfig(cfg);
        std::string set2 = " 2. Date:12-23-2026  Time:08:00:00";
        // Padded to 400 bytes to get above the 200 that a set must exceed to be listed. Set 3
        // stays at 150, since the ten characters put in replace ten blanks.
        set2.resize(400, ' ');
        dir.write("2.buf", set2);
        dir.write("3.buf", std::string(150, ' ').replace(0, 10, " 3. Date:1"));
    }
    // The stamp of set 1 as the list shows it: without the set number, but with the blank before
    // "Date".
    std::string stamp1() const { return " Date:12-22-2026  Time:19:30:00"; }
};

TEST_F(RestoreWindow, LayoutAndList) {
    RestoreForm w(h.rt, f.league);
    w.show();
    EXPECT_EQ(w.name(), "FrmRestore");
    EXPECT_EQ(w.caption(), "Restore Backups");
    EXPECT_EQ((std::array{w.top(), w.left(), w.height(), w.width()}), (std::array{3, 10, 9, 68}));
    struct Expected {
        ui::Control* c;
        int top, left, height, width;
    };
    const Expected controls[] = {{&w.Label1, 1, 3, 1, 9},
                                 {&w.CmbDescription, 1, 12, 1, 54},
                                 {&w.CmdRestore, 3, 12, 3, 12},
                                 {&w.CmdExit, 3, 38, 3, 12}};
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.c->name());
        EXPECT_EQ((std::array{e.c->top(), e.c->left(), e.c->height(), e.c->width()}),
                  (std::array{e.top, e.left, e.height, e.width}));
    }
    EXPECT_EQ(w.Label1.caption(), "Restore");
    EXPECT_EQ(w.CmdRestore.caption(), "&Restore");
    EXPECT_EQ(w.CmdExit.caption(), "E&xit");
    ASSERT_EQ(w.CmbDescription.listCount(), 2);
    EXPECT_EQ(w.CmbDescription.list(0), " 1  12-22-2026 19:30:00");
    EXPECT_EQ(w.CmbDescription.list(1), " 2  12-23-2026 08:00:00");
}

TEST_F(RestoreWindow, RestoresTheChosenSetAndCloses) {
    RestoreForm w(h.rt, f.league);
    w.show();
    w.CmbDescription.setListIndex(0);
    h.click(w.CmdRestore);
    h.answer(ui::kYes);
    h.runUntilIdle();
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, "Changes made since this Backup will be lost!  Are you Sure?");
    EXPECT_EQ(h.dialogs()[0].title, "Double Check");
    EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(f.league.config.buf.Title, "Restored League");
    EXPECT_EQ(testing::leagueBytes(f.league), atBackup);
    EXPECT_EQ(h.rt.notice(), "League restored from backup set 1 of 12-22-2026 19:30");
}

// The set chosen by a part of its stamp is named in full; a restore that does not happen
// says nothing on the notice line.
TEST_F(RestoreWindow, TheNoticeNamesTheSetAsItsHeaderStamps) {
    RestoreForm w(h.rt, f.league);
    w.show();
    w.CmbDescription.setText("Date:12-22");
    h.click(w.CmdRestore);
    h.answer(ui::kYes);
    h.runUntilIdle();
    EXPECT_EQ(h.rt.notice(), "League restored from backup set 1 of 12-22-2026 19:30");

    RestoreForm again(h.rt, f.league);
    again.show();
    again.CmbDescription.setText(" Date:12-23-2026");  // set 2 holds only its header
    h.click(again.CmdRestore);
    h.answer(ui::kYes);
    h.answer(ui::kOk);
    h.runUntilIdle();
    EXPECT_EQ(h.messages().back(), "Corrupted Backup");
    EXPECT_EQ(h.rt.notice(), "");
}

// The texts also show how a set is matched: " Date:12-23-2026" finds set 2 without its time, while
// "12-22-2026" lacks the leading " Date:" and finds nothing.
TEST_F(RestoreWindow, NothingChangesWithoutYesOrAValidSet) {
    const auto before = testing::leagueBytes(f.league);
    struct Case {
        const char* text;
        std::vector<int> answers;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {" Date:12-22-2026  Time:19:30:00",
         {ui::kNo},
         {"Changes made since this Backup will be lost!  Are you Sure?"}},
        {"12-22-2026", {ui::kOk}, {"Invalid Restore Date/Time"}},
        {" Date:01-01-2020", {ui::kOk}, {"Invalid Restore Date/Time"}},
        // Set 2 is found, but it holds only a header and blanks.
        {" Date:12-23-2026",
         {ui::kYes, ui::kOk},
         {"Changes made since this Backup will be lost!  Are you Sure?", "Corrupted Backup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The harness outlives the single case, so the log is emptied to leave only this case's
        // messages for the comparison.
        h.rt.clearDialogLog();
        RestoreForm w(h.rt, f.league);
        w.show();
        w.CmbDescription.setText(c.text);
        h.click(w.CmdRestore);
        for (int a : c.answers) h.answer(a);
        h.runUntilIdle();
        EXPECT_EQ(h.messages(), c.messages);
        EXPECT_TRUE(w.loaded());
        EXPECT_EQ(f.league.config.buf.Title, "Changed Since");
        EXPECT_EQ(testing::leagueBytes(f.league), before);
        // The window is still open at this point, as just checked, and is closed by hand before
        // the next case opens its own.
        w.unload();
    }
}

TEST_F(RestoreWindow, ExitCloses) {
    RestoreForm w(h.rt, f.league);
    w.show();
    h.click(w.CmdExit);
    h.runUntilIdle();
    EXPECT_FALSE(w.loaded());
}

// The screen's rows, one a line.
std::string screenOf(const ui::Harness& h) {
    std::string all;
    for (const std::string& row : h.screenText()) all += row + "\n";
    return all;
}

// A league with two weeks processed, and the clock on a later day.
struct TwoWeeks : ::testing::Test {
    TwoWeeks() {
        EXPECT_EQ(season.playWeek(), processing::RunOutcome::Processed);
        EXPECT_EQ(season.playWeek(), processing::RunOutcome::Processed);
        testing::setDay(20);
    }
    testing::TestLeague t;
    testing::SeasonLeague season{t.league, 7};
};
using RestoreWindowLines = TwoWeeks;

// Sets of two runs, a new season and one the ledger does not know: each line names its
// number and, where the ledger knows, what it was taken before, whole within the window.
TEST_F(RestoreWindowLines, EachSetShowsItsNumberAndWhatItWasTakenBefore) {
    store::Database& db = t.league.database();
    {
        store::Transaction tx(db);
        ledger::startSeason(
            db, ledger::addSet(db, processing::writeSet(t.league), ledger::SetPurpose::NewSeason));
        tx.commit();
    }
    testing::setDay(21, 30);
    processing::writeBackupSet(t.league);
    clock::setFixed(std::nullopt);

    ui::Harness h;
    RestoreForm w(h.rt, t.league);
    w.show();
    const std::vector<std::string> lines = {
        " 1  03-01-2026 12:00:00  before the run of 03-01-2026",
        " 2  03-08-2026 12:00:00  before the run of 03-08-2026",
        " 3  03-21-2026 12:00:00  before New Season",
        " 4  03-22-2026 12:30:00",
    };
    EXPECT_EQ(w.CmbDescription.items(), lines);
    h.press(ui::key::F4);  // the list open below the box
    h.runUntilIdle();
    const std::string screen = screenOf(h);
    for (const std::string& line : lines) EXPECT_NE(screen.find(line), std::string::npos) << screen;

    // The first line restores the set of the first run: the ledger holds no run after it.
    h.press(ui::key::Escape);
    w.CmbDescription.setListIndex(0);
    h.click(w.CmdRestore);
    h.answer(ui::kYes);
    h.runUntilIdle();
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(ledger::runs(t.league.database()).empty());
    EXPECT_EQ(ledger::sets(t.league.database()).size(), 3u);  // the sets it knew
}

// A correction's set names the week it corrected, whole within the window.
TEST_F(RestoreWindowLines, ACorrectionsSetNamesTheWeekItCorrected) {
    store::Database& db = t.league.database();
    {
        store::Transaction tx(db);
        const long long set =
            ledger::addSet(db, processing::writeSet(t.league), ledger::SetPurpose::Correction);
        std::vector<ledger::RunRows> replayed;
        for (const ledger::Run& r : ledger::runs(db)) replayed.push_back(ledger::runRows(db, r.id));
        ledger::recordCorrection(db, set, replayed, {});
        tx.commit();
    }
    clock::setFixed(std::nullopt);
    ui::Harness h;
    RestoreForm w(h.rt, t.league);
    w.show();
    const std::string line = " 3  03-21-2026 12:00:00  before correcting 03-01-2026";
    ASSERT_EQ(w.CmbDescription.items().size(), 3u);
    EXPECT_EQ(w.CmbDescription.items()[2], line);
    h.press(ui::key::F4);
    h.runUntilIdle();
    EXPECT_NE(screenOf(h).find(line), std::string::npos) << screenOf(h);
}

}  // namespace
}  // namespace ludrix
