// How far a long run is, told as it goes: a run that can take longer than a moment (a new
// season, the export, an import, a restore, on a league of tens of thousands of players)
// takes a Progress and calls it with the percent done (0 to 100) at its steps; the window
// shows it as a line ("New Season...One Moment Please. 40%"). An empty one tells nothing.
#pragma once
#include <functional>
#include <string>
#include <utility>

namespace ludrix {

using Progress = std::function<void(int percent)>;

// Where a window shows a line while a run works (the main window's notice row).
using NoticeLine = std::function<void(const std::string&)>;

// The run's progress as a line there: "<what>...One Moment Please. 40%". Empty without one.
inline Progress progressLine(NoticeLine notice, std::string what) {
    if (!notice) return {};
    return [notice = std::move(notice), what = std::move(what)](int percent) {
        notice(what + "...One Moment Please. " + std::to_string(percent) + "%");
    };
}

// The progress of a part of a run spanning [from, to] of it: the part's 0 to 100 percent
// told as from to to. Empty without one.
inline Progress progressPart(Progress progress, int from, int to) {
    if (!progress) return {};
    return [progress = std::move(progress), from, to](int percent) {
        progress(from + (to - from) * percent / 100);
    };
}

// The percent of a part of a run that goes through `total` items, the part spanning
// [from, to] of the run: it tells the Progress each time another twentieth of the part is
// done, so that a run of thousands of items tells some twenty lines and no more.
class ProgressCount {
public:
    ProgressCount(Progress progress, long long total, int from = 0, int to = 100)
        : progress_(std::move(progress)), total_(total > 0 ? total : 0), from_(from), to_(to) {
        tell(from_);
    }
    // Items past the total count for nothing.
    void add(long long items = 1) {
        if (total_ == 0) return;
        done_ = done_ + items < total_ ? done_ + items : total_;
        const long long twentieths = done_ * 20 / total_;
        if (twentieths > told_) {
            told_ = twentieths;
            tell(from_ + static_cast<int>((to_ - from_) * twentieths / 20));
        }
    }

private:
    void tell(int percent) const {
        if (progress_) progress_(percent);
    }
    Progress progress_;
    long long total_, done_ = 0, told_ = 0;
    int from_, to_;
};

}  // namespace ludrix
