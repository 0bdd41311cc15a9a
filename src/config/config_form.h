// The configuration window: shows the league settings (the single Config record, key "X")
// and stores them after the range checks. Not modal.
//
// The shared Config buffer changes only when the settings are stored: typed values that a
// check refuses never reach it, so the rest of the program keeps working with the
// settings on disk.
#pragma once
#include <cstdint>
#include <vector>

#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

class ConfigForm : public ui::Form {
public:
    ConfigForm(ui::Runtime& rt, db::League& league);

    ui::Label& Label11;
    ui::TextBox& TxtTitle;
    ui::Label& Label1;
    ui::TextBox& TxtHolePoints;
    ui::Label& Label2;
    ui::TextBox& TxtTeamPoints;
    ui::Label& Label3;
    ui::TextBox& TxtHcapNumber;
    ui::Label& Label4;
    ui::TextBox& TxtHcapPercent;
    ui::Label& Label15;
    ui::TextBox& TxtHandicapCap;
    ui::Label& Label5;
    ui::TextBox& TxtHighDrop;
    ui::Label& Label6;
    ui::TextBox& TxtLowDrop;
    ui::Label& Label7;
    ui::TextBox& TxtNoShowPenalty;
    ui::Label& Label8;
    ui::TextBox& TxtBuFiles;
    ui::Label& Label9;
    ui::TextBox& TxtLines;
    ui::Label& Label12;
    ui::TextBox& TxtLabelLines;
    ui::Label& Label14;
    ui::TextBox& TxtLabelLength;
    ui::Label& Label13;
    ui::TextBox& TxtLabelColumns;
    ui::CommandButton& CmdUpdate;
    ui::CommandButton& CmdNoUpdate;

    // Reads the Config record into the buffer (the buffer stays as it is when there is
    // none) and shows every setting.
    void Form_Load() override;
    // After the records changed behind the window (an undo or redo): the settings as
    // stored, as Form_Load shows them.
    void Refill() { Form_Load(); }

    // Reads the boxes, checks them and stores the settings (update, or insert when the
    // record is missing), then closes the window. A refused value gets its message and
    // the focus; nothing is written and the buffer is unchanged.
    void CmdUpdate_Click();
    // Closes the window; nothing is written.
    void CmdNoUpdate_Click();

private:
    struct NumberBox {
        ui::TextBox* box;
        int16_t db::ConfigRecord::*field;
        const char* name;  // names the box in an overflow message
    };
    ui::TextBox& boxOf(int16_t db::ConfigRecord::*field) const;

    db::League& league_;
    std::vector<NumberBox> numbers_;  // in tab order
};

}  // namespace ludrix
