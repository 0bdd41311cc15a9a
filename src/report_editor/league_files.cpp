#include "report_editor/league_files.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/ascii.h"
#include "common/files.h"

namespace ludrix::edit {

namespace {

using ascii::lower;

bool isBackupSet(const std::string& name) {
    constexpr std::string_view kSuffix = ".buf";
    if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) return false;
    return std::all_of(name.begin(), name.end() - static_cast<long>(kSuffix.size()),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Names a pattern is tried against even when no such file exists at the moment: a journal
// or a backup set may appear between the listing and the deletion.
constexpr std::string_view kUsualNames[] = {
    "ludrix.mdb",         "ludrix.mdb-journal",         "ludrix.mdb-wal", "ludrix.mdb-shm",
    "ludrix.mdb.restore", "ludrix.mdb.restore-journal", "1.buf"};

}  // namespace

bool isLeagueFile(std::string_view name) {
    constexpr std::string_view kDatabase = "ludrix.mdb";
    const std::string n = lower(name);
    if (n == kDatabase) return true;
    // Every file SQLite or a restore keeps beside the database starts with its name.
    if (n.starts_with(kDatabase) && (n[kDatabase.size()] == '-' || n[kDatabase.size()] == '.'))
        return true;
    return isBackupSet(n);
}

bool touchesLeagueFiles(std::string_view nameOrPattern) {
    if (isLeagueFile(nameOrPattern)) return true;
    for (const auto& usual : kUsualNames)
        if (files::matches(nameOrPattern, usual)) return true;
    const auto existing = files::list(nameOrPattern);
    return std::any_of(existing.begin(), existing.end(),
                       [](const std::string& f) { return isLeagueFile(f); });
}

}  // namespace ludrix::edit
