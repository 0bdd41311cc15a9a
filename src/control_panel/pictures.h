// The two desktop pictures of the screen control panel, drawn on the bare screen with all
// windows hidden: the logo (a window of four coloured panes above three lines of text) and
// the window picture (two framed windows and a staircase of blocks).
//
// The layout depends on the screen's height. 43 rows and 50 rows or more get the tall
// pictures with their own positions; every other height gets the 25-row picture, so that a
// picture always fits its screen (a tall picture does not fit below 43 rows).
#pragma once
#include <string>
#include <vector>

#include "platform/ui.h"

namespace ludrix {

// Where a picture goes on a screen of a given height.
struct PictureLayout {
    bool tall = false;
    int logoRow = 2;    // first row of the logo (from 1)
    int windowRow = 4;  // first row of the window picture (from 1)
    // The logo's panes: first-pane offset, gap, left column, pane height.
    int paneOffset = 4, paneGap = 5, paneColumn = 31, paneHeight = 5;
};
PictureLayout pictureLayout(int screenRows);

inline constexpr int kPictureColumn = 20;  // every line starts here (from 1)

// The logo's lines (38 characters each) before its panes are filled: 21 lines, or 41 on a
// tall screen.
std::vector<std::string> logoLines(bool tall);
// The window picture's lines: 20, or 26 on a tall screen.
std::vector<std::string> windowLines(bool tall);

// Each hides every window, clears the bare screen to light grey on black, draws the picture
// on it, sets the desktop pattern to 0 so that the picture stays as the desktop, and shows
// the windows again.
void drawLogo(ui::Runtime& rt);
void drawWindowPicture(ui::Runtime& rt);

}  // namespace ludrix
