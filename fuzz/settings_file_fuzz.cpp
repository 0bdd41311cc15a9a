// controlp.ini: any text is either refused or gives settings that every setting can take
// and that the file written from them gives back unchanged.
#include <cstddef>
#include <cstdint>

#include "control_panel/settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace ludrix;
    const auto settings = parseSettingsFile(fuzz::asText(data, size));
    if (!settings) return 0;
    for (int i = 0; i < ui::setting::Count; ++i)
        if (!validScreenSetting(i, settings->screen[static_cast<std::size_t>(i)]))
            fuzz::fail("a setting was read that it cannot take");
    if (settings->wallpaper < 0 || settings->wallpaper >= kWallpaperCount)
        fuzz::fail("a wallpaper index out of range was read");
    const std::string text = settingsFileText(*settings);
    if (parseSettingsFile(text) != settings) fuzz::fail("the written file reads back otherwise");
    return 0;
}
