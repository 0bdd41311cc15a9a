// Labels: a caption, aligned and wrapped at blanks to the label's width.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"
#include "platform/ui/text_wrap.h"

namespace ludrix::ui {

Label::Label(Form& f, std::string name, int index, Frame* container)
    : CaptionedControl(f, Kind::Label, std::move(name), index, container) {
    setTabStop(false);
}

void Label::draw(Painter& p) const {
    const int bg = pick(backColor(), surfaceBack(*this, p));
    const int fg = surfaceFore(*this, p);
    const bool on = enabledAlong(*this);
    p.fill(0, 0, height(), width(), ' ', fg, bg);
    // Measured as captions, so the & that marks an access key takes no room in a line.
    const auto lines = wrapLines(caption(), width(), Measure::Caption);
    // Lines beyond the label's height are not drawn.
    for (int r = 0; r < height() && r < static_cast<int>(lines.size()); ++r) {
        const int len = visibleLength(lines[r]);
        int col = 0;
        // 1 aligns right, 2 centres and other values stay left. In 10 columns "Name:" starts at 10
        // - 5 = 5, or centred at 5 / 2 = 2. The max keeps an overlong line at column 0.
        if (alignment == 1) col = std::max(0, width() - len);
        if (alignment == 2) col = std::max(0, (width() - len) / 2);
        p.caption(r, col, lines[r], fg, bg, on, width() - col);
    }
}

}  // namespace ludrix::ui
