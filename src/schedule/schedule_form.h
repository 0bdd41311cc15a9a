// The Schedule window: pairs teams for a week's matches and prints the pairings, each
// team's two players with their handicaps, and a list of the substitutes to Schedule.prt.
// It stores nothing in the tables. The new Schedule.prt is begun, empty, when the window
// opens and written aside (files::AsideFile) while it is open; when the window closes it
// replaces the old one whole. Exit ends it with a form feed when it holds more than 20
// characters (closing the window otherwise closes it without one). A write that fails
// drops the new schedule and leaves the old file as it was.
#pragma once
#include <optional>
#include <string>

#include "common/files.h"
#include "common/report_writer.h"
#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

class ScheduleForm : public ui::Form {
public:
    ScheduleForm(ui::Runtime& rt, db::League& league);
    ~ScheduleForm() override;

    // Begins the new Schedule.prt (empty, aside), FillUnusedTeams, a new page count.
    // A file that cannot be opened is reported; printing then reports it again.
    void Form_Load() override;
    // Closes Schedule.prt, without the closing form feed, if Exit has not done so.
    void Form_Unload(int& cancel) override;

    ui::TextBox& TxtTeam;
    ui::TextBox& TxtOpponent;
    ui::ListBox& LstTeam;      // team numbers as text, one per pairing
    ui::ListBox& LstOpponent;  // item i plays item i of LstTeam
    ui::ListBox& LstUnused;    // " <ID> <Name>" of every team not yet placed
    ui::CommandButton& CmdRemove;
    ui::CommandButton& CmdThisWeek;
    ui::CommandButton& CmdSubstitutes;
    ui::CommandButton& CmdExit;

    // Lines printed on the current page of Schedule.prt.
    int ScheduleLineCount() const { return scheduleLineCount_; }

private:
    void TxtTeam_GotFocus();  // empties both boxes for the next pairing
    // Places the typed pairing, or says "Invalid Team Entered" and places nothing.
    void TxtOpponent_LostFocus();
    void LstTeam_Click();  // moves the selected unused team into LstTeam
    void LstOpponent_Click();
    void LstTeam_DblClick();  // returns the selected entry to the unused list
    void LstOpponent_DblClick();
    void CmdRemove_Click();       // returns the last entry of each list
    void CmdThisWeek_Click();     // prints the pairings and starts afresh
    void CmdSubstitutes_Click();  // prints the substitutes
    void CmdExit_Click();

    // Every team in ID order into LstUnused; the placeholder into both pairing lists.
    void FillUnusedTeams();
    // A full heading on a new page, else the caption alone under the week before.
    void PrintScheduleHeading(const std::string& caption);

    void moveSelectedUnused(ui::ListBox& to);
    void returnEntry(ui::ListBox& from, int index);
    static void removePlaceholder(ui::ListBox& list);
    static void addPlaceholderIfEmpty(ui::ListBox& list);
    // The writing of This Week and of Substitutes; throw FileError.
    void printWeek();
    void printSubstitutes();
    // Runs one of them when the file is open; false when it is not or the writing fails
    // (the new schedule is then dropped and the failure told).
    bool printed(void (ScheduleForm::*print)());
    // False (after telling the user) when Schedule.prt is not open for writing.
    bool fileReady();
    void finishFile();  // closeFile with the closing form feed (more than 20 characters)
    // Closes Schedule.prt if open, after the closing form feed if asked, and puts it in
    // place; reports a failure.
    void closeFile(bool closingFormFeed = false);
    // After a failed write: the new schedule is dropped and the failure told.
    void dropFile(const FileError& failure);

    db::League& league_;
    std::optional<files::AsideFile> aside_;  // before the writer, which is closed first
    ReportWriter file_;
    int scheduleLineCount_ = 0;
};

}  // namespace ludrix
