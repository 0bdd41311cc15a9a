#include "control_panel/pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/ui/headless.h"

namespace ludrix {
namespace {

using ui::Harness;

constexpr int kLightGrey = 7, kBlack = 0;

// A row of the screen (from 1) as the picture puts it there: the line from column 20, in
// PC characters, the rest of the 80 columns blank.
std::string pictureRow(const std::string& utf8Line) {
    std::string row = std::string(19, ' ') + cp437::fromUtf8(utf8Line);
    row.resize(80, ' ');
    return row;
}

std::string screenRow(const Harness& h, int row) {  // row from 1
    return h.screenRow(row - 1);
}

const std::string kTop = " ┌──────────────────────────────────┐ ";
const std::string kBottom = " └──────────────────────────────────┘ ";
const std::string kEmpty = " │                                  │ ";
// A bar; a row of posts looks the same once its panes are filled.
const std::string kBar = " │       ████████████████████       │ ";
const std::string kText1 = " │              LUDRIX              │ ";
const std::string kText2 = " │   Golf League Scoring Program    │ ";
const std::string kText3 = " │       Weekly Nine-Hole Play      │ ";

// The logo rows from its first row: B blank, T top, E empty, R bar, P posts (filled),
// 1 2 3 the text lines, M bottom.
std::vector<std::string> logoRows(const std::string& kinds) {
    std::vector<std::string> rows;
    for (char k : kinds) {
        switch (k) {
            case 'B':
                rows.push_back(std::string(38, ' '));
                break;
            case 'T':
                rows.push_back(kTop);
                break;
            case 'E':
                rows.push_back(kEmpty);
                break;
            case 'R':
            case 'P':
                rows.push_back(kBar);
                break;
            case '1':
                rows.push_back(kText1);
                break;
            case '2':
                rows.push_back(kText2);
                break;
            case '3':
                rows.push_back(kText3);
                break;
            case 'M':
                rows.push_back(kBottom);
                break;
        }
    }
    return rows;
}

struct LogoCase {
    int screenRows;
    int firstRow;
    std::string kinds;
    int redFirst, blueFirst, paneHeight;  // pane rows from 1
};

class Logo : public ::testing::TestWithParam<LogoCase> {};

TEST_P(Logo, IsDrawnOnTheBareScreenAsTheDesktop) {
    const LogoCase& c = GetParam();
    Harness h(c.screenRows, 80);
    drawLogo(h.rt);
    h.rt.refresh();
    EXPECT_EQ(h.rt.screenSetting(ui::setting::DesktopPattern), 0);

    const std::vector<std::string> rows = logoRows(c.kinds);
    for (int r = 1; r <= c.screenRows; ++r) {
        const int i = r - c.firstRow;
        const std::string want = i >= 0 && i < static_cast<int>(rows.size())
                                     ? pictureRow(rows[static_cast<size_t>(i)])
                                     : std::string(80, ' ');
        EXPECT_EQ(screenRow(h, r), want) << "row " << r;
    }
    // The frame in black on light grey, the cleared screen around it light grey on black.
    const ui::Cell frame = h.backend.cell(c.firstRow, 20);
    EXPECT_EQ(frame.fg, kBlack);
    EXPECT_EQ(frame.bg, kLightGrey);
    EXPECT_EQ(h.backend.cell(c.firstRow, 5).bg, kBlack);
    EXPECT_EQ(h.backend.cell(c.firstRow, 5).fg, kLightGrey);

    // The four panes: columns 31-37 and 40-46 (from 1), red and green above, blue and
    // yellow below; the posts between them stay black.
    for (int r = 1; r <= c.screenRows; ++r) {
        const bool upper = r >= c.redFirst && r < c.redFirst + c.paneHeight;
        const bool lower = r >= c.blueFirst && r < c.blueFirst + c.paneHeight;
        for (int col = 31; col <= 37; ++col) {
            const ui::Cell left = h.backend.cell(r - 1, col - 1);
            const ui::Cell right = h.backend.cell(r - 1, col + 9 - 1);
            if (upper) {
                EXPECT_EQ(left.fg, 4) << "row " << r;
                EXPECT_EQ(right.fg, 2) << "row " << r;
            } else if (lower) {
                EXPECT_EQ(left.fg, 1) << "row " << r;
                EXPECT_EQ(right.fg, 14) << "row " << r;
            } else {
                EXPECT_TRUE(left.fg == kBlack || left.fg == kLightGrey) << "row " << r;
            }
        }
        if (upper || lower) {
            EXPECT_EQ(h.backend.cell(r - 1, 38 - 1).fg, kBlack) << "row " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScreenHeights, Logo,
    ::testing::Values(LogoCase{25, 2, "TERPPPPPRPPPPPRE123EM", 5, 11, 5},
                      LogoCase{43, 2, "BTEEERRPPPPPPPPRRPPPPPPPPRREE1E2E3EEEEEMB", 9, 19, 8},
                      LogoCase{50, 4, "BTEEERRPPPPPPPPRRPPPPPPPPRREE1E2E3EEEEEMB", 11, 21, 8}),
    [](const auto& info) { return std::to_string(info.param.screenRows) + "Rows"; });

TEST(WindowPicture, IsDrawnInYellowOnBlackFromRowFourOfAShortScreen) {
    Harness h(25, 80);
    drawWindowPicture(h.rt);
    h.rt.refresh();
    const std::vector<std::string> lines = {
        "┌───────┐┌───────┐",
        "│███████││███████│██",
        "│███████││███████│█████",
        "│███████││███████│███████████",
        "│███████││███████│██████████████",
        "│███████││███████│██████████████████",
        "└───────┘└───────┘█████████████████████",
        "┌───────┐┌───────┐████████████████████████",
        "│███████││███████│███████████████████████████",
        "│███████││███████│██████████████████████████████",
        "│███████││███████│███████████████████████████████████",
        "│███████││███████│█████████████████████████████████████",
        "│███████││███████│████████████████████████████████████████",
        "└───────┘└───────┘██████████████████████████████████████████",
        " ████████████████████████████████████████████████████████████",
        "   ██████████████████████████████████████████████████████████",
        "     ████████████████████████████████████████████████████████",
        "      ███████████████████████████████████████████████████████",
        "        █████████████████████████████████████████████████████",
        "          ███████████████████████████████████████████████████",
    };
    for (int r = 1; r <= 25; ++r) {
        const int i = r - 4;
        const std::string want = i >= 0 && i < static_cast<int>(lines.size())
                                     ? pictureRow(lines[static_cast<size_t>(i)])
                                     : std::string(80, ' ');
        EXPECT_EQ(screenRow(h, r), want) << "row " << r;
    }
    EXPECT_EQ(h.backend.cell(3, 19).fg, 14);
    EXPECT_EQ(h.backend.cell(3, 19).bg, kBlack);
    EXPECT_EQ(h.rt.screenSetting(ui::setting::DesktopPattern), 0);
}

// How many blocks end a row of the window picture (after its frame piece).
int trailingBlocks(const std::string& row) {
    const size_t last = row.find_last_of('\xDB');
    if (last == std::string::npos) return 0;
    size_t first = row.find_last_not_of('\xDB', last);
    return static_cast<int>(last - first);
}

TEST(WindowPicture, GetsItsTallOnlyLinesOnTallScreens) {
    struct Case {
        int rows, firstRow;
    };
    for (const Case c : {Case{43, 10}, Case{50, 12}}) {
        Harness h(c.rows, 80);
        drawWindowPicture(h.rt);
        h.rt.refresh();
        const std::vector<int> blocks = {2, 5, 7, 11, 14, 18, 21, 24, 27, 30, 32, 35, 37, 40, 42};
        EXPECT_EQ(screenRow(h, c.firstRow), pictureRow("┌───────┐┌───────┐"));
        for (size_t i = 0; i < blocks.size(); ++i) {
            const std::string row = screenRow(h, c.firstRow + 1 + static_cast<int>(i));
            EXPECT_EQ(trailingBlocks(row), blocks[i]) << c.rows << " rows, line " << i + 2;
        }
        const std::vector<int> indents = {1, 3, 5, 6, 8, 10, 11, 14, 16, 19};
        for (size_t i = 0; i < indents.size(); ++i) {
            const int s = indents[i];
            EXPECT_EQ(screenRow(h, c.firstRow + 16 + static_cast<int>(i)),
                      std::string(19 + s, ' ') + std::string(61 - s, '\xDB'))
                << c.rows << " rows, indent " << s;
        }
        EXPECT_EQ(screenRow(h, c.firstRow + 26), std::string(80, ' '));
    }
}

// Terminals come in every height; the picture must never run off the screen (which would
// scroll the bare screen and tear the picture apart).
TEST(Pictures, FitEveryScreenHeight) {
    for (int rows = 25; rows <= 70; ++rows) {
        const PictureLayout layout = pictureLayout(rows);
        EXPECT_LE(layout.logoRow + static_cast<int>(logoLines(layout.tall).size()) - 1, rows)
            << rows;
        EXPECT_LE(layout.windowRow + static_cast<int>(windowLines(layout.tall).size()) - 1, rows)
            << rows;
        // The lower panes end inside the logo.
        EXPECT_LE(2 * layout.paneHeight + layout.paneGap,
                  layout.logoRow + static_cast<int>(logoLines(layout.tall).size()) - 1)
            << rows;
    }
    EXPECT_EQ(logoLines(false).size(), 21u);
    EXPECT_EQ(logoLines(true).size(), 41u);
    EXPECT_EQ(windowLines(false).size(), 20u);
    EXPECT_EQ(windowLines(true).size(), 26u);
}

TEST(Pictures, HideTheWindowsWhileDrawingAndShowThemAfterwards) {
    Harness h;
    ui::Form f(h.rt, "Probe", "Probe", 5, 5, 5, 20);
    f.show();
    h.rt.refresh();
    drawLogo(h.rt);
    h.rt.refresh();
    // The window is drawn over the picture again; the picture shows around it.
    EXPECT_EQ(h.backend.cell(5, 5).ch, 0xDA);  // the window's own top-left corner
    EXPECT_EQ(screenRow(h, 22), pictureRow(kBottom));
}

}  // namespace
}  // namespace ludrix
