/*
 * Checks the values typed for a new player and fills the record fields that are not typed. The
 * checks report through their returned text, and those that also produce a number write it to a
 * reference parameter only on success.
 */
#include "rules/player_checks.h"

#include <cmath>
#include <limits>

#include "common/names.h"
#include "common/numbers.h"

namespace ludrix {

std::string checkPlayerName(std::string_view name) {
    return sortsBeforeA(name) ? kNameNotDescriptive : "";
}

std::string checkTeamNumber(std::string_view text, int16_t& team) {
    try {
        // toInt16 throws before the assignment takes place, which is what leaves team unchanged on
        // overflow.
        team = toInt16(val(text), "Team");
        return "";
    } catch (const FieldOverflow& e) {
        return e.what();
    }
}

std::string checkHandicap(std::string_view text) {
    return std::isfinite(val(text)) ? "" : "Handicap: the number is too large to be stored";
}

std::string checkNextPlayerId(int highest, int16_t& id) {
    // Tested while still an int, so the sum below fits int16_t: 32766 gives 32767, and 32767 is
    // refused.
    if (highest >= std::numeric_limits<int16_t>::max()) return kNoPlayerNumberLeft;
    id = static_cast<int16_t>(highest + 1);
    return "";
}

void clearNewPlayerFields(db::PlayerRecord& p) {
    p.RcdType = "P";
    p.OldHcap = 0;
    p.OldGross = 0;
    p.Eagle = p.Birdie = p.Par = p.Bogie = p.DblBogie = p.Other = {0, 0, 0};
}

void seedHandicapHistory(db::PlayerRecord& p, double handicap, int rounds) {
    p.Handicap = handicap;
    for (int i = 0; i < static_cast<int>(p.history.size()); ++i) {
        // With rounds 5, indexes 0 to 4 get the handicap and the others kNoValue, so entries from
        // an earlier seeding do not survive.
        p.history[i] = i < rounds ? handicap : db::kNoValue;
    }
}

}  // namespace ludrix
