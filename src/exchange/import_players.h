// Adding players from a CSV file, as the players window adds them one by one. The file is
// read as spreadsheets save it (exchange/sheet_text.h: UTF-8, Windows-1252 or UTF-16;
// commas, semicolons or tabs between the fields; with semicolons or tabs a decimal comma in
// the Handicap column) and starts with a header naming some of the columns of players.csv,
// in any order, letter case not counting: Name is required, ID is ignored, any other name
// is refused. A letter the PC character set lacks is taken as its base letter
// (cp437::foldToPc); a character without one is refused, named by its code. Every further record is
// one player: the next free ID, the text fields as given, the team, and a handicap that seeds all
// twenty history entries (none: a new golfer, -999 throughout); OldHcap, OldGross and the results
// by par are 0. Records whose fields are all empty (a spreadsheet's trailing rows) are passed over.
//
// Nothing is added unless every record passes; each refusal names the line of the file
// and the reason: the players window's own refusals (a name that is not descriptive, a
// name already in the league, a team or handicap too large for its field, no player number
// left), an empty name, a name twice in the file (letter case and trailing blanks not
// counting, as the league's name index compares), a field too long for its column, a
// control character or one the PC character set cannot hold, a handicap or team that is
// not a number, a handicap beyond what a processing run can store (kLargestHandicap), a
// team that does not exist (0 is a substitute), a record with more or fewer fields than
// the header, and a file that is not well-formed CSV; a file that is no table at all gets
// one refusal saying what it is and how to save it ("Line 1: the file is separated by
// '|': save it as CSV UTF-8, comma separated").
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/progress.h"
#include "database/league.h"

namespace ludrix {

struct ImportResult {
    int added = 0;                      // players added (0 when any record is refused)
    std::vector<std::string> refusals;  // "Line 4: Team 9 does not exist", in line order
    std::vector<int> teamsCreated;      // the teams made for the file, "Team N" each
    std::string readAs;                 // SheetText::readAs(): how the file was read
};

// The question asked once when the only refusals are teams that do not exist: the numbers
// of those teams (1 to 100, in order); true creates them, named "Team N", with the players.
using CreateTeams = std::function<bool(const std::vector<int>& missing)>;

// Checks every record of the file's bytes and, when all pass, adds them all (and the teams
// createTeams agreed to) in one transaction. A store failure while adding rolls back every
// addition and throws store::StoreError; the league is then as before. `progress` is told
// the percent done: the records checked, then added.
ImportResult importPlayers(db::League& league, std::string_view bytes,
                           const CreateTeams& createTeams = {}, const Progress& progress = {});

// The same for a file (its name resolved without regard to case); throws FileError when
// it cannot be read.
ImportResult importPlayersFile(db::League& league, const std::string& name,
                               const CreateTeams& createTeams = {}, const Progress& progress = {});

// The question of Import Players about teams that do not exist, with their numbers.
std::string createTeamsQuestion(const std::vector<int>& missing);

// What an import that went through did: "4 players added, with the new teams Team 3 and
// Team 9" (no full stop).
std::string importSummary(const ImportResult& r);

// "1 player", "12 players".
std::string playersText(int count);

// The refusals for a message: the first `limit` lines, then how many more there are.
std::string refusalText(const std::vector<std::string>& refusals, std::size_t limit);

}  // namespace ludrix
