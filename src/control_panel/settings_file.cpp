/*
 * Turns the screen settings into text with one integer per line, and back. Writing builds the
 * whole text first and hands it over in one call. Reading takes the lines in the same order,
 * checks each value against the range of its setting and gives up at the first bad one, so a
 * caller gets complete settings or nothing.
 */
#include "control_panel/settings_file.h"

#include <charconv>

#include "common/files.h"
#include "common/numbers.h"

namespace ludrix {

namespace {

constexpr int kLineCount = ui::setting::Count + 1;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::optional<int> parseInteger(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    // from_chars takes a minus but no plus, so one plus is dropped here. "+-3" keeps its plus and
    // is refused; without the second test it would read as -3.
    if (line.size() > 1 && line[0] == '+' && line[1] != '-') line.remove_prefix(1);
    int value = 0;
    const char* end = line.data() + line.size();
    const auto [ptr, ec] = std::from_chars(line.data(), end, value);
    // Stopping short of the end refuses "3x" and "2.5"; ec also reports a number too big for an
    // int.
    if (line.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

bool validScreenSetting(int i, int value) {
    switch (i) {
        case ui::setting::Shadow:
        case ui::setting::ThreeD:
            return value == -1 || value == 0;
        case ui::setting::DesktopPattern:
            return value >= 0 && value <= 255;
        default:
            return i >= 0 && i < ui::setting::Count && value >= 0 && value <= 15;
    }
}

std::string settingsFileText(const PanelSettings& s) {
    std::string text;
    for (int v : s.screen) text += listForm(v) + "\r\n";
    text += listForm(s.wallpaper) + "\r\n";
    return text;
}

std::optional<PanelSettings> parseSettingsFile(std::string_view text) {
    PanelSettings s;
    for (int n = 0; n < kLineCount; ++n) {
        if (text.empty()) return std::nullopt;
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a line feed uses up the text, so it still counts, and a further line
        // is then missing.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::optional<int> v = parseInteger(line);
        if (!v) return std::nullopt;
        if (n < ui::setting::Count) {
            if (!validScreenSetting(n, *v)) return std::nullopt;
            s.screen[static_cast<size_t>(n)] = *v;
        } else {
            if (*v < 0 || *v >= kWallpaperCount) return std::nullopt;
            s.wallpaper = *v;
        }
    }
    return s;
}

std::optional<PanelSettings> readSettingsFile(std::string_view name) {
    try {
        return parseSettingsFile(files::readAll(name));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void writeSettingsFile(const PanelSettings& s, std::string_view name) {
    files::writeAtomically(name, settingsFileText(s));
}

}  // namespace ludrix
