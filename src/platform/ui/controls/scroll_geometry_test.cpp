// Scroll geometry on its own: the thumb's cell, the parts of a bar, the value a drag reaches,
// stepping within the bounds, and the first row of a view.
#include "platform/ui/controls/scroll_geometry.h"

#include <gtest/gtest.h>

namespace ludrix::ui {
namespace {

struct ThumbCase {
    int track;
    long long pos, range;
    int cell;
};

class ThumbAt : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(ThumbAt, SpreadsThePositionsOverTheTrack) {
    const ThumbCase& c = GetParam();
    EXPECT_EQ(thumbAt(c.track, c.pos, c.range), c.cell)
        << c.track << " cells, " << c.pos << " of " << c.range;
}

INSTANTIATE_TEST_SUITE_P(Cases, ThumbAt,
                         ::testing::Values(ThumbCase{8, 0, 100, 0}, ThumbCase{8, 100, 100, 7},
                                           ThumbCase{8, 50, 100, 4}, ThumbCase{8, 7, 100, 0},
                                           ThumbCase{8, 8, 100, 1},  // rounds to the nearest
                                           ThumbCase{8, 150, 100, 7}, ThumbCase{8, -5, 100, 0},
                                           ThumbCase{8, 3, 0, 0}, ThumbCase{1, 50, 100, 0},
                                           ThumbCase{5, 2, 4, 2}));

TEST(ScrollGeometry, PartsOfABar) {
    // Ten cells: arrows at 0 and 9, the thumb of position 0..4 at 1..8.
    EXPECT_EQ(barPartAt(0, 10, 2, 4), BarPart::Back);
    EXPECT_EQ(barPartAt(9, 10, 2, 4), BarPart::Forward);
    const int thumb = 1 + thumbAt(8, 2, 4);
    EXPECT_EQ(barPartAt(thumb, 10, 2, 4), BarPart::Thumb);
    EXPECT_EQ(barPartAt(thumb - 1, 10, 2, 4), BarPart::PageBack);
    EXPECT_EQ(barPartAt(thumb + 1, 10, 2, 4), BarPart::PageForward);
    EXPECT_EQ(barPartAt(1, 10, 0, 4), BarPart::Thumb);
}

TEST(ScrollGeometry, WhatAPressOnEachPartMovesBy) {
    EXPECT_EQ(partStep(BarPart::Back, 2, 9), -2);
    EXPECT_EQ(partStep(BarPart::Forward, 2, 9), 2);
    EXPECT_EQ(partStep(BarPart::PageBack, 2, 9), -9);
    EXPECT_EQ(partStep(BarPart::PageForward, 2, 9), 9);
    EXPECT_EQ(partStep(BarPart::Thumb, 2, 9), 0);
}

TEST(ScrollGeometry, DraggingTheThumbToACellReachesThePositionShownThere) {
    for (long long range : {1LL, 7LL, 100LL, 32767LL})
        for (int at = 1; at <= 8; ++at) {
            const long long pos = barPosAt(at, 10, range);
            EXPECT_GE(pos, 0);
            EXPECT_LE(pos, range);
            if (range >= 7) {
                EXPECT_EQ(1 + thumbAt(8, pos, range), at) << range << " " << at;
            }
        }
    EXPECT_EQ(barPosAt(0, 10, 100), 0);  // beyond the track: its ends
    EXPECT_EQ(barPosAt(12, 10, 100), 100);
    EXPECT_EQ(barPosAt(1, 3, 100), 0);  // a track of one cell
}

TEST(ScrollGeometry, SteppingStaysWithinTheBoundsEitherWayRound) {
    EXPECT_EQ(stepped(5, 0, 10, 3), 8);
    EXPECT_EQ(stepped(9, 0, 10, 3), 10);
    EXPECT_EQ(stepped(1, 0, 10, -3), 0);
    // Min above Max: a step forward goes down towards Max.
    EXPECT_EQ(stepped(5, 10, 0, 3), 2);
    EXPECT_EQ(stepped(5, 10, 0, -7), 10);
    EXPECT_EQ(stepped(0, -32768, 32767, 1LL << 40), 32767);
}

TEST(ScrollGeometry, TheFirstRowOfAView) {
    EXPECT_EQ(clampTop(7, 10, 4), 6);
    EXPECT_EQ(clampTop(-1, 10, 4), 0);
    EXPECT_EQ(clampTop(3, 2, 4), 0);
    EXPECT_EQ(clampTop(20, 10, 0), 9);  // a view of no rows still shows one
    EXPECT_EQ(topShowing(8, 0, 10, 4), 5);
    EXPECT_EQ(topShowing(2, 5, 10, 4), 2);
    EXPECT_EQ(topShowing(6, 5, 10, 4), 5);
    EXPECT_EQ(topShowing(-1, 9, 10, 4), 6);
}

TEST(ScrollGeometry, AListsScrollBarColumn) {
    MouseInput m;
    m.action = MouseInput::Action::Press;
    // Twenty items, five rows shown from item 4; the bar is five cells.
    EXPECT_EQ(barScroll(m, 0, 5, 4, 20), 3);
    EXPECT_EQ(barScroll(m, 4, 5, 4, 20), 5);
    EXPECT_EQ(barScroll(m, 3, 5, 4, 20), 9);   // below the thumb: a page on
    EXPECT_EQ(barScroll(m, 1, 5, 12, 20), 7);  // above it: a page back
    EXPECT_EQ(barScroll(m, 0, 5, 0, 20), 0);
    m.action = MouseInput::Action::Drag;
    EXPECT_EQ(barScroll(m, 3, 5, 0, 20), 15);
    EXPECT_EQ(barScroll(m, 1, 5, 9, 20), 0);
}

}  // namespace
}  // namespace ludrix::ui
