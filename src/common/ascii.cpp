/*
 * Applies the header's one-character rule to each byte, so texts keep their length.
 */
#include "common/ascii.h"

#include <algorithm>

namespace ludrix::ascii {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    // The size test comes first: std::equal reads as many bytes of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace ludrix::ascii
