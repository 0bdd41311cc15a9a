/*
 * Converts between a scroll position and the cells of a bar, for drawing it and for answering the
 * mouse. A bar has an arrow at each end and a track of length - 2 cells between them; positions
 * run from 0 to range. drawBar and barPartAt both place the thumb with thumbAt, so a press meets
 * what is on the screen. barScroll joins these steps for lists and returns a new top without
 * storing it.
 */
#include "platform/ui/controls/scroll_geometry.h"

#include <algorithm>

namespace ludrix::ui {

int thumbAt(int trackLength, long long pos, long long range) {
    if (trackLength <= 1 || range <= 0) return 0;
    pos = std::clamp<long long>(pos, 0, range);
    // Adding half the range rounds to the nearest cell: 5 cells, range 10 and position 4 give (16
    // + 5) / 10 = 2. Position range lands exactly on the last cell.
    return static_cast<int>((pos * (trackLength - 1) + range / 2) / range);
}

void drawBar(Painter& p, int row, int col, int length, bool vertical, long long pos,
             long long range) {
    const int fg = p.setting(setting::ScrollFore), bg = p.setting(setting::ScrollBack);
    auto cell = [&](int i, uint8_t ch) {
        if (vertical)
            p.put(row + i, col, ch, fg, bg);
        else
            p.put(row, col + i, ch, fg, bg);
    };
    if (length <= 0) return;
    if (length == 1) {
        cell(0, kThumbChar);
        return;
    }
    cell(0, vertical ? 24 : 27);           // ↑ / ←
    cell(length - 1, vertical ? 25 : 26);  // ↓ / →
    const int track = length - 2;
    for (int i = 0; i < track; ++i) cell(1 + i, kTrackChar);
    // Two cells hold just the arrows, with no track and so no thumb.
    if (track > 0) cell(1 + thumbAt(track, pos, range), kThumbChar);
}

BarPart barPartAt(int at, int length, long long pos, long long range) {
    if (at <= 0) return BarPart::Back;
    if (at >= length - 1) return BarPart::Forward;
    const int thumb = 1 + thumbAt(length - 2, pos, range);
    if (at < thumb) return BarPart::PageBack;
    if (at > thumb) return BarPart::PageForward;
    return BarPart::Thumb;
}

long long partStep(BarPart part, long long smallStep, long long largeStep) {
    switch (part) {
        case BarPart::Back:
            return -smallStep;
        case BarPart::Forward:
            return smallStep;
        case BarPart::PageBack:
            return -largeStep;
        case BarPart::PageForward:
            return largeStep;
        case BarPart::Thumb:
            break;
    }
    return 0;
}

long long barPosAt(int at, int length, long long range) {
    const int track = length - 2;
    if (track <= 1 || range <= 0) return 0;
    // Cells on or past the arrows count as the ends of the track. For length 10 and range 20, cell
    // 4 gives i = 3 and (60 + 3) / 7 = 9, which thumbAt puts back on the same cell.
    const long long i = std::clamp(at - 1, 0, track - 1);
    return (i * range + (track - 1) / 2) / (track - 1);
}

// Moves a value by steps towards Max (positive) or towards Min (negative).
int stepped(int value, int min, int max, long long by) {
    // Max may be smaller than Min: from 10 to 0, a value of 3 stepped by 2 becomes 1. The sum is a
    // long long so that it cannot overflow an int before the clamp.
    const long long dir = max >= min ? 1 : -1;
    const long long v = value + dir * by;
    return static_cast<int>(std::clamp<long long>(v, std::min(min, max), std::max(min, max)));
}

// A mouse action on the scroll bar column of a list: the new first visible item.
int barScroll(const MouseInput& m, int at, int height, int top, int count) {
    const int range = std::max(0, count - height);
    // A drag sets the position straight from the cell, wherever the bar was pressed. Other actions
    // move by one item on an arrow, or by height items on the track.
    if (m.action == MouseInput::Action::Drag)
        return clampTop(static_cast<int>(barPosAt(at, height, range)), count, height);
    const BarPart part = barPartAt(at, height, top, range);
    if (part == BarPart::Thumb) return top;
    return clampTop(top + static_cast<int>(partStep(part, 1, height)), count, height);
}

}  // namespace ludrix::ui
