/*
 * Looks up the player and the team of the substitute question, leaving a match in the shared
 * buffer for the caller.
 */
#include "substitutes/substitute_records.h"

namespace ludrix {

bool loadSubstitute(db::League& league, int16_t playerId) {
    auto& player = league.player;
    player.setIndex("IdIndex");
    player.seekEqual({static_cast<long long>(playerId)});
    if (player.eof()) {
        player.buf.Name = "";  // 30 blanks
        return false;
    }
    player.retrieve();
    return true;
}

std::optional<int16_t> findSubstituteTeam(db::League& league, std::string_view item) {
    for (const db::TeamRecord& team : league.team.records("IdIndex")) {
        // Both sides keep their padding, so "Owls" without its 26 trailing blanks matches nothing.
        if (team.Name.view() == item) return team.ID;
    }
    return std::nullopt;
}

}  // namespace ludrix
