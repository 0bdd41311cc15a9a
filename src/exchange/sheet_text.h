// A file a spreadsheet saved, made ready for the CSV reader. Spreadsheets save "CSV" in
// more forms than one: UTF-8 (with or without a byte-order mark), Windows-1252 (the plain
// "CSV" of a spreadsheet on Windows), UTF-16 with its byte-order mark ("Unicode text",
// tab-separated), and in much of Europe with semicolons between the fields and decimal
// commas in the numbers. The header row decides the separator.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv.h"

namespace ludrix {

struct SheetText {
    std::string utf8;      // the text as UTF-8, without a byte-order mark
    std::string encoding;  // "UTF-8", "UTF-16" or "Windows-1252"
    char separator = ',';  // ',', ';' or '\t'
    // Set when the file cannot be read as a table: what was found and how to save it
    // ("the file is separated by '|': save it as CSV UTF-8, comma separated"). utf8 is
    // then empty.
    std::string refusal;

    // How the file was read, for the user when it is not comma-separated UTF-8: "the file
    // was read as Windows-1252 text, separated by semicolons"; "" otherwise.
    std::string readAs() const;
};

// The records of such a file (readSheetText, then csv::parse), or, when it cannot be read
// as a table, why, with its line ("Line 1: the file is separated by '|': ...", "Line 4:
// ...quote...").
struct SheetRecords {
    std::vector<csv::Record> records;
    std::string readAs;  // SheetText::readAs
    char separator = ',';
    std::string refusal;
};
SheetRecords readSheetRecords(std::string_view bytes);

// The encoding: a UTF-16 byte-order mark (FF FE or FE FF) makes UTF-16; valid UTF-8 is
// UTF-8; anything else is Windows-1252. NUL bytes, a cut UTF-16 text and a workbook file
// are refused. The separator: a comma when the first line holds one, else a semicolon,
// else a tab; a first line without any of them is one column, unless it holds another
// mark between its words, which is refused naming it.
SheetText readSheetText(std::string_view bytes);

}  // namespace ludrix
