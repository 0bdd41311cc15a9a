/*
 * Turns label texts into lines of fixed width for a sink, holding just one row of labels in
 * memory. The settings must have passed labelSettingsProblem() first, since columns and length are
 * cast to unsigned sizes without another check. addLabel() fills the next column of rows_, and
 * PlaceLabel() prints and clears the row once its last column is used. finish() then writes a row
 * that was left partly filled. column_ and line_ carry the position between these calls.
 */
#include "labels/label_sheet.h"

#include <algorithm>

#include "common/cp437.h"

namespace ludrix {
namespace {

std::string fitted(std::string_view text, int width) {
    std::string cell(text.substr(0, static_cast<std::size_t>(width)));
    cell.resize(static_cast<std::size_t>(width), ' ');
    return cell;
}

// True for empty text too, since all_of holds on an empty range.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

// The first failing check is the one reported, so columns and length are both at least 1 when the
// row width is worked out.
std::optional<std::string> labelSettingsProblem(const LabelSettings& s, int linesNeeded) {
    const std::string where = " Change it in the league configuration; Labels.prt was not written.";
    if (s.columns < 1)
        return "Label Columns is " + std::to_string(s.columns) +
               ": labels need at least 1 column." + where;
    if (s.length < 1)
        return "Label Length is " + std::to_string(s.length) +
               ": labels need at least 1 character of width." + where;
    if (s.lines < linesNeeded)
        return "Label Lines is " + std::to_string(s.lines) + ": these labels need " +
               std::to_string(linesNeeded) + " lines." + where;
    // Multiplied as long long so that large settings cannot overflow int: 1000 columns of 1000
    // characters give 1000000 and are refused, while 819 of 40 give 32760 and pass.
    if (static_cast<long long>(s.columns) * s.length > kMaxLabelRowWidth)
        return "Label Columns times Label Length is " +
               std::to_string(static_cast<long long>(s.columns) * s.length) +
               " characters: a line of labels can be at most " + std::to_string(kMaxLabelRowWidth) +
               "." + where;
    return std::nullopt;
}

std::vector<std::string> testLabel() {
    return {"|--- Test Label Line 1 ---|", "|--- Test Label Line 2 ---|",
            "|--- Test Label Line 3 ---|", "|--- Test Label Line 4 ---|"};
}

std::vector<std::string> playerLabel(const db::PlayerRecord& p) {
    std::vector<std::string> lines{cp437::upper(p.Name.view())};
    if (!isBlank(p.Address1.view())) lines.push_back(cp437::upper(p.Address1.view()));
    if (!isBlank(p.Address2.view())) lines.push_back(cp437::upper(p.Address2.view()));
    lines.push_back(cp437::upper(p.City.trimmed() + " " + p.State.str()) + " " + p.ZipCode.str());
    return lines;
}

LabelSheet::LabelSheet(const LabelSettings& settings, LineSink writeLine)
    : settings_(settings), writeLine_(std::move(writeLine)) {
    clearRow();
}

void LabelSheet::clearRow() {
    // A cell stores at most four lines however tall the label is; PrintLabelRow() supplies the
    // rest as blanks.
    const int kept = std::min(settings_.lines, kMaxLabelLines);
    rows_.assign(
        static_cast<std::size_t>(std::max(kept, 0)),
        std::vector<std::string>(static_cast<std::size_t>(settings_.columns),
                                 std::string(static_cast<std::size_t>(settings_.length), ' ')));
}

void LabelSheet::addLabel(const std::vector<std::string>& lines) {
    // column_ is now the count including this label, so its cell is at column_ - 1.
    ++column_;
    for (const std::string& text : lines) {
        if (line_ >= static_cast<int>(rows_.size())) break;  // refused beforehand
        rows_[line_][column_ - 1] = fitted(text, settings_.length);
        ++line_;
    }
    PlaceLabel();
}

void LabelSheet::PlaceLabel() {
    if (column_ < settings_.columns) {
        line_ = 0;
        return;
    }
    PrintLabelRow();
    clearRow();
    column_ = 0;
    line_ = 0;
}

void LabelSheet::finish() {
    // After a full row column_ is 0, so that row is not written twice. column_ is not reset here,
    // so call this once, after the last label.
    if (column_ > 0) PrintLabelRow();
}

void LabelSheet::PrintLabelRow() {
    std::string blankLine;
    for (int i = 0; i < settings_.lines; ++i) {
        if (i < static_cast<int>(rows_.size())) {
            std::string out;
            for (const std::string& cell : rows_[i]) out += cell;
            writeLine_(out);
        } else {
            if (blankLine.empty())
                blankLine.assign(static_cast<std::size_t>(settings_.columns) * settings_.length,
                                 ' ');
            writeLine_(blankLine);
        }
    }
}

}  // namespace ludrix
