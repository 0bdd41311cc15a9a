// The league's data for spreadsheets and a web page: six CSV files and one HTML page,
// read with the same walks of the tables as the league reports (so both list the same
// teams and players in the same order) and written with the program's number rules.
//
//   standings.csv  Team,Name,Points,LastWeekPoints: every team in standings order
//   players.csv    ID,Name,Address1,Address2,City,State,ZipCode,Phone,Team,Handicap
//   handicaps.csv  ID,Name,Handicap,History1,...,History20 (newest first)
//   stats.csv      ID,Name, then Par3Eagles ... Par3Others, the same for Par4 and Par5
//   teams.csv      Team,Name,Points,LastWeekPoints: every team in number order
//   courses.csv    Course,Name,Par1,...,Par9,Rank1,...,Rank9: every course in number order
//   league.html    the title, the date, the standings, the teams and the substitutes,
//                  and a link to index.html
//   history.csv, index.html, players/ID.html: the season's files (exchange/season_files.h)
//
// The players are in name order. CSV files: UTF-8 with a byte-order mark, CR LF, quotes
// where needed (also around a semicolon or a tab); handicaps, history entries and points
// in their shortest form with a decimal point, as the Players window shows them, so that
// players.csv imported again gives the same handicaps; a handicap or entry of -999 is
// empty. Text fields lose their trailing blanks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/progress.h"
#include "database/league.h"

namespace ludrix {

inline constexpr const char* kExportFolder = db::kExportFolder;
// The folder of the players' pages inside the export's.
inline constexpr const char* kPlayerPages = "players";

struct ExportFile {
    std::string name;   // "standings.csv"
    std::string bytes;  // the whole file
};

// The files from the league as it stands, in the order listed above. Reads the
// tables through their shared buffers (afterwards Team's index is PointsIndex and Player's
// TeamNameIndex). Throws store::StoreError.
// `progress` is told the percent of the players read.
std::vector<ExportFile> exportContents(db::League& league, const Progress& progress = {});

// Writes the files into the folder (made when missing, with its parents, and the players'
// pages' folder in it). Each file is written whole beside its target first (all flushed to
// the disk at once), and only when all are whole do they replace the old ones, each folder synced once; then the pages of an
// earlier export whose players are gone are removed. On a failure no new file is in place
// (one placed before it is put back as it was, and so is a page removed) and no temporary
// file is left. Returns the names written. Throws FileError naming the file or folder.
// `progress` goes to 100 when the files are in place.
std::vector<std::string> writeExport(db::League& league, const std::string& folder,
                                     const Progress& progress = {});
// The names as a message lists them: the players' pages as one line ("players/ID.html
// for 12 players").
std::vector<std::string> exportListing(const std::vector<std::string>& names);

// The numbers of the export: any number in its shortest form, with a zero before the point
// ("0.5", "11.499"); a handicap (or history entry) the same, "" for -999.
std::string exportHandicap(double v);
std::string exportNumber(double v);

}  // namespace ludrix
