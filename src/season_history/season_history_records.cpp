/*
 * Builds the two lists, adding each item together with its number so that both vectors keep the
 * same length and order.
 */
#include "season_history/season_history_records.h"

#include "common/ascii.h"
#include "common/print_using.h"
#include "database/name_walk.h"

namespace ludrix {

NamedList playersBeginning(db::League& league, std::string_view prefix) {
    const std::string key = ascii::upper(prefix);
    const auto& p = league.player.buf;
    NamedList list;
    // From the first name not below the prefix to the first whose beginning sorts after it.
    db::walkPlayerNames(league, key, {"ID"}, [&] {
        // For the prefix "bA" the key is "BA": "baxter ben" gives "BA" and is listed, "Player 1"
        // gives "PL" and ends the walk. An empty key equals every start.
        const std::string start = ascii::upper(p.Name.view().substr(0, key.size()));
        if (start > key) return false;
        if (start == key) {
            list.items.push_back(p.Name.str());
            list.ids.push_back(p.ID);
        }
        return true;
    });
    return list;
}

NamedList teamsByNumber(db::League& league) {
    NamedList list;
    for (const db::TeamRecord& t : league.team.records("IDIndex")) {
        list.items.push_back(printUsing("###", {double(t.ID)}) + "  " + t.Name.trimmed());
        list.ids.push_back(t.ID);
    }
    return list;
}

}  // namespace ludrix
