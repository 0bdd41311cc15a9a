// The screen settings file controlp.ini: the eighteen screen settings and the wallpaper
// index, one integer per line, as the runtime prints an integer (" 5 ", "-1 ") with CR LF.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace ludrix {

inline constexpr std::string_view kSettingsFileName = "controlp.ini";
inline constexpr int kWallpaperCount =
    7;  // Default, Shading 1, Shading 2, Faces, Dots, Logo, Window

struct PanelSettings {
    std::array<int, ui::setting::Count> screen{};  // screen settings 0 to 17
    int wallpaper = 0;                             // 0 to 6
    bool operator==(const PanelSettings&) const = default;
};

// Whether a value can be screen setting i: -1 or 0 for the shadow and the
// three-dimensional look, a character code 0 to 255 for the desktop pattern, a colour 0 to
// 15 for the others.
bool validScreenSetting(int i, int value);

// The 19 lines of the file: settings 0 to 17, then the wallpaper index.
std::string settingsFileText(const PanelSettings& s);

// The settings held in a file's text: 19 lines, each one integer with blanks around it
// allowed (lines may end in CR LF or LF; lines after the 19th are ignored). nullopt when a
// line is missing, is not an integer or holds a value its setting cannot take.
std::optional<PanelSettings> parseSettingsFile(std::string_view text);

// Reads the file of the current directory (name matched without case). nullopt when it is
// missing, cannot be read or does not hold valid settings; never throws for those.
std::optional<PanelSettings> readSettingsFile(std::string_view name = kSettingsFileName);

// Replaces the file as a whole: on failure the old file is untouched and FileError is
// thrown.
void writeSettingsFile(const PanelSettings& s, std::string_view name = kSettingsFileName);

}  // namespace ludrix
