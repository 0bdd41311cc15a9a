/*
 * Drives the main window through a headless harness, with no real terminal. The tests feed it keys
 * and prepared answers, let it run until idle, and then check screen rows, logged dialogs, the
 * league's state and the files on disk. The menu tree is also compared directly, without showing
 * the window. Showing the window is what loads it and opens the league, so checks on the league
 * come after show and runUntilIdle.
 */
#include "ludrix/ludrix_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/ui/headless.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

using ui::Harness;

// Members are built in the order declared and destroyed in reverse. The folder comes first, so
// relative names such as ludrix.mdb fall inside it, and the window goes before the league and
// runtime it refers to.
class MainWindow : public ::testing::Test {
protected:
    testing::TempDir dir;
    Harness h;
    db::League league;
    Ludrix main{h.rt, league};
};

TEST_F(MainWindow, AFirstStartCreatesTheLeagueAndShowsTheMenuBar) {
    // Proves that the file found later was made by this start and not left over from before.
    ASSERT_FALSE(std::filesystem::exists("ludrix.mdb"));
    main.show();
    h.runUntilIdle();
    EXPECT_TRUE(std::filesystem::exists("ludrix.mdb"));
    // An assertion that stops the test, since the configuration read next means something only
    // when the league is open.
    ASSERT_TRUE(league.isOpen());
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Marlowby Golf League");
    // The window starts at row 0 and is 3 rows high. Its frame with the title takes row 0, which
    // leaves row 1 for the menu bar.
    const std::string bar = h.screenRow(1);
    for (const char* caption :
         {"Files", "Rounds", "Generate Reports", "Edit/Print Reports", "Utilities", "Help"})
        EXPECT_NE(bar.find(caption), std::string::npos) << caption;
    EXPECT_NE(h.screenRow(0).find("Ludrix"), std::string::npos);
}

TEST_F(MainWindow, TheStartUpNoticeIsSeenOnTheWindow) {
    main.show();
    h.runUntilIdle();
    main.ShowNotice("Creating Ludrix DataBase...One Moment Please.");
    // The notice is looked for in row 1, the same row the menu bar uses, which is why the bar's
    // six entries are counted again afterwards.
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
         {{"mnuRoundsEntry", "&Enter Rounds"}, {"mnuRoundsProcess", "&Process Rounds"}}},
        {{"mnuGen", "&Generate Reports"},
         {{"mnuGenStats", "&Last Round Stats"},
          {"mnuGenLabels", "L&abels"},
          {"mnuGenSchedule", "&Schedule"},
          {"mnuGenPlayers", "&Players"},
          {"mnuGenHandicap", "&Handicap"},
          {"mnuGenTeams", "&Teams"}}},
        {{"mnuEditMain", "&Edit/Print Reports"}, {{"mnuEdit", "&Report Editor"}}},
        {{"mnuUtil", "&Utilities"},
         {{"mnuUtilRestore", "&Restore Files"},
          {"mnuUtilConfig", "&Configuration"},
          {"mnuControl", "&Screen Control"},
          {"mnuUtilMemory", "&Display Memory"}}},
        {{"mnuHelpMain", "&Help"}, {{"mnuHelp", "&OnLine Help"}}},
    };
    // The constructor builds the menus, so the tree can be read without showing the window.
    const ui::Menu& bar = main.menuBar();
    // The sizes must agree before the loop, which uses one index for both lists. The comparison
    // goes by position, so a changed order of entries fails as well as a changed name.
    ASSERT_EQ(bar.items.size(), tree.size());
    for (size_t i = 0; i < tree.size(); ++i) {
        const ui::Menu& top = bar.items[i];
        EXPECT_EQ(top.name, tree[i].first.name);
        EXPECT_EQ(top.caption, tree[i].first.caption);
        EXPECT_FALSE(top.onClick);  // top-level entries only open their drop-downs
        ASSERT_EQ(top.items.size(), tree[i].second.size()) << top.name;
        for (size_t j = 0; j < top.items.size(); ++j) {
            EXPECT_EQ(top.items[j].name, tree[i].second[j].name);
            EXPECT_EQ(top.items[j].caption, tree[i].second[j].caption);
            EXPECT_TRUE(top.items[j].onClick) << top.items[j].name;
        }
    }
}

TEST_F(MainWindow, EachWindowOpensFromItsMenuEntry) {
    main.show();
    h.runUntilIdle();
    struct Case {
        // The letters are those after the ampersand in the captions, and the third value is the
        // form's name, not its title. Labels is reached by G and then A, because its caption is
        // L&abels and L already belongs to &Last Round Stats.
        char menu, item;
        const char* form;
    } cases[] = {
        {'F', 'C', "Courses"},         {'F', 'P', "Players"},     {'F', 'T', "Teams"},
        {'R', 'E', "Round"},           {'G', 'A', "Labels"},      {'G', 'S', "Schedule"},
        {'E', 'R', "FrmEdit"},         {'U', 'R', "FrmRestore"},  {'U', 'C', "Config"},
        {'U', 'S', "frmControlPanel"}, {'H', 'O', "frmHelpMain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        h.backend.press(ui::key::F10);  // the main window's menu, whatever window is active
        h.runUntilIdle();
        h.type(std::string(1, c.menu));
        h.type(std::string(1, c.item));
        h.runUntilIdle();
        ASSERT_NE(h.rt.activeForm(), nullptr);
        EXPECT_EQ(h.rt.activeForm()->name(), c.form);
        h.press(ui::key::F4, ui::kCtrlMask);  // closes it again, without a question
        h.runUntilIdle();
        // Each case must end back on the main window, or the next one would start with a window
        // left open.
        EXPECT_EQ(h.rt.activeForm(), &main);
    }
    // Checked once after the loop: a question or message from any window, on opening or closing,
    // would be in this log.
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(MainWindow, TheMemoryMessageHasItsThreeLabelledLines) {
    main.show();
    h.runUntilIdle();
    // The pattern must match the whole text, so an extra line, a missing line or a trailing line
    // break fails. The space after each colon comes from the number's own formatting.
    EXPECT_TRUE(std::regex_match(main.MemoryText(),
                                 std::regex("Far Memory: [0-9]+\r\nStack Space: [0-9]+\r\n"
                                            "Current Form: [0-9]+")))
        << main.MemoryText();
    h.alt('U');
    h.type("D");
    // The answer is prepared before the run, because the message box waits for one while the
    // events are handled.
    h.answer(ui::kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test of the
    // prefix.
    EXPECT_EQ(h.messages()[0].rfind("Far Memory: ", 0), 0u);
}

// Exit through the menu and closing the window by its frame end the program the same way.
TEST_F(MainWindow, ExitAndClosingTheWindowEndTheProgram) {
    // Each pass gets its own folder, runtime, league and window, since a runtime that has ended
    // and a window that has exited cannot serve for the second way out.
    for (bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "menu" : "Ctrl+F4");
        testing::TempDir folder;
        Harness run;
        db::League l;
        Ludrix window(run.rt, l);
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
        // A normal exit leaves the status at 0, unlike a failed opening, which sets it to 1.
        EXPECT_EQ(window.exitStatus(), 0);
    }
}

TEST_F(MainWindow, AFileThatIsNotALeagueIsRefusedAndLeftAlone) {
    dir.write("ludrix.mdb", "this is a text file, not a league\r\n");
    // Prepared before show, because the message appears while the window is still loading.
    h.answer(ui::kOk);
    main.show();
    h.runUntilIdle();
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_NE(h.messages()[0].find("ludrix.mdb"), std::string::npos) << h.messages()[0];
    EXPECT_TRUE(h.rt.ended());
    EXPECT_EQ(main.exitStatus(), 1);
    // Compares the content and not just the file's presence, so a file replaced by a new league
    // would fail.
    EXPECT_EQ(dir.read("ludrix.mdb"), "this is a text file, not a league\r\n");
}

}  // namespace
}  // namespace ludrix
