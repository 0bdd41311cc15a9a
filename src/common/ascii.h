// Letter case by the ASCII rule alone: only A-Z and a-z have a case; every other byte,
// whatever the locale, is as it is. This is how the store folds its text keys, how names
// of files and indexes are matched, and how the windows compare names typed by the user.
// (Capitals for labels follow the PC character set: cp437::upper.)
#pragma once
#include <string>
#include <string_view>

namespace ludrix::ascii {

constexpr char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// Equal when letter case aside the bytes are the same (lengths too).
bool equalNoCase(std::string_view a, std::string_view b);

}  // namespace ludrix::ascii
