#include "schedule/schedule_records.h"

#include "common/numbers.h"
#include "database/name_walk.h"

namespace ludrix {

std::string unusedEntry(const db::TeamRecord& team) {
    // str puts a blank before a positive number, so team 3 starts " 3 "; teamNumberText skips that
    // blank.
    return str(int(team.ID)) + " " + team.Name.str();
}

std::vector<std::string> unusedEntries(db::League& league) {
    std::vector<std::string> entries;
    for (const db::TeamRecord& team : league.team.records("IdIndex")) {
        entries.push_back(unusedEntry(team));
    }
    return entries;
}

std::optional<std::string> unusedEntry(db::League& league, int16_t id) {
    league.team.setIndex("IdIndex");
    league.team.seekEqual({static_cast<long long>(id)});
    if (league.team.eof()) return std::nullopt;
    // The seek only positions the table; the buffer is filled here, once eof has ruled out a miss.
    league.team.retrieve();
    return unusedEntry(league.team.buf);
}

// Both read only the fields they keep of each player, in one read of the file.
Roster readRoster(db::League& league) {
    Roster roster;
    const auto read = league.reading();
    const db::PlayerRecord& p = league.player.buf;
    db::walkPlayers(league, "IdIndex", {1LL}, {"Name", "Team", "Handicap"}, [&] {
        roster.byTeam[p.Team].push_back({p.Name.str(), static_cast<float>(p.Handicap)});
        return true;
    });
    return roster;
}

// The substitutes are the players of team 0 in TeamNameIndex, by name; afterwards the
// buffer and the cursor are as a walk of every player by name leaves them.
std::vector<Substitute> substitutesByName(db::League& league) {
    std::vector<Substitute> substitutes;
    const auto read = league.reading();
    const db::PlayerRecord& p = league.player.buf;
    league.player.table().setIndex("TeamNameIndex");
    league.player.walkFields({0LL}, {"Team", "Name", "Handicap"}, [&] {
        if (p.Team != 0) return false;
        substitutes.push_back({p.Name.str(), p.Handicap});
        return true;
    });
    league.player.setIndex("NameIndex");
    league.player.moveLast();
    if (!league.player.eof()) {
        league.player.retrieve();
        league.player.moveNext();
    }
    return substitutes;
}

}  // namespace ludrix
