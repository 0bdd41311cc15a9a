#include "labels/label_records.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "common/ascii.h"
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

namespace {

// A name as the name index compares it: cut to its field, trailing blanks and letter case
// not counting.
std::string nameKey(std::string_view name) {
    name = name.substr(0, db::Text<30>::size());
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string key(name);
    for (char& c : key) c = ascii::lower(c);
    return key;
}

}  // namespace

// A short list seeks each name; a long one reads every player's label fields in one walk
// rather than seek thousands of names. Both in one read of the file.
std::vector<std::vector<std::string>> playerLabels(db::League& league,
                                                   const std::vector<std::string>& names) {
    constexpr std::size_t kMostSought = 256;
    const auto read = league.reading();
    auto& player = league.player;
    auto seek = [&](const std::string& name) {
        player.setIndex("NameIndex");
        player.seekEqual({name});
        if (player.eof()) return false;  // no longer a player: skipped
        player.retrieve();
        return true;
    };
    std::vector<std::vector<std::string>> labels;
    if (names.size() <= kMostSought) {
        for (const std::string& name : names)
            if (seek(name)) labels.push_back(playerLabel(player.buf));
        return labels;
    }
    // Each player's label, and where it went into `labels` first: moved there then, copied
    // from there for a name chosen again.
    struct Walked {
        std::vector<std::string> label;
        std::size_t placed = SIZE_MAX;
    };
    std::unordered_map<std::string, Walked> byName;
    const db::PlayerRecord& p = player.buf;
    db::walkPlayerNames(league, "", {"Address1", "Address2", "City", "State", "ZipCode"}, [&] {
        byName.emplace(nameKey(p.Name.view()), Walked{playerLabel(p)});
        return true;
    });
    const std::string* last = nullptr;
    for (const std::string& name : names) {
        const auto it = byName.find(nameKey(name));
        if (it == byName.end()) continue;
        Walked& w = it->second;
        if (w.placed == SIZE_MAX) {
            w.placed = labels.size();
            labels.push_back(std::move(w.label));
        } else {
            labels.push_back(labels[w.placed]);
        }
        last = &name;
    }
    if (last) seek(*last);  // the buffer as the seeks leave it
    return labels;
}

}  // namespace ludrix
