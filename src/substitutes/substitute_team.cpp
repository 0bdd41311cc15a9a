/*
 * Asks the substitute question: player lookup, modal window, answer.
 */
#include "substitutes/substitute_team.h"

#include "substitutes/substitute_records.h"
#include "substitutes/substitute_team_form.h"

namespace ludrix {

std::optional<int16_t> chooseSubstituteTeam(ui::Runtime& rt, db::League& league, int16_t playerId) {
    // Has to come first, because Form_Load shows whatever Name the Player buffer holds.
    loadSubstitute(league, playerId);
    SubstituteTeamForm window(rt, league);
    window.showModal();
    return window.chosenTeam();
}

}  // namespace ludrix
