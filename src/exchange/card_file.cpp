/*
 * Turns the bytes of a cards file into rows of text for the correction, or into refusals that name
 * the line at fault. The header row is matched against the wanted names to find where each column
 * stands, and the rows after it are read through those positions. A file with a refusal yields no
 * rows, so a caller looks at the refusals first. Whether a player, course or score makes sense is
 * not judged here.
 */
#include "exchange/card_file.h"

#include <optional>

#include "common/ascii.h"
#include "common/cp437.h"
#include "exchange/csv.h"
#include "exchange/sheet_text.h"

namespace ludrix {
namespace {

// The order is relied on below: 0 to 2 are the player, the opponent and the course, and hole h,
// counted from 0, is at 3 + h.
constexpr const char* kColumns[] = {"ID",    "OpponentID", "Course", "Hole1", "Hole2", "Hole3",
                                    "Hole4", "Hole5",      "Hole6",  "Hole7", "Hole8", "Hole9"};
constexpr std::size_t kRead = std::size(kColumns);

std::string trimmed(const std::string& pc) {
    const std::size_t from = pc.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    return pc.substr(from, pc.find_last_not_of(' ') - from + 1);
}

}  // namespace

CardFile readCardFile(std::string_view bytes) {
    CardFile file;
    const SheetRecords sheet = readSheetRecords(bytes);
    file.readAs = sheet.readAs;
    if (!sheet.refusal.empty()) {
        file.refusals.push_back(sheet.refusal);
        return file;
    }
    const std::vector<csv::Record>& records = sheet.records;
    if (records.empty()) {
        file.refusals.emplace_back(
            "Line 1: the file is empty: a header row naming the columns is needed");
        return file;
    }
    // Where each column read is in a row.
    std::array<std::optional<std::size_t>, kRead> at;
    const csv::Record& header = records.front();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        for (std::size_t c = 0; c < kRead; ++c) {
            // Of two columns with the same name the first counts, since a position once set is
            // kept.
            if (ascii::equalNoCase(trimmed(header.fields[i]), kColumns[c]) && !at[c]) at[c] = i;
        }
    }
    std::string missing;
    int count = 0;
    for (std::size_t c = 0; c < kRead; ++c) {
        if (!at[c]) missing += std::string(count++ ? ", " : "") + kColumns[c];
    }
    if (count > 0) {
        file.refusals.push_back("Line " + std::to_string(header.line) +
                                (count == 1 ? ": there is no column " : ": there are no columns ") +
                                missing +
                                " (a cards file has the columns of history.csv: ID, OpponentID, "
                                "Course and Hole1 to Hole9 are read)");
        return file;
    }
    for (std::size_t i = 1; i < records.size(); ++i) {
        const csv::Record& r = records[i];
        const auto value = [&](std::size_t c) {
            // Every position is set by now: a missing column has already ended the function.
            const std::size_t f = *at[c];
            // A row shorter than the header gives empty text for the columns it lacks.
            return f < r.fields.size() ? trimmed(cp437::fromUtf8(r.fields[f])) : std::string();
        };
        correction::CardRow row;
        row.line = r.line;
        row.player = value(0);
        row.opponent = value(1);
        row.course = value(2);
        bool any = !row.player.empty() || !row.opponent.empty() || !row.course.empty();
        for (int h = 0; h < 9; ++h) {
            row.holes[h] = value(3 + h);
            any = any || !row.holes[h].empty();
        }
        // A row with text only in ignored columns is dropped as well.
        if (any) file.rows.push_back(std::move(row));
    }
    return file;
}

}  // namespace ludrix
