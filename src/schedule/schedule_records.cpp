#include "schedule/schedule_records.h"

#include "common/numbers.h"
#include "database/name_walk.h"

namespace ludrix {

std::string unusedEntry(const db::TeamRecord& team) {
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

std::vector<Substitute> substitutesByName(db::League& league) {
    std::vector<Substitute> substitutes;
    const auto read = league.reading();
    const db::PlayerRecord& p = league.player.buf;
    db::walkPlayerNames(league, "", {"Team", "Handicap"}, [&] {
        if (p.Team == 0) substitutes.push_back({p.Name.str(), p.Handicap});
        return true;
    });
    return substitutes;
}

}  // namespace ludrix
