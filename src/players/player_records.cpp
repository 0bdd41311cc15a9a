/*
 * Looks up, lists, numbers, adds and deletes players through the shared Player table, whose buffer
 * carries both input and result. The lookups by name build on one seek, and a delete leaves the
 * removed record in the buffer, where the caller can still read its name.
 */
#include "players/player_records.h"

#include <cstdint>
#include <limits>

#include "common/ascii.h"
#include "database/name_walk.h"
#include "rules/player_checks.h"

namespace ludrix {

std::vector<std::string> playerNamesBeginning(db::League& league, std::string_view prefix) {
    auto& player = league.player;
    const std::string key = ascii::upper(prefix);
    const std::size_t n = prefix.size();
    auto beginning = [&] { return ascii::upper(player.buf.Name.view().substr(0, n)); };
    std::vector<std::string> names;
    bool pastPrefix = false;
    player.buf.Name = "";
    // Only the names are read; the walk ends with the last player read whole in the buffer.
    db::walkPlayerNames(league, key, {}, [&] {
        // With the prefix "sM" the key is "SM": "Smythe Bo" gives "SM" and is listed, while
        // "Snead" gives "SN" and ends the walk.
        pastPrefix = n > 0 && beginning() > key;
        if (pastPrefix) return false;
        if (n == 0 || beginning() == key) names.push_back(player.buf.Name.str());
        return true;
    });
    // The name past the prefix was read in a pass that went on to the next player.
    if (pastPrefix) player.moveNext();
    return names;
}

bool seekPlayerName(db::League& league, std::string_view name) {
    auto& player = league.player;
    player.setIndex("NameIndex");
    player.buf.Name = name;
    // Seeking the field's own text gives the key the width and padding of a stored name.
    player.seekEqual({player.buf.Name.str()});
    return !player.eof();
}

bool findPlayerNamed(db::League& league, std::string_view name) {
    if (!seekPlayerName(league, name)) return false;
    league.player.retrieve();
    return true;
}

bool nextPlayerId(db::League& league) {
    auto& player = league.player;
    player.setIndex("IdIndex");
    player.moveLast();
    if (player.eof()) {
        player.buf.ID = 1;
        return true;
    }
    player.retrieve();
    // The highest number goes in and that number plus 1 comes back in the same field; an empty
    // refusal means it fitted.
    return checkNextPlayerId(player.buf.ID, player.buf.ID).empty();
}

void insertPlayer(db::League& league) {
    league.player.buf.RcdType = "P";
    league.player.insert();
}

bool deletePlayerNamed(db::League& league, std::string_view name) {
    if (!findPlayerNamed(league, name)) return false;
    league.player.remove();
    return true;
}

}  // namespace ludrix
