// The main window: the strip with the menu bar across the top of the screen. Loading it
// opens (or first creates) the league database; its menu opens every other window or runs
// a processing or report routine; closing it in any way ends the program.
#pragma once
#include <memory>
#include <string>

#include "database/league.h"
#include "platform/ui.h"
#include "undo/steps.h"

namespace ludrix {

class MainWindowForm : public ui::Form {
public:
    MainWindowForm(ui::Runtime& rt, db::League& league);
    ~MainWindowForm() override;

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    // The exit routine: closes the tables in their exit order and ends the program.
    void ExitLudrix();
    // Writes a line on the window while start-up works (the menu bar stands aside for it).
    void ShowNotice(const std::string& line);
    // The text of the Display Memory message.
    std::string MemoryText() const;
    // Non-zero when start-up failed (the league could not be opened): the exit status.
    int exitStatus() const { return exitStatus_; }

private:
    void buildMenus();
    // A league file that is damaged, or holds values that do not fit: says what is wrong
    // and offers the restore window. Returns false when the program must end.
    bool offerRestore(const std::string& problem, bool damaged);
    void bringLeagueUpToDate();
    void mnuUtilMemory_Click();
    // F1: the help window with the topic of the window in front (over a modal window, shown
    // modally itself, so that it can be used and closed).
    void showHelp();
    void mnuUtil_Click();
    // Undo or Redo from the menu: the open windows refilled and what was done on the
    // notice line, or the reason it was not done in a message.
    void takeStep(undo::Outcome (*take)(db::League&));
    void refillWindows();
    template <class W, class... Args>
    void showWindow(std::unique_ptr<W>& window, Args&... args);

    db::League& league_;
    int exitStatus_ = 0;
    bool exiting_ = false;
    struct Windows;
    std::unique_ptr<Windows> windows_;
};

}  // namespace ludrix
