/*
 * Reads the team number back out of a list entry's text and ranks a side's players as they arrive,
 * one at a time.
 */
#include "schedule/schedule_pairing.h"

#include <algorithm>

#include "common/numbers.h"

namespace ludrix {

std::string teamNumberText(std::string_view item) {
    std::size_t start = item.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    std::string_view rest = item.substr(start);
    // Without a blank, find gives npos, and min turns that into the full length, so a bare "100"
    // is kept whole.
    std::size_t number = std::min(rest.find(' '), rest.size());
    return std::string(rest.substr(0, std::max<std::size_t>(2, number)));
}

double teamNumberOf(std::string_view item) {
    return val(teamNumberText(item));
}

PairingSide::PairingSide(int team) {
    if (team == 0) first.name = kNoOpponentDeclared;
}

void PairingSide::take(std::string_view name, float handicap) {
    Slot him{std::string(name), handicap};
    if (!filled) {
        first = him;
        filled = true;
    } else if (first.handicap > handicap) {
        // Only slot 1 is compared, so a third player can replace slot 2 outright: handicaps 10,
        // 12, 20 end as 10 and 20.
        second = first;
        first = him;
    } else {
        second = him;
    }
}

}  // namespace ludrix
