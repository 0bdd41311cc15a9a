#include "restore/restore_form.h"

#include <string>
#include <utility>

#include "common/files.h"
#include "processing/backup_set.h"

namespace ludrix {

namespace {

// What the notice calls a set: its number and when it was taken, from its own header
// (" 2. Date:12-01-2026  Time:18:26:00" gives "backup set 2 of 12-01-2026 18:26"), so a
// set chosen by a part of its stamp is named in full.
std::string setName(int number) {
    std::string name = "backup set " + std::to_string(number);
    const std::string header =
        files::readPrefix(processing::backupFileName(number), processing::kBackupHeaderLength);
    const auto date = header.find("Date:"), time = header.find("Time:");
    if (date == std::string::npos || time == std::string::npos) return name;
    return name + " of " + header.substr(date + 5, 10) + " " + header.substr(time + 5, 5);
}

}  // namespace

RestoreForm::RestoreForm(ui::Runtime& rt, db::League& league, NoticeLine notice)
    : ui::Form(rt, "FrmRestore", "Restore Backups", 3, 10, 9, 68),
      Label1(add<ui::Label>({"Label1", 1, 3, 1, 9, "Restore", 0})),
      // As wide as the window allows, so that a line shows what its set was taken before.
      CmbDescription(add<ui::ComboBox>({"CmbDescription", 1, 12, 1, 54, {}, 1})),
      CmdRestore(add<ui::CommandButton>({"CmdRestore", 3, 12, 3, 12, "&Restore", 2},
                                        {.onClick = [this] { CmdRestore_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 3, 38, 3, 12, "E&xit", 3},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league),
      notice_(std::move(notice)) {}

void RestoreForm::Form_Load() {
    lines_ = restoreLines(league_);
    for (const RestoreLine& line : lines_) CmbDescription.addItem(line.text);
}

void RestoreForm::CmdRestore_Click() {
    auto& rt = runtime();
    const auto number =
        processing::findBackupSet(restoreDescription(lines_, CmbDescription.text()));
    if (!number || !files::exists(processing::backupFileName(*number))) {
        rt.msgBox("Invalid Restore Date/Time");
        return;
    }
    if (rt.msgBox("Changes made since this Backup will be lost!  Are you Sure?",
                  ui::kYesNo | ui::kDefaultButton2, "Double Check") != ui::kYes) {
        return;
    }
    const std::string restored = setName(*number);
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
    rt.notify("League restored from " + restored);
    unload();
}

void RestoreForm::CmdExit_Click() {
    unload();
}

}  // namespace ludrix
