// Temporary files a program stopped on its way (killed, the machine off) leaves in a
// league folder, and files of the user's that look like them but are none.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace ludrix::testing {

inline const std::vector<std::string> kLeftoverFiles = {
    ".1.buf.tmp4242-1",
    ".stats.prt.part",
    ".Labels.prt.done",
    ".controlp.ini.tmp4242-2",
    "export/.standings.csv.part",
    "export/..league.html.part.tmp4242-3",
    "ludrix.mdb.restore",
    "ludrix.mdb.restore-journal",
    "ludrix.mdb.new",
};
inline const std::vector<std::string> kLookAlikeFiles = {".notes", "notes.part", ".tmp4242-1",
                                                         "export/notes.done"};

inline void writeLeftovers(const TempDir& dir) {
    std::filesystem::create_directories(dir.path() / "export");
    for (const auto* list : {&kLeftoverFiles, &kLookAlikeFiles}) {
        for (const std::string& name : *list) dir.write(name, "left from before");
    }
}

// The names of the list that are files of the folder now.
inline std::vector<std::string> present(const TempDir& dir, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& name : names) {
        if (std::filesystem::exists(dir.path() / name)) found.push_back(name);
    }
    return found;
}

}  // namespace ludrix::testing
