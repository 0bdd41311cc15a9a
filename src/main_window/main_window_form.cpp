#include "main_window/main_window_form.h"

#include "common/numbers.h"
#include "config/config_form.h"
#include "control_panel/control_panel_form.h"
#include "correction_window/correction_form.h"
#include "courses/courses_form.h"
#include "help/help_form.h"
#include "help/help_topics.h"
#include "labels/labels_form.h"
#include "main_window/exchange_menu.h"
#include "main_window/process_rounds.h"
#include "players/players_form.h"
#include "processing/backup_set.h"
#include "report_editor/report_editor_form.h"
#include "reports/league_reports.h"
#include "restore/restore_form.h"
#include "round_entry/round_entry_form.h"
#include "schedule/schedule_form.h"
#include "season_history/season_history_form.h"
#include "teams/teams_form.h"
#include "undo/steps.h"

namespace ludrix {

namespace {

// A menu caption that shows a text as it stands: its "&" are no access letters.
std::string literally(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

// "&Undo: Delete player Adams Bob", greyed "&Undo" when there is no step.
void showStep(ui::Menu& item, std::string_view caption, const std::optional<std::string>& step) {
    item.caption = std::string(caption) + (step ? ": " + literally(*step) : "");
    item.enabled = step.has_value();
}

// The records named one a line, the first few of them.
std::string unfitText(const db::League& league) {
    std::string text =
        "Some records of the league file hold a value that does not fit its field (changed "
        "from outside the program):";
    const auto& unfit = league.unfitValues();
    for (std::size_t i = 0; i < unfit.size() && i < 5; ++i) text += "\r\n" + unfit[i];
    if (unfit.size() > 5) text += "\r\n...";
    return text +
           "\r\nEach such value is read as the nearest one that fits, and kept so from now on.";
}

constexpr const char* kUpdatingNotice = "Updating Ludrix DataBase...One Moment Please.";

}  // namespace

// The windows opened from the menu. Each is created when first shown and created afresh
// when shown again after it was unloaded.
struct MainWindowForm::Windows {
    std::unique_ptr<CoursesForm> courses;
    std::unique_ptr<TeamsForm> teams;
    std::unique_ptr<PlayersForm> players;
    std::unique_ptr<RoundEntryForm> round;
    RoundEntryState roundState;  // kept for the whole run, across openings of round entry
    std::unique_ptr<LabelsForm> labels;
    std::unique_ptr<ScheduleForm> schedule;
    std::unique_ptr<RestoreForm> restore;
    std::unique_ptr<SeasonHistoryForm> history;
    std::unique_ptr<ConfigForm> config;
    std::unique_ptr<ControlPanelForm> controlPanel;
    std::unique_ptr<ReportEditorForm> editor;
    std::unique_ptr<HelpSystem> help;  // the help file stays registered while it is open
    std::unique_ptr<HelpForm> helpMain;
};

MainWindowForm::MainWindowForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Ludrix", "Ludrix", 0, 0, 3, 80),
      league_(league),
      windows_(std::make_unique<Windows>()) {
    closeBox = true;
    buildMenus();
    rt.setHelpKey([this] { showHelp(); });
}

MainWindowForm::~MainWindowForm() {
    runtime().setHelpKey({});
}

// Shows a window without waiting; one that is not loaded (never made, or unloaded since)
// is made afresh, so it opens as new.
template <class W, class... Args>
void MainWindowForm::showWindow(std::unique_ptr<W>& window, Args&... args) {
    if (!window || !window->loaded()) window = std::make_unique<W>(runtime(), args...);
    window->show();
}

void MainWindowForm::buildMenus() {
    ui::Menu& bar = menuBar();
    ui::Menu& files = bar.add("mnuFILES", "&Files");
    Windows& w = *windows_;
    files.add("mnuFilesCourses", "&Courses", [this, &w] { showWindow(w.courses, league_); });
    files.add("mnuFilePlayers", "&Players", [this, &w] { showWindow(w.players, league_); });
    files.add("mnuFileTeams", "&Teams", [this, &w] { showWindow(w.teams, league_); });
    files.add("mnuFilesExit", "E&xit Ludrix", [this] { ExitLudrix(); });

    ui::Menu& rounds = bar.add("mnuRounds", "&Rounds");
    rounds.add("mnuRoundsEntry", "&Enter Rounds",
               [this, &w] { showWindow(w.round, league_, w.roundState); });
    rounds.add("mnuRoundsProcess", "&Process Rounds",
               [this] { processRounds(runtime(), league_); });
    rounds.add("mnuRoundsCorrect", "&Correct a Past Week...", [this] {
        if (correctPastWeek(runtime(), league_)) refillWindows();
    });

    ui::Menu& gen = bar.add("mnuGen", "&Generate Reports");
    gen.add("mnuGenStats", "&Last Round Stats", [this] { writeStats(league_); });
    gen.add("mnuGenLabels", "L&abels", [this, &w] { showWindow(w.labels, league_); });
    gen.add("mnuGenSchedule", "&Schedule", [this, &w] { showWindow(w.schedule, league_); });
    gen.add("mnuGenPlayers", "&Players", [this] { writePlayers(league_); });
    gen.add("mnuGenHandicap", "&Handicap", [this] { writeHandicap(league_); });
    gen.add("mnuGenTeams", "&Teams", [this] { writeTeams(league_); });
    // H is the Handicap report's letter.
    gen.add("mnuGenHistory", "Season H&istory", [this, &w] { showWindow(w.history, league_); });
    const NoticeLine notice = [this](const std::string& line) { ShowNotice(line); };
    gen.add("mnuGenExport", "E&xport (CSV, HTML)",
            [this, notice] { exportLeague(runtime(), league_, notice); });

    ui::Menu& edit = bar.add("mnuEditMain", "&Edit/Print Reports");
    edit.add("mnuEdit", "&Report Editor", [this, &w] { showWindow(w.editor); });

    ui::Menu& util = bar.add("mnuUtil", "&Utilities", [this] { mnuUtil_Click(); });
    util.add("mnuUtilRestore", "&Restore Files",
             [this, &w, notice] { showWindow(w.restore, league_, notice); });
    util.add("mnuUtilConfig", "&Configuration", [this, &w] { showWindow(w.config, league_); });
    util.add("mnuControl", "&Screen Control", [this, &w] { showWindow(w.controlPanel); });
    util.add("mnuUtilMemory", "&Display Memory", [this] { mnuUtilMemory_Click(); });
    util.add("mnuUtilImport", "&Import Players",
             [this, notice] { importPlayersFromFile(runtime(), league_, notice); });
    util.add("mnuUtilNewSeason", "&New Season",
             [this, notice] { startNewSeasonFromMenu(runtime(), league_, notice); });
    util.add("mnuUtilUndo", "&Undo", [this] { takeStep(undo::undoStep); });
    util.add("mnuUtilRedo", "R&edo", [this] { takeStep(undo::redoStep); });

    ui::Menu& help = bar.add("mnuHelpMain", "&Help");
    help.add("mnuHelp", "&OnLine Help", [this, &w] {
        if (!w.help) w.help = std::make_unique<HelpSystem>(runtime());
        showWindow(w.helpMain, *w.help);
    });
}

void MainWindowForm::Form_Load() {
    // Loading the control panel hidden applies the saved screen settings.
    windows_->controlPanel = std::make_unique<ControlPanelForm>(runtime());
    windows_->controlPanel->load();
    bool goOn = true;
    try {
        league_.openOrCreate([this](const std::string& line) { ShowNotice(line); });
        settleInterruptedRun(runtime(), league_);
        if (!league_.unfitValues().empty()) goOn = offerRestore(unfitText(league_), false);
        if (goOn) bringLeagueUpToDate();
    } catch (const store::DamagedFile& e) {
        goOn = offerRestore(std::string(e.what()) + ".", true);
    } catch (const std::exception& e) {
        runtime().msgBox(e.what());
        goOn = false;
    }
    if (!goOn) {
        exitStatus_ = 1;
        runtime().end();
    }
}

// A damaged file is left closed and untouched unless a backup set replaces it; a file with
// values that do not fit is sound for SQLite and stays open, its values read as the
// nearest that fit, whether or not a set is restored.
bool MainWindowForm::offerRestore(const std::string& problem, bool damaged) {
    auto& rt = runtime();
    const char* kept = damaged ? "The program ends and leaves the file as it is."
                               : "The program goes on with the league as it is.";
    if (processing::listBackupStamps().empty()) {
        rt.msgBox(problem + "\r\n\r\nThere is no backup set to rebuild the league from. " + kept);
        return !damaged;
    }
    rt.msgBox(problem +
              "\r\n\r\nThe league can be rebuilt from a backup set: choose one in the next "
              "window and Restore, or Exit. " +
              kept);
    RestoreForm restore(rt, league_, [this](const std::string& line) { ShowNotice(line); });
    restore.showModal();
    return league_.isOpen();
}

// A league file of an older form is saved in a backup set and upgraded once; should that
// fail, the program goes on with the file as it is (the next start tries again).
void MainWindowForm::bringLeagueUpToDate() {
    if (!league_.needsUpgrade()) return;
    ShowNotice(kUpdatingNotice);
    try {
        processing::bringUpToDate(league_);
    } catch (const processing::SetNotInPlace& e) {  // up to date, its set placed later
        runtime().msgBox(e.what());
    } catch (const std::exception& e) {
        runtime().msgBox(std::string("The league file could not be brought up to date: ") +
                         e.what() + ".\r\n\r\nThe program goes on with it as it is.");
    }
}

// Undo and Redo say what they would do, as the league stands when the menu opens.
void MainWindowForm::mnuUtil_Click() {
    ui::Menu& util = *menuBar().find("mnuUtil");
    const bool open = league_.isOpen();
    showStep(*util.find("mnuUtilUndo"), "&Undo", open ? undo::nextUndo(league_) : std::nullopt);
    showStep(*util.find("mnuUtilRedo"), "R&edo", open ? undo::nextRedo(league_) : std::nullopt);
}

void MainWindowForm::takeStep(undo::Outcome (*take)(db::League&)) {
    const undo::Outcome outcome = take(league_);
    if (!outcome.done) {
        runtime().msgBox(outcome.message);
        return;
    }
    refillWindows();
    runtime().notify(outcome.message);
}

// The open windows show the records as the tables now hold them.
void MainWindowForm::refillWindows() {
    Windows& w = *windows_;
    auto refill = [](auto& window) {
        if (window && window->loaded()) window->Refill();
    };
    refill(w.players);
    refill(w.teams);
    refill(w.courses);
    refill(w.round);
    refill(w.config);
    refill(w.history);
}

void MainWindowForm::Form_Unload(int& /*cancel*/) {
    ExitLudrix();
}

// The window's one row inside its frame carries the menu bar, which would cover the line.
void MainWindowForm::ShowNotice(const std::string& line) {
    ui::Menu bar;
    std::swap(bar, menuBar());
    currentX = currentY = 0;
    print(line);
    runtime().refresh();
    std::swap(bar, menuBar());
}

void MainWindowForm::ExitLudrix() {
    if (exiting_) return;
    exiting_ = true;
    league_.close();
    runtime().end();
}

// The runtime counts bytes. Shown as single-precision figures they must stay within seven
// digits to print as digits, so memory is shown in megabytes and the stack in kilobytes.
std::string MainWindowForm::MemoryText() const {
    const ui::Runtime& rt = runtime();
    auto figure = [&](int which, int shift) {
        return str(static_cast<float>(rt.freeMemory(which) >> shift));
    };
    return "Far Memory:" + figure(-1, 20) + "\r\n" + "Stack Space:" + figure(-2, 10) + "\r\n" +
           "Current Form:" + figure(-4, 20);
}

void MainWindowForm::mnuUtilMemory_Click() {
    runtime().msgBox(MemoryText());
}

void MainWindowForm::showHelp() {
    ui::Form* front = runtime().activeForm();
    const std::string_view topic = helpTopicOfWindow(front != nullptr ? front->name() : "");
    if (topic.empty()) return;
    Windows& w = *windows_;
    if (!w.help) w.help = std::make_unique<HelpSystem>(runtime());
    if (front != nullptr && front == w.helpMain.get()) {
        w.help->HelpShowTopic(topic);
        return;
    }
    const bool fresh = !w.helpMain || !w.helpMain->loaded();
    if (fresh) w.helpMain = std::make_unique<HelpForm>(runtime(), *w.help);
    w.helpMain->load();  // a fresh window opens on the contents
    if (!w.helpMain->loaded()) return;
    if (!fresh || topic != kHelpContents) w.help->HelpShowTopic(topic);
    if (front != nullptr && front->isModal()) {
        w.helpMain->showModal();
    } else {
        w.helpMain->show();
    }
}

}  // namespace ludrix
