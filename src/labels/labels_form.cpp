#include "labels/labels_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ascii.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/report_writer.h"
#include "database/name_walk.h"
#include "labels/label_sheet.h"

namespace ludrix {
namespace {

constexpr double kMaxTestLabels = 32767;

}  // namespace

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
    league_.player.buf.Name = "";
    LstPlayers.clear();
    LstIncluded.clear();
    appendPlayers(LstPlayers, [](const db::PlayerRecord&) { return true; });
    TxtTestLabels.setText(str(int(league_.config.buf.LabelColumns)));
}

void LabelsForm::appendPlayers(ui::ListBox& list,
                               const std::function<bool(const db::PlayerRecord&)>& wanted) {
    const auto read = league_.reading();
    const db::PlayerRecord& p = league_.player.buf;
    db::walkPlayerNames(league_, "", {"Team"}, [&] {
        if (wanted(p)) list.addItem(p.Name.view());
        return true;
    });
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
    appendPlayers(LstIncluded, [](const db::PlayerRecord& p) { return p.Team > 0; });
}

void LabelsForm::CmdSubs_Click() {
    appendPlayers(LstIncluded, [](const db::PlayerRecord& p) { return p.Team == 0; });
}

void LabelsForm::CmdAll_Click() {
    appendPlayers(LstIncluded, [](const db::PlayerRecord&) { return true; });
}

void LabelsForm::CmdGenerate_Click() {
    const db::ConfigRecord& config = league_.config.buf;
    const LabelSettings settings{config.LabelLines, config.LabelColumns, config.LabelLength};

    const double testCount = val(TxtTestLabels.text());
    if (!(testCount <= kMaxTestLabels)) {
        runtime().msgBox("Test Labels must be a number from 0 to 32767.");
        TxtTestLabels.setFocus();
        return;
    }
    std::vector<std::vector<std::string>> labels;
    for (int made = 0; made < testCount; ++made) labels.push_back(testLabel());
    appendIncludedLabels(labels);

    std::size_t linesNeeded = 0;
    for (const auto& label : labels) linesNeeded = std::max(linesNeeded, label.size());
    if (auto problem = labelSettingsProblem(settings, static_cast<int>(linesNeeded))) {
        runtime().msgBox(*problem);
        return;
    }

    try {
        // Written aside: the old labels stay whole until the new ones are.
        files::AsideFile aside("Labels.prt");
        ReportWriter out(aside.writingName());
        LabelSheet sheet(settings, [&out](std::string_view line) { out.line(line); });
        for (const auto& label : labels) sheet.addLabel(label);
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

namespace {

// A name as the name index compares it: cut to its field, trailing blanks and letter case
// not counting.
std::string nameKey(std::string_view name) {
    name = name.substr(0, db::Text<30>::size());
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string key(name);
    for (char& c : key) c = ascii::lower(c);
    return key;
}

}  // namespace

// The labels of the included players in the order of the list; a name that is no longer a
// player's is skipped. A short list seeks each name; a long one reads every player's label
// fields in one walk rather than seek thousands of names. Both in one read of the file,
// and both leave the last included player in the buffer.
void LabelsForm::appendIncludedLabels(std::vector<std::vector<std::string>>& labels) {
    constexpr int kMostSought = 256;
    const auto read = league_.reading();
    const int included = LstIncluded.listCount();
    auto seek = [&](int i) {
        league_.player.setIndex("NameIndex");
        league_.player.seekEqual({LstIncluded.list(i)});
        if (league_.player.eof()) return false;  // no longer a player: skipped
        league_.player.retrieve();
        return true;
    };
    if (included <= kMostSought) {
        for (int i = 0; i < included; ++i)
            if (seek(i)) labels.push_back(playerLabel(league_.player.buf));
        return;
    }
    // Each player's label, and where it went into `labels` first: moved there then, copied
    // from there for a name chosen again.
    struct Walked {
        std::vector<std::string> label;
        std::size_t placed = SIZE_MAX;
    };
    std::unordered_map<std::string, Walked> byName;
    const db::PlayerRecord& p = league_.player.buf;
    db::walkPlayerNames(league_, "", {"Address1", "Address2", "City", "State", "ZipCode"}, [&] {
        byName.emplace(nameKey(p.Name.view()), Walked{playerLabel(p)});
        return true;
    });
    int last = -1;
    for (int i = 0; i < included; ++i) {
        const auto it = byName.find(nameKey(LstIncluded.list(i)));
        if (it == byName.end()) continue;
        Walked& w = it->second;
        if (w.placed == SIZE_MAX) {
            w.placed = labels.size();
            labels.push_back(std::move(w.label));
        } else {
            labels.push_back(labels[w.placed]);
        }
        last = i;
    }
    if (last >= 0) seek(last);
}

void LabelsForm::CmdExit_Click() {
    unload();
}

}  // namespace ludrix
