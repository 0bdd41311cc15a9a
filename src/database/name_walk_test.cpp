// Walks of a few player fields end exactly as a walk retrieving every player would: the
// same players visited, the same record in the buffer, the same cursor.
#include "database/name_walk.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <string>
#include <vector>

#include "testing/test_league.h"

namespace ludrix::db {
namespace {

struct State {
    std::vector<std::string> visited;
    PlayerRecord buffer;
    bool eof = false;
    std::array<uint8_t, PlayerRecord::kLength> current{};  // the current record, if any
    bool operator==(const State&) const = default;
};

State stateOf(League& league, std::vector<std::string> visited) {
    State s;
    s.visited = std::move(visited);
    s.buffer = league.player.buf;
    s.eof = league.player.eof();
    if (!s.eof) league.player.table().retrieve(s.current);
    return s;
}

// The walk as the windows and reports did it: seek, then retrieve and move on, the visit
// saying whether to go on.
State byRetrieving(League& league, const std::string& index, const std::vector<store::Value>& from,
                   int stopAt) {
    auto& player = league.player;
    player.setIndex(index);
    if (from.empty())
        player.moveFirst();
    else
        player.table().seek(store::Compare::GreaterOrEqual, from);
    std::vector<std::string> visited;
    while (!player.eof()) {
        player.retrieve();
        visited.push_back(player.buf.Name.trimmed());
        if (static_cast<int>(visited.size()) == stopAt) break;
        player.moveNext();
    }
    return stateOf(league, visited);
}

State byWalking(League& league, const std::string& index, const std::vector<store::Value>& from,
                int stopAt) {
    std::vector<std::string> visited;
    walkPlayers(league, index, from, {"Phone"}, [&] {
        visited.push_back(league.player.buf.Name.trimmed());
        return static_cast<int>(visited.size()) != stopAt;
    });
    return stateOf(league, visited);
}

TEST(WalkPlayers, EndsAsAWalkRetrievingEveryPlayer) {
    testing::TestLeague t;
    for (auto [id, name, team] : {std::tuple{1, "Cole", 2}, {2, "abel", 1}, {3, "Dunn", 0},
                                  {4, "Bray", 2}, {5, "Evans", 1}}) {
        t.addPlayer(id, name, team, id * 1.5);
    }
    struct Case {
        const char* index;
        std::vector<store::Value> from;
        int stopAt;  // the visit that says stop; 0 for none
    };
    const Case cases[] = {
        {"NameIndex", {}, 0},
        {"NameIndex", {}, 2},
        {"NameIndex", {std::string("c")}, 0},
        {"NameIndex", {std::string("c")}, 1},
        {"NameIndex", {std::string("zz")}, 0},
        {"TeamNameIndex", {}, 0},
        {"TeamNameIndex", {1LL}, 3},
        {"TeamNameIndex", {2LL, std::string("Bz")}, 0},
        {"TeamNameIndex", {9LL}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " stop " + std::to_string(c.stopAt));
        t.league.player.buf = PlayerRecord{};  // the same buffer before each
        t.league.player.buf.Name = "before";
        const State expected = byRetrieving(t.league, c.index, c.from, c.stopAt);
        t.league.player.buf = PlayerRecord{};
        t.league.player.buf.Name = "before";
        t.league.player.setIndex("IdIndex");
        t.league.player.moveFirst();  // a cursor elsewhere, which the walk must not matter
        EXPECT_EQ(byWalking(t.league, c.index, c.from, c.stopAt), expected);
    }
}

}  // namespace
}  // namespace ludrix::db
