// A week's cards saved by a spreadsheet, for `ludrix correct`: a header row naming
// history.csv's columns (any of them, in any order; the file may be history.csv itself, cut
// down to one week), and one row a card. Only ID, OpponentID, Course and Hole1 to Hole9 are
// read, the others ignored. The file is read as Import Players reads one (exchange/
// sheet_text.h: CSV UTF-8, plain CSV, semicolons, Unicode text).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "correction/cards.h"

namespace ludrix {

struct CardFile {
    std::vector<correction::CardRow> rows;  // the rows with anything in them
    std::vector<std::string> refusals;      // "Line 1: there is no column Hole4 ..."
    std::string readAs;                     // SheetText::readAs
};

CardFile readCardFile(std::string_view bytes);

}  // namespace ludrix
