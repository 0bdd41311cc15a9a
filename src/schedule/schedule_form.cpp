/*
 * Lets the user pair teams for a week and prints the pairings, and on request the substitutes,
 * into one schedule file. Teams move from the unused list into two lists, by typed numbers or by
 * clicks, and rows at the same position in those lists form a pairing. Printing a week empties
 * both lists from the top and then refills the form from the league for the next one. Output goes
 * through aside_ from Form_Load on and is put in place when closeFile succeeds; after a file error
 * it is dropped, and printing is refused until the form loads again.
 */
#include "schedule/schedule_form.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "reports/report_page.h"
#include "schedule/schedule_pairing.h"
#include "schedule/schedule_records.h"

namespace ludrix {
namespace {

const char* const kFileName = "Schedule.prt";
// Each pair of backslashes spans a text column and ##.## is a number with two decimals. A
// backslash is doubled in the source, so the columns look wider here than they print.
const PrintTemplate kPairingLine{
    "\\                       \\  ##.##   \\ \\    \\                   \\  ##.##"};
const PrintTemplate kSubstitutesLine{
    "\\                       \\  \\    \\    \\                       \\  \\     \\"};

// Team 0 and a team missing from the roster both give a side into which no member was taken, so a
// pairing can be printed without an opponent.
PairingSide sideOf(const Roster& roster, int team) {
    PairingSide side(team);
    if (team == 0) return side;
    auto found = roster.byTeam.find(team);
    if (found == roster.byTeam.end()) return side;
    for (const Roster::Member& m : found->second) side.take(m.name, m.handicap);
    return side;
}

// The team number of a pairing entry, rounded; the placeholder reads as 0.
int entryNumber(std::string_view entry) {
    // Where toInt16 yields no number, 0 stands in, which sideOf treats as no team.
    return toInt16(val(entry)).value_or(0);
}

}  // namespace

// LstUnused has no handler: choosing a row there only marks a team, and a click on LstTeam or
// LstOpponent then moves it.
ScheduleForm::ScheduleForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Schedule", "Schedule", 5, 11, 15, 63),
      TxtTeam(add<ui::TextBox>({"TxtTeam", 1, 2, 1, 6, {}, 0},
                               {.onGotFocus = [this] { TxtTeam_GotFocus(); }})),
      TxtOpponent(add<ui::TextBox>({"TxtOpponent", 1, 10, 1, 6, {}, 1},
                                   {.onLostFocus = [this] { TxtOpponent_LostFocus(); }})),
      LstTeam(add<ui::ListBox>(
          {"LstTeam", 3, 1, 10, 8, {}, 2},
          {.onClick = [this] { LstTeam_Click(); }, .onDblClick = [this] { LstTeam_DblClick(); }})),
      LstOpponent(add<ui::ListBox>({"LstOpponent", 3, 10, 10, 8, {}, 3},
                                   {.onClick = [this] { LstOpponent_Click(); },
                                    .onDblClick = [this] { LstOpponent_DblClick(); }})),
      LstUnused(add<ui::ListBox>({"LstUnused", 2, 34, 10, 24, {}, 4})),
      CmdRemove(add<ui::CommandButton>({"CmdRemove", 1, 19, 2, 3, "  &R", 5},
                                       {.onClick = [this] { CmdRemove_Click(); }})),
      CmdThisWeek(add<ui::CommandButton>({"CmdThisWeek", 4, 19, 2, 3, "  &T", 6},
                                         {.onClick = [this] { CmdThisWeek_Click(); }})),
      CmdSubstitutes(add<ui::CommandButton>({"CmdSubstitutes", 7, 19, 2, 3, "  &S", 7},
                                            {.onClick = [this] { CmdSubstitutes_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 10, 19, 2, 3, "  &X", 8},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league) {
    add<ui::Label>({"Label1", 0, 2, 1, 12, "Team VS Team", 9});
    add<ui::Label>({"Label2", 1, 23, 1, 12, "Remove Last", 10});
    add<ui::Label>({"Label3", 4, 23, 1, 10, "Team Proc", 11});
    add<ui::Label>({"Label4", 7, 23, 1, 11, "Substitutes", 12});
    add<ui::Label>({"Label5", 10, 23, 1, 5, "Exit", 13});
    add<ui::Label>({"Label6", 1, 34, 1, 24, "     Unused Teams", 14});
    // Only the two boxes are tab stops, so Tab alternates between them.
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&LstTeam, &LstOpponent, &LstUnused, &CmdRemove,
                                             &CmdThisWeek, &CmdSubstitutes, &CmdExit})
        c->setTabStop(false);
}

ScheduleForm::~ScheduleForm() = default;

void ScheduleForm::Form_Load() {
    closeFile();  // shown again without Exit in between
    try {
        files::checkReplaceable(kFileName);  // a folder in the way shows now, not at the end
        aside_.emplace(kFileName);
        file_.open(*aside_);
    } catch (const FileError& e) {
        // The form still opens and teams can be paired, but without an open file fileReady turns
        // down each attempt to print.
        aside_.reset();
        runtime().msgBox(e.what());
    }
    // FillUnusedTeams only appends, so rows from an earlier showing have to go first.
    LstUnused.clear();
    LstTeam.clear();
    LstOpponent.clear();
    FillUnusedTeams();
    // 0 means that nothing is on the page yet, so the next heading is printed in full.
    scheduleLineCount_ = 0;
}

void ScheduleForm::Form_Unload(int& /*cancel*/) {
    // Closed otherwise than by Exit: what was printed is kept, without the closing form
    // feed, which only Exit writes.
    closeFile();
}

void ScheduleForm::finishFile() {
    closeFile(true);
}

// Does nothing when no file is open, so closing the form after Exit, after an error or after a
// failed open is harmless. With an open file, aside_ is set as well, because Form_Load fills it
// before opening.
void ScheduleForm::closeFile(bool closingFormFeed) {
    if (!file_.isOpen()) return;
    try {
        if (closingFormFeed && file_.size() > 20) file_.formFeed();
        // The file is closed before aside_ finishes and places it. A failure in any of these steps
        // ends in dropFile, which reports that the schedule was not saved.
        file_.close();
        aside_->finish();
        aside_->place();
        aside_.reset();
    } catch (const FileError& e) {
        dropFile(e);
    }
}

// Gives up the output after a failure: aside_ is discarded without place being called.
void ScheduleForm::dropFile(const FileError& failure) {
    try {
        file_.close();  // not left open after a failed write
    } catch (const FileError&) {
        // the first failure is the one reported
    }
    aside_.reset();
    runtime().msgBox(std::string(failure.what()) + ". The schedule is not saved; " + kFileName +
                     " is as it was.");
}

bool ScheduleForm::fileReady() {
    if (file_.isOpen()) return true;
    runtime().msgBox(std::string(kFileName) +
                     " could not be opened for writing, so nothing can be printed. Close "
                     "this window, make the file writable and open the window again.");
    return false;
}

void ScheduleForm::FillUnusedTeams() {
    for (const std::string& entry : unusedEntries(league_)) LstUnused.addItem(entry);
    LstTeam.addItem(kPlaceholder);
    LstOpponent.addItem(kPlaceholder);
}

// Looking at row 0 is enough, because the placeholder is only added to an empty list and is
// removed before a team is added.
void ScheduleForm::removePlaceholder(ui::ListBox& list) {
    if (list.listCount() > 0 && list.list(0) == kPlaceholder) list.removeItem(0);
}

void ScheduleForm::addPlaceholderIfEmpty(ui::ListBox& list) {
    if (list.listCount() == 0) list.addItem(kPlaceholder);
}

// Entering the team box begins a new pairing, so both numbers are cleared.
void ScheduleForm::TxtTeam_GotFocus() {
    TxtTeam.setText("");
    TxtOpponent.setText("");
}

// Runs when the opponent box is left and makes a pairing only if both boxes are filled. Each
// number is looked up among the unused teams; -9 marks one not found, which cannot be mistaken for
// a row, and equal rows mean that a team was paired with itself.
void ScheduleForm::TxtOpponent_LostFocus() {
    if (TxtTeam.text().empty() || TxtOpponent.text().empty()) return;
    const double team = val(TxtTeam.text()), opponent = val(TxtOpponent.text());
    int t = -9, o = -9;
    for (int i = 0; i < LstUnused.listCount(); ++i) {
        const double number = teamNumberOf(LstUnused.list(i));
        if (number == team) t = i;
        if (number == opponent) o = i;
    }
    if (t == -9 || o == -9 || t == o) {
        // Checked before anything is touched, so an invalid pairing changes nothing.
        runtime().msgBox("Invalid Team Entered");
        TxtTeam.setFocus();
        return;
    }
    removePlaceholder(LstTeam);
    removePlaceholder(LstOpponent);
    // The higher row goes first, because a removal shifts the rows after it up. With rows 2 and 6,
    // removing 2 first would leave the team from row 7 at row 6, and the wrong one would go.
    LstUnused.removeItem(std::max(t, o));
    LstUnused.removeItem(std::min(t, o));
    // Both lists grow in the same step, so the two numbers share a row as long as the lists were
    // equally long before.
    LstOpponent.addItem(TxtOpponent.text());
    LstTeam.addItem(TxtTeam.text());
}

// Without a selected unused team a click changes nothing. Only one list grows here, so the other
// side of the pairing needs a click of its own, and the order of the clicks decides which rows
// meet.
void ScheduleForm::moveSelectedUnused(ui::ListBox& to) {
    const int selected = LstUnused.listIndex();
    if (selected < 0) return;
    const std::string number = teamNumberText(LstUnused.list(selected));
    removePlaceholder(to);
    to.addItem(number);
    LstUnused.removeItem(selected);
    // The moved team is no longer selectable; the next click must choose again.
    LstUnused.setListIndex(-1);
}

void ScheduleForm::LstTeam_Click() {
    moveSelectedUnused(LstTeam);
}
void ScheduleForm::LstOpponent_Click() {
    moveSelectedUnused(LstOpponent);
}

// Takes a row out of a pairing list and gives its team back to the unused list. The entry is built
// anew from the league, since the pairing lists hold only numbers; when unusedEntry finds none,
// the row is simply removed.
void ScheduleForm::returnEntry(ui::ListBox& from, int index) {
    const std::optional<int16_t> id = toInt16(val(from.list(index)));
    if (id) {
        if (const auto entry = unusedEntry(league_, *id)) LstUnused.addItem(*entry);
    }
    from.removeItem(index);
}

void ScheduleForm::LstTeam_DblClick() {
    if (LstTeam.listIndex() < 0) return;
    returnEntry(LstTeam, LstTeam.listIndex());
    addPlaceholderIfEmpty(LstTeam);
}

void ScheduleForm::LstOpponent_DblClick() {
    if (LstOpponent.listIndex() < 0) return;
    returnEntry(LstOpponent, LstOpponent.listIndex());
    addPlaceholderIfEmpty(LstOpponent);
}

// Takes the last row of each list separately. A placeholder standing alone is removed like any
// other row, which is why both lists are checked for emptiness afterwards.
void ScheduleForm::CmdRemove_Click() {
    for (ui::ListBox* list : {&LstOpponent, &LstTeam})
        if (list->listCount() > 0) returnEntry(*list, list->listCount() - 1);
    addPlaceholderIfEmpty(LstTeam);
    addPlaceholderIfEmpty(LstOpponent);
    TxtTeam.setFocus();
}

// Prints the full page heading when the count is 0, otherwise only a caption and a blank line
// further down the same page. The count it keeps is what printWeek uses to decide on a page break.
void ScheduleForm::PrintScheduleHeading(const std::string& caption) {
    if (scheduleLineCount_ == 0) {
        writeTitleLine(file_, league_.config.buf.Title.view(), 15);
        writeCentred(file_, caption);
        file_.line(" ");
        file_.line("Player                      HCap          Opponent                Hcap");
        file_.line("------                      ----          ---------               ----");
        // Title, caption, blank line and the two lines of column headings.
        scheduleLineCount_ = 5;
    } else {
        writeCentred(file_, caption);
        file_.line(" ");
        scheduleLineCount_ += 2;
    }
}

// Shared frame for both print commands: print runs only with an open file, and a file error in it
// ends in dropFile. Callers go on with the form only when the result is true.
bool ScheduleForm::printed(void (ScheduleForm::*print)()) {
    if (!fileReady()) return false;
    try {
        (this->*print)();
    } catch (const FileError& e) {
        dropFile(e);
        return false;
    }
    return true;
}

void ScheduleForm::CmdThisWeek_Click() {
    if (!printed(&ScheduleForm::printWeek)) return;
    // Every team becomes available again, so another week can be paired and added to the same
    // file.
    LstUnused.clear();
    LstTeam.clear();
    LstOpponent.clear();
    FillUnusedTeams();
    TxtTeam.setFocus();
}

void ScheduleForm::printWeek() {
    // Chosen once, before the heading makes the file longer. A page break further down therefore
    // repeats the same caption, although by then the file may have passed 120.
    const std::string caption = file_.size() > 120 ? "Next Week" : "This Week";
    PrintScheduleHeading(caption);
    const Roster roster = readRoster(league_);
    const int pageLines = league_.config.buf.Lines;
    // LstTeam controls the loop: a team without an opponent row is paired with 0, and surplus
    // opponent rows are not printed. A placeholder counts as a row with team 0.
    while (LstTeam.listCount() > 0) {
        const int team = entryNumber(LstTeam.list(0));
        LstTeam.removeItem(0);
        int opponent = 0;
        if (LstOpponent.listCount() > 0) {
            opponent = entryNumber(LstOpponent.list(0));
            LstOpponent.removeItem(0);
        }
        const PairingSide ours = sideOf(roster, team), theirs = sideOf(roster, opponent);
        // A pairing takes three lines and must not be split. With Lines at 60 and a full heading,
        // the count runs 5, 8 and so on to 56, where the 18th pairing still prints; at 59 a new
        // page starts.
        if (scheduleLineCount_ > pageLines - 4) {
            file_.formFeed();
            // Must be 0 before the call, or the new page would get only the short heading.
            scheduleLineCount_ = 0;
            PrintScheduleHeading(caption);
        }
        file_.line(kPairingLine({ours.first.name, double(ours.first.handicap), "vs",
                                 theirs.first.name, double(theirs.first.handicap)}));
        file_.line(kPairingLine({ours.second.name, double(ours.second.handicap), " ",
                                 theirs.second.name, double(theirs.second.handicap)}));
        file_.line(" ");
        scheduleLineCount_ += 3;
    }
}

void ScheduleForm::CmdSubstitutes_Click() {
    if (printed(&ScheduleForm::printSubstitutes)) TxtTeam.setFocus();
}

// Prints the substitutes two to a line by holding each left one until its neighbour arrives. Three
// of them give one full line and one line with the third alone, written after the loop. A negative
// handicap is shown as None.
void ScheduleForm::printSubstitutes() {
    file_.line(" ");
    file_.line("                             Substitutes");
    file_.line(" ");
    std::string leftName, leftHandicap;
    bool leftWaiting = false;
    for (const Substitute& p : substitutesByName(league_)) {
        std::string handicap = p.handicap < 0 ? std::string(" None ") : str(p.handicap);
        if (!leftWaiting) {
            leftName = p.name;
            leftHandicap = std::move(handicap);
            leftWaiting = true;
        } else {
            file_.line(kSubstitutesLine({leftName, leftHandicap, p.name, handicap}));
            leftWaiting = false;
        }
    }
    if (leftWaiting) file_.line(kSubstitutesLine({leftName, leftHandicap}));
}

void ScheduleForm::CmdExit_Click() {
    // Must come before unload: Form_Unload closes the file without the form feed, and after this
    // call it finds the file already closed.
    finishFile();
    unload();
}

}  // namespace ludrix
