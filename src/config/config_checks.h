// The range checks the league settings must pass before the configuration window stores
// them, in the order they are checked.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "database/records.h"

namespace ludrix {

struct ConfigCheck {
    int16_t db::ConfigRecord::*field;
    int low, high;        // accepted, both ends included
    const char* message;  // shown when the value is outside low..high
};

// HandicapCap 1-99, hcapnumber 1-20, Bufiles 1-20, HighDrop 0-19, LowDrop 0-19,
// hcappercent 50-100; the other settings are not checked.
std::span<const ConfigCheck> configChecks();

// The first check the settings fail, in the order above; nullopt when all pass.
std::optional<ConfigCheck> firstFailedCheck(const db::ConfigRecord& settings);

}  // namespace ludrix
