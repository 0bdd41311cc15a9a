// "How this came about": the text of one week of the season's history (history/week_lines.h)
// in a window of its own, shown modally over the history window; Close, Enter or Esc goes
// back to it.
#pragma once
#include <string_view>

#include "platform/ui.h"

namespace ludrix {

class HowForm : public ui::Form {
public:
    // `text`: PC text, lines separated by CR LF.
    HowForm(ui::Runtime& rt, std::string_view text);

    ui::TextBox& TxtHow;
    ui::CommandButton& CmdClose;

    void CmdClose_Click();
};

}  // namespace ludrix
