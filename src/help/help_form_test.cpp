/*
 * Drives the help window through a headless screen: a small help file is written to a temporary
 * folder, the window is shown, and keys, clicks and typed letters are sent to it. The checks then
 * read the help engine's state (top line, selected link, history), the window's caption and
 * buttons, and the cells of the text area. Input is given first and handled by runUntilIdle, so an
 * answer to a message box or a key for a dialog has to be given before that call. Much of the
 * expected arithmetic rests on the 30 lines of the topic Contents and the 14 rows of the text
 * area.
 */
#include "help/help_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "help/help_tools_form.h"
#include "platform/ui/headless.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

using ui::key::Tab;

// The characters that open and close a link in a topic's text; they take up a cell each on the
// screen, so they count in the columns below.
const std::string kOpen(1, '\x11');
const std::string kClose(1, '\x10');

std::string link(const std::string& name) {
    return kOpen + name + kClose;
}

// One topic as the help file holds it: the .TOPIC: line, the name on a line of its own, then the
// text, with CR LF line ends.
std::string topic(const std::string& name, const std::vector<std::string>& lines) {
    std::string t = ".TOPIC:\r\n" + name + "\r\n";
    for (const auto& l : lines) t += l + "\r\n";
    return t;
}

// Both ends are included: numbered(3, 29) gives 27 lines.
std::vector<std::string> numbered(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

class HelpWindow : public ::testing::Test {
protected:
    HelpWindow() {
        std::vector<std::string> contents = {
            "Welcome", "see " + link("Alpha") + " and " + link("Beta") + " here"};
        for (const auto& l : numbered(3, 29)) contents.push_back(l);
        contents.push_back("last " + link("Long"));
        dir.write("ludrix.hlp",
                  "help for tests\r\n" + topic("Contents", contents) +
                      topic("Alpha", {"alpha text", "only " + link("Beta")}) +
                      topic("Beta", {"beta has no links"}) +
                      topic("Broken", {"open " + kOpen + "never closed", "x " + link("Beta")}) +
                      topic("Long", numbered(1, 40)));
    }

    // The window is made here and not in the constructor, so that a test can change or remove the
    // help file before Load reads it.
    void open() {
        form = std::make_unique<HelpForm>(h.rt, help);
        form->show();
        h.runUntilIdle();
    }
    // Keys typed into the help window, handled at once.
    void keys(std::initializer_list<std::pair<int, int>> list) {
        // Each pair is a key code and its shift mask.
        for (auto [code, shift] : list) h.press(code, shift);
        h.runUntilIdle();
    }
    // One row of the text area without its trailing blanks, link marks included; a blank row gives
    // "", since npos + 1 is 0.
    std::string areaRow(int r) {
        std::string s;
        for (int c = 0; c < form->pctBackground.width(); ++c)
            s += static_cast<char>(form->pctBackground.cellAt(r, c).ch);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // The screen cell of text-area cell (row, col).
    void clickArea(int row, int col) {
        // Row and column count from 0 inside the text area; its place on the screen is asked for
        // at each click.
        const auto r = form->pctBackground.screenRect();
        h.backend.clickCell(r.top + row, r.left + col);
        h.runUntilIdle();
    }
    // The topics seen, oldest first: they start at index 1 of the history array, and historyCount
    // says how many are in use.
    std::vector<std::string> historyShown() {
        return {help.history.begin() + 1, help.history.begin() + 1 + help.historyCount};
    }

    // The order matters: members are destroyed from the last to the first, so the form goes while
    // the help system it is attached to still exists, and that goes before the harness whose
    // runtime it uses.
    testing::TempDir dir;
    ui::Harness h;
    HelpSystem help{h.rt};
    std::unique_ptr<HelpForm> form;
};

TEST_F(HelpWindow, OpensOnContents) {
    open();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->caption(), "Help: Contents");
    EXPECT_EQ(form->top(), 3);
    EXPECT_EQ(form->left(), 0);
    EXPECT_EQ(areaRow(0), "Welcome");
    EXPECT_EQ(areaRow(13), "line 14");
    const auto r = form->pctBackground.screenRect();
    // One border cell, 7 letters and 71 blanks for the 78 columns of the area, and the other
    // border cell: 80 in all.
    EXPECT_EQ(h.screenRow(r.top), "\xB3Welcome" + std::string(71, ' ') + "\xB3")
        << "the text area starts below the button bar";
    EXPECT_EQ(form->pctBackground.height(), 14);
    EXPECT_EQ(form->pctBackground.width(), 78);
    EXPECT_EQ(form->pctBackground.backColor(), 3);
    EXPECT_TRUE(form->pctBackground.hasFocus());
    EXPECT_TRUE(form->cmdButtonBar[0]->enabled());
    EXPECT_TRUE(form->cmdButtonBar[1]->enabled());
    // Back and History have nothing to offer while Contents is the one topic seen.
    EXPECT_FALSE(form->cmdButtonBar[2]->enabled());
    EXPECT_FALSE(form->cmdButtonBar[3]->enabled());
    EXPECT_TRUE(form->cmdButtonBar[4]->enabled());
    // The last useful top line: 30 lines in 14 rows gives 30 - 14 + 1 = 17.
    EXPECT_EQ(form->vscHelp.max, 17);
    EXPECT_TRUE(h.messages().empty());
}

// Escape closes the window when helpflag::EscCloses is set, as ClosingOnlyHidesWhenUnloadingIsOff
// does; the options set by Load leave it without effect.
TEST_F(HelpWindow, EscDoesNothingWithTheProgramsOptions) {
    open();
    h.press(ui::key::Escape);
    h.runUntilIdle();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(help.fileOpen());
}

TEST_F(HelpWindow, InvalidHelpFileLeavesAnEmptyWindow) {
    dir.write("ludrix.hlp", "no topics in here\r\n");
    form = std::make_unique<HelpForm>(h.rt, help);
    // Load reports the bad file while the window is being shown, so the answer to the message has
    // to be waiting already.
    h.answer(ui::kOk);
    form->show();
    h.runUntilIdle();
    EXPECT_EQ(h.messages(), std::vector<std::string>{"ludrix.hlp is not a valid Help file."});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->caption(), "Help");
    // The empty lines that Load sets up before it registers the file are still there.
    EXPECT_EQ(help.topicLines.size(), 50u);
    EXPECT_FALSE(form->cmdButtonBar[0]->enabled());
    EXPECT_FALSE(help.fileOpen());
    h.type("c");  // Contents is disabled: nothing happens, no message
    h.runUntilIdle();
    EXPECT_EQ(h.messages().size(), 1u);
}

// A window whose Load could not register the file unloads when it is closed instead of hiding, so
// the next show runs Load again and reads the file anew.
TEST_F(HelpWindow, AFixedHelpFileIsReadAtTheNextOpening) {
    const std::string good = dir.read("ludrix.hlp");
    dir.write("ludrix.hlp", "no topics in here\r\n");
    form = std::make_unique<HelpForm>(h.rt, help);
    h.answer(ui::kOk);
    form->show();
    h.runUntilIdle();
    ASSERT_EQ(h.messages(), std::vector<std::string>{"ludrix.hlp is not a valid Help file."});
    h.alt('X');  // the empty window is closed
    h.runUntilIdle();
    EXPECT_FALSE(form->isVisible());

    dir.write("ludrix.hlp", good);
    form->show();  // the next opening reads the file again
    h.runUntilIdle();
    // The messages add up over the test, so a count still at 1 means that the second opening
    // reported nothing.
    EXPECT_EQ(h.messages().size(), 1u);
    EXPECT_EQ(form->caption(), "Help: Contents");
    EXPECT_EQ(areaRow(0), "Welcome");
    EXPECT_TRUE(form->cmdButtonBar[0]->enabled());
}

TEST_F(HelpWindow, KeysScrollWhenReleased) {
    open();
    keys({{ui::key::Down, 0}, {ui::key::Down, 0}});
    EXPECT_EQ(help.topLine, 3);
    EXPECT_EQ(areaRow(0), "line 3");
    keys({{ui::key::Up, 0}});
    EXPECT_EQ(help.topLine, 2);
    keys({{ui::key::PageUp, 0}});
    EXPECT_EQ(help.topLine, 1);
    keys({{ui::key::End, ui::kCtrlMask}});
    EXPECT_EQ(help.topLine, 17);
    EXPECT_EQ(areaRow(13), "last " + link("Long"));
    keys({{ui::key::PageDown, 0}, {ui::key::Down, 0}});  // already on the last page
    EXPECT_EQ(help.topLine, 17);
    keys({{ui::key::Home, ui::kCtrlMask}});
    EXPECT_EQ(help.topLine, 1);
    keys({{ui::key::PageDown, 0}});
    EXPECT_EQ(help.topLine, 15);
    keys({{ui::key::Right, 0}, {ui::key::End, 0}});  // no line is wider than the area
    EXPECT_EQ(help.leftColumn, 1);
}

TEST_F(HelpWindow, TabSelectsLinksInTurnAndEnterFollows) {
    open();
    keys({{Tab, 0}});
    EXPECT_EQ(help.linkText, "Alpha");
    EXPECT_EQ(help.linkLine, 2);
    // Link columns count from 1 and point at the first letter of the name: "see " and the opening
    // mark fill columns 1 to 5. cellAt counts from 0, so the same letter is cell 5 of row 1, and
    // foreground 11 is the highlight.
    EXPECT_EQ(help.linkColumn, 6);
    EXPECT_EQ(form->pctBackground.cellAt(1, 5).fg, 11);
    EXPECT_TRUE(form->pctBackground.hasFocus()) << "Tab stays in the text area";
    keys({{Tab, 0}});
    EXPECT_EQ(help.linkText, "Beta");
    keys({{Tab, 0}});  // the last link, scrolled into view
    EXPECT_EQ(help.linkText, "Long");
    EXPECT_EQ(help.topLine, 17);
    EXPECT_EQ(form->pctBackground.cellAt(13, 6).fg, 11);
    keys({{Tab, 0}});  // round to the first again
    EXPECT_EQ(help.linkText, "Alpha");
    EXPECT_EQ(help.topLine, 2);
    keys({{Tab, ui::kShiftMask}});
    EXPECT_EQ(help.linkText, "Long");

    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Long");
    // Following a link leaves no link selected in the new topic, but its text is kept, so the
    // second Return has something to follow. The history takes the repeated topic as a new entry.
    EXPECT_EQ(help.linkLine, 0);
    h.press(ui::key::Return);  // the link text stays: the same topic again
    h.runUntilIdle();
    EXPECT_EQ(historyShown(), (std::vector<std::string>{"Contents", "Long", "Long"}));
}

TEST_F(HelpWindow, TabEdgeCases) {
    open();
    keys({{Tab, ui::kShiftMask}});  // no link selected: the last one
    EXPECT_EQ(help.linkText, "Long");

    help.HelpShowTopic("Beta");
    // The text of an earlier link can outlast a change of topic; it is emptied so that the check
    // proves Tab found nothing in a topic without links.
    help.linkText.clear();
    keys({{Tab, 0}, {Tab, ui::kShiftMask}});
    EXPECT_EQ(help.linkText, "");
    EXPECT_EQ(help.linkLine, 0);

    help.HelpShowTopic("Alpha");
    // Alpha has a single link, so going round in either direction ends on it again.
    keys({{Tab, 0}, {Tab, 0}, {Tab, ui::kShiftMask}});
    EXPECT_EQ(help.linkText, "Beta");
    EXPECT_EQ(help.linkLine, 2);

    // A link has to close on the line where it opens: the closing mark on the next line does not
    // count, and the message appears. Nothing gets selected, so the next Tab starts from the same
    // place and meets the same broken link.
    help.HelpShowTopic("Broken");
    h.press(Tab);
    h.answer(ui::kOk);
    h.runUntilIdle();
    EXPECT_EQ(help.linkLine, 0);
    EXPECT_EQ(h.messages(), std::vector<std::string>{"No topic end marker found."});
    h.press(Tab);  // still nothing selected: the same broken link again
    h.answer(ui::kOk);
    h.runUntilIdle();
    EXPECT_EQ(h.messages().size(), 2u);
    EXPECT_EQ(h.dialogs().back().title, "Help");
    EXPECT_TRUE(form->isVisible());
}

// Both marks belong to the link: Alpha covers columns 4 to 10 and Beta 16 to 21, counted from 0. A
// click outside these leaves the topic as it is and the link text empty.
TEST_F(HelpWindow, MouseFollowsLinks) {
    open();
    // "see ◄Alpha► and ◄Beta► here": the opening mark of Alpha is column 4.
    clickArea(1, 4);
    EXPECT_EQ(form->caption(), "Help: Alpha");
    EXPECT_EQ(help.linkText, "Alpha");
    help.HelpShowTopic("Contents");
    clickArea(1, 21);  // the closing mark of Beta
    EXPECT_EQ(form->caption(), "Help: Beta");
    help.HelpShowTopic("Contents");
    clickArea(1, 23);  // plain text right of the link
    EXPECT_EQ(form->caption(), "Help: Contents");
    EXPECT_EQ(help.linkText, "");
    clickArea(1, 12);  // " and " between two links
    EXPECT_EQ(form->caption(), "Help: Contents");
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(HelpWindow, LetterKeysActOnlyForUsableButtons) {
    open();
    h.type("b");  // Back is disabled after the first topic
    h.runUntilIdle();
    EXPECT_EQ(help.historyCount, 1);
    help.HelpShowTopic("Alpha");
    help.HelpShowTopic("Beta");
    h.type("b");
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Alpha");
    // Back takes the topic it leaves, Beta, off the history, unlike a choice in the history
    // dialog, which adds an entry.
    EXPECT_EQ(historyShown(), (std::vector<std::string>{"Contents", "Alpha"}));
    // Two entries are not enough for History; the dialog test below has three before it presses
    // "t".
    EXPECT_FALSE(form->cmdButtonBar[3]->enabled());
    // The letter keys work in either case.
    h.type("C");
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Contents");

    help.HelpSetOptions(-1, -1, -1, -1, -1, -1, 2 + 8);  // Contents hidden
    // Another topic is shown first, so that a "c" that still worked would change the caption.
    help.HelpShowTopic("Beta");
    h.type("c");
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Beta");
}

TEST_F(HelpWindow, HistoryDialogPicksATopicSeen) {
    open();
    help.HelpShowTopic("Alpha");
    help.HelpShowTopic("Beta");
    h.type("t");
    // The choice is added at the end of the history and nothing is cut off, so Alpha stands there
    // twice afterwards.
    h.press(ui::key::Return);  // the entry selected on opening: the topic before
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Alpha");
    EXPECT_EQ(historyShown(), (std::vector<std::string>{"Contents", "Alpha", "Beta", "Alpha"}));

    h.type("t");
    h.press(ui::key::Escape);
    h.runUntilIdle();
    EXPECT_EQ(help.historyCount, 4);
    EXPECT_EQ(form->caption(), "Help: Alpha");

    // A double click on the oldest entry (the list runs newest first): the cell is taken
    // from a dialog laid out as the real one will be.
    h.click(*form->cmdButtonBar[3]);
    {
        HelpToolsForm probe(h.rt, help);
        probe.load();
        probe.arrangeHistory(historyShown());
        h.doubleClickItem(probe.lstHistory, 3);
        probe.unload();
    }
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Contents");
    EXPECT_TRUE(form->pctBackground.hasFocus());
}

TEST_F(HelpWindow, SearchShowsTheChosenTopic) {
    open();
    // The list starts in the order of the file with Contents selected, so two steps down reach
    // Beta.
    h.type("s");
    h.press(ui::key::Down);
    h.press(ui::key::Down);
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Beta");
    EXPECT_TRUE(form->pctBackground.hasFocus());

    h.type("s");
    h.press(ui::key::Escape);
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Beta");
    // Contents and Beta: leaving the dialog with Escape adds no entry.
    EXPECT_EQ(help.historyCount, 2);
}

// The search finds topics by the words of their name first, then of their text; every
// word must be there, letter case aside.
TEST_F(HelpWindow, SearchFindsTopicsByTheWordsTheyHold) {
    open();
    using Names = std::vector<std::string>;
    const struct Case {
        const char* words;
        Names topics;
    } cases[] = {
        {"", {"Contents", "Alpha", "Beta", "Broken", "Long"}},
        {"beta", {"Beta", "Contents", "Alpha", "Broken"}},
        {"  LONG  ", {"Long", "Contents"}},
        {"links beta", {"Beta"}},
        {"alpha text", {"Alpha"}},
        {"line 40", {"Long"}},
        {"nowhere", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(help.topicsMatching(c.words), c.topics) << c.words;

    h.type("s");
    // Alt+F moves to the field for the words; Return then shows the topic found. Only Beta's text,
    // "beta has no links", holds both words typed here.
    h.alt('F');
    h.type("no links");
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Beta");
    h.type("s");
    h.alt('F');
    h.type("nowhere");
    h.press(ui::key::Return);  // nothing found: nothing to show
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Beta");
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(HelpWindow, CopyPutsTheTopicOnTheClipboard) {
    open();
    help.HelpShowTopic("Alpha");
    h.type("p");
    h.press(ui::key::Return);  // "Copy" with nothing selected: all of it
    h.runUntilIdle();
    // The copy keeps the link marks and ends each line, the last one too, with CR LF.
    EXPECT_EQ(h.rt.clipboardText(), "alpha text\r\nonly " + link("Beta") + "\r\n");
    // The text also reaches the clipboard of the screen backend, not just the runtime's own copy.
    EXPECT_EQ(h.backend.clipboard, h.rt.clipboardText());

    h.type("p");
    // Ctrl+Home puts the cursor at the start of the text, and five steps right with Shift select
    // "alpha"; with a selection, just that part is copied.
    h.press(ui::key::Home, ui::kCtrlMask);
    for (int i = 0; i < 5; ++i) h.press(ui::key::Right, ui::kShiftMask);
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(h.rt.clipboardText(), "alpha");
    EXPECT_EQ(form->caption(), "Help: Alpha");
    EXPECT_EQ(help.historyCount, 2);
}

// The form object outlives its unloading. Showing it again runs Load, which registers the file and
// begins a new history, so Alpha is gone from it.
TEST_F(HelpWindow, ExitUnloadsAndTheNextShowStartsAfresh) {
    open();
    help.HelpShowTopic("Alpha");
    h.alt('X');
    h.runUntilIdle();
    EXPECT_FALSE(form->loaded());
    EXPECT_FALSE(help.fileOpen());
    form->show();
    h.runUntilIdle();
    EXPECT_EQ(form->caption(), "Help: Contents");
    EXPECT_EQ(historyShown(), std::vector<std::string>{"Contents"});
    EXPECT_TRUE(help.fileOpen());
}

TEST_F(HelpWindow, ClosingOnlyHidesWhenUnloadingIsOff) {
    open();
    // Escape closes now, but the flag for unloading on close is not set, so the close is turned
    // into hiding and the file and the history stay.
    help.HelpSetOptions(-1, -1, -1, -1, -1, -1, helpflag::EscCloses);
    help.HelpShowTopic("Alpha");
    h.press(ui::key::Escape);
    h.runUntilIdle();
    EXPECT_TRUE(form->loaded());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(help.fileOpen());
    help.HelpShowTopic("Beta");  // drawing brings the window back
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(historyShown(), (std::vector<std::string>{"Contents", "Alpha", "Beta"}));

    // HelpClose gets past the hiding: the window unloads although the options still say otherwise,
    // and the file is closed.
    help.HelpClose();  // from now on closing closes
    EXPECT_FALSE(form->loaded());
    EXPECT_FALSE(help.fileOpen());
}

// Exit closes the help file even when the window is merely hidden. Showing it again does not bring
// the file back by itself; Back opens it, shows the topic before Beta, and the history starts over
// with that topic alone.
TEST_F(HelpWindow, BackAfterExitOpensTheFileAgain) {
    open();
    help.HelpSetOptions(-1, -1, -1, -1, -1, -1, 0);  // closing only hides
    help.HelpShowTopic("Alpha");
    help.HelpShowTopic("Beta");
    h.alt('X');
    h.runUntilIdle();
    EXPECT_FALSE(help.fileOpen());
    EXPECT_FALSE(form->isVisible());
    form->show();
    h.type("b");
    h.runUntilIdle();
    EXPECT_TRUE(help.fileOpen());
    EXPECT_EQ(form->caption(), "Help: Alpha");
    EXPECT_EQ(historyShown(), std::vector<std::string>{"Alpha"});  // a fresh history
}

TEST_F(HelpWindow, ResizeLaysOutTheTextAreaOnlyWhenThereIsRoom) {
    open();
    form->resize(12, 60);
    // Of the 12 rows, 2 are border and 3 belong to the button bar, which leaves 7; 60 columns less
    // 2 for the border give 58. The scroll limit follows: 30 - 7 + 1 = 24.
    EXPECT_EQ(form->pctBackground.height(), 7);
    EXPECT_EQ(form->pctBackground.width(), 58);
    EXPECT_EQ(form->vscHelp.largeChange, 7);
    EXPECT_EQ(form->vscHelp.max, 24);
    // The area is laid out again only with more than 3 inner rows, so it keeps its 7 rows from the
    // size before.
    form->resize(5, 60);  // 3 inner rows: the area stays, the view is drawn again
    EXPECT_EQ(form->pctBackground.height(), 7);
    EXPECT_EQ(areaRow(0), "Welcome");
    EXPECT_EQ(areaRow(6), "line 7");
}

// The fixture has already written ludrix.hlp, so it is removed before the window opens. An empty
// message list shows that Load did register a file, and its path must not be the one in this
// folder. The test needs the program's own help file to be present where it runs.
TEST_F(HelpWindow, WithoutALocalFileTheProgramsOwnIsUsed) {
    std::filesystem::remove(dir.path() / "ludrix.hlp");
    dir.write("other.hlp", topic("Contents", {"x"}));
    // Without ludrix.hlp in the folder, the program's own file is found elsewhere.
    open();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(h.messages().empty());
    EXPECT_NE(help.registeredPath(), (dir.path() / "ludrix.hlp").string());
}

}  // namespace
}  // namespace ludrix
