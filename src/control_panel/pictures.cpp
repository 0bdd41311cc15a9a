/*
 * Draws two pictures made of box and block characters on the bare screen and leaves them there as
 * the desktop. The screen height picks a layout, the layout's tall flag picks which lines of a
 * picture are kept, and the lines are printed one below the other from a shared left column. The
 * logo needs a second pass that paints its coloured panes over the printed lines, at positions
 * held in the layout and not computed from the lines.
 */
#include "control_panel/pictures.h"

#include <array>
#include <cctype>
#include <string_view>

namespace ludrix {

namespace {

// PC box-drawing characters.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9',
               kHorizontal = '\xC4', kVertical = '\xB3', kBlock = '\xDB';

constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kRed = 4, kLightGrey = 7, kYellow = 14;

constexpr std::array<std::string_view, 3> kLogoText = {
    "              LUDRIX              ",
    "   Golf League Scoring Program    ",
    "       Weekly Nine-Hole Play      ",
};
// The frame adds four characters, so a text of another width would put its right border out of
// line with the 38-character top and bottom.
static_assert(kLogoText[0].size() == 34 && kLogoText[1].size() == 34 && kLogoText[2].size() == 34);

std::string run(int n, char c) {
    return std::string(static_cast<size_t>(n), c);
}

// " │" + inside + "│ ", the inside 34 characters wide.
std::string framed(const std::string& inside) {
    // The leading std::string makes the + join text; a bare literal plus a char would be pointer
    // arithmetic.
    return std::string(" ") + kVertical + inside + kVertical + " ";
}

// A picture line is printed only when it is not tall-only or the screen is tall.
struct Line {
    std::string text;
    bool tallOnly = false;
};

std::vector<std::string> select(const std::vector<Line>& lines, bool tall) {
    std::vector<std::string> out;
    for (const Line& l : lines)
        if (tall || !l.tallOnly) out.push_back(l.text);
    return out;
}

void hideWindows(ui::Runtime& rt, int fg, int bg) {
    rt.hideAll();
    rt.doEvents();
    rt.color(kLightGrey, kBlack);
    rt.cls();
    // Set after cls, so that the cleared screen keeps light grey on black and only the picture
    // gets fg and bg.
    rt.color(fg, bg);
}

void printLines(ui::Runtime& rt, const std::vector<std::string>& lines, int firstRow) {
    for (size_t i = 0; i < lines.size(); ++i) {
        rt.locate(firstRow + static_cast<int>(i), kPictureColumn);
        rt.print(lines[i], false);
    }
}

void showWindows(ui::Runtime& rt) {
    rt.setScreenSetting(ui::setting::DesktopPattern, 0);
    rt.showAll();
    rt.doEvents();
}

void fillPane(ui::Runtime& rt, int firstRow, int height, int col, int colour) {
    rt.color(colour, kLightGrey);
    for (int row = firstRow; row < firstRow + height; ++row) {
        rt.locate(row, col);
        rt.print(run(7, kBlock), false);
    }
}

}  // namespace

// The larger height must be tested first, or 50 rows would get the 43-row positions. The 41 logo
// lines end on row 42 from row 2, and on row 44 from row 4.
PictureLayout pictureLayout(int screenRows) {
    if (screenRows >= 50) return {true, 4, 12, 10, 12, 31, 8};
    if (screenRows >= 43) return {true, 2, 10, 8, 10, 31, 8};
    return {};
}

std::vector<std::string> logoLines(bool tall) {
    const std::string blank = run(38, ' ');
    const std::string top = std::string(" ") + kTopLeft + run(34, kHorizontal) + kTopRight + " ";
    const std::string bottom =
        std::string(" ") + kBottomLeft + run(34, kHorizontal) + kBottomRight + " ";
    const std::string empty = framed(run(34, ' '));
    const std::string bar = framed(run(7, ' ') + run(20, kBlock) + run(7, ' '));
    std::string posts = run(7, ' ');
    // The width is 7 + 3 * (2 + 7) = 34. Printed from column 20 inside the frame, the gaps between
    // the posts fall on columns 31 to 37 and 40 to 46.
    for (int i = 0; i < 3; ++i) posts += run(2, kBlock) + run(7, ' ');
    posts = framed(posts);
    auto text = [](int i) { return framed(std::string(kLogoText[static_cast<size_t>(i)])); };

    // The line order, one letter a line: B blank, T top, E empty, R bar, P posts, 1 2 3 the
    // text lines, M bottom; lower case for the lines drawn only on tall screens.
    constexpr std::string_view kOrder = "bTEeeRrPpppPPPPRrPpppPPPPRrEe1e2e3EeeeeMb";
    std::vector<Line> lines;
    for (char c : kOrder) {
        const bool tallOnly = std::islower(static_cast<unsigned char>(c)) != 0;
        switch (std::toupper(static_cast<unsigned char>(c))) {
            case 'B':
                lines.push_back({blank, tallOnly});
                break;
            case 'T':
                lines.push_back({top, tallOnly});
                break;
            case 'E':
                lines.push_back({empty, tallOnly});
                break;
            case 'R':
                lines.push_back({bar, tallOnly});
                break;
            case 'P':
                lines.push_back({posts, tallOnly});
                break;
            case 'M':
                lines.push_back({bottom, tallOnly});
                break;
            default:
                // Only the digits 1 to 3 may get here: '1' gives index 0 and '3' index 2.
                lines.push_back({text(c - '1'), tallOnly});
                break;
        }
    }
    return select(lines, tall);
}

std::vector<std::string> windowLines(bool tall) {
    const std::string frameTop =
        kTopLeft + run(7, kHorizontal) + kTopRight + kTopLeft + run(7, kHorizontal) + kTopRight;
    const std::string frameBottom = kBottomLeft + run(7, kHorizontal) + kBottomRight + kBottomLeft +
                                    run(7, kHorizontal) + kBottomRight;
    const std::string panes =
        kVertical + run(7, kBlock) + kVertical + kVertical + run(7, kBlock) + kVertical;

    std::vector<Line> lines = {{frameTop}};
    // k is the number of blocks right of the frames. Short screens drop the 7, so their steps run
    // 2, 5, 11, 14, 18.
    for (int k : {2, 5, 7, 11, 14, 18}) lines.push_back({panes + run(k, kBlock), k == 7});
    lines.push_back({frameBottom + run(21, kBlock)});
    lines.push_back({frameTop + run(24, kBlock)});
    for (int k : {27, 30, 32, 35, 37, 40}) lines.push_back({panes + run(k, kBlock), k == 32});
    lines.push_back({frameBottom + run(42, kBlock)});
    // Each line has s blanks and 61 - s blocks, so from column 20 it ends exactly on column 80.
    for (int s : {1, 3, 5, 6, 8, 10, 11, 14, 16, 19})
        lines.push_back({run(s, ' ') + run(61 - s, kBlock), s > 10});
    return select(lines, tall);
}

void drawLogo(ui::Runtime& rt) {
    const PictureLayout layout = pictureLayout(rt.rows());
    hideWindows(rt, kBlack, kLightGrey);
    printLines(rt, logoLines(layout.tall), layout.logoRow);
    const int a = layout.paneOffset, b = layout.paneGap, c = layout.paneColumn,
              h = layout.paneHeight;
    // The panes must cover the post rows of logoLines. On 25 rows the upper ones start on 4 + 1 =
    // 5, which is logo row 2 plus three lines, and the lower ones on 5 + 5 + 1 = 11.
    fillPane(rt, a + 1, h, c, kRed);
    fillPane(rt, a + 1, h, c + 9, kGreen);
    fillPane(rt, h + b + 1, h, c, kBlue);
    fillPane(rt, h + b + 1, h, c + 9, kYellow);
    showWindows(rt);
}

void drawWindowPicture(ui::Runtime& rt) {
    const PictureLayout layout = pictureLayout(rt.rows());
    hideWindows(rt, kYellow, kBlack);
    printLines(rt, windowLines(layout.tall), layout.windowRow);
    showWindows(rt);
}

}  // namespace ludrix
