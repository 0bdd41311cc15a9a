// The sixteen PC colours as terminals show them, how far apart two of them look, and the
// colour an access letter takes so that it stands out on its background. Window-free:
// the runtime's drawing and the terminal backend both use it.
#pragma once
#include <array>

namespace ludrix::ui {

// The PC colours 0-15 (0 black, 1 blue ... 15 white) as RGB values 0xRRGGBB: as the VGA
// shows them, and in xterm's default palette (which most terminal palettes resemble).
extern const std::array<unsigned, 16> kVgaRgb;
extern const std::array<unsigned, 16> kXtermRgb;

// The index of the xterm 256-colour palette colour (the cube 16-231 and the greys 232-255)
// nearest to an RGB value 0xRRGGBB, and the RGB value of an index 16-255.
int nearestXterm256(unsigned rgb);
unsigned xterm256Rgb(int index);

// The contrast ratio of two RGB colours by their relative luminance: 1 (alike) to 21
// (black and white).
double contrastRatio(unsigned rgbA, unsigned rgbB);

// The contrast of a foreground on a background as a screen of `colors` colours may show
// them, the least over what it may be: with 256 the PC colours are drawn with their VGA
// values (the nearest of the 256); with 16 the terminal's palette is its own (the xterm or
// the VGA one); with 8 a bright background shows as its dark half and a bright foreground
// as a bold dark one, which a terminal may or may not brighten. 1 with no colours (2).
double leastContrast(int fg, int bg, int colors);

// An access letter stands out where its colour has at least this contrast with the
// background (the least for large or bold text in the usual accessibility rules).
inline constexpr double kLetterContrast = 3.0;

// How the access letter of a caption in `textFg` on `bg` is drawn (it is also underlined
// where the terminal can): in the access-key colour `wanted` when that stands out on the
// background and differs from the caption's own colour; otherwise in the colour of the
// greatest contrast on the background that differs from the caption's; where no colour
// has the contrast (and without colours), in the caption's colour and bold.
struct LetterLook {
    int fg;
    bool bold;
};
LetterLook accessLetterLook(int wanted, int textFg, int bg, int colors);

}  // namespace ludrix::ui
