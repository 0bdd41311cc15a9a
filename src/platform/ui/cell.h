// A cell of the screen: a code-page-437 character and its colours. Part of platform/ui.h.
#pragma once
#include <cstdint>

namespace ludrix::ui {

// Colours 0-15 (0 black ... 15 white). kDefaultColor means "as the screen settings say".
inline constexpr int kDefaultColor = -1;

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
