// The four league reports of the Generate Reports menu. Each writes its file anew in the
// current directory from the league's tables and the Config buffer (Title, Lines,
// hcapnumber), with the page header repeated whenever the running line count passes
// Config.Lines minus 4, and a closing form feed when the file holds more than 20 bytes.
//
// Each routine walks each table it needs once. Afterwards the current indexes are:
// writeStats: Team PointsIndex, Player IDIndex; writePlayers and writeHandicap: Player
// NameIndex; writeTeams: Player TeamNameIndex. The shared buffers hold the last records
// read.
//
// Each file is written aside and replaces the old one only when whole: a file that cannot
// be created or written throws FileError naming it (the caller shows the message) and
// leaves the old file as it was. Store failures throw store::StoreError.
#pragma once
#include "database/league.h"

namespace ludrix {

// The marker written in the name column of the standings for a team's Player1 or Player2
// that names a player no longer in the Player table.
inline constexpr const char* kPlayerDeleted = "<Player Deleted>";

// stats.prt, the Team Standings Report: teams by TotalPoints, highest first, each with the
// players of its last processed round (gross, handicap strokes, net) and its points.
void writeStats(db::League& league);

// players.prt, the Player Listing: every player by name with phone, team ("Team # 5", or
// "Substitute" for team 0 or less) and handicap.
void writePlayers(db::League& league);

// Teams.Prt, the Teams Report: the players of every team (1 and up), grouped by team and
// by name within it; pages break only before a new team group.
void writeTeams(db::League& league);

// Handicap.prt, the Player Handicap Report: every player by name with the filled entries
// among his newest Config.hcapnumber history entries, five to a line, and his handicap
// (" None" when none is established).
void writeHandicap(db::League& league);

}  // namespace ludrix
