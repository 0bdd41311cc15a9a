/*
 * Scores how well PC colours stand out on one another and uses the scores to choose an access
 * letter's colour. accessLetterLook drives the rest: it asks leastContrast about the wanted
 * colour, then about the other candidates. leastContrast turns colour numbers into RGB values to
 * suit the screen and hands them to contrastRatio; with 256 colours they first pass through
 * nearestXterm256 and xterm256Rgb. The tables are constant and nothing is remembered between
 * calls.
 */
#include "platform/ui/colours.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ludrix::ui {

const std::array<unsigned, 16> kVgaRgb{0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa,
                                       0xaa5500, 0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff,
                                       0xff5555, 0xff55ff, 0xffff55, 0xffffff};

// xterm's colours 0-15 taken in PC order (PC 1 is blue, xterm 1 red, and so on).
const std::array<unsigned, 16> kXtermRgb{0x000000, 0x0000ee, 0x00cd00, 0x00cdcd, 0xcd0000, 0xcd00cd,
                                         0xcdcd00, 0xe5e5e5, 0x7f7f7f, 0x5c5cff, 0x00ff00, 0x00ffff,
                                         0xff0000, 0xff00ff, 0xffff00, 0xffffff};

namespace {

// The levels are unevenly spaced, and cube colour 16 + i holds their positions as the base-6
// digits of i, red first.
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

// Undoes the sRGB gamma curve, because luminance weights may be applied only to linear light;
// shift is 16, 8 or 0 for red, green or blue.
double channel(unsigned rgb, int shift) {
    const double c = static_cast<double>((rgb >> shift) & 255) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(unsigned rgb) {
    return 0.2126 * channel(rgb, 16) + 0.7152 * channel(rgb, 8) + 0.0722 * channel(rgb, 0);
}

// The RGB value the 256-colour screen draws a PC colour with.
unsigned shown256(int pc) {
    return xterm256Rgb(nearestXterm256(kVgaRgb[static_cast<size_t>(pc & 15)]));
}

// Two colours that a screen of `colors` colours shows as one: with 8, those of the same
// dark half.
bool alike(int a, int b, int colors) {
    return colors == 8 ? (a & 7) == (b & 7) : a == b;
}

}  // namespace

int nearestXterm256(unsigned rgb) {
    const int r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    auto distance = [&](int r2, int g2, int b2) {
        return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
    };
    int best = 16, bestDistance = distance(0, 0, 0);
    for (int i = 0; i < 216; ++i) {
        const int d = distance(kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6]);
        if (d < bestDistance) {
            best = 16 + i;
            bestDistance = d;
        }
    }
    // A grey must be strictly nearer to replace a cube colour. For 0xaaaaaa the cube's 175 is at
    // distance 75 and grey 168 at 12, so 248 wins.
    for (int i = 0; i < 24; ++i) {
        const int v = 8 + 10 * i;
        if (const int d = distance(v, v, v); d < bestDistance) {
            best = 232 + i;
            bestDistance = d;
        }
    }
    return best;
}

unsigned xterm256Rgb(int index) {
    if (index >= 232) {
        const unsigned v = static_cast<unsigned>(8 + 10 * (index - 232));
        return v << 16 | v << 8 | v;
    }
    const int i = std::max(0, index - 16);
    return static_cast<unsigned>(kCubeLevels[i / 36]) << 16 |
           static_cast<unsigned>(kCubeLevels[i / 6 % 6]) << 8 |
           static_cast<unsigned>(kCubeLevels[i % 6]);
}

double contrastRatio(unsigned rgbA, unsigned rgbB) {
    const double a = luminance(rgbA), b = luminance(rgbB);
    // The 0.05 keeps the divisor above zero for black and sets the top ratio: 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double leastContrast(int fg, int bg, int colors) {
    fg &= 15;
    bg &= 15;
    if (colors <= 2) return 1.0;
    if (colors >= 256) return contrastRatio(shown256(fg), shown256(bg));
    double least = 21.0;
    for (const auto* palette : {&kVgaRgb, &kXtermRgb}) {
        const auto rgb = [&](int pc) { return (*palette)[static_cast<size_t>(pc)]; };
        if (colors == 8) {
            least = std::min(least, contrastRatio(rgb(fg & 7), rgb(bg & 7)));
            // The bright foreground counts as well as its dark half: yellow on blue scores about
            // 2.5 because VGA brown does.
            least = std::min(least, contrastRatio(rgb(fg), rgb(bg & 7)));
        } else {
            least = std::min(least, contrastRatio(rgb(fg), rgb(bg)));
        }
    }
    return least;
}

LetterLook accessLetterLook(int wanted, int textFg, int bg, int colors) {
    if (colors <= 2) return {textFg, true};
    if (!alike(wanted, textFg, colors) && leastContrast(wanted, bg, colors) >= kLetterContrast)
        return {wanted, false};
    int best = textFg;
    double bestContrast = 0;
    for (int c = 0; c < 16; ++c) {
        // Skips whatever would blend into the caption, so with 8 colours a caption in 4 rules out
        // 12 too.
        if (alike(c, textFg, colors)) continue;
        // Ties keep the lower number.
        if (const double v = leastContrast(c, bg, colors); v > bestContrast) {
            best = c;
            bestContrast = v;
        }
    }
    if (bestContrast < kLetterContrast) return {textFg, true};
    return {best, false};
}

}  // namespace ludrix::ui
