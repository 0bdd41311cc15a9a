// The PC colours as terminals show them: the nearest of the 256, contrasts at each number
// of colours, and the colour an access letter takes.
#include "platform/ui/colours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludrix::ui {
namespace {

TEST(TerminalColors, VgaColoursTakeTheNearestOfThe256) {
    // PC colour 0-15 as the VGA shows it, and the xterm palette entry nearest to it.
    const std::vector<std::pair<unsigned, int>> cases = {
        {0x000000, 16},  {0x0000aa, 19},  {0x00aa00, 34},  {0x00aaaa, 37},
        {0xaa0000, 124}, {0xaa00aa, 127}, {0xaa5500, 130}, {0xaaaaaa, 248},
        {0x555555, 240}, {0x5555ff, 63},  {0x55ff55, 83},  {0x55ffff, 87},
        {0xff5555, 203}, {0xff55ff, 207}, {0xffff55, 227}, {0xffffff, 231},
    };
    for (const auto& [rgb, index] : cases)
        EXPECT_EQ(nearestXterm256(rgb), index) << std::hex << rgb;
    // And back: the cube and the greys.
    EXPECT_EQ(xterm256Rgb(16), 0x000000u);
    EXPECT_EQ(xterm256Rgb(124), 0xaf0000u);
    EXPECT_EQ(xterm256Rgb(231), 0xffffffu);
    EXPECT_EQ(xterm256Rgb(248), 0xa8a8a8u);
}

TEST(Contrast, RatiosOfKnownPairs) {
    EXPECT_DOUBLE_EQ(contrastRatio(0x000000, 0xffffff), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0xffffff, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0x777777, 0x777777), 1.0);
    // White on the VGA's light grey: too little for a letter to stand out.
    EXPECT_NEAR(contrastRatio(0xffffff, 0xaaaaaa), 2.32, 0.01);
    EXPECT_NEAR(contrastRatio(0xaa0000, 0xaaaaaa), 3.34, 0.01);
}

// What a screen of each number of colours may make of a pair: the least over the palettes
// (and, with 8, over a bold that brightens or not).
TEST(Contrast, TheLeastAScreenMayShow) {
    struct Case {
        int fg, bg, colors;
        double atLeast, below;  // the contrast lies in [atLeast, below)
    };
    const std::vector<Case> cases = {
        {15, 7, 256, 2.2, 2.4},  // white on grey: the VGA values
        {15, 7, 16, 1.2, 1.3},   // xterm's white and grey are nearly alike
        {15, 7, 8, 1.0, 1.01},   // bold grey on grey where bold does not brighten
        {4, 7, 256, 3.0, 3.2},   // red on grey
        {4, 7, 16, 3.3, 3.4},    // red on grey, VGA's the lesser
        {4, 7, 8, 3.3, 3.4},     // the same with 8
        {0, 15, 8, 9.0, 9.1},    // a bright background shows as its dark half
        {14, 1, 8, 2.5, 2.6},    // yellow on blue: bold brown that is not brightened
        {14, 1, 16, 8.7, 8.8},   // yellow on blue with 16
        {0, 7, 2, 1.0, 1.01},    // no colours at all
    };
    for (const Case& c : cases) {
        const double v = leastContrast(c.fg, c.bg, c.colors);
        EXPECT_GE(v, c.atLeast) << c.fg << " on " << c.bg << " at " << c.colors;
        EXPECT_LT(v, c.below) << c.fg << " on " << c.bg << " at " << c.colors;
    }
}

TEST(AccessLetter, TakesAColourThatStandsOutOrBold) {
    struct Case {
        const char* what;
        int wanted, textFg, bg, colors;
        LetterLook look;
    };
    const std::vector<Case> cases = {
        {"red on grey serves everywhere", 4, 0, 7, 8, {4, false}},
        {"red on grey, 256", 4, 0, 7, 256, {4, false}},
        {"white on grey: the colour of most contrast", 15, 0, 7, 256, {1, false}},
        {"white on grey, 8", 15, 0, 7, 8, {1, false}},
        {"red on black is too dark: yellow", 4, 15, 0, 16, {14, false}},
        {"the caption's own colour is no mark", 0, 0, 7, 16, {1, false}},
        {"8 colours: brown only where 8 colours show it", 4, 15, 1, 8, {3, false}},
        {"without colours: bold", 4, 0, 7, 2, {0, true}},
    };
    for (const Case& c : cases) {
        const LetterLook got = accessLetterLook(c.wanted, c.textFg, c.bg, c.colors);
        EXPECT_EQ(got.fg, c.look.fg) << c.what;
        EXPECT_EQ(got.bold, c.look.bold) << c.what;
        if (!got.bold) {
            EXPECT_GE(leastContrast(got.fg, c.bg, c.colors), kLetterContrast) << c.what;
        }
    }
    // On every background: the colour a letter takes stands out, and where none does the
    // letter is bold in the caption's own colour.
    for (int bg = 0; bg < 16; ++bg) {
        for (const int colors : {8, 16, 256}) {
            const LetterLook got = accessLetterLook(4, 0, bg, colors);
            if (!got.bold) {
                EXPECT_GE(leastContrast(got.fg, bg, colors), kLetterContrast)
                    << bg << " " << colors;
            } else {
                EXPECT_EQ(got.fg, 0) << "bold keeps the caption's colour";
            }
        }
    }
}

}  // namespace
}  // namespace ludrix::ui
