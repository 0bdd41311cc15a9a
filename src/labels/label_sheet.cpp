/*
 * Refuses label settings that cannot be printed, builds the label texts and lays them out side by
 * side in rows. Settings have to be checked first, since LabelSheet sizes its cells from them.
 * Each label added takes the next column; a full row goes to the line sink and its cells are
 * blanked for the next one. A last row that is not full is printed only by finish.
 */
#include "labels/label_sheet.h"

#include <algorithm>

#include "common/cp437.h"

namespace ludrix {
namespace {

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

std::optional<std::string> labelSettingsProblem(const LabelSettings& s, int linesNeeded) {
    const std::string where = " Change it in the league configuration; Labels.prt was not written.";
    if (s.columns < 1)
        return "Label Columns is " + std::to_string(s.columns) +
               ": labels need at least 1 column." + where;
    if (s.length < 1)
        return "Label Length is " + std::to_string(s.length) +
               ": labels need at least 1 character of width." + where;
    // With no label at all linesNeeded is 0, so 0 lines pass and only a negative number is
    // refused.
    if (s.lines < linesNeeded)
        return "Label Lines is " + std::to_string(s.lines) + ": these labels need " +
               std::to_string(linesNeeded) + " lines." + where;
    // Widened before multiplying, as two large settings would overflow an int. At a length of 40,
    // 819 columns (32760) pass and 820 (32800) do not.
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
    std::vector<std::string> lines;
    lines.reserve(4);
    lines.push_back(cp437::upper(p.Name.view()));
    if (!isBlank(p.Address1.view())) lines.push_back(cp437::upper(p.Address1.view()));
    if (!isBlank(p.Address2.view())) lines.push_back(cp437::upper(p.Address2.view()));
    // The city line built in one string: "CITY ST" in capitals, a blank, the zip code.
    std::string city(p.City.view());
    // For an all-blank city find_last_not_of gives npos, and npos + 1 is 0, so the whole field
    // goes.
    city.erase(city.find_last_not_of(' ') + 1);
    city += ' ';
    city += p.State.view();
    city = cp437::upper(city);
    city += ' ';
    city += p.ZipCode.view();
    lines.push_back(std::move(city));
    return lines;
}

LabelSheet::LabelSheet(const LabelSettings& settings, LineSink writeLine)
    : settings_(settings), writeLine_(std::move(writeLine)) {
    clearRow();
}

// Every cell blank again, in the room it already has (a sheet of thousands of labels
// clears its row after each one).
void LabelSheet::clearRow() {
    // With 6 lines only 4 are kept here; a negative number must not reach size_t, where it would
    // become huge.
    const int kept = std::min(settings_.lines, kMaxLabelLines);
    rows_.resize(static_cast<std::size_t>(std::max(kept, 0)));
    for (auto& line : rows_) {
        line.resize(static_cast<std::size_t>(settings_.columns));
        for (std::string& cell : line) cell.assign(static_cast<std::size_t>(settings_.length), ' ');
    }
}

void LabelSheet::addLabel(const std::vector<std::string>& lines) {
    ++column_;
    for (const std::string& text : lines) {
        if (line_ >= static_cast<int>(rows_.size())) break;  // refused beforehand
        std::string& cell = rows_[line_][column_ - 1];
        cell.assign(text, 0, static_cast<std::size_t>(settings_.length));
        cell.resize(static_cast<std::size_t>(settings_.length), ' ');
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

// To be called once, after the last label: the row is not cleared here, so a second call would
// print it again.
void LabelSheet::finish() {
    if (column_ > 0) PrintLabelRow();
}

void LabelSheet::PrintLabelRow() {
    for (int i = 0; i < settings_.lines; ++i) {
        if (i < static_cast<int>(rows_.size())) {
            lineText_.clear();
            for (const std::string& cell : rows_[i]) lineText_ += cell;
            // The sink gets a view of a buffer that the next line overwrites, so it must use or
            // copy the text before returning.
            writeLine_(lineText_);
        } else {
            if (blankLine_.empty())
                blankLine_.assign(static_cast<std::size_t>(settings_.columns) * settings_.length,
                                  ' ');
            writeLine_(blankLine_);
        }
    }
}

}  // namespace ludrix
