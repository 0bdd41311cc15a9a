// The Label Generation window: mailing labels for chosen players, written to Labels.prt
// as the league configuration lays them out (LabelLines, LabelColumns, LabelLength),
// optionally after test labels for aligning the stock in the printer.
#pragma once
#include "database/league.h"
#include "labels/label_records.h"
#include "platform/ui.h"

namespace ludrix {

class LabelsForm : public ui::Form {
public:
    LabelsForm(ui::Runtime& rt, db::League& league);

    // Fills LstPlayers with every player's Name (as stored, 30 characters) in name order
    // and sets TxtTestLabels to Config.LabelColumns as number-to-text.
    void Form_Load() override;

    ui::ListBox& LstPlayers;   // every player, to choose from
    ui::ListBox& LstIncluded;  // the chosen names, in the order chosen; duplicates allowed
    ui::TextBox& TxtTestLabels;
    ui::CommandButton& CmdRegulars;
    ui::CommandButton& CmdSubs;
    ui::CommandButton& CmdAll;
    ui::CommandButton& CmdGenerate;
    ui::CommandButton& CmdExit;

private:
    void LstPlayers_DblClick();          // appends the selected name to LstIncluded
    void LstPlayers_KeyPress(int& ch);   // Enter: as DblClick
    void LstIncluded_DblClick();         // removes the selected name
    void LstIncluded_KeyPress(int& ch);  // Enter: as DblClick
    void CmdRegulars_Click();            // appends every player with a team (Team > 0)
    void CmdSubs_Click();                // appends every substitute (Team 0)
    void CmdAll_Click();                 // appends every player
    // Writes Labels.prt: the test labels (the numeric value of TxtTestLabels, rounded up),
    // then one label per chosen name that still belongs to a player; then empties
    // LstIncluded. Settings that leave no room for these labels, or a test count above
    // 32767, are refused with a message before the file is touched; a file that cannot
    // be written is reported, removed, and the chosen list kept.
    void CmdGenerate_Click();
    void CmdExit_Click();

    // Appends the group's names to LstIncluded, in name order.
    void include(LabelGroup group);

    db::League& league_;
};

}  // namespace ludrix
