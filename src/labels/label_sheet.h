// The layout of mailing labels on continuous label stock: LabelColumns labels side by
// side, each LabelLength characters wide and LabelLines lines high. A label has at most
// four lines, written from the top of its cell; the lines below it stay blank, so
// LabelLines includes the spacing between labels and LabelLength the spacing between
// columns.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

namespace ludrix {

struct LabelSettings {
    int lines = 6;    // Config.LabelLines
    int columns = 1;  // Config.LabelColumns
    int length = 40;  // Config.LabelLength
};

inline constexpr int kMaxLabelLines = 4;         // lines a label can have
inline constexpr int kMaxLabelRowWidth = 32767;  // characters in one printed line

// Why these settings cannot print labels of `linesNeeded` lines (0 when there is no label
// at all), as a message for the user; nullopt when they can.
std::optional<std::string> labelSettingsProblem(const LabelSettings& settings, int linesNeeded);

// The four lines of a test label.
std::vector<std::string> testLabel();

// A player's label: his name, each address line that is not blank, and the city line
// (city without trailing blanks, a blank and the state, then a blank and the 10-character
// zip code), all in capitals (the PC's rule, accented letters too) except the zip code.
std::vector<std::string> playerLabel(const db::PlayerRecord& player);

// One row of labels at a time (LabelRow), written out line by line when it is full.
// Requires settings for which labelSettingsProblem() found nothing for the labels added.
class LabelSheet {
public:
    using LineSink = std::function<void(std::string_view)>;  // one output line, no line end
    LabelSheet(const LabelSettings& settings, LineSink writeLine);

    // Writes the label's lines (at most four) into the next column, each left-aligned
    // and blank-padded or cut to the label width, then PlaceLabel.
    void addLabel(const std::vector<std::string>& lines);
    // Prints the row that was started and not yet printed, if any.
    void finish();

private:
    // The next label goes into the next column; a full row is printed and cleared.
    void PlaceLabel();
    // Writes LabelLines lines, each the row's cells of that line side by side.
    void PrintLabelRow();
    void clearRow();

    LabelSettings settings_;
    LineSink writeLine_;
    // Only the top lines of each cell can hold text; the others print as blanks.
    std::vector<std::vector<std::string>> rows_;  // [line][column]
    int column_ = 0;  // columns used in the current row (0 before the first label)
    int line_ = 0;    // lines written into the current label
    std::string lineText_, blankLine_;  // one printed line, its room kept for the next
};

}  // namespace ludrix
