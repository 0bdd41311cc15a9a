#include "labels/label_records.h"

#include "database/name_walk.h"
#include "labels/label_sheet.h"

namespace ludrix {

namespace {

bool inGroup(const db::PlayerRecord& p, LabelGroup group) {
    switch (group) {
        case LabelGroup::Regulars:
            return p.Team > 0;
        case LabelGroup::Subs:
            return p.Team == 0;
        case LabelGroup::All:
            break;
    }
    return true;
}

}  // namespace

std::vector<std::string> playerNamesOf(db::League& league, LabelGroup group) {
    const auto read = league.reading();
    const db::PlayerRecord& p = league.player.buf;
    league.player.buf.Name = "";
    std::vector<std::string> names;
    db::walkPlayerNames(league, "", {"Team"}, [&] {
        if (inGroup(p, group)) names.emplace_back(p.Name.view());
        return true;
    });
    return names;
}

std::vector<std::vector<std::string>> playerLabels(db::League& league,
                                                   const std::vector<std::string>& names) {
    const auto read = league.reading();
    auto& player = league.player;
    player.setIndex("NameIndex");
    std::vector<std::vector<std::string>> labels;
    for (const std::string& name : names) {
        player.seekEqual({name});
        if (player.eof()) continue;  // no longer a player: skipped
        player.retrieve();
        labels.push_back(playerLabel(player.buf));
    }
    return labels;
}

}  // namespace ludrix
