// A week's cards read from a file rather than entered in the window: each row one player's
// card (his number, his opponent's, the course and nine hole scores), the rows together
// the whole week. Each card passes Round Entry's checks on the week's league, and its
// match is stored as Round Entry stores one (round_cards/), on a scratch league.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "database/records.h"
#include "history/replay.h"

namespace ludrix::correction {

// A row of a cards file: the texts of its columns ID, OpponentID, Course and Hole1 to Hole9
// (PC text), and the line it stands on.
struct CardRow {
    int line = 0;
    std::string player, opponent, course;
    std::array<std::string, 9> holes;
};

struct Cards {
    std::vector<db::RoundRecord> cards;  // as Round Entry stores them, in player order
    std::vector<std::string> refusals;   // "Line 3: Invalid Score On Hole: 4"; none: all pass
};

// The cards of the rows on the week's league (its set, history::LeagueRecords): the player
// and the opponent exist (an opponent empty or 0: the player played the course), the
// course exists (by its number, or by its name), the score check of each side (a file's
// card has no total), nobody plays himself, each opponent's row names the player back on
// the same course, and a player has one row. A substitute (a player without a team) plays
// for the team his card of that week had; without one his card is refused.
Cards cardsFromRows(const history::LeagueRecords& week, const std::vector<CardRow>& rows);

}  // namespace ludrix::correction
