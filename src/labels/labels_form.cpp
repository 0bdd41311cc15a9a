/*
 * Lets the user gather player names in a second list and writes them as mailing labels to a file.
 * Double clicks, Enter and the three group buttons all end in changes to LstIncluded, which holds
 * the whole choice. Generate reads that list, the test count and the league configuration, builds
 * the labels in memory as lists of lines, checks that they fit, and then sends them through
 * LabelSheet and ReportWriter to the file. A refusal or a file error returns early with the choice
 * intact.
 */
#include "labels/labels_form.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/numbers.h"
#include "common/report_writer.h"
#include "labels/label_records.h"
#include "labels/label_sheet.h"

namespace ludrix {
namespace {

constexpr double kMaxTestLabels = 32767;

}  // namespace

// The control members are references to what add returns, so they have to be bound here in the
// initializer list. The handlers capture this, so the form must stay at one address while its
// controls can still call them.
LabelsForm::LabelsForm(ui::Runtime& rt, db::League& league)
    : ui::Form(rt, "Labels", "Label Generation Screen", 3, 6, 20, 74),
      LstPlayers(add<ui::ListBox>({"LstPlayers", 2, 5, 10, 29, {}, 0},
                                  {.onDblClick = [this] { LstPlayers_DblClick(); },
                                   .onKeyPress = [this](int& ch) { LstPlayers_KeyPress(ch); }})),
      LstIncluded(add<ui::ListBox>({"LstIncluded", 2, 38, 10, 29, {}, 1},
                                   {.onDblClick = [this] { LstIncluded_DblClick(); },
                                    .onKeyPress = [this](int& ch) { LstIncluded_KeyPress(ch); }})),
      TxtTestLabels(add<ui::TextBox>({"TxtTestLabels", 12, 38, 3, 5, {}, 2})),
      CmdRegulars(add<ui::CommandButton>({"CmdRegulars", 15, 2, 3, 12, "&Regulars", 3},
                                         {.onClick = [this] { CmdRegulars_Click(); }})),
      CmdSubs(add<ui::CommandButton>({"CmdSubs", 15, 16, 3, 12, "&Subs", 4},
                                     {.onClick = [this] { CmdSubs_Click(); }})),
      CmdAll(add<ui::CommandButton>({"CmdAll", 15, 31, 3, 12, "&All", 5},
                                    {.onClick = [this] { CmdAll_Click(); }})),
      CmdGenerate(add<ui::CommandButton>({"CmdGenerate", 15, 46, 3, 12, "&Generate", 6},
                                         {.onClick = [this] { CmdGenerate_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 15, 60, 3, 12, "E&xit", 7},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league) {
    add<ui::Label>({"Label1", 1, 7, 1, 28, "Players Excluded", 8});
    add<ui::Label>({"Label2", 1, 39, 1, 27, "Players Included", 9});
    add<ui::Label>({"Label3", 13, 25, 1, 12, "Test Labels:", 10});
}

void LabelsForm::Form_Load() {
    LstPlayers.setItems(playerNamesOf(league_, LabelGroup::All));
    LstIncluded.clear();
    TxtTestLabels.setText(str(int(league_.config.buf.LabelColumns)));
}

void LabelsForm::include(LabelGroup group) {
    for (const std::string& name : playerNamesOf(league_, group)) LstIncluded.addItem(name);
}

void LabelsForm::LstPlayers_DblClick() {
    if (LstPlayers.listIndex() >= 0) LstIncluded.addItem(LstPlayers.text());
}

void LabelsForm::LstPlayers_KeyPress(int& ch) {
    if (ch == 13 && LstPlayers.listIndex() >= 0) LstPlayers_DblClick();
}

void LabelsForm::LstIncluded_DblClick() {
    if (LstIncluded.listIndex() >= 0) LstIncluded.removeItem(LstIncluded.listIndex());
}

void LabelsForm::LstIncluded_KeyPress(int& ch) {
    if (ch == 13 && LstIncluded.listIndex() >= 0) LstIncluded_DblClick();
}

void LabelsForm::CmdRegulars_Click() {
    include(LabelGroup::Regulars);
}

void LabelsForm::CmdSubs_Click() {
    include(LabelGroup::Subs);
}

void LabelsForm::CmdAll_Click() {
    include(LabelGroup::All);
}

void LabelsForm::CmdGenerate_Click() {
    const db::ConfigRecord& config = league_.config.buf;
    const LabelSettings settings{config.LabelLines, config.LabelColumns, config.LabelLength};

    const double testCount = val(TxtTestLabels.text());
    // Written as a negated <= so that a value that is not a number would be refused along with one
    // above the limit. Zero and negative counts pass and simply give no test labels.
    if (!(testCount <= kMaxTestLabels)) {
        runtime().msgBox("Test Labels must be a number from 0 to 32767.");
        TxtTestLabels.setFocus();
        return;
    }
    std::vector<std::vector<std::string>> labels;
    // Comparing a whole number with a fractional count rounds up: 2.5 lets 0, 1 and 2 through, so
    // three labels are made.
    for (int made = 0; made < testCount; ++made) labels.push_back(testLabel());
    for (auto& label : playerLabels(league_, LstIncluded.items()))
        labels.push_back(std::move(label));

    // The tallest label decides how many lines the settings must offer; with no labels at all this
    // stays 0.
    std::size_t linesNeeded = 0;
    for (const auto& label : labels) linesNeeded = std::max(linesNeeded, label.size());
    if (auto problem = labelSettingsProblem(settings, static_cast<int>(linesNeeded))) {
        runtime().msgBox(*problem);
        return;
    }

    try {
        // Written aside: the old labels stay whole until the new ones are.
        files::AsideFile aside("Labels.prt");
        ReportWriter out(aside);
        LabelSheet sheet(settings, [&out](std::string_view line) { out.line(line); });
        for (const auto& label : labels) sheet.addLabel(label);
        // The sheet must end before its writer is closed, because its lines go through out.
        // place() comes last, so a FileError in an earlier step leaves the old file where it is.
        sheet.finish();
        out.close();
        aside.finish();
        aside.place();
    } catch (const FileError& e) {
        runtime().msgBox(e.what());
        return;
    }
    LstIncluded.clear();
    LstPlayers.setFocus();
}

void LabelsForm::CmdExit_Click() {
    unload();
}

}  // namespace ludrix
