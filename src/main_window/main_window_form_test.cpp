#include "main_window/main_window_form.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <regex>

#include "common/clock.h"
#include "platform/ui/headless.h"
#include "players/players_form.h"
#include "processing/backup_set.h"
#include "restore/restore_form.h"
#include "testing/leftovers.h"
#include "testing/older_league.h"
#include "testing/temp_dir.h"
#include "testing/test_league.h"
#include "testing/wrong_card_league.h"
#include "undo/steps.h"

namespace ludrix {
namespace {

using ui::Harness;

class MainWindow : public ::testing::Test {
protected:
    // The order of these members matters: the folder comes first so that it outlives the league
    // file in it, and the window comes last because it holds references to the runtime and the
    // league.
    testing::TempDir dir;
    Harness h;
    db::League league;
    MainWindowForm main{h.rt, league};
};

TEST_F(MainWindow, AFirstStartCreatesTheLeagueAndShowsTheMenuBar) {
    // Without this check a file already in the folder would let the test pass although nothing was
    // created.
    ASSERT_FALSE(std::filesystem::exists("ludrix.mdb"));
    main.show();
    h.runUntilIdle();
    EXPECT_TRUE(std::filesystem::exists("ludrix.mdb"));
    ASSERT_TRUE(league.isOpen());
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Marlowby Golf League");
    // Row 0 carries the window's title and row 1 the menu bar; the captions are sought without the
    // & that the menu entries carry.
    const std::string bar = h.screenRow(1);
    for (const char* caption :
         {"Files", "Rounds", "Generate Reports", "Edit/Print Reports", "Utilities", "Help"})
        EXPECT_NE(bar.find(caption), std::string::npos) << caption;
    EXPECT_NE(h.screenRow(0).find("Ludrix"), std::string::npos);
}

// The start removes what a killed program left, and nothing of the user's.
TEST_F(MainWindow, TheStartRemovesTheTemporaryFilesOfAStoppedProgram) {
    {
        db::League made;
        made.openOrCreate();
    }
    testing::writeLeftovers(dir);
    main.show();
    h.runUntilIdle();
    ASSERT_TRUE(league.isOpen());
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(testing::present(dir, testing::kLeftoverFiles), std::vector<std::string>{});
    EXPECT_EQ(testing::present(dir, testing::kLookAlikeFiles), testing::kLookAlikeFiles);
}

TEST_F(MainWindow, TheStartUpNoticeIsSeenOnTheWindow) {
    main.show();
    h.runUntilIdle();
    // The screen is read with no runUntilIdle in between, so the notice has to be drawn by the
    // time the call returns.
    main.ShowNotice("Creating Ludrix DataBase...One Moment Please.");
    EXPECT_NE(h.screenRow(1).find("Creating Ludrix DataBase...One Moment Please."),
              std::string::npos);
    EXPECT_EQ(main.menuBar().items.size(), 6u);  // the menu is back afterwards
}

TEST_F(MainWindow, TheMenuTreeHasItsNamesAndCaptions) {
    struct Entry {
        const char* name;
        const char* caption;
    };
    const std::vector<std::pair<Entry, std::vector<Entry>>> tree = {
        {{"mnuFILES", "&Files"},
         {{"mnuFilesCourses", "&Courses"},
          {"mnuFilePlayers", "&Players"},
          {"mnuFileTeams", "&Teams"},
          {"mnuFilesExit", "E&xit Ludrix"}}},
        {{"mnuRounds", "&Rounds"},
         {{"mnuRoundsEntry", "&Enter Rounds"},
          {"mnuRoundsProcess", "&Process Rounds"},
          {"mnuRoundsCorrect", "&Correct a Past Week..."}}},
        {{"mnuGen", "&Generate Reports"},
         {{"mnuGenStats", "&Last Round Stats"},
          {"mnuGenLabels", "L&abels"},
          {"mnuGenSchedule", "&Schedule"},
          {"mnuGenPlayers", "&Players"},
          {"mnuGenHandicap", "&Handicap"},
          {"mnuGenTeams", "&Teams"},
          {"mnuGenHistory", "Season H&istory"},
          {"mnuGenExport", "E&xport (CSV, HTML)"}}},
        {{"mnuEditMain", "&Edit/Print Reports"}, {{"mnuEdit", "&Report Editor"}}},
        {{"mnuUtil", "&Utilities"},
         {{"mnuUtilRestore", "&Restore Files"},
          {"mnuUtilConfig", "&Configuration"},
          {"mnuControl", "&Screen Control"},
          {"mnuUtilMemory", "&Display Memory"},
          {"mnuUtilImport", "&Import Players"},
          {"mnuUtilNewSeason", "&New Season"},
          {"mnuUtilUndo", "&Undo"},
          {"mnuUtilRedo", "R&edo"}}},
        {{"mnuHelpMain", "&Help"}, {{"mnuHelp", "&OnLine Help"}}},
    };
    const ui::Menu& bar = main.menuBar();
    ASSERT_EQ(bar.items.size(), tree.size());
    for (size_t i = 0; i < tree.size(); ++i) {
        const ui::Menu& top = bar.items[i];
        EXPECT_EQ(top.name, tree[i].first.name);
        EXPECT_EQ(top.caption, tree[i].first.caption);
        // Top-level entries only open their drop-downs; Utilities sets Undo and Redo as its
        // opens.
        EXPECT_EQ(static_cast<bool>(top.onClick), top.name == "mnuUtil") << top.name;
        ASSERT_EQ(top.items.size(), tree[i].second.size()) << top.name;
        for (size_t j = 0; j < top.items.size(); ++j) {
            EXPECT_EQ(top.items[j].name, tree[i].second[j].name);
            EXPECT_EQ(top.items[j].caption, tree[i].second[j].caption);
            EXPECT_TRUE(top.items[j].onClick) << top.items[j].name;
        }
    }
}

// The windows of the menu: the entry's letters, the window's name and its help topic.
struct MenuWindow {
    char menu, item;
    const char* form;
    const char* topic;
};
constexpr MenuWindow kMenuWindows[] = {
    {'F', 'C', "Courses", "Courses"},
    {'F', 'P', "Players", "Players"},
    {'F', 'T', "Teams", "Teams"},
    {'R', 'E', "Round", "Round Entry"},
    {'G', 'A', "Labels", "Labels"},
    {'G', 'S', "Schedule", "Schedule"},
    {'G', 'I', "FrmHistory", "Season History"},
    {'E', 'R', "FrmEdit", "Report Editor"},
    {'U', 'R', "FrmRestore", "Backups and Restore"},
    {'U', 'C', "Config", "Configuration"},
    {'U', 'S', "frmControlPanel", "Control Panel"},
    {'H', 'O', "frmHelpMain", "Using Help"},
};

// The main window's menu (whatever window is active), then the entry.
void openFromMenu(Harness& h, const MenuWindow& w) {
    h.backend.press(ui::key::F10);
    h.runUntilIdle();
    h.type(std::string{w.menu, w.item});
    h.runUntilIdle();
}

TEST_F(MainWindow, EachWindowOpensFromItsMenuEntry) {
    main.show();
    h.runUntilIdle();
    for (const MenuWindow& w : kMenuWindows) {
        SCOPED_TRACE(w.form);
        openFromMenu(h, w);
        ASSERT_NE(h.rt.activeForm(), nullptr);
        EXPECT_EQ(h.rt.activeForm()->name(), w.form);
        h.press(ui::key::F4, ui::kCtrlMask);  // closes it again, without a question
        h.runUntilIdle();
        EXPECT_EQ(h.rt.activeForm(), &main);
    }
    EXPECT_TRUE(h.dialogs().empty());
}

// F1 opens the help on the topic of the window in front, from any window (the main
// window's is the contents); in the help window it shows how to use the help.
TEST_F(MainWindow, F1OpensTheHelpOnTheTopicOfTheWindowInFront) {
    main.show();
    h.runUntilIdle();
    h.press(ui::key::F1);
    h.runUntilIdle();
    ASSERT_NE(h.rt.activeForm(), nullptr);
    EXPECT_EQ(h.rt.activeForm()->caption(), "Help: Contents");
    h.press(ui::key::F4, ui::kCtrlMask);
    for (const MenuWindow& w : kMenuWindows) {
        SCOPED_TRACE(w.form);
        openFromMenu(h, w);
        h.press(ui::key::F1);
        h.runUntilIdle();
        ASSERT_NE(h.rt.activeForm(), nullptr);
        EXPECT_EQ(h.rt.activeForm()->name(), "frmHelpMain");
        EXPECT_EQ(h.rt.activeForm()->caption(), std::string("Help: ") + w.topic);
        h.press(ui::key::F1);
        h.runUntilIdle();
        EXPECT_EQ(h.rt.activeForm()->caption(), "Help: Using Help");
        h.press(ui::key::F4, ui::kCtrlMask);  // the help window
        if (std::string(w.form) != "frmHelpMain") h.press(ui::key::F4, ui::kCtrlMask);
        h.runUntilIdle();
        EXPECT_EQ(h.rt.activeForm(), &main);
    }
    EXPECT_TRUE(h.dialogs().empty());
}

// Over a window that waits modally, the help is modal too, so that it takes the keys and
// the mouse until it is closed.
TEST_F(MainWindow, F1OverAModalWindowShowsTheHelpModally) {
    main.show();
    h.runUntilIdle();
    RestoreForm restore(h.rt, league);
    h.press(ui::key::F1);
    try {
        restore.showModal();
        ADD_FAILURE() << "the restore window did not wait";
    } catch (const ui::ModalStall& e) {
        EXPECT_STREQ(e.what(), "window 'Help: Backups and Restore' waits for input");
    }
}

// Undo and Redo in the Utilities menu say what they would do and are greyed when there is
// nothing; what they do shows in the open windows at once.
TEST_F(MainWindow, UndoAndRedoFromTheMenu) {
    main.show();
    h.runUntilIdle();
    // F10 first: Alt+U would press the Players window's Update.
    auto utilities = [&] {
        h.press(ui::key::F10);
        h.type("U");
    };
    auto captions = [&] {
        utilities();  // the drop-down opens and its entry sets the items
        h.press(ui::key::Escape);
        h.runUntilIdle();
        const ui::Menu& util = *main.menuBar().find("mnuUtil");
        std::vector<std::pair<std::string, bool>> shown;
        for (const char* name : {"mnuUtilUndo", "mnuUtilRedo"}) {
            const ui::Menu& item = *const_cast<ui::Menu&>(util).find(name);
            shown.emplace_back(item.caption, item.enabled);
        }
        return shown;
    };
    using Shown = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(captions(), (Shown{{"&Undo", false}, {"R&edo", false}}));

    h.alt('F');
    h.type("P");
    h.runUntilIdle();
    auto* players = dynamic_cast<PlayersForm*>(h.rt.activeForm());
    ASSERT_NE(players, nullptr);
    h.type("Smith & Sons");
    h.press(ui::key::Tab);
    h.alt('A');
    h.runUntilIdle();
    ASSERT_EQ(players->LstPlayers.listCount(), 1);
    EXPECT_EQ(captions(), (Shown{{"&Undo: Add player Smith && Sons", true}, {"R&edo", false}}));

    utilities();
    h.type("U");
    h.runUntilIdle();
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(league.player.table().count(), 0);
    EXPECT_EQ(players->LstPlayers.listCount(), 0);  // the open window shows it at once
    EXPECT_EQ(h.rt.notice(), "Undone: Add player Smith & Sons");
    EXPECT_EQ(captions(), (Shown{{"&Undo", false}, {"R&edo: Add player Smith && Sons", true}}));

    utilities();
    h.type("E");
    h.runUntilIdle();
    EXPECT_EQ(league.player.table().count(), 1);
    EXPECT_EQ(players->LstPlayers.listCount(), 1);

    // Changed since by another program: refused with the reason, nothing changed.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open("ludrix.mdb", &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE Player SET Phone = '555'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    utilities();
    h.type("U");
    h.answer(ui::kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_EQ(h.messages()[0].rfind("Cannot undo Add player Smith & Sons: its records have been "
                                    "changed since",
                                    0),
              0u)
        << h.messages()[0];
    EXPECT_EQ(league.player.table().count(), 1);
}

TEST_F(MainWindow, TheMemoryMessageHasItsThreeLabelledLines) {
    main.show();
    h.runUntilIdle();
    EXPECT_TRUE(std::regex_match(main.MemoryText(),
                                 std::regex("Far Memory: [0-9]+\r\nStack Space: [0-9]+\r\n"
                                            "Current Form: [0-9]+")))
        << main.MemoryText();
    // Alt+U opens Utilities and D picks Display Memory; the OK has to be waiting before the run in
    // which the message box comes up.
    h.alt('U');
    h.type("D");
    h.answer(ui::kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.messages().size(), 1u);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(h.messages()[0].rfind("Far Memory: ", 0), 0u);
}

// Exit through the menu and closing the window by its frame end the program the same way.
TEST_F(MainWindow, ExitAndClosingTheWindowEndTheProgram) {
    // A runtime that has ended is of no use for a second start, so each pass builds its own
    // folder, runtime, league and window; the fixture's window is never shown here.
    for (bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "menu" : "Ctrl+F4");
        testing::TempDir folder;
        Harness run;
        db::League l;
        MainWindowForm window(run.rt, l);
        window.show();
        run.runUntilIdle();
        ASSERT_TRUE(l.isOpen());
        if (byMenu) {
            run.alt('F');
            run.type("X");
        } else {
            run.press(ui::key::F4, ui::kCtrlMask);
        }
        run.runUntilIdle();
        EXPECT_TRUE(run.rt.ended());
        EXPECT_FALSE(l.isOpen());
        // Leaving on purpose gives status 0; 1 is kept for a start that failed.
        EXPECT_EQ(window.exitStatus(), 0);
    }
}

// Plain text is no SQLite file, so start-up shows one message naming the file and ends with status
// 1, with no restore window in between.
TEST_F(MainWindow, AFileThatIsNotALeagueIsRefusedAndLeftAlone) {
    dir.write("ludrix.mdb", "this is a text file, not a league\r\n");
    h.answer(ui::kOk);
    main.show();
    h.runUntilIdle();
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_NE(h.messages()[0].find("ludrix.mdb"), std::string::npos) << h.messages()[0];
    EXPECT_TRUE(h.rt.ended());
    EXPECT_EQ(main.exitStatus(), 1);
    // The same text must come back, which shows that the refused file was not overwritten by a new
    // league.
    EXPECT_EQ(dir.read("ludrix.mdb"), "this is a text file, not a league\r\n");
}

// ---- a league file damaged or edited from outside ------------------------------------------

void rawExec(const std::string& sql) {
    // Goes to the file through SQLite itself, past the typed records of the store, so it can leave
    // values there that a record could not hold. A failed assertion returns from this helper only;
    // its caller goes on.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open("ludrix.mdb", &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

// A league of four players with backup set 1 (when asked for), then changed from outside.
void makeLeague(bool withBackup, const std::string& edit) {
    {
        db::League l;
        l.openOrCreate();
        for (int id = 1; id <= 4; ++id) {
            l.player.buf = db::PlayerRecord{};
            l.player.buf.ID = static_cast<int16_t>(id);
            l.player.buf.Name = "Player " + std::to_string(id);
            l.player.insert();
        }
        if (withBackup) processing::writeBackupSet(l);
        l.close();
    }
    if (edit.empty()) {
        std::filesystem::resize_file("ludrix.mdb", 0);  // the league lost, its name left
    } else {
        // Only a file of the older form takes such an edit.
        testing::makeOlderLeague();
        rawExec(edit);
    }
}

// Counts without opening the league, so no start-up check takes part. The table name is joined
// into the text because an SQL parameter can stand for a value only.
long long rawCount(const char* table) {
    sqlite3* h = nullptr;
    sqlite3_open("ludrix.mdb", &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &st, nullptr);
    sqlite3_step(st);
    long long n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
}

// One start on an edited file: what was changed, what the user does about it, and how the start
// must end.
struct StartCase {
    const char* what;
    const char* edit;
    bool backup;
    bool restore;         // choose the set and Restore, else Exit the restore window
    const char* message;  // in the first message
    bool goesOn;          // the program goes on after it
};

TEST_F(MainWindow, ADamagedOrEditedLeagueOffersTheRestoreWindowFirst) {
    const std::string blobName = "UPDATE Player SET Name = CAST(Name AS BLOB) WHERE ID = 4";
    const std::string blobConfig = "UPDATE Config SET RcdType = CAST(RcdType AS BLOB)";
    const std::string unfit = "UPDATE Player SET Team = 70000 WHERE ID = 3";
    const std::vector<StartCase> cases = {
        {"key as BLOB, restored", blobName.c_str(), true, true, "field Name of Player 4", true},
        {"key as BLOB, not restored", blobName.c_str(), true, false, "is damaged", false},
        {"key as BLOB, no backup set", blobName.c_str(), false, false, "no backup set", false},
        {"Config key as BLOB", blobConfig.c_str(), true, false, "field RcdType of Config X", false},
        {"value too large, not restored", unfit.c_str(), true, false, "Player 3: the field Team",
         true},
        {"value too large, no backup set", unfit.c_str(), false, false, "no backup set", true},
        {"empty file, restored", "", true, true, "ludrix.mdb is damaged: it is empty", true},
        {"empty file, no backup set", "", false, false, "no backup set", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir caseDir;
        makeLeague(c.backup, c.edit);
        const std::string before = caseDir.read("ludrix.mdb");
        Harness run;
        db::League l;
        MainWindowForm window(run.rt, l);
        run.answer(ui::kOk);
        if (c.backup) {
            if (c.restore) {
                run.press(ui::key::Down);  // the first set into the combo box
                run.alt('r');
                run.answer(ui::kYes);
            } else {
                run.alt('x');
            }
        }
        window.show();
        run.runUntilIdle();
        ASSERT_FALSE(run.messages().empty());
        EXPECT_NE(run.messages()[0].find(c.message), std::string::npos) << run.messages()[0];
        EXPECT_EQ(run.messages()[0].find("SQLite"), std::string::npos) << run.messages()[0];
        EXPECT_EQ(run.rt.ended(), !c.goesOn);
        EXPECT_EQ(window.exitStatus(), c.goesOn ? 0 : 1);
        EXPECT_EQ(l.isOpen(), c.goesOn);
        if (c.restore) {
            ASSERT_TRUE(l.isOpen());
            l.player.setIndex("NameIndex");
            l.player.seekEqual({std::string("Player 4")});
            EXPECT_FALSE(l.player.eof());
        } else if (!c.goesOn) {
            EXPECT_EQ(caseDir.read("ludrix.mdb"), before);
        } else {
            // Going on with the older file: saved in a set of its own, then brought up to date.
            EXPECT_FALSE(l.needsUpgrade());
            EXPECT_TRUE(std::filesystem::exists(c.backup ? "2.buf" : "1.buf"));
        }
        l.close();
        const bool leftEmpty = *c.edit == '\0' && !c.restore;
        EXPECT_EQ(rawCount("Config"), leftEmpty ? 0 : 1);
    }
}

// A wrong card found three weeks later (testing/wrong_card_league.h), corrected from the
// menu: the week chosen, Bo's card entered as it was, Apply; Restore Files of the set taken
// before the correction brings the league back as it was.
TEST_F(MainWindow, AWrongCardIsCorrectedFromTheMenuAndRestoreFilesUndoesIt) {
    {
        db::League made;
        made.openOrCreate();
        testing::buildWrongCardLeague(made, 3);
    }
    testing::setDay(20);
    main.show();
    h.runUntilIdle();
    const auto before = testing::leagueBytes(league);
    h.press(ui::key::F10);
    h.type("RC");              // Rounds, Correct a Past Week...
    h.press(ui::key::End);     // the oldest week
    h.press(ui::key::Return);  // Open
    h.type("B444444444");      // Bo, and his card as he played it
    h.type("36");
    h.alt('U');
    h.alt('Y');  // Apply
    h.answer(ui::kYes);
    h.runUntilIdle();
    EXPECT_EQ(h.rt.activeForm(), &main);
    EXPECT_EQ(h.rt.notice(),
              "Week 1 of season 1 (03-01-2026) corrected; Restore Files, set 4, takes it back");
    const auto corrected = testing::storedRecords(league.team);
    EXPECT_EQ(corrected[0].WeekPoints, 10);
    EXPECT_EQ(corrected[1].WeekPoints, 10);

    h.press(ui::key::F10);
    h.type("UR");  // Utilities, Restore Files
    h.runUntilIdle();
    auto* restore = dynamic_cast<RestoreForm*>(h.rt.activeForm());
    ASSERT_NE(restore, nullptr);
    ASSERT_EQ(restore->CmbDescription.listCount(), 4);
    EXPECT_EQ(restore->CmbDescription.list(3),
              " 4  03-21-2026 12:00:00  before correcting 03-01-2026");
    restore->CmbDescription.setListIndex(3);
    h.click(restore->CmdRestore);
    h.answer(ui::kYes);
    h.runUntilIdle();
    EXPECT_EQ(testing::leagueBytes(league), before);
    clock::setFixed(std::nullopt);
}

}  // namespace
}  // namespace ludrix
