// The lines of the restore list: each backup set with its number, its date and time, and,
// where the season's ledger knows it, what it was taken before, so that several sets of
// one day can be told apart: " 3  12-01-2026 18:26:00  before the run of 12-01-2026".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"
#include "ledger/ledger.h"

namespace ludrix {

struct RestoreLine {
    int number = 0;
    std::string stamp;  // the set's stamp, by which the restore finds it
    std::string text;   // as listed
};

// The listed sets (processing::listBackupSets) in number order, with what the ledger knows
// (nothing while the league is not open: a league that could not be opened).
std::vector<RestoreLine> restoreLines(db::League& league);

// One line: the number right-aligned in two places, the stamp's date and time (a stamp not
// in its usual form as it stands), and what the set was taken before, if known: for a
// correction's set, the date of the week it corrected ("before correcting 12-01-2026").
std::string restoreLineText(int number, std::string_view stamp, ledger::SetPurpose purpose,
                            std::string_view correctedDate = {});

// What a line or typed text stands for when the set is looked for: a listed line its set's
// stamp, any other text itself.
std::string restoreDescription(const std::vector<RestoreLine>& lines, const std::string& text);

}  // namespace ludrix
