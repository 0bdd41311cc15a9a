// A cell of the screen: a code-page-437 character and its colours, and the screen settings
// that choose them. Part of platform/ui.h.
#pragma once
#include <cstdint>

namespace ludrix::ui {

// Colours 0-15 (0 black ... 15 white). kDefaultColor means "as the screen settings say".
inline constexpr int kDefaultColor = -1;

// The eighteen screen settings: the colours, pattern, shadow and 3-D look all drawing takes.
namespace setting {
inline constexpr int AccessKeyFore = 0, ActiveBorderBack = 1, ActiveBorderFore = 2, Shadow = 3,
                     ButtonFore = 4, DesktopBack = 5, DesktopFore = 6, DesktopPattern = 7,
                     DisabledFore = 8, MenuBack = 9, MenuFore = 10, MenuSelectedBack = 11,
                     MenuSelectedFore = 12, ScrollBack = 13, ScrollFore = 14, ThreeD = 15,
                     TitleBack = 16, TitleFore = 17, Count = 18;
}

// Cell attributes beyond the colours, as bits; a backend shows those its terminal can.
inline constexpr uint8_t kUnderline = 1, kBold = 2;

struct Cell {
    uint8_t ch = ' ';  // PC character code
    uint8_t fg = 7;
    uint8_t bg = 0;
    uint8_t attr = 0;  // kUnderline | kBold
    bool operator==(const Cell&) const = default;
};

}  // namespace ludrix::ui
