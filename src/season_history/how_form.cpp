/*
 * Cuts the text into list items once, while the window is being built; each line is copied, so the
 * text itself is not needed afterwards.
 */
#include "season_history/how_form.h"

#include <string>

namespace ludrix {

HowForm::HowForm(ui::Runtime& rt, std::string_view text)
    : ui::Form(rt, "FrmHow", "How this came about", 1, 1, 22, 78),
      // Wide enough for the match's lines, which reach column 70.
      LstHow(add<ui::ListBox>({"LstHow", 0, 1, 16, 74, {}, 0})),
      CmdClose(add<ui::CommandButton>({"CmdClose", 17, 32, 3, 12, "&Close", 1},
                                      {.onClick = [this] { CmdClose_Click(); }})) {
    std::vector<std::string> lines;
    // "a\r\nb" moves from through 0, 3 and 6, past the size of 4, which ends the loop; a CR LF at
    // the very end adds no empty item.
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(from, end - from));
        from = end + 2;
    }
    LstHow.setItems(std::move(lines));
    CmdClose.setDefault(true);
    CmdClose.setCancel(true);
}

void HowForm::CmdClose_Click() {
    unload();
}

}  // namespace ludrix
