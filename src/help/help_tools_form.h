// The help dialog: one small modal dialog in three forms, chosen by its caption: "Search"
// (pick any topic from lstSearch), "History" (pick a topic seen, from lstHistory) and
// "Copy" (select text of the current topic and put it on the clipboard). The caller makes
// the dialog, calls load(), arranges it, shows it modally, reads the chosen topic from its
// Tag ("" when cancelled or when nothing is to be shown) and unloads it; every use starts
// from a new dialog. In the search form, words typed after "Find:" (Alt+F) narrow the list
// to the topics that hold them, those with the words in their name first.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "help/help_system.h"
#include "platform/ui.h"

namespace ludrix {

class HelpToolsForm : public ui::Form {
public:
    HelpToolsForm(ui::Runtime& rt, HelpSystem& help);

    // Controls, in their designed places (the search form).
    ui::Label& lblSelectTopic;
    ui::ListBox& lstSearch;
    ui::ListBox& lstHistory;
    ui::Label& lblSelectText;
    ui::TextBox& txtCopyArea;
    ui::CommandButton& cmdOK;
    ui::CommandButton& cmdCancel;
    ui::Label& lblFind;
    ui::TextBox& txtFind;

    // Centres the dialog and gives it the help system's dialog colours.
    void Form_Load() override;

    // The history form: the topics seen, newest first, with the entry before the newest
    // (the topic shown before the current one) selected.
    void arrangeHistory(const std::vector<std::string>& newestFirst);
    // The copy form: the topic's text in txtCopyArea, 63 columns wide, the buttons at
    // column 48, "Copy" on cmdOK, placed at (top, left).
    void arrangeCopy(std::string_view text, int top, int left);

    // Accepts by caption: Search / History put the selected topic in the Tag; Copy puts the
    // selected text (all of it when nothing is selected) on the clipboard. Then hides.
    void cmdOK_Click();
    void cmdCancel_Click();  // Tag "" and hidden
    void lstSearch_DblClick() { cmdOK_Click(); }
    void lstHistory_DblClick() { cmdOK_Click(); }
    // The list holds the topics matching the words, the first of them selected.
    void txtFind_Change();

private:
    void hideFind();  // the history and copy forms have no Find box
    HelpSystem& help_;
};

}  // namespace ludrix
