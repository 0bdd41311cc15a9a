// What the players window checks before it stores a new player, and what a new player's
// record receives, without the window: the import of a roster adds players by the same
// rules. Each check returns "" when the value passes, else the window's message.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "database/records.h"

namespace ludrix {

inline constexpr const char* kNameNotDescriptive = "Player's Name Should Be More Descriptive";
inline constexpr const char* kPlayerExists = "This Player Already Exists!";
inline constexpr const char* kNoPlayerNumberLeft =
    "No Player Can Be Added: Player Number 32767, The Highest There Can Be, Is In Use.";

// A name that sorts before "A" (empty, or starting with a blank, a digit or most
// punctuation) is not descriptive enough.
std::string checkPlayerName(std::string_view name);

// The team box as a team number: its numeric value rounded half to even (0 when empty) into
// `team`. A value that does not fit the 16-bit field gives the message naming the field
// ("Team: 40000 does not fit (-32768 to 32767)") and leaves `team` as it was.
std::string checkTeamNumber(std::string_view text, int16_t& team);

// The handicap box's numeric value must be a number a Double can hold ("1E999" is not).
std::string checkHandicap(std::string_view text);

// The number a new player gets after the highest in use (0 for an empty table): one more,
// into `id`; kNoPlayerNumberLeft when the highest is already the largest there can be.
std::string checkNextPlayerId(int highest, int16_t& id);

// The fields of a new player that do not come from the boxes: record type "P", OldHcap,
// OldGross and every result counter 0.
void clearNewPlayerFields(db::PlayerRecord& p);

// The handicap and history the player gets from a handicap that rests on the given number
// of rounds (0 to 20): history entries 1 to rounds hold it, the rest are empty (-999).
void seedHandicapHistory(db::PlayerRecord& p, double handicap, int rounds);

}  // namespace ludrix
