#include "platform/ui/text_wrap.h"

#include <algorithm>

namespace ludrix::ui {

namespace {

// The bytes of the character at i: an access mark goes with the letter after it.
size_t charBytes(std::string_view s, size_t i, Measure m) {
    return m == Measure::Caption && s[i] == '&' && i + 1 < s.size() ? 2 : 1;
}

int columnsOf(std::string_view s, Measure m) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += charBytes(s, i, m))
        if (!(m == Measure::Caption && s[i] == '&' && i + 1 == s.size())) ++n;  // a lone mark
    return n;
}

// How many bytes from the start of s take at most `width` columns.
size_t fitting(std::string_view s, int width, Measure m) {
    size_t i = 0;
    for (int n = 0; n < width && i < s.size(); ++n) i += charBytes(s, i, m);
    return i;
}

// The lines between line ends: CR LF is one end, and for messages LF CR too.
std::vector<std::string_view> hardLines(std::string_view text, Measure m) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '\r' && ch != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        const char pair = ch == '\r' ? '\n' : m == Measure::Plain ? '\r' : '\0';
        if (pair != '\0' && i + 1 < text.size() && text[i + 1] == pair) ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Breaks one line that is wider than the width.
void wrapLine(std::string_view rest, int width, Measure m, std::vector<std::string>& out) {
    // A caption's words are what its blanks separate: a blank at its end separates nothing.
    if (m == Measure::Caption && !rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    while (true) {
        if (m == Measure::Caption)
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (columnsOf(rest, m) <= width) break;
        const size_t fits = fitting(rest, width, m);
        size_t cut = rest.rfind(' ', fits);
        if (cut == std::string_view::npos || cut == 0) cut = fits;
        out.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
        if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    out.emplace_back(rest);
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view text, int width, Measure measure) {
    std::vector<std::string> out;
    for (std::string_view line : hardLines(text, measure)) {
        if (width > 0 && columnsOf(line, measure) > width)
            wrapLine(line, width, measure, out);
        else
            out.emplace_back(line);
    }
    return out;
}

}  // namespace ludrix::ui
