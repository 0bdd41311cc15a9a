// Labels: a caption, aligned and wrapped at blanks to the label's width.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

namespace {

std::vector<std::string> wrapCaption(std::string_view caption, int width) {
    std::vector<std::string> lines;
    auto visible = [](std::string_view s) {
        int n = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '&' && i + 1 < s.size())
                ++i;
            else if (s[i] == '&')
                continue;
            ++n;
        }
        return n;
    };
    // Hard breaks first (CR LF, or a lone CR or LF), then words within the width.
    std::vector<std::string_view> paragraphs;
    size_t start = 0;
    for (size_t i = 0; i <= caption.size(); ++i) {
        if (i == caption.size() || caption[i] == '\r' || caption[i] == '\n') {
            paragraphs.push_back(caption.substr(start, i - start));
            if (i + 1 < caption.size() && caption[i] == '\r' && caption[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    for (std::string_view para : paragraphs) {
        if (width <= 0 || visible(para) <= width) {
            lines.emplace_back(para);
            continue;
        }
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t j = para.find(' ', i);
            if (j == std::string_view::npos) j = para.size();
            std::string_view word = para.substr(i, j - i);
            std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            if (visible(candidate) <= width) {
                line = candidate;
            } else if (line.empty()) {
                // A word longer than the width is cut into pieces of the width.
                std::string w(word);
                while (visible(w) > width) {
                    size_t cut = 0;
                    for (int n = 0; n < width && cut < w.size(); ++n)
                        cut += (w[cut] == '&' && cut + 1 < w.size()) ? 2 : 1;
                    lines.push_back(w.substr(0, cut));
                    w = w.substr(cut);
                }
                line = w;
            } else {
                lines.push_back(line);
                line.clear();
                continue;  // the same word again on a fresh line
            }
            i = j + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

Label::Label(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::Label, std::move(name), index, container) {
    setTabStop(false);
}

void Label::setCaption(std::string_view c) {
    setProperty(caption_, c);
}

char Label::accessKey() const {
    return accessLetter(caption_);
}

void Label::draw(Painter& p) const {
    const int bg = pick(backColor(), surfaceBack(*this, p));
    const int fg = surfaceFore(*this, p);
    const bool on = enabledAlong(*this);
    p.fill(0, 0, height(), width(), ' ', fg, bg);
    const auto lines = wrapCaption(caption_, width());
    for (int r = 0; r < height() && r < static_cast<int>(lines.size()); ++r) {
        const int len = visibleLength(lines[r]);
        int col = 0;
        if (alignment == 1) col = std::max(0, width() - len);
        if (alignment == 2) col = std::max(0, (width() - len) / 2);
        p.caption(r, col, lines[r], fg, bg, on, width() - col);
    }
}

}  // namespace ludrix::ui
