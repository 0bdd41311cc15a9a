// Hand edits between runs carried over a replayed history. The league a run left (`base`)
// and the league that the next set holds (`edited`: the same league with what was changed
// by hand since, and the next week's cards) give the edits; the league the replayed run
// left (`replayed`) takes them. A field set by hand (each element of an array on its own)
// keeps the value that was set; where the replay changed that field too, the hand edit
// wins, and the correction says so. A record added by hand is taken as it is, one deleted
// by hand stays deleted.
#pragma once
#include <string>
#include <vector>

#include "history/replay.h"

namespace ludrix::correction {

// A field set by hand that the replay would have changed.
struct KeptEdit {
    char kind = 'P';     // 'P', 'T', 'C', or 'X' for the settings
    int id = 0;          // the record's number (0 for the settings)
    std::string name;    // the player's, team's or course's name, trimmed
    std::string field;   // "Handicap", "history 3" (an array's element from 1)
    std::string kept;    // the value set by hand, as the program shows it
    std::string replay;  // the value the replay gives
    bool operator==(const KeptEdit&) const = default;
};

struct Carried {
    history::LeagueRecords league;  // the header and the cards are `edited`'s
    std::vector<KeptEdit> kept;     // in record order
};

// What `edited` is measured against: the league as the next set holds it (a run's set:
// the week cleared on every team, as the run clears it, processing::clearWeek), or as it
// stands after the run (the league now).
enum class Next { Set, League };

// Only the records the replay changed are looked at field by field; the others are the
// edited league's as they are.
Carried carryOver(const history::LeagueRecords& replayed, const history::LeagueRecords& base,
                  history::LeagueRecords edited, Next next);

}  // namespace ludrix::correction
