/*
 * Turns a typed character into a key code, folding shifted and unshifted characters together, so
 * 'a' and 'A' both give 'A', and '1' and '!' both give '1'. The result is 0 when no rule matches.
 */
#include <string_view>

#include "platform/ui.h"

namespace ludrix::ui::key {

int codeOfCharacter(int pc) {
    if (pc >= 'a' && pc <= 'z') return pc - 'a' + 'A';
    if ((pc >= 'A' && pc <= 'Z') || (pc >= '0' && pc <= '9') || pc == ' ') return pc;
    switch (pc) {
        case 8:
            return Back;
        case 9:
            return Tab;
        case 10:
        case 13:
            return Return;
        case 27:
            return Escape;
        default:
            break;
    }
    struct Pair {
        std::string_view chars;
        int code;
    };
    static constexpr Pair kPunctuation[] = {
        {";:", 186}, {"=+", 187}, {",<", 188},  {"-_", 189}, {".>", 190},  {"/?", 191},
        {"`~", 192}, {"[{", 219}, {"\\|", 220}, {"]}", 221}, {"'\"", 222},
    };
    for (const Pair& p : kPunctuation)
        if (p.chars.find(static_cast<char>(pc)) != std::string_view::npos) return p.code;
    // The position in this string is the digit, so its order matters: ')' at 0 gives '0' and '('
    // at 9 gives '9'.
    constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";
    if (auto i = kShiftedDigits.find(static_cast<char>(pc));
        pc > 0 && pc < 128 && i != std::string_view::npos)
        return '0' + static_cast<int>(i);
    return 0;
}

}  // namespace ludrix::ui::key
