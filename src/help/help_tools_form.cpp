/*
 * Builds one dialog that holds the controls of its three uses and shows the ones that fit. The
 * constructor leaves it in the search layout, Form_Load centres and colours it, and arrangeHistory
 * or arrangeCopy switches it over. The caption set there is the state that cmdOK_Click later acts
 * on, and tag carries the choice back. Arranging has to follow loading, because arrangeCopy's
 * position would otherwise be lost to the centring.
 */
#include "help/help_tools_form.h"

namespace ludrix {

// The handlers capture this, and help_ is a reference, so the help system has to outlive the
// dialog.
HelpToolsForm::HelpToolsForm(ui::Runtime& rt, HelpSystem& help)
    : ui::Form(rt, "frmHelpUtils", "Search", 3, 14, 18, 55),
      lblSelectTopic(
          add<ui::Label>({"lblSelectTopic", 1, 1, 1, 26, "Select topic to display:", 5})),
      lstSearch(add<ui::ListBox>({"lstSearch", 2, 1, 14, 37, {}, 1},
                                 {.onDblClick = [this] { lstSearch_DblClick(); }})),
      lstHistory(add<ui::ListBox>({"lstHistory", 2, 1, 14, 37, {}, 2},
                                  {.onDblClick = [this] { lstHistory_DblClick(); }})),
      lblSelectText(add<ui::Label>(
          {"lblSelectText", 1, 1, 1, 38, "Select text to copy to the Clipboard:", 6})),
      txtCopyArea(add<ui::TextBox>({"txtCopyArea", 2, 1, 14, 45, {}, 0})),
      cmdOK(add<ui::CommandButton>({"cmdOK", 2, 40, 3, 12, "OK", 3},
                                   {.onClick = [this] { cmdOK_Click(); }})),
      cmdCancel(add<ui::CommandButton>({"cmdCancel", 5, 40, 3, 12, "Cancel", 4},
                                       {.onClick = [this] { cmdCancel_Click(); }})),
      // On the row above the list; reached with Alt+F, the list keeps the first focus.
      lblFind(add<ui::Label>({"lblFind", 0, 1, 1, 6, "&Find:", 7})),
      txtFind(add<ui::TextBox>({"txtFind", 0, 8, 1, 30, {}, 8},
                               {.onChange = [this] { txtFind_Change(); }})),
      help_(help) {
    cmdOK.setDefault(true);
    cmdCancel.setCancel(true);
    txtCopyArea.multiLine = true;
    // The two lists and the copy box start at the same place, so one of them at a time may be
    // visible.
    lstHistory.setVisible(false);
    lblSelectText.setVisible(false);
    txtCopyArea.setVisible(false);
}

void HelpToolsForm::Form_Load() {
    // With 25 rows and 80 columns, a dialog of 18 by 55 lands at row 3, column 12.
    move((runtime().rows() - height()) / 2, (runtime().cols() - width()) / 2);
    backColor = help_.dialogBack;
    foreColor = help_.dialogFore;
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &lblSelectTopic, &lstSearch, &lstHistory, &lblSelectText, &txtCopyArea, &cmdOK,
             &cmdCancel, &lblFind, &txtFind})
        c->setBackColor(help_.dialogBack);
    // The two buttons are left out here and keep their own text colour.
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&txtCopyArea, &lblSelectText, &lstSearch, &lstHistory,
                                             &lblSelectTopic, &lblFind, &txtFind})
        c->setForeColor(help_.dialogFore);
}

void HelpToolsForm::arrangeHistory(const std::vector<std::string>& newestFirst) {
    setCaption("History");
    hideFind();
    lstSearch.setVisible(false);
    lblSelectTopic.setVisible(true);
    lstHistory.setVisible(true);
    // Items are appended, so a second call on the same dialog would list the topics twice.
    for (const auto& name : newestFirst) lstHistory.addItem(name);
    // The newest entry is the topic on screen, so index 1 is the useful choice; an empty history
    // selects nothing.
    if (lstHistory.listCount() > 1)
        lstHistory.setListIndex(1);
    else if (lstHistory.listCount() == 1)
        lstHistory.setListIndex(0);
}

void HelpToolsForm::arrangeCopy(std::string_view text, int top, int left) {
    setCaption("Copy");
    hideFind();
    lstSearch.setVisible(false);
    lstHistory.setVisible(false);
    lblSelectTopic.setVisible(false);
    lblSelectText.setVisible(true);
    txtCopyArea.setVisible(true);
    // The dialog grows from 55 to 63 columns, and the buttons move by the same 8, from 40 to 48,
    // clear of the copy box that ends at column 45. The move is relative, so this may run once per
    // dialog.
    resize(height(), 63);
    cmdOK.setCaption("Copy");
    cmdOK.setLeft(cmdOK.left() + 8);
    cmdCancel.setLeft(cmdOK.left());
    txtCopyArea.setText(text);
    txtCopyArea.setSelStart(0);  // shown from its first line, nothing selected
    move(top, left);
}

void HelpToolsForm::cmdOK_Click() {
    // The names compared here must match the captions set by the constructor and the arrange
    // methods.
    const std::string& mode = caption();
    if (mode == "Search") {
        tag = lstSearch.text();
    } else if (mode == "History") {
        tag = lstHistory.text();
    } else if (mode == "Copy") {
        // With nothing selected, the whole text is selected first, so selText below returns all of
        // it.
        if (txtCopyArea.selLength() == 0) {
            txtCopyArea.setSelStart(0);
            txtCopyArea.setSelLength(static_cast<int>(txtCopyArea.text().size()));
        }
        runtime().setClipboardText(txtCopyArea.selText());
    }
    // Hidden, not unloaded, so that the caller can still read tag.
    hide();
}

void HelpToolsForm::txtFind_Change() {
    lstSearch.setItems(help_.topicsMatching(txtFind.text()));
    // When no topic matches, the list is empty and has no entry to select.
    if (lstSearch.listCount() > 0) lstSearch.setListIndex(0);
}

void HelpToolsForm::hideFind() {
    lblFind.setVisible(false);
    txtFind.setVisible(false);
}

void HelpToolsForm::cmdCancel_Click() {
    tag.clear();
    hide();
}

}  // namespace ludrix
