/*
 * Builds the main window: the constructor hangs the menus on the form's menu bar, and loading the
 * form opens or creates the league while printing its progress lines. The Exit entry and the
 * unloading of the window meet in ExitLudrix, which closes the league before it ends the runtime.
 * The league is borrowed from the caller, so it must outlive the window.
 */
#include "ludrix/ludrix_form.h"

#include "common/numbers.h"

namespace ludrix {

// The windows opened from the menu. Each is created when first shown and created afresh
// when shown again after it was unloaded.
struct Ludrix::Windows {};

Ludrix::Ludrix(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Ludrix", "Ludrix", 0, 0, 3, 80), league_(league),
      windows_(std::make_unique<Windows>()) {
    closeBox = true;
    buildMenus();
}

// Defined here, where Windows is a complete type, because the owning pointer cannot delete an
// incomplete one.
Ludrix::~Ludrix() = default;

template <class W>
void Ludrix::showWindow(std::unique_ptr<W>& window) {
    // The null test comes first, so loaded() is asked only of a window that exists. The assignment
    // destroys the unloaded form it replaces.
    if (!window || !window->loaded()) window = std::make_unique<W>(runtime(), league_);
    window->show();
}

void Ludrix::buildMenus() {
    ui::Menu& bar = menuBar();
    ui::Menu& files = bar.add("mnuFILES", "&Files");
    files.add("mnuFilesCourses", "&Courses");
    files.add("mnuFilePlayers", "&Players");
    files.add("mnuFileTeams", "&Teams");
    files.add("mnuFilesExit", "E&xit Ludrix", [this] { ExitLudrix(); });

    ui::Menu& rounds = bar.add("mnuRounds", "&Rounds");
    rounds.add("mnuRoundsEntry", "&Enter Rounds");
    rounds.add("mnuRoundsProcess", "&Process Rounds");

    ui::Menu& gen = bar.add("mnuGen", "&Generate Reports");
    gen.add("mnuGenStats", "&Last Round Stats");
    gen.add("mnuGenLabels", "L&abels");
    gen.add("mnuGenSchedule", "&Schedule");
    gen.add("mnuGenPlayers", "&Players");
    gen.add("mnuGenHandicap", "&Handicap");
    gen.add("mnuGenTeams", "&Teams");

    ui::Menu& edit = bar.add("mnuEditMain", "&Edit/Print Reports");
    edit.add("mnuEdit", "&Report Editor");

    ui::Menu& util = bar.add("mnuUtil", "&Utilities");
    util.add("mnuUtilRestore", "&Restore Files");
    util.add("mnuUtilConfig", "&Configuration");
    util.add("mnuControl", "&Screen Control");
    util.add("mnuUtilMemory", "&Display Memory", [this] { mnuUtilMemory_Click(); });

    ui::Menu& help = bar.add("mnuHelpMain", "&Help");
    help.add("mnuHelp", "&OnLine Help");
}

void Ludrix::Form_Load() {
    // The screen control panel applies the saved screen settings here once it exists.
    try {
        league_.openOrCreate([this](const std::string& line) {
            print(line);
            runtime().refresh();
        });
    } catch (const std::exception& e) {
        runtime().msgBox(e.what());
        // The status is set before the runtime ends, so the caller can read 1 afterwards.
        exitStatus_ = 1;
        runtime().end();
    }
}

void Ludrix::Form_Unload(int& /*cancel*/) { ExitLudrix(); }

void Ludrix::ExitLudrix() {
    // Ending the runtime may unload this window and come back here through Form_Unload. The flag,
    // set before anything is closed, makes that second call do nothing.
    if (exiting_) return;
    exiting_ = true;
    league_.close();
    runtime().end();
}

std::string Ludrix::MemoryText() const {
    const ui::Runtime& rt = runtime();
    // The labels stop at the colon because str itself puts a space before a figure that is not
    // negative.
    return "Far Memory:" + str(static_cast<float>(rt.freeMemory(-1))) + "\r\n" +
           "Stack Space:" + str(static_cast<float>(rt.freeMemory(-2))) + "\r\n" +
           "Current Form:" + str(static_cast<float>(rt.freeMemory(-4)));
}

void Ludrix::mnuUtilMemory_Click() { runtime().msgBox(MemoryText()); }

}  // namespace ludrix
