// Every operation that writes the league's files, run with each of its file operations
// failing in turn (testing/fault_loop.h): afterwards the league is as before or as after,
// the user was told plainly, and no temporary file is left.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "correction/correction.h"
#include "correction_window/correction_form.h"
#include "exchange/commands.h"
#include "labels/labels_form.h"
#include "platform/ui/headless.h"
#include "processing/backup_set.h"
#include "processing/league_start.h"
#include "processing/round_processor.h"
#include "report_editor/report_editor_form.h"
#include "reports/league_reports.h"
#include "schedule/schedule_form.h"
#include "testing/fault_loop.h"
#include "testing/older_league.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"
#include "testing/wrong_card_league.h"

namespace ludrix {
namespace {

using testing::FaultLoop;
using testing::Told;

// The clock at 7 p.m. on a day of December 2026.
void fixClock(int day) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = day;
    t.tm_hour = 19;
    clock::setFixed(t);
}

constexpr int kToday = 22;

// What every start of a program on the league does.
void nextStart() {
    db::League league;
    league.openOrCreate();
    processing::settleLeague(league);
}

// A window of the program on the headless runtime.
template <class Window>
struct Shown {
    template <class... Args>
    explicit Shown(Args&... args) : window(h.rt, args...) {
        window.show();
        h.runUntilIdle();
    }
    // Clicks the button, answering the questions it asks with `answers`, and gives what
    // the window told: a message it waits on with no answer left is a failure shown.
    Told click(const ui::CommandButton& button, std::initializer_list<int> answers = {}) {
        const std::size_t shown = h.messages().size();
        h.click(button);
        for (int a : answers) h.answer(a);
        try {
            h.runUntilIdle();
        } catch (const ui::ModalStall&) {
            return {false, h.messages().back()};
        }
        return {true, h.messages().size() > shown ? h.messages().back() : ""};
    }
    ui::Harness h;
    Window window;
};

// Dates and times in every file written are the same in every run.
class FaultLoops : public ::testing::Test {
protected:
    FaultLoops() { fixClock(kToday); }
    ~FaultLoops() override { clock::setFixed(std::nullopt); }

    // The loop of an operation of the program on its league, which the program opened
    // before the user chose the operation and closes after it.
    FaultLoop onLeague(FaultLoop loop) {
        loop.begin = [this, then = loop.begin] {
            league.emplace();
            league->openOrCreate();
            if (then) then();
        };
        loop.end = [this, then = loop.end] {
            if (then) then();
            league.reset();
        };
        loop.nextStart = nextStart;
        return loop;
    }
    // The same in a window on the league, shown before the operation.
    template <class Window>
    FaultLoop inWindow(std::optional<Shown<Window>>& shown, FaultLoop loop) {
        loop.begin = [this, &shown, then = loop.begin] {
            shown.emplace(*league);
            if (then) then();
        };
        loop.end = [&shown] { shown.reset(); };
        return onLeague(std::move(loop));
    }

    std::optional<db::League> league;
};

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

constexpr std::array<int16_t, 9> kFives{5, 5, 5, 5, 5, 5, 5, 5, 5};

// Two teams of two, the week's two matches entered, last week's reports, and as many
// backup sets as are kept, so that the run replaces the oldest.
void weekToProcess() {
    testing::LeagueFiles f;
    f.add(testing::parFourCourse());
    f.add(testing::makeTeam(1, "Ones", 10));
    f.add(testing::makeTeam(2, "Twos", 20));
    for (int id = 1; id <= 4; ++id) {
        f.add(testing::makePlayer(id, "Player " + std::to_string(id), id <= 2 ? 1 : 2, 8, 8));
    }
    f.add(testing::makeRound(1, 1, 1, 3, kFives));
    f.add(testing::makeRound(1, 3, 2, 1, kFives));
    f.add(testing::makeRound(1, 2, 1, 4, kFives));
    f.add(testing::makeRound(1, 4, 2, 2, kFives));
    db::ConfigRecord config;
    config.Bufiles = 2;
    f.setConfig(config);
    for (int week : {8, 15}) {  // the sets of the weeks before
        fixClock(week);
        processing::writeBackupSet(f.league);
    }
    fixClock(kToday);
    writeFile("Round.Prt", "last week's rounds\r\n");
    writeFile("HandCalc.Prt", "last week's handicaps\r\n");
}

// A user's answers and what the program told.
struct YesDialogs : processing::ProcessingDialogs {
    std::string told;
    void message(std::string_view text) override { told += std::string(text) + "\n"; }
    bool confirm(std::string_view) override { return true; }
};

TEST_F(FaultLoops, ProcessingRun) {
    testing::runFaultLoop(
        "processing run",
        onLeague({.setUp = weekToProcess,
                  .operation =
                      [this] {
                          YesDialogs dialogs;
                          const auto outcome = processing::RoundProcessor(*league, dialogs).run();
                          return Told{outcome == processing::RunOutcome::Processed, dialogs.told};
                      },
                  .keptForNextStart = {".1.buf.done", ".Round.Prt.done", ".HandCalc.Prt.done"},
                  .named = {"ludrix.mdb", "1.buf", "2.buf", "Round.Prt", "HandCalc.Prt"}}));
}

// A command of the command line, as a user runs it in the league folder: it opens the
// league itself, under the same faults.
Told command(std::vector<std::string> args) {
    std::string said;
    CommandIo io;
    io.out = [&](std::string_view s) { said += s; };
    io.err = [&](std::string_view s) { said += s; };
    io.confirm = [](std::string_view) { return std::optional<bool>(true); };
    const int status = runCommand(args, io);
    return {status == 0, said};
}

// A league of two teams and their players, last week processed (the standings and the
// players' figures filled in), with a roster to import.
void playedLeague() {
    testing::LeagueFiles f;
    f.add(testing::makeTeam(1, "Ones", 12.5));
    f.add(testing::makeTeam(2, "Twos", 7.5));
    for (int id = 1; id <= 4; ++id) {
        db::PlayerRecord p =
            testing::makePlayer(id, "Player " + std::to_string(id), id <= 2 ? 1 : 2, 8, 8);
        p.Par = {2, 5, 1};
        f.add(p);
    }
    writeFile("roster.csv", "Name,Team,Handicap\r\nNew One,1,12\r\nNew Two,0,\r\n");
}

TEST_F(FaultLoops, ImportPlayers) {
    testing::runFaultLoop("import players",
                          {.setUp = playedLeague,
                           .operation =
                               [] {
                                   return command({"import-players", "roster.csv"});
                               },
                           .nextStart = nextStart,
                           .named = {"ludrix.mdb", "roster.csv"}});
}

TEST_F(FaultLoops, NewSeason) {
    testing::runFaultLoop("new season",
                          {.setUp = playedLeague,
                           .operation =
                               [] {
                                   return command({"new-season", "--yes", "--clear-stats"});
                               },
                           .nextStart = nextStart,
                           .keptForNextStart = {".1.buf.done"},
                           .named = {"ludrix.mdb", "1.buf"}});
}

// The played league after an import of the roster, a step that Undo takes back; with
// `undone`, taken back already, for Redo to make again.
void importedLeague(bool undone) {
    playedLeague();
    ASSERT_TRUE(command({"import-players", "roster.csv"}).succeeded);
    if (undone) {
        ASSERT_TRUE(command({"undo"}).succeeded);
    }
}

TEST_F(FaultLoops, UndoAndRedo) {
    for (const bool undone : {false, true}) {
        testing::runFaultLoop(undone ? "redo" : "undo",
                              {.setUp = [undone] { importedLeague(undone); },
                               .operation = [undone] { return command({undone ? "redo" : "undo"}); },
                               .nextStart = nextStart,
                               .named = {"ludrix.mdb"}});
    }
}

// The week of weekToProcess processed, so that the ledger holds a run for the season's
// files (history.csv, the site's pages).
void processedWeek() {
    weekToProcess();
    db::League league;
    league.openOrCreate();
    YesDialogs dialogs;
    ASSERT_EQ(processing::RoundProcessor(league, dialogs).run(), processing::RunOutcome::Processed);
}

TEST_F(FaultLoops, Export) {
    testing::runFaultLoop("export", {.setUp = processedWeek,
                                     .operation = [] { return command({"export"}); },
                                     .nextStart = nextStart,
                                     .named = {"ludrix.mdb", "export", ".csv", ".html"}});
}

// ---- restore, the four reports ------------------------------------------------------------

// The played league with a backup set of it, then changed since.
void leagueWithASet() {
    playedLeague();
    testing::LeagueFiles f;
    processing::writeBackupSet(f.league);
    f.add(testing::makePlayer(9, "Player 9", 0, 20, 20));
    db::ConfigRecord config;
    config.Title = "Changed Since";
    f.setConfig(config);
}

// What a call on the open league threw, as the window shows it.
template <class Call>
Told told(Call call) {
    try {
        call();
        return {true, ""};
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
}

TEST_F(FaultLoops, Restore) {
    testing::runFaultLoop("restore",
                          onLeague({.setUp = leagueWithASet,
                                    .operation =
                                        [this] {
                                            return told([this] {
                                                if (processing::restoreBackupSet(*league, 1) !=
                                                    processing::RestoreResult::Restored) {
                                                    throw std::runtime_error("Corrupted Backup");
                                                }
                                            });
                                        },
                                    .named = {"ludrix.mdb", "1.buf"}}));
}

// The played league with an earlier copy of the file.
std::function<void()> leagueWithOld(std::string file) {
    return [file] {
        playedLeague();
        writeFile(file, "the file as it was before\r\n");
    };
}

TEST_F(FaultLoops, Reports) {
    struct Report {
        const char* file;
        void (*write)(db::League&);
    } reports[] = {{"stats.prt", writeStats},
                   {"players.prt", writePlayers},
                   {"Teams.Prt", writeTeams},
                   {"Handicap.prt", writeHandicap}};
    for (const Report& r : reports) {
        testing::runFaultLoop(
            r.file, onLeague({.setUp = leagueWithOld(r.file),
                              .operation = [&] { return told([&] { r.write(*league); }); },
                              .named = {"ludrix.mdb", r.file}}));
    }
}

// The played league with this week's rounds entered, in a league file of the older form.
void olderLeagueWithRounds() {
    playedLeague();
    {
        testing::LeagueFiles f;
        f.add(testing::makeRound(1, 1, 1, 3, kFives));
        f.add(testing::makeRound(1, 3, 2, 1, kFives));
    }
    testing::makeOlderLeague();
}

// The upgrade at a start: its backup set, the league file brought up to date and the set
// recorded in the ledger; a set not put in place after the commit waits for the next start,
// which knows from the ledger that it belongs there (the rounds entered say nothing of it).
TEST_F(FaultLoops, UpgradeOfAnOlderLeague) {
    testing::runFaultLoop("upgrade of an older league",
                          {.setUp = olderLeagueWithRounds,
                           .operation =
                               [] {
                                   return told([] {
                                       db::League league;
                                       league.openOrCreate();
                                       if (processing::bringUpToDate(league) == 0) {
                                           throw std::runtime_error("nothing to bring up to date");
                                       }
                                   });
                               },
                           .nextStart = nextStart,
                           .keptForNextStart = {".1.buf.done"},
                           .named = {"ludrix.mdb", "1.buf"}});
}

// ---- the windows: labels, the schedule, the report editor's Save ---------------------------

TEST_F(FaultLoops, Labels) {
    std::optional<Shown<LabelsForm>> labels;
    testing::runFaultLoop(
        "labels",
        inWindow(labels, {.setUp = leagueWithOld("Labels.prt"),
                          .begin = [&] { labels->click(labels->window.CmdAll); },
                          .operation = [&] { return labels->click(labels->window.CmdGenerate); },
                          .named = {"ludrix.mdb", "Labels.prt"}}));
}

TEST_F(FaultLoops, Schedule) {
    std::optional<Shown<ScheduleForm>> schedule;
    testing::runFaultLoop(
        "schedule",
        inWindow(
            schedule,
            {.setUp = leagueWithOld("Schedule.prt"),
             // A week of both teams, the substitutes, Exit: every write of the window.
             .operation =
                 [&] {
                     ScheduleForm& w = schedule->window;
                     w.TxtTeam.setFocus();
                     schedule->h.type("1");
                     schedule->h.press(ui::key::Tab);
                     schedule->h.type("2");
                     schedule->h.press(ui::key::Tab);
                     for (ui::CommandButton* b : {&w.CmdThisWeek, &w.CmdSubstitutes, &w.CmdExit}) {
                         if (const Told t = schedule->click(*b); !t.succeeded) return t;
                     }
                     return Told{true, ""};
                 },
             .named = {"ludrix.mdb", "Schedule.prt"}}));
}

TEST_F(FaultLoops, ReportEditorSave) {
    std::optional<Shown<ReportEditorForm>> editor;
    testing::runFaultLoop(
        "report editor's Save",
        {.setUp = [] { writeFile("notes.prt", "the notes before\r\n"); },
         .begin =
             [&] {
                 editor.emplace();
                 editor->window.TxtWindow.setText("the notes after\r\n");
                 editor->window.TxtFileSelect.setText("notes.prt");
             },
         .operation = [&] { return editor->click(editor->window.CmdSave, {ui::kYes}); },
         .end = [&] { editor.reset(); },
         // The editor's own words for any failure of its file work.
         .named = {"Invalid File Designation"}});
}

// ---- the correction of a past week -----------------------------------------------------------

// The league of a wrong card (testing/wrong_card_league.h), two weeks processed.
void wrongCardLeague() {
    testing::LeagueFiles f;
    testing::buildWrongCardLeague(f.league);
    fixClock(kToday);
}

// Bo's week-1 card corrected in the window, then Apply and Yes: the weeks replayed from their
// sets, a backup set of the league written aside, the league, the ledger and the sets'
// patches in one transaction, the set placed.
TEST_F(FaultLoops, CorrectionApply) {
    std::optional<Shown<CorrectionForm>> cards;
    std::optional<correction::Week> week;
    testing::runFaultLoop(
        "correction's Apply",
        onLeague({.setUp = wrongCardLeague,
                  .begin =
                      [&] {
                          week = correction::pastWeeks(*league).back();
                          cards.emplace(*league, *week);
                          ui::Harness& h = cards->h;
                          cards->window.TxtName1.setFocus();
                          h.type("B444444444");
                          h.runUntilIdle();
                          h.type("36");
                          h.alt('U');
                          h.runUntilIdle();
                      },
                  .operation = [&] { return cards->click(cards->window.CmdApply, {ui::kYes}); },
                  .end = [&] { cards.reset(); },
                  .keptForNextStart = {".3.buf.done"},
                  .named = {"ludrix.mdb", "1.buf", "2.buf", "3.buf"}}));
}

}  // namespace
}  // namespace ludrix
