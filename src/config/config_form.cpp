/*
 * Fills the window's boxes from the league settings and writes them back when the user asks for
 * it. The table numbers_, built in the constructor, ties each numeric box to its field in
 * ConfigRecord; loading, reading and finding the box to focus all go through it, while the title
 * is handled on its own. An update passes three stages in order: convert every box into a copy,
 * run the range checks on that copy, store it as a step. Either of the first two can end the
 * update with a message and leave the window open.
 */
#include "config/config_form.h"

#include "common/numbers.h"
#include "config/config_checks.h"
#include "undo/steps.h"

namespace ludrix {

using db::ConfigRecord;

// The base Form is built first, so add() can be used to bind each control reference. The numbers
// are top, left, height and width, and the last one is the tab index: TxtTitle stands at row 1,
// column 16, 36 cells wide, with index 0. Labels take 14 and 17 to 29, after the boxes.
ConfigForm::ConfigForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Config", "Config", 0, 15, 25, 65),
      Label11(add<ui::Label>({"Label11", 1, 3, 1, 12, "League Name:", 14})),
      TxtTitle(add<ui::TextBox>({"TxtTitle", 1, 16, 1, 36, {}, 0})),
      Label1(add<ui::Label>({"Label1", 5, 3, 1, 12, "Points/Hole:", 17})),
      TxtHolePoints(add<ui::TextBox>({"TxtHolePoints", 5, 16, 1, 6, {}, 1})),
      Label2(add<ui::Label>({"Label2", 7, 2, 1, 13, "Points/Match:", 18})),
      TxtTeamPoints(add<ui::TextBox>({"TxtTeamPoints", 7, 16, 1, 8, {}, 2})),
      Label3(add<ui::Label>({"Label3", 9, 3, 1, 12, "Rounds/Hcap:", 19})),
      TxtHcapNumber(add<ui::TextBox>({"TxtHcapNumber", 9, 16, 1, 8, {}, 3})),
      Label4(add<ui::Label>({"Label4", 11, 2, 1, 13, "Hcap Percent:", 20})),
      TxtHcapPercent(add<ui::TextBox>({"TxtHcapPercent", 11, 16, 1, 8, {}, 4})),
      Label15(add<ui::Label>({"Label15", 13, 2, 1, 13, "Handicap Cap:", 21})),
      TxtHandicapCap(add<ui::TextBox>({"TxtHandicapCap", 13, 16, 1, 8, {}, 5})),
      Label5(add<ui::Label>({"Label5", 15, 5, 1, 10, "High Drop:", 22})),
      TxtHighDrop(add<ui::TextBox>({"TxtHighDrop", 15, 16, 1, 8, {}, 6})),
      Label6(add<ui::Label>({"Label6", 17, 6, 1, 9, "Low Drop:", 23})),
      TxtLowDrop(add<ui::TextBox>({"TxtLowDrop", 17, 16, 1, 8, {}, 7})),
      Label7(add<ui::Label>({"Label7", 5, 29, 1, 15, "NoShow Penalty:", 24})),
      TxtNoShowPenalty(add<ui::TextBox>({"TxtNoShowPenalty", 5, 45, 1, 10, {}, 8})),
      Label8(add<ui::Label>({"Label8", 7, 27, 1, 17, "BackUps Retained:", 25})),
      TxtBuFiles(add<ui::TextBox>({"TxtBuFiles", 7, 45, 1, 10, {}, 9})),
      Label9(add<ui::Label>({"Label9", 9, 27, 1, 17, "Print Lines/Page:", 26})),
      TxtLines(add<ui::TextBox>({"TxtLines", 9, 45, 1, 10, {}, 10})),
      Label12(add<ui::Label>({"Label12", 11, 32, 1, 12, "Label Lines:", 27})),
      TxtLabelLines(add<ui::TextBox>({"TxtLabelLines", 11, 45, 1, 4, {}, 11})),
      Label14(add<ui::Label>({"Label14", 13, 31, 1, 13, "Label Length:", 28})),
      TxtLabelLength(add<ui::TextBox>({"TxtLabelLength", 13, 45, 1, 4, {}, 12})),
      Label13(add<ui::Label>({"Label13", 15, 30, 1, 14, "Label Columns:", 29})),
      TxtLabelColumns(add<ui::TextBox>({"TxtLabelColumns", 15, 45, 1, 4, {}, 13})),
      CmdUpdate(add<ui::CommandButton>({"CmdUpdate", 19, 28, 3, 12, "&Update", 15},
                                       {.onClick = [this] { CmdUpdate_Click(); }})),
      CmdNoUpdate(add<ui::CommandButton>({"CmdNoUpdate", 19, 44, 3, 12, "&No UpDate", 16},
                                         {.onClick = [this] { CmdNoUpdate_Click(); }})),
      league_(league) {
    // A further numeric setting needs a row here, or it is neither shown nor stored. Row order
    // decides which of several overflowing boxes is reported.
    numbers_ = {
        {&TxtHolePoints, &ConfigRecord::HolePoints, "Points/Hole"},
        {&TxtTeamPoints, &ConfigRecord::TeamPoints, "Points/Match"},
        {&TxtHcapNumber, &ConfigRecord::hcapnumber, "Rounds/Hcap"},
        {&TxtHcapPercent, &ConfigRecord::hcappercent, "Hcap Percent"},
        {&TxtHandicapCap, &ConfigRecord::HandicapCap, "Handicap Cap"},
        {&TxtHighDrop, &ConfigRecord::HighDrop, "High Drop"},
        {&TxtLowDrop, &ConfigRecord::LowDrop, "Low Drop"},
        {&TxtNoShowPenalty, &ConfigRecord::NoshowPenalty, "NoShow Penalty"},
        {&TxtBuFiles, &ConfigRecord::Bufiles, "BackUps Retained"},
        {&TxtLines, &ConfigRecord::Lines, "Print Lines/Page"},
        {&TxtLabelLines, &ConfigRecord::LabelLines, "Label Lines"},
        {&TxtLabelLength, &ConfigRecord::LabelLength, "Label Length"},
        {&TxtLabelColumns, &ConfigRecord::LabelColumns, "Label Columns"},
    };
}

void ConfigForm::Form_Load() {
    league_.loadConfig();
    const ConfigRecord& config = league_.config.buf;
    TxtTitle.setText(config.Title.str());
    TxtTitle.setSelStart(0);  // the title fills 40 cells of the 36 shown: show its start
    // str() leaves a blank where a minus sign would stand: 66 is shown as " 66", -2 as "-2".
    for (const NumberBox& n : numbers_) n.box->setText(str(config.*n.field));
}

void ConfigForm::CmdUpdate_Click() {
    // The typed settings are read and checked on a copy; the shared buffer takes them only
    // when they are stored.
    ConfigRecord typed = league_.config.buf;
    // All boxes are converted before any range is checked. With 0 in TxtHandicapCap and 40000 in
    // TxtLines, the user therefore hears of the overflow first.
    for (const NumberBox& n : numbers_) {
        try {
            // val() takes the number the text begins with, and 0 if there is none; toInt16()
            // rounds halves to even, so 12.5 becomes 12 and 13.5 becomes 14.
            typed.*n.field = toInt16(val(n.box->text()), n.name);
        } catch (const FieldOverflow& e) {
            runtime().msgBox(e.what());
            n.box->setFocus();
            return;
        }
    }
    typed.Title = TxtTitle.text();

    if (auto failed = firstFailedCheck(typed)) {
        runtime().msgBox(failed->message);
        boxOf(failed->field).setFocus();
        return;
    }

    // The Update is a step; should it not be kept, the settings in use stay those on disk.
    const ConfigRecord before = league_.config.buf;
    // storeConfig may already have put the new values into the shared buffer when the step fails,
    // hence the copy taken beforehand. The exception goes on to the caller, and the window is not
    // unloaded.
    try {
        undo::asStep(league_, "Update configuration", [&] { league_.storeConfig(typed); });
    } catch (...) {
        league_.config.buf = before;
        throw;
    }
    runtime().notify("Configuration updated");
    unload();
}

void ConfigForm::CmdNoUpdate_Click() {
    unload();
}

// Finds the box by comparing member pointers, so a range check needs to know just the field and
// nothing of the window.
ui::TextBox& ConfigForm::boxOf(int16_t ConfigRecord::*field) const {
    for (const NumberBox& n : numbers_) {
        if (n.field == field) return *n.box;
    }
    return TxtTitle;  // not reached: every checked field has its box
}

}  // namespace ludrix
