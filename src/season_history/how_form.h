// "How this came about": the text of one week of the season's history (history/week_lines.h)
// in a window of its own, shown modally over the history window, one line of the text a
// list item, so that its scroll bar shows how much more there is; Close, Enter or Esc goes
// back.
#pragma once
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace ludrix {

class HowForm : public ui::Form {
public:
    // `text`: PC text, lines separated by CR LF.
    HowForm(ui::Runtime& rt, std::string_view text);

    ui::ListBox& LstHow;
    ui::CommandButton& CmdClose;

    void CmdClose_Click();
};

}  // namespace ludrix
