// The export, import and new-season entries of the main menu, driven as the user drives
// them: the menu letters, the questions and their default answers, the one message each.
#include "main_window/exchange_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exchange/import_players.h"
#include "main_window/main_window_form.h"
#include "platform/ui/headless.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

using ui::Harness;

// Drives the real main window on a headless runtime, over a league whose one team starts with 12
// points. The new-season tests watch that figure: 0 after a new season, still 12 when it was
// declined or refused.
class ExchangeMenu : public ::testing::Test {
protected:
    ExchangeMenu() {
        // Showing the window runs Form_Load, which opens or creates the league; the team can be
        // inserted only after that.
        main.show();
        h.runUntilIdle();
        league.team.buf.ID = 1;
        league.team.buf.Name = "Eagles";
        league.team.buf.TotalPoints = 12;
        league.team.insert();
    }
    // The menu entry: Alt and the menu's letter, then the entry's letter.
    void choose(char menu, char entry) {
        h.alt(menu);
        h.type(std::string(1, entry));
    }
    double points() {
        // Goes back to the table, so that the figure is the stored one and not what buf was left
        // holding.
        league.team.setIndex("IdIndex");
        league.team.moveFirst();
        league.team.retrieve();
        return league.team.buf.TotalPoints;
    }

    // The order of these members matters: main is built from h.rt and league, so it comes last and
    // is destroyed first.
    testing::TempDir dir;
    Harness h;
    db::League league;
    MainWindowForm main{h.rt, league};
};

TEST_F(ExchangeMenu, ExportWritesTheFilesAndNamesThemInOneMessage) {
    choose('G', 'X');
    // Answers are queued before the run. A box that waits with none left would stall it
    // (ui::ModalStall).
    h.answer(ui::kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_EQ(h.messages()[0],
              "Written to export/:\r\n  standings.csv\r\n  players.csv\r\n  handicaps.csv\r\n"
              "  stats.csv\r\n  teams.csv\r\n  courses.csv\r\n  league.html\r\n  history.csv\r\n"
              "  index.html");
    for (const char* f : {"standings.csv", "players.csv", "handicaps.csv", "stats.csv", "teams.csv",
                          "courses.csv", "league.html", "history.csv", "index.html"})
        EXPECT_TRUE(std::filesystem::exists(std::string("export/") + f)) << f;
}

TEST_F(ExchangeMenu, AnExportThatCannotBeWrittenSaysSo) {
    dir.write("export", "a file where the folder goes");
    choose('G', 'X');
    h.answer(ui::kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.messages().size(), 1u);
    // rfind from position 0 matches only at the very start, so the reason must come first in the
    // message; whatever follows the folder's name is left open.
    EXPECT_EQ(h.messages()[0].rfind("Cannot make the folder export", 0), 0u) << h.messages()[0];
    EXPECT_NE(h.messages()[0].find("Nothing was exported."), std::string::npos);
}

TEST_F(ExchangeMenu, ImportAsksForTheFileAndTellsWhatHappened) {
    // Cole's empty team is accepted: a player may belong to none.
    dir.write("roster.csv", "Name,Team\r\nBaker,1\r\nCole,\r\n");
    // Dunn's record is good and East's is not, which shows that one refusal holds back the whole
    // file.
    dir.write("bad.csv", "Name,Team\r\nDunn,1\r\nEast,7\r\n");
    choose('U', 'I');
    h.answerInput("roster.csv");
    h.answer(ui::kOk);
    choose('U', 'I');
    h.answerInput("bad.csv");
    h.answer(ui::kNo);  // team 7 is not to be made
    h.answer(ui::kOk);
    choose('U', 'I');
    h.cancelInput();  // nothing happens
    h.runUntilIdle();
    // Two dialogs for the first import (file, summary), three for the second (file, team question,
    // refusals) and one for the cancelled input: 2 + 3 + 1 = 6.
    ASSERT_EQ(h.dialogs().size(), 6u);
    EXPECT_TRUE(h.dialogs()[0].isInputBox);
    EXPECT_EQ(h.dialogs()[0].text, "Players from which CSV file?");
    EXPECT_EQ(h.dialogs()[1].text, "2 players added.");
    EXPECT_EQ(h.dialogs()[3].title, "Import Players");
    EXPECT_EQ(h.dialogs()[3].buttons, ui::kYesNo | ui::kDefaultButton1);
    EXPECT_EQ(h.dialogs()[4].text, "No player added. Refused:\r\nLine 3: Team 7 does not exist");
    league.player.setIndex("NameIndex");
    // eof after seekEqual means that no record has the key: Dunn stayed out although only East was
    // refused.
    league.player.seekEqual({std::string("Dunn")});
    EXPECT_TRUE(league.player.eof());
    league.player.seekEqual({std::string("Cole")});
    EXPECT_FALSE(league.player.eof());
}

// A roster can start an empty league: the teams it names are made on Yes; a file of
// another form says how it was read.
TEST_F(ExchangeMenu, ImportOffersToMakeTheTeamsTheRosterNames) {
    // Byte FC is the u umlaut in Windows-1252. The literal is broken after it because the "b" that
    // follows would be read as another hex digit of the escape.
    dir.write("roster.csv",
              "Name;Team;Handicap\r\nH\xFC"
              "bner Greta;4;11,5\r\nCole;6;\r\n");
    choose('U', 'I');
    h.answerInput("roster.csv");
    h.answer(ui::kYes);
    h.answer(ui::kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.dialogs().size(), 3u);
    // The league has only team 1, so both 4 and 6 are asked about, in one question.
    EXPECT_EQ(h.dialogs()[1].text, createTeamsQuestion({4, 6}));
    EXPECT_EQ(h.dialogs()[2].text,
              "2 players added, with the new teams Team 4 and Team 6.\r\n(the file was read as "
              "Windows-1252 text, separated by semicolons.)");
    league.team.setIndex("IdIndex");
    league.team.seekEqual({6LL});
    ASSERT_FALSE(league.team.eof());
    league.team.retrieve();
    EXPECT_EQ(league.team.buf.Name.trimmed(), "Team 6");
    league.player.setIndex("NameIndex");
    // The league holds the umlaut as byte 81, its place in code page 437, so the key needs that
    // byte and not the file's FC.
    league.player.seekEqual(
        {std::string("H\x81"
                     "bner Greta")});
    ASSERT_FALSE(league.player.eof());
    league.player.retrieve();
    EXPECT_EQ(league.player.buf.Handicap, 11.5);
}

TEST_F(ExchangeMenu, NewSeasonAsksTwiceWithNoTheDefault) {
    // Enter takes the default answer: No, so nothing happens.
    choose('U', 'N');
    // A key press in place of h.answer, so that the default button itself is tested.
    h.press(ui::key::Return);
    h.runUntilIdle();
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text,
              "Start a new season? The standings go back to zero; players, handicaps and courses "
              "stay.");
    EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_EQ(points(), 12);
    EXPECT_FALSE(std::filesystem::exists("1.buf"));

    // Empties the log, so that the indexes below count from 0 again.
    h.rt.clearDialogLog();
    choose('U', 'N');
    h.answer(ui::kYes);
    h.press(ui::key::Return);  // the second question's default: No
    h.answer(ui::kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.dialogs().size(), 3u);
    EXPECT_EQ(h.dialogs()[1].text, "Also clear every player's results by par?");
    EXPECT_EQ(h.dialogs()[1].buttons, ui::kYesNo | ui::kDefaultButton2);
    // The logged answer proves that Return chose No, and the message after it that the season
    // started all the same.
    EXPECT_EQ(h.dialogs()[1].answer, ui::kNo);
    EXPECT_EQ(h.dialogs()[2].text,
              "A new season has begun. Backup set 1 holds the old one: Restore Files brings it back.");
    // The standings are cleared whatever the second answer was; it concerns only the results by
    // par.
    EXPECT_EQ(points(), 0);
}

// Each run tells its progress as a line while it works, from 0 to 100 percent, a few dozen
// lines at most however many players there are.
TEST_F(ExchangeMenu, EachRunTellsItsProgressAsALine) {
    std::string roster = "Name\r\n";
    for (int i = 1; i <= 400; ++i) roster += "Player " + std::to_string(i) + "\r\n";
    dir.write("roster.csv", roster);
    struct Case {
        const char* what;
        std::function<void(const NoticeLine&)> run;
    };
    // The order counts: the import comes first, so that the export and the new season also work on
    // 400 players. The functions are called directly, not through the menu, because the menu would
    // pass its own notice.
    const Case cases[] = {
        {"Import Players",
         [&](const NoticeLine& n) {
             // Queued before the call, which does not return until its boxes are answered.
             h.answerInput("roster.csv");
             h.answer(ui::kOk);
             importPlayersFromFile(h.rt, league, n);
         }},
        {"Export",
         [&](const NoticeLine& n) {
             h.answer(ui::kOk);
             exportLeague(h.rt, league, n);
         }},
        {"New Season",
         [&](const NoticeLine& n) {
             // Yes to both questions, so that clearing the players' results is part of the
             // measured run.
             h.answer(ui::kYes);
             h.answer(ui::kYes);
             h.answer(ui::kOk);
             startNewSeasonFromMenu(h.rt, league, n);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> percents;
        const std::string start = std::string(c.what) + "...One Moment Please. ";
        c.run([&](const std::string& line) {
            // A failed ASSERT leaves only this lambda, not the test; it keeps stoi from a line of
            // another form.
            ASSERT_EQ(line.substr(0, start.size()), start);
            // stoi stops at the percent sign: "Export...One Moment Please. 50%" gives 50.
            percents.push_back(std::stoi(line.substr(start.size())));
            EXPECT_EQ(line.back(), '%');
        });
        h.runUntilIdle();
        // front() and back() below need at least one element.
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.front(), 0);
        EXPECT_EQ(percents.back(), 100);
        // Equal neighbours pass; only a step backwards fails.
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        // One line for each of the 400 players would break this limit.
        EXPECT_LE(percents.size(), 45u);
    }
    // The new season ran last and with Yes to clearing, yet the players themselves remain.
    EXPECT_EQ(league.player.table().count(), 400);
    EXPECT_EQ(points(), 0);
}

TEST_F(ExchangeMenu, NewSeasonIsRefusedWhileRoundsAreEntered) {
    // One round record is enough to block the new season.
    league.round.buf.Playerid = 1;
    league.round.insert();
    choose('U', 'N');
    h.answer(ui::kOk);
    h.runUntilIdle();
    // Comparing the whole list also shows that no question came before or after the refusal.
    EXPECT_EQ(h.messages(), std::vector<std::string>{"Process or Clear This Week's Rounds First."});
    EXPECT_EQ(points(), 12);
}

}  // namespace
}  // namespace ludrix
