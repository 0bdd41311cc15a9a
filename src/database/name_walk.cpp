#include "database/name_walk.h"

namespace ludrix::db {

void walkPlayers(League& league, const std::string& index, std::vector<store::Value> from,
                 const std::vector<std::string>& moreFields, const std::function<bool()>& visit) {
    auto& player = league.player;
    player.setIndex(index);
    const bool byTeam = index == "TeamNameIndex", byId = index == "IdIndex";
    std::vector<std::string> fields = byTeam ? std::vector<std::string>{"Team", "Name"}
                                      : byId ? std::vector<std::string>{"ID"}
                                             : std::vector<std::string>{"Name"};
    fields.insert(fields.end(), moreFields.begin(), moreFields.end());
    bool visited = false, stopped = false;
    // The last player's key, kept in place (no allocation per player once it has grown).
    long long lastTeam = 0, lastId = 0;
    std::string lastName;
    player.walkFields(from, fields, [&] {
        visited = true;
        lastTeam = player.buf.Team;
        lastId = player.buf.ID;
        if (!byId) lastName.assign(player.buf.Name.view());
        stopped = !visit();
        return !stopped;
    });
    if (!visited) {  // nobody from there on: the seek that finds nobody leaves eof
        if (from.empty())
            player.moveFirst();
        else
            player.table().seek(store::Compare::GreaterOrEqual, from);
        return;
    }
    // The last player visited, whole: a name or a number is unique, so its key finds only
    // him.
    const std::vector<store::Value> last = byTeam ? std::vector<store::Value>{lastTeam, lastName}
                                           : byId ? std::vector<store::Value>{lastId}
                                                  : std::vector<store::Value>{lastName};
    player.table().seek(store::Compare::Equal, last);
    player.retrieve();
    if (!stopped) player.moveNext();
}

void walkPlayerNames(League& league, const std::string& from,
                     const std::vector<std::string>& moreFields, const std::function<bool()>& visit) {
    walkPlayers(league, "NameIndex", from.empty() ? std::vector<store::Value>{}
                                                  : std::vector<store::Value>{from},
                moreFields, visit);
}

}  // namespace ludrix::db
