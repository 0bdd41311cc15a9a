/*
 * Filters the keys of a quick score, splits it into hole texts and checks a side's scores. The
 * total is compared only once all nine holes have passed, so a result carries one fault, the first
 * met. The functions keep no state of their own; the name tail lives with the caller and is
 * updated through the reference.
 */
#include "round_cards/hole_scores.h"

#include "common/numbers.h"

namespace ludrix {

bool quickScoreKeyAllowed(int ch) {
    return (ch >= '1' && ch <= '9') || ch == ' ' || ch == 8;
}

// After a jump, the keys "n", blank, blank, "4" give true, true, false, false: the second blank is
// already an empty hole, and the digit ends the matter for later keys.
bool belongsToName(NameTail& tail, int ch) {
    if (tail == NameTail::None) return false;
    if (ch >= '1' && ch <= '9') {
        tail = NameTail::None;  // the card has begun
        return false;
    }
    if (ch == ' ') {
        const bool afterName = tail == NameTail::AfterDroppedKey;
        tail = NameTail::Jumped;
        return afterName;
    }
    if (ch == 8) {
        tail = NameTail::Jumped;
        return false;
    }
    tail = NameTail::AfterDroppedKey;
    return true;
}

QuickScoreSpread spreadQuickScore(std::string_view nine) {
    QuickScoreSpread out;
    // A shorter text leaves the remaining holes empty and does not count them as blanks for the
    // focus.
    for (int i = 0; i < kHoles && i < static_cast<int>(nine.size()); ++i) {
        out.holes[i] = std::string(1, nine[i]);
        if (nine[i] == ' ' && out.focusHole == 0) out.focusHole = i + 1;
    }
    return out;
}

ScoreCheck checkHoles(int side, const std::array<std::string_view, kHoles>& holes) {
    ScoreCheck out;
    double& sum = out.sum;
    for (int i = 1; i <= kHoles; ++i) {
        const double v = val(holes[i - 1]);
        // Rounding at each step matters: 4.5 and 4.5 give 4, then 8.5 rounded to 8, not 9.
        sum = roundHalfEven(sum + v);
        if (v == 0) {
            out.fault = ScoreCheck::Fault::InvalidHole;
            out.hole = i;
            out.message = "Invalid Score On Hole:" + str(i);
            return out;
        }
        const auto stored = toInt16(v);
        if (!stored) {
            // The Hole field is 16 bits: a score that does not fit is refused here, so
            // nothing of the match is written.
            out.fault = ScoreCheck::Fault::HoleTooLarge;
            out.hole = i;
            out.message =
                FieldOverflow(
                    "Player " + std::to_string(side) + "'s score on hole " + std::to_string(i), v)
                    .what();
            return out;
        }
        out.holes[i - 1] = *stored;
    }
    return out;
}

ScoreCheck checkScores(int side, const std::array<std::string_view, kHoles>& holes,
                       std::string_view total) {
    ScoreCheck out = checkHoles(side, holes);
    if (out.fault != ScoreCheck::Fault::None) return out;
    const double t = val(total), sum = out.sum;
    // The total is compared unrounded: 40.4 against a sum of 40 is a mismatch, although
    // rejectedTotal then reads 40.
    if (t != sum) {
        const std::string n = std::to_string(side);
        out.fault = ScoreCheck::Fault::TotalMismatch;
        out.rejectedTotal = roundHalfEven(t);
        out.message = "Total " + n + " Doesn't Match Scores. (Score " + n + " =" + str(sum) + ")";
        return out;
    }
    return out;
}

}  // namespace ludrix
