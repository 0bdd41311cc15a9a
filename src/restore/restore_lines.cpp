/*
 * Joins the listed backup sets with the ledger's records into display lines, and turns a chosen
 * line back into the stamp that finds its set. The ledger is read once, before the loop, and each
 * set is looked up there by number and stamp together. The way back compares whole texts, so the
 * caller must keep the lines it was given until the choice is resolved.
 */
#include "restore/restore_lines.h"

#include "processing/backup_set.h"

namespace ludrix {
namespace {

std::string takenBefore(ledger::SetPurpose purpose, const ledger::StampTime& t,
                        std::string_view correctedDate) {
    switch (purpose) {
        case ledger::SetPurpose::Run:
            return "before the run of " + t.date;  // the run's date is its set's
        case ledger::SetPurpose::NewSeason:
            return "before New Season";
        case ledger::SetPurpose::Correction:
            // As long as a run's line, so that the list shows it whole.
            if (!correctedDate.empty()) return "before correcting " + std::string(correctedDate);
            return "before a correction";
        case ledger::SetPurpose::Migration:
            return "before a migration";
        case ledger::SetPurpose::Unknown:
            break;
    }
    return "";
}

}  // namespace

std::string restoreLineText(int number, std::string_view stamp, ledger::SetPurpose purpose,
                            std::string_view correctedDate) {
    std::string text = std::to_string(number);
    // The size test also guards the unsigned subtraction: 7 becomes " 7", 12 stays, and a longer
    // number widens its line.
    if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
    const auto t = ledger::stampTime(stamp);
    if (!t) return text + "  " + std::string(stamp);
    text += "  " + t->date + " " + t->time;
    // An empty text means the purpose is unknown; the line then ends at the time, without trailing
    // blanks.
    if (const std::string before = takenBefore(purpose, *t, correctedDate); !before.empty()) {
        text += "  " + before;
    }
    return text;
}

std::vector<RestoreLine> restoreLines(db::League& league) {
    const std::vector<ledger::KnownSet> known =
        league.isOpen() ? ledger::sets(league.database()) : std::vector<ledger::KnownSet>{};
    std::vector<RestoreLine> lines;
    for (const processing::ListedSet& set : processing::listBackupSets()) {
        const auto k = ledger::findSet(known, set.number, set.stamp);
        lines.push_back(
            {set.number, set.stamp,
             restoreLineText(set.number, set.stamp, k ? k->purpose : ledger::SetPurpose::Unknown,
                             k ? k->correctedDate : "")});
    }
    return lines;
}

std::string restoreDescription(const std::vector<RestoreLine>& lines, const std::string& text) {
    // Only an exact match counts, blanks included; a partly typed stamp falls through and is
    // returned as it stands.
    for (const RestoreLine& line : lines) {
        if (line.text == text) return line.stamp;
    }
    return text;
}

}  // namespace ludrix
