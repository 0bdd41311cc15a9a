// The help window: one help topic at a time in a scrollable text area (pctBackground)
// under a bar of buttons. Not modal. Its Load registers the help file ludrix.hlp and shows
// the topic "Contents"; keys, clicks and buttons become calls of the help engine, which
// draws the text and keeps the history.
//
// Keyboard in the text area: arrows, Home/End (with Ctrl: top/bottom of the topic), PgUp/PgDn
// scroll; Tab / Shift+Tab select the next / previous link; Enter follows the selected (or last
// followed) link; C, S, B, T, P act as the bar buttons. Scrolling and link selection act
// when the key is released (KeyUp). The text area is the window's only tab stop, so Tab stays
// there; Exit is reached with Alt+X or the mouse. A mouse click on a link follows it.
//
// The two scroll bars hold the view position (their Values: first line and first column)
// and are kept out of sight: the text area covers the whole inner window below the bar.
#pragma once
#include <array>
#include <string>

#include "help/help_system.h"
#include "platform/ui.h"

namespace ludrix {

class HelpForm : public ui::Form {
public:
    // The window attaches itself to `help` and gives it the maker of the help dialog.
    HelpForm(ui::Runtime& rt, HelpSystem& help);
    ~HelpForm() override;

    ui::PictureBox& pctBackground;
    std::array<ui::CommandButton*, 5> cmdButtonBar{};
    ui::CommandButton& CmdExit;
    ui::ScrollBar& hscHelp;
    ui::ScrollBar& vscHelp;

    // Start-up: 50 empty topic lines, the window centred, ludrix.hlp registered, the
    // program's options set, the topic "Contents" shown.
    void Form_Load() override;
    // Lays the text area over the inner window below the button bar (when more than 3 rows
    // are inside) and draws the view again.
    void Form_Resize() override;
    // With the help-closing or close-unloads flag, or when Load could not register the help
    // file, the help file is closed and the window unloads; otherwise the unload is
    // cancelled and the window only hidden.
    void Form_Unload(int& cancel) override;

    // 0 Contents, 1 Search..., 2 Back, 3 History..., 4 Copy...
    void cmdButtonBar_Click(int index);
    void CmdExit_Click();  // closes the help file and unloads
    void hscHelp_Change();
    void vscHelp_Change();
    void pctBackground_KeyPress(int& ch);
    void pctBackground_KeyUp(int keyCode, int shift);
    void pctBackground_MouseUp(int button, int shift, int col, int row);

    // Selects the next (forward) or previous link of the topic, brings it into view and
    // draws it highlighted. A link without a closing mark is reported and nothing changes.
    void selectLink(bool forward);

private:
    void showHistoryDialog();
    void showCopyDialog();

    HelpSystem& help_;
    bool registered_ = false;  // Load registered the help file
};

}  // namespace ludrix
