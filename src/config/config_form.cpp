#include "config/config_form.h"

#include "common/numbers.h"
#include "config/config_checks.h"

namespace ludrix {

using db::ConfigRecord;

ConfigForm::ConfigForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Config", "Config", 0, 15, 25, 65),
      Label11(add<ui::Label>("Label11", 1, 3, 1, 12)),
      TxtTitle(add<ui::TextBox>("TxtTitle", 1, 16, 1, 36)),
      Label1(add<ui::Label>("Label1", 5, 3, 1, 12)),
      TxtHolePoints(add<ui::TextBox>("TxtHolePoints", 5, 16, 1, 6)),
      Label2(add<ui::Label>("Label2", 7, 2, 1, 13)),
      TxtTeamPoints(add<ui::TextBox>("TxtTeamPoints", 7, 16, 1, 8)),
      Label3(add<ui::Label>("Label3", 9, 3, 1, 12)),
      TxtHcapNumber(add<ui::TextBox>("TxtHcapNumber", 9, 16, 1, 8)),
      Label4(add<ui::Label>("Label4", 11, 2, 1, 13)),
      TxtHcapPercent(add<ui::TextBox>("TxtHcapPercent", 11, 16, 1, 8)),
      Label15(add<ui::Label>("Label15", 13, 2, 1, 13)),
      TxtHandicapCap(add<ui::TextBox>("TxtHandicapCap", 13, 16, 1, 8)),
      Label5(add<ui::Label>("Label5", 15, 5, 1, 10)),
      TxtHighDrop(add<ui::TextBox>("TxtHighDrop", 15, 16, 1, 8)),
      Label6(add<ui::Label>("Label6", 17, 6, 1, 9)),
      TxtLowDrop(add<ui::TextBox>("TxtLowDrop", 17, 16, 1, 8)),
      Label7(add<ui::Label>("Label7", 5, 29, 1, 15)),
      TxtNoShowPenalty(add<ui::TextBox>("TxtNoShowPenalty", 5, 45, 1, 10)),
      Label8(add<ui::Label>("Label8", 7, 27, 1, 17)),
      TxtBuFiles(add<ui::TextBox>("TxtBuFiles", 7, 45, 1, 10)),
      Label9(add<ui::Label>("Label9", 9, 27, 1, 17)),
      TxtLines(add<ui::TextBox>("TxtLines", 9, 45, 1, 10)),
      Label12(add<ui::Label>("Label12", 11, 32, 1, 12)),
      TxtLabelLines(add<ui::TextBox>("TxtLabelLines", 11, 45, 1, 4)),
      Label14(add<ui::Label>("Label14", 13, 31, 1, 13)),
      TxtLabelLength(add<ui::TextBox>("TxtLabelLength", 13, 45, 1, 4)),
      Label13(add<ui::Label>("Label13", 15, 30, 1, 14)),
      TxtLabelColumns(add<ui::TextBox>("TxtLabelColumns", 15, 45, 1, 4)),
      CmdUpdate(add<ui::CommandButton>("CmdUpdate", 19, 28, 3, 12)),
      CmdNoUpdate(add<ui::CommandButton>("CmdNoUpdate", 19, 44, 3, 12)),
      league_(league) {
    Label11.setCaption("League Name:");
    Label1.setCaption("Points/Hole:");
    Label2.setCaption("Points/Match:");
    Label3.setCaption("Rounds/Hcap:");
    Label4.setCaption("Hcap Percent:");
    Label15.setCaption("Handicap Cap:");
    Label5.setCaption("High Drop:");
    Label6.setCaption("Low Drop:");
    Label7.setCaption("NoShow Penalty:");
    Label8.setCaption("BackUps Retained:");
    Label9.setCaption("Print Lines/Page:");
    Label12.setCaption("Label Lines:");
    Label14.setCaption("Label Length:");
    Label13.setCaption("Label Columns:");
    CmdUpdate.setCaption("&Update");
    CmdNoUpdate.setCaption("&No UpDate");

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
    TxtTitle.setTabIndex(0);
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        numbers_[i].box->setTabIndex(static_cast<int>(i) + 1);
    }
    CmdUpdate.setTabIndex(15);
    CmdNoUpdate.setTabIndex(16);

    CmdUpdate.onClick = [this] { CmdUpdate_Click(); };
    CmdNoUpdate.onClick = [this] { CmdNoUpdate_Click(); };
}

void ConfigForm::Form_Load() {
    auto& config = league_.config;
    config.setIndex("IDIndex");
    config.buf.RcdType = "X";
    config.seekEqual({std::string("X")});
    if (!config.eof()) config.retrieve();

    TxtTitle.setText(config.buf.Title.str());
    TxtTitle.setSelStart(0);  // the title fills 40 cells of the 36 shown: show its start
    for (const NumberBox& n : numbers_) n.box->setText(str(config.buf.*n.field));
}

void ConfigForm::CmdUpdate_Click() {
    // The typed settings are read and checked on a copy; the shared buffer takes them only
    // when they are stored.
    ConfigRecord typed = league_.config.buf;
    for (const NumberBox& n : numbers_) {
        try {
            typed.*n.field = toInt16(val(n.box->text()), n.name);
        } catch (const FieldOverflow& e) {
            runtime().msgBox(e.what());
            n.box->setFocus();
            return;
        }
    }
    typed.Title = TxtTitle.text();
    typed.RcdType = "X";

    if (auto failed = firstFailedCheck(typed)) {
        runtime().msgBox(failed->message);
        boxOf(failed->field).setFocus();
        return;
    }

    auto& config = league_.config;
    const ConfigRecord before = config.buf;
    try {
        config.setIndex("IDIndex");
        config.seekEqual({std::string("X")});
        bool found = !config.eof();
        config.buf = typed;
        if (found) {
            config.update();
        } else {
            config.insert();
        }
    } catch (...) {
        config.buf = before;  // the settings in use stay those on disk
        throw;
    }
    unload();
}

void ConfigForm::CmdNoUpdate_Click() {
    unload();
}

ui::TextBox& ConfigForm::boxOf(int16_t ConfigRecord::*field) const {
    for (const NumberBox& n : numbers_) {
        if (n.field == field) return *n.box;
    }
    return TxtTitle;  // not reached: every checked field has its box
}

}  // namespace ludrix
