// A cards file from outside, for `ludrix correct`: the reader either reads its rows or
// names the line it cannot read, and the week's cards made of the rows, on a league of two
// players of two teams and one course, either are refused line by line or pair every
// player with one opponent who names him back, on one card each.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "correction/cards.h"
#include "database/records.h"
#include "exchange/card_file.h"
#include "fuzz_support.h"

namespace {

using namespace ludrix;

template <class R>
std::string packed(const R& r) {
    std::string bytes(R::kLength, '\0');
    db::pack(r, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
    return bytes;
}

// Al (1) of team 1 and Bo (2), a substitute, on the course Fours (1); Bo's card of the week
// was for team 2.
const history::LeagueRecords& week() {
    static const history::LeagueRecords w = [] {
        history::LeagueRecords l;
        l.header = std::string(100, ' ');
        db::PlayerRecord al, bo;
        al.ID = 1;
        al.Name = "Al";
        al.Team = 1;
        bo.ID = 2;
        bo.Name = "Bo";
        l.players = {{1, packed(al)}, {2, packed(bo)}};
        db::TeamRecord aces, birdies;
        aces.ID = 1;
        birdies.ID = 2;
        l.teams = {{1, packed(aces)}, {2, packed(birdies)}};
        db::CourseRecord fours;
        fours.ID = 1;
        fours.Name = "Fours";
        for (int h = 0; h < 9; ++h) {
            fours.Handicap[h] = static_cast<int16_t>(h + 1);
            fours.Par[h] = 4;
        }
        l.courses = {{1, packed(fours)}};
        db::RoundRecord card;
        card.Courseid = 1;
        card.Playerid = 2;
        card.Teamid = 2;
        card.Opponentid = 1;
        l.rounds = {{2, packed(card)}};
        l.config = packed(db::ConfigRecord{});
        return l;
    }();
    return w;
}

void refusedByLine(const std::vector<std::string>& refusals) {
    for (const std::string& r : refusals) {
        if (!r.starts_with("Line ")) fuzz::fail("a refusal without its line: " + r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const CardFile file = readCardFile(fuzz::asText(data, size));
    refusedByLine(file.refusals);
    if (!file.refusals.empty()) return 0;
    for (const correction::CardRow& row : file.rows) {
        if (row.line < 2) fuzz::fail("a card on the header's line");
    }
    const correction::Cards cards = correction::cardsFromRows(week(), file.rows);
    refusedByLine(cards.refusals);
    if (!cards.refusals.empty()) {
        if (!cards.cards.empty()) fuzz::fail("cards made although some were refused");
        return 0;
    }
    std::map<int, int> opponents;
    for (const db::RoundRecord& c : cards.cards) {
        if (!opponents.emplace(c.Playerid, c.Opponentid).second) fuzz::fail("a player twice");
        if (c.Teamid == 0) fuzz::fail("a card for no team");
        for (int16_t h : c.Hole) {
            if (h == 0) fuzz::fail("a hole without a score");
        }
    }
    for (const auto& [player, opponent] : opponents) {
        if (opponent == 0) continue;
        const auto back = opponents.find(opponent);
        if (back == opponents.end() || back->second != player) fuzz::fail("a match not paired");
    }
    return 0;
}
