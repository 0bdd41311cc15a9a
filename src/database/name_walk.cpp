#include "database/name_walk.h"

namespace ludrix::db {

void walkPlayerNames(League& league, const std::string& from,
                     const std::vector<std::string>& moreFields, const std::function<bool()>& visit) {
    auto& player = league.player;
    player.setIndex("NameIndex");
    std::vector<std::string> fields{"Name"};
    fields.insert(fields.end(), moreFields.begin(), moreFields.end());
    bool visited = false, stopped = false;
    std::string last;
    auto each = [&] {
        visited = true;
        last = player.buf.Name.str();
        stopped = !visit();
        return !stopped;
    };
    if (from.empty())
        player.walkFields({}, fields, each);
    else
        player.walkFields({from}, fields, each);
    if (!visited) {  // nobody from there on: the seek that finds nobody leaves eof
        if (from.empty())
            player.moveFirst();
        else
            player.seek(store::Compare::GreaterOrEqual, {from});
        return;
    }
    // The last player visited, whole: names are unique along NameIndex.
    player.seekEqual({last});
    player.retrieve();
    if (!stopped) player.moveNext();
}

}  // namespace ludrix::db
