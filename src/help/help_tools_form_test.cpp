/*
 * Runs the help dialog on a headless runtime with keys and clicks queued in advance, and checks
 * what it hands back through its Tag or the clipboard. The fixture loads the dialog first, then a
 * test arranges and fills it and shows it modally, in the order a caller has to keep.
 */
#include "help/help_tools_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"

namespace ludrix {
namespace {

class HelpDialog : public ::testing::Test {
protected:
    // Loaded before any arranging, since loading centres the dialog.
    HelpDialog() { dialog.load(); }
    // Shows the dialog modally with the given keys queued; returns its Tag.
    std::string run(std::initializer_list<int> keys) {
        // Input is queued first because showModal returns only once the dialog is hidden.
        for (int k : keys) h.press(k);
        dialog.showModal();
        return dialog.tag;
    }
    ui::Harness h;
    HelpSystem help{h.rt};
    HelpToolsForm dialog{h.rt, help};
};

TEST_F(HelpDialog, LoadCentresAndColoursTheDialog) {
    ui::Harness other(30, 100);
    HelpSystem colours(other.rt);
    colours.dialogBack = 1;
    colours.dialogFore = 14;
    HelpToolsForm d(other.rt, colours);
    d.load();
    // (30 - 18) / 2 = 6 rows and (100 - 55) / 2 = 22 columns, with the half dropped.
    EXPECT_EQ(d.top(), 6);
    EXPECT_EQ(d.left(), 22);
    EXPECT_EQ(d.backColor, 1);
    EXPECT_EQ(d.foreColor, 14);
    for (ui::Control* c :
         {static_cast<ui::Control*>(&d.lstSearch), static_cast<ui::Control*>(&d.txtCopyArea),
          static_cast<ui::Control*>(&d.lblSelectTopic)}) {
        EXPECT_EQ(c->backColor(), 1) << c->name();
        EXPECT_EQ(c->foreColor(), 14) << c->name();
    }
    EXPECT_EQ(d.cmdOK.backColor(), 1);
    EXPECT_EQ(d.cmdOK.foreColor(), ui::kDefaultColor);  // the buttons keep their own
    EXPECT_TRUE(d.lstSearch.visible());
    EXPECT_FALSE(d.lstHistory.visible());
    EXPECT_FALSE(d.txtCopyArea.visible());
}

TEST_F(HelpDialog, SearchHandsBackTheSelectedTopic) {
    for (const char* t : {"Contents", "Alpha", "Beta"}) dialog.lstSearch.addItem(t);
    dialog.lstSearch.setListIndex(0);
    // Down moves from entry 0 to entry 1, and Return presses the default button, cmdOK.
    EXPECT_EQ(run({ui::key::Down, ui::key::Return}), "Alpha");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(HelpDialog, CancelLeavesTheTagEmptyInEveryForm) {
    dialog.lstSearch.addItem("Contents");
    dialog.lstSearch.setListIndex(0);
    EXPECT_EQ(run({ui::key::Escape}), "");

    HelpToolsForm history(h.rt, help);
    history.load();
    history.arrangeHistory({"Beta", "Alpha"});
    // The click waits in the queue until showModal runs.
    h.click(history.cmdCancel);
    history.showModal();
    EXPECT_EQ(history.tag, "");
}

TEST_F(HelpDialog, HistorySelectsTheTopicBeforeTheCurrentOne) {
    dialog.arrangeHistory({"Beta", "Alpha", "Contents"});
    EXPECT_EQ(dialog.caption(), "History");
    EXPECT_TRUE(dialog.lstHistory.visible());
    EXPECT_FALSE(dialog.lstSearch.visible());
    EXPECT_TRUE(dialog.lblSelectTopic.visible());
    EXPECT_EQ(dialog.lstHistory.listIndex(), 1);
    // Items count from 0, so this is the third one, not the preselected "Alpha".
    h.doubleClickItem(dialog.lstHistory, 2);
    dialog.showModal();
    EXPECT_EQ(dialog.tag, "Contents");
}

TEST_F(HelpDialog, CopyPutsTheSelectionOrEverythingOnTheClipboard) {
    const std::string text = "first line\r\nsecond\r\n";
    dialog.arrangeCopy(text, 3, 0);
    EXPECT_EQ(dialog.caption(), "Copy");
    EXPECT_EQ(dialog.width(), 63);
    EXPECT_EQ(dialog.top(), 3);
    EXPECT_EQ(dialog.left(), 0);
    EXPECT_EQ(dialog.cmdOK.caption(), "Copy");
    EXPECT_EQ(dialog.cmdOK.left(), 48);
    EXPECT_EQ(dialog.cmdCancel.left(), 48);
    EXPECT_TRUE(dialog.lblSelectText.visible());
    EXPECT_FALSE(dialog.lblSelectTopic.visible());
    EXPECT_FALSE(dialog.lstSearch.visible());

    // Copy leaves the Tag empty; its result goes to the clipboard, here the whole text with its
    // line ends, as nothing was selected.
    EXPECT_EQ(run({ui::key::Return}), "");
    EXPECT_EQ(h.rt.clipboardText(), text);

    // "first " takes positions 0 to 5, so 4 characters from 6 are "line".
    dialog.txtCopyArea.setSelStart(6);
    dialog.txtCopyArea.setSelLength(4);
    dialog.cmdOK_Click();
    EXPECT_EQ(h.rt.clipboardText(), "line");
}

TEST_F(HelpDialog, AnyOtherCaptionOnlyHides) {
    dialog.lstSearch.addItem("Contents");
    dialog.lstSearch.setListIndex(0);
    // No mode matches this caption, so neither the Tag nor the clipboard is written although an
    // entry is selected. The clipboard is filled beforehand to make a stray write visible.
    dialog.setCaption("Other");
    h.rt.setClipboardText("kept");
    EXPECT_EQ(run({ui::key::Return}), "");
    EXPECT_EQ(h.rt.clipboardText(), "kept");
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace ludrix
