#include "restore/restore_form.h"

#include <string>
#include <utility>

#include "common/files.h"
#include "processing/backup_set.h"

namespace ludrix {

RestoreForm::RestoreForm(ui::Runtime& rt, db::League& league, NoticeLine notice)
    : ui::Form(rt, "FrmRestore", "Restore Backups", 3, 10, 9, 68),
      Label1(add<ui::Label>({"Label1", 1, 3, 1, 9, "Restore", 0})),
      CmbDescription(add<ui::ComboBox>({"CmbDescription", 1, 12, 1, 38, {}, 1})),
      CmdRestore(add<ui::CommandButton>({"CmdRestore", 3, 12, 3, 12, "&Restore", 2},
                                        {.onClick = [this] { CmdRestore_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 3, 38, 3, 12, "E&xit", 3},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league),
      notice_(std::move(notice)) {}

void RestoreForm::Form_Load() {
    for (const std::string& stamp : processing::listBackupStamps()) CmbDescription.addItem(stamp);
}

void RestoreForm::CmdRestore_Click() {
    auto& rt = runtime();
    const auto number = processing::findBackupSet(CmbDescription.text());
    if (!number || !files::exists(processing::backupFileName(*number))) {
        rt.msgBox("Invalid Restore Date/Time");
        return;
    }
    if (rt.msgBox("Changes made since this Backup will be lost!  Are you Sure?",
                  ui::kYesNo | ui::kDefaultButton2, "Double Check") != ui::kYes) {
        return;
    }
    try {
        if (processing::restoreBackupSet(league_, *number, progressLine(notice_, "Restore")) ==
            processing::RestoreResult::Corrupted) {
            rt.msgBox("Corrupted Backup");
            return;
        }
    } catch (const std::exception& e) {
        rt.msgBox(std::string("Backup Not Restored: ") + e.what() +
                  ". The league is as it was before.");
        return;
    }
    unload();
}

void RestoreForm::CmdExit_Click() {
    unload();
}

}  // namespace ludrix
