#include "substitutes/substitute_team.h"

#include "substitutes/substitute_team_form.h"

namespace ludrix {

std::optional<int16_t> chooseSubstituteTeam(ui::Runtime& rt, db::League& league, int16_t playerId) {
    auto& player = league.player;
    player.setIndex("IdIndex");
    player.seekEqual({static_cast<long long>(playerId)});
    if (!player.eof()) {
        player.retrieve();
    } else {
        player.buf.Name = "";  // 30 blanks
    }
    SubstituteTeamForm window(rt, league);
    window.showModal();
    return window.chosenTeam();
}

}  // namespace ludrix
