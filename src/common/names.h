// The rule every name of the league must pass before it is stored.
#pragma once
#include <string_view>

namespace ludrix {

// A name that sorts before "A" byte by byte (empty, or starting with a blank, a digit or
// most punctuation) is not descriptive enough to be stored. Lower-case names pass.
inline bool sortsBeforeA(std::string_view name) {
    return name < std::string_view("A");
}

}  // namespace ludrix
