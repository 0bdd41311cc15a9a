// The notice line: what a command did, on the screen's bottom row until the next input.
#include <algorithm>
#include <string>
#include <variant>

#include "platform/ui.h"
#include "platform/ui/painter.h"
#include "platform/ui/runtime_impl.h"

namespace ludrix::ui {

void Runtime::notify(std::string_view pcText) {
    Impl& m = *impl_;
    if (pcText.empty()) return;
    if (!m.noticeLine.empty()) m.noticeLine += "; ";
    m.noticeLine += pcText;
    m.invalidate();
}

void Runtime::replaceNotice(std::string_view pcText) {
    impl_->noticeLine = pcText;
    impl_->invalidate();
}

const std::string& Runtime::notice() const {
    return impl_->noticeLine;
}

// A key, a paste or a press of a mouse button is the user's next step; the release or a
// drag of the press that gave the notice is not.
void Runtime::Impl::clearNoticeLine(const Input& in) {
    const auto* m = std::get_if<MouseInput>(&in);
    if (m != nullptr && m->action != MouseInput::Action::Press) return;
    if (std::holds_alternative<ResizeInput>(in)) return;
    noticeLine.clear();
}

// The whole bottom row in the menu's colours, the text one blank in from the left and cut
// at the right edge.
void Runtime::Impl::drawNoticeLine(Painter& p) const {
    if (noticeLine.empty()) return;
    const int row = screen.rows() - 1, cols = screen.cols();
    const int fg = settings[setting::MenuFore], bg = settings[setting::MenuBack];
    p.fill(row, 0, 1, cols, ' ', fg, bg);
    p.text(row, 1, std::string_view(noticeLine).substr(0, std::max(0, cols - 2)), fg, bg);
}

}  // namespace ludrix::ui
