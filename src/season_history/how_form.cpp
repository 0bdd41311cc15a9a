#include "season_history/how_form.h"

namespace ludrix {

HowForm::HowForm(ui::Runtime& rt, std::string_view text)
    : ui::Form(rt, "FrmHow", "How this came about", 1, 1, 22, 78),
      // Wide enough for the match's lines, which reach column 70.
      TxtHow(add<ui::TextBox>({"TxtHow", 0, 1, 16, 74, {}, 0})),
      CmdClose(add<ui::CommandButton>({"CmdClose", 17, 32, 3, 12, "&Close", 1},
                                      {.onClick = [this] { CmdClose_Click(); }})) {
    TxtHow.multiLine = true;
    TxtHow.locked = true;
    TxtHow.setText(text);
    TxtHow.setSelStart(0);  // the text read from its start
    CmdClose.setDefault(true);
    CmdClose.setCancel(true);
}

void HowForm::CmdClose_Click() {
    unload();
}

}  // namespace ludrix
