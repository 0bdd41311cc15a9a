// The score boxes of one side of round entry: the keys of the quick-score box, spreading a
// quick score over the nine hole boxes, and the score check a side must pass before its
// match is stored (also a card read from a file). Plain functions on texts; the window
// applies the results.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludrix {

inline constexpr int kHoles = 9;

// What the quick-score box holds once a quick score has been spread over the hole boxes.
inline const std::string kNineBlanks(kHoles, ' ');

// True when the key reaches a quick-score box: the digits 1 to 9, a blank and Backspace.
// Zero, letters and punctuation are discarded.
bool quickScoreKeyAllowed(int ch);

// Typing a name often runs on after the list has narrowed to one name and the cursor has
// jumped to the quick-score box. Until the first digit such keys belong to the name: the
// letters (and other keys the box drops), and a blank right after one of them. A blank
// typed before any letter was dropped is an empty hole as usual.
enum class NameTail { None, Jumped, AfterDroppedKey };
// True when the key belongs to the name and must be dropped; moves the state on.
bool belongsToName(NameTail& tail, int ch);

// A nine-character quick score spread over the hole boxes: hole i gets the i-th character
// (a digit, or a blank for a score typed into the hole box afterwards).
struct QuickScoreSpread {
    std::array<std::string, kHoles> holes;
    int focusHole = 0;  // the hole of the first blank, 1 to 9; 0 when there is none
};
// Precondition: nine characters.
QuickScoreSpread spreadQuickScore(std::string_view nine);

// The score check of one side (1 or 2). Hole i's score is the numeric value of its box;
// the running sum is rounded to an integer after each hole. It fails on the first hole
// whose value is 0 (empty, 0, or no number), on the first hole whose value does not fit
// the 16-bit Hole field, and then on a total whose value differs from the sum. Negative
// and fractional scores pass; the stored values are the rounded ones.
struct ScoreCheck {
    enum class Fault { None, InvalidHole, HoleTooLarge, TotalMismatch };
    Fault fault = Fault::None;
    int hole = 0;                         // InvalidHole, HoleTooLarge: the hole, 1 to 9
    double rejectedTotal = 0;             // TotalMismatch: the total's value, rounded
    std::string message;                  // the text to show for a fault
    std::array<int16_t, kHoles> holes{};  // None: the values to store
    double sum = 0;                       // None, TotalMismatch: the running sum
};
ScoreCheck checkScores(int side, const std::array<std::string_view, kHoles>& holes,
                       std::string_view total);
// The same for a card without a total (read from a file): the holes alone.
ScoreCheck checkHoles(int side, const std::array<std::string_view, kHoles>& holes);

}  // namespace ludrix
