/*
 * Turns the shared Team and Player tables into plain lists for scheduling: numbered team entries,
 * players grouped by team, and players whose Team is 0. The results are copies, but each read
 * moves the table's index and buffer, so a caller can't rely on an earlier position.
 */
#include "schedule/schedule_records.h"

#include "common/numbers.h"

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

Roster readRoster(db::League& league) {
    Roster roster;
    for (const db::PlayerRecord& p :
         league.player.records("IdIndex", store::Compare::Greater, {0LL})) {
        // The [] creates a team's list at its first player, so a team without players has no key
        // at all.
        roster.byTeam[p.Team].push_back({p.Name.str(), static_cast<float>(p.Handicap)});
    }
    return roster;
}

std::vector<Substitute> substitutesByName(db::League& league) {
    std::vector<Substitute> substitutes;
    for (const db::PlayerRecord& p : league.player.records("NameIndex")) {
        if (p.Team == 0) substitutes.push_back({p.Name.str(), p.Handicap});
    }
    return substitutes;
}

}  // namespace ludrix
