// The pure rules of the schedule window: reading the team number of an unused-list item,
// and filling the two player slots of each side of a pairing.
#pragma once
#include <string>
#include <string_view>

namespace ludrix {

inline constexpr const char* kNoOpponentDefined = "<No Opponent Defined>";
inline constexpr const char* kNoOpponentDeclared = "<No Opponent Declared>";
inline constexpr const char* kPlaceholder = " ";  // what an empty pairing list holds

// The text of an unused item ("<number-to-text of ID> <Name>") that names its team: the
// item without its leading blanks, cut after its first two characters ("5 ", "12"), or
// after the whole number when it is longer (team 100 gives "100").
std::string teamNumberText(std::string_view unusedItem);
// The team number of an unused item: the numeric value of teamNumberText.
double teamNumberOf(std::string_view unusedItem);

// One side of a pairing: two players of a team, slot 1 holding the lower handicap.
struct PairingSide {
    struct Slot {
        std::string name = kNoOpponentDefined;
        float handicap = 0;
    };
    Slot first, second;
    bool filled = false;  // a player has taken slot 1

    // A side for team number `team`; team 0 (none placed) shows kNoOpponentDeclared.
    explicit PairingSide(int team);
    // A player of the team, met in ID order: the first takes slot 1; a later one with a
    // lower handicap than slot 1 takes it and pushes slot 1 down to slot 2; any other
    // later one takes slot 2 (on equal handicaps the player met later takes slot 2).
    void take(std::string_view name, float handicap);
};

}  // namespace ludrix
