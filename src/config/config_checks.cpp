/*
 * Holds the accepted ranges in one constant table and scans it from the top, stopping at the first
 * entry whose bounds the settings break.
 */
#include "config/config_checks.h"

#include <array>

namespace ludrix {

namespace {

using db::ConfigRecord;

// Order matters: with several values out of range, the earliest entry here supplies the message.
// Its field pointer also tells the configuration window which box gets the focus.
constexpr std::array<ConfigCheck, 6> kChecks{{
    {&ConfigRecord::HandicapCap, 1, 99, "Handicap Cap Must Be an Integer from 1 to 99"},
    {&ConfigRecord::hcapnumber, 1, 20, "Handicap Weeks must be an integer ranging from 1 to 20"},
    {&ConfigRecord::Bufiles, 1, 20, "Backups Retained Must be an integer ranging from 1 to 20"},
    {&ConfigRecord::HighDrop, 0, 19, "High Scores Dropped must be a number ranging from 0 to 19"},
    {&ConfigRecord::LowDrop, 0, 19, "Low Scores Dropped must be a number ranging from 0 to 19"},
    {&ConfigRecord::hcappercent, 50, 100,
     "Handicap Percent Must Be an Integer ranging from 50 to 100"},
}};

}  // namespace

std::span<const ConfigCheck> configChecks() {
    return kChecks;
}

std::optional<ConfigCheck> firstFailedCheck(const db::ConfigRecord& settings) {
    for (const ConfigCheck& c : kChecks) {
        int v = settings.*c.field;
        if (v < c.low || v > c.high) return c;
    }
    return std::nullopt;
}

}  // namespace ludrix
