// Scroll geometry shared by the scroll bars, the scroll bars of lists and combo lists, and
// the scrolled views of text: where the thumb sits, which part of a bar a cell is, the value
// a drag reaches, and the first visible row of a view. Inside the runtime only.
#pragma once
#include "platform/ui.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

inline constexpr uint8_t kTrackChar = 176;  // ░
inline constexpr uint8_t kThumbChar = 219;  // █

// The cell of the thumb on a track of trackLength cells for a position pos of 0..range.
int thumbAt(int trackLength, long long pos, long long range);

// A bar of `length` cells (an arrow at each end, the track between) at row, col, drawn in
// the scroll bar colours.
void drawBar(Painter& p, int row, int col, int length, bool vertical, long long pos,
             long long range);

enum class BarPart { Back, PageBack, Thumb, PageForward, Forward };
// The part of a bar of `length` cells at cell `at` (0 the first arrow).
BarPart barPartAt(int at, int length, long long pos, long long range);
// What a press on a part moves by: an arrow a small step, the track beside the thumb a
// large one (negative towards the start), the thumb nothing.
long long partStep(BarPart part, long long smallStep, long long largeStep);
// The position 0..range that dragging the thumb to cell `at` reaches.
long long barPosAt(int at, int length, long long range);

// Moves a value by steps towards max (positive) or towards min (negative), within both.
int stepped(int value, int min, int max, long long by);

// The first visible row of a view (clampTop, topShowing): in platform/ui/item_list.h.
// A mouse action on the scroll bar column of a list of `count` items shown `height` rows
// at a time from `top`: the new first visible item.
int barScroll(const MouseInput& m, int at, int height, int top, int count);

}  // namespace ludrix::ui
