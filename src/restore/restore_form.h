// The restore window: lists the backup sets by their number, date and time and what they
// were taken before (restore/restore_lines.h), and rebuilds the league from the chosen one.
#pragma once
#include "common/progress.h"
#include "database/league.h"
#include "platform/ui.h"
#include "restore/restore_lines.h"

namespace ludrix {

class RestoreForm : public ui::Form {
public:
    // `notice` shows the restore's progress as a line while it works (progressLine).
    RestoreForm(ui::Runtime& rt, db::League& league, NoticeLine notice = {});

    // Lists the sets (number order, sets of 200 bytes or less left out).
    void Form_Load() override;
    // Finds the set by the date and time of the chosen line (or by the text typed), asks,
    // restores and unloads; "Invalid Restore
    // Date/Time" or "Corrupted Backup" keep the window open and the league unchanged.
    void CmdRestore_Click();
    void CmdExit_Click();

    ui::Label& Label1;
    ui::ComboBox& CmbDescription;
    ui::CommandButton& CmdRestore;
    ui::CommandButton& CmdExit;

private:
    db::League& league_;
    NoticeLine notice_;
    std::vector<RestoreLine> lines_;
};

}  // namespace ludrix
