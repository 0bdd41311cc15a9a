// Adding players from a CSV file, as the players window adds them one by one. The file
// (UTF-8, with or without a byte-order mark; a file that is not UTF-8 is taken byte for
// byte as PC text) starts with a header naming some of the columns of players.csv, in any
// order, letter case not counting: Name is required, ID is ignored, any other name is
// refused. Every further record is one player: the next free ID, the text fields as given,
// the team, and a handicap that seeds all twenty history entries (none: a new golfer,
// -999 throughout); OldHcap, OldGross and the results by par are 0. Records whose fields
// are all empty (a spreadsheet's trailing rows) are passed over.
//
// Nothing is added unless every record passes; each refusal names the line of the file
// and the reason: the players window's own refusals (a name that is not descriptive, a
// name already in the league, a team or handicap too large for its field, no player number
// left), an empty name, a name twice in the file (letter case and trailing blanks not
// counting, as the league's name index compares), a field too long for its column, a
// control character or one outside the PC character set, a handicap or team that is not a
// number, a team that does not exist (0 is a substitute), a record with more or fewer
// fields than the header, and a file that is not well-formed CSV.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/progress.h"
#include "database/league.h"

namespace ludrix {

struct ImportResult {
    int added = 0;                      // players added (0 when any record is refused)
    std::vector<std::string> refusals;  // "Line 4: Team 9 does not exist", in line order
};

// Checks every record of the file's bytes and, when all pass, adds them all in one
// transaction. A store failure while adding rolls back every addition and throws
// store::StoreError; the league is then as before.
// `progress` is told the percent done: the records checked, then added.
ImportResult importPlayers(db::League& league, std::string_view bytes,
                           const Progress& progress = {});

// The same for a file (its name resolved without regard to case); throws FileError when
// it cannot be read.
ImportResult importPlayersFile(db::League& league, const std::string& name,
                               const Progress& progress = {});

// The refusals for a message: the first `limit` lines, then how many more there are.
std::string refusalText(const std::vector<std::string>& refusals, std::size_t limit);

}  // namespace ludrix
