/*
 * Tests the help engine against a stub window on a headless runtime: indexing help files, showing
 * topics, drawing the text area, history and options, and then the content of the program's own
 * ludrix.hlp. Tests that bring their own file write it into the temporary folder, register it by
 * its bare name, show topics and check the engine's public state, the stub's controls and the log
 * of message boxes. A file has to be registered before a topic can be shown, and answers to
 * expected message boxes are queued before the call that raises them. Topics and history entries
 * count from 1.
 */
#include "help/help_system.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

const std::string kOpen(1, '\x11');   // opening link mark
const std::string kClose(1, '\x10');  // closing link mark

std::string link(const std::string& name) {
    return kOpen + name + kClose;
}

// A window with the controls the engine addresses by name, laid out as the help window is.
class StubHelpWindow : public ui::Form {
public:
    // The text area pct is 14 rows by 78 columns; the scroll limits, the page size and the row
    // strings expected in the tests follow from these two numbers.
    explicit StubHelpWindow(ui::Runtime& rt)
        : ui::Form(rt, "frmHelpMain", "Help", 3, 0, 19, 80),
          pct(add<ui::PictureBox>("pctBackground", 3, 0, 14, 78)),
          hsc(add<ui::ScrollBar>("hscHelp", 20, 8, 1, 63, nullptr, -1, ui::Kind::HScrollBar)),
          vsc(add<ui::ScrollBar>("vscHelp", 3, 72, 16, 1, nullptr, -1, ui::Kind::VScrollBar)) {
        // Buttons are 12 columns wide and stand 13 apart, which leaves a gap of one column: lefts
        // 0, 13, 26, 39 and 52. Button 4 alone starts enabled, so a test that finds another one
        // enabled sees the engine's work.
        for (int i = 0; i < 5; ++i) {
            bar[i] = &add<ui::CommandButton>("cmdButtonBar", 0, 13 * i, 3, 12, nullptr, i);
            bar[i]->setEnabled(i == 4);
        }
        hsc.setVisible(false);
        vsc.setVisible(false);
    }
    // Counted so that a test can tell a refused file that leaves the window loaded (0) from one
    // that unloads it.
    void Form_Unload(int&) override { ++unloads; }
    ui::PictureBox& pct;
    ui::ScrollBar& hsc;
    ui::ScrollBar& vsc;
    std::array<ui::CommandButton*, 5> bar{};
    int unloads = 0;
};

class HelpEngine : public ::testing::Test {
protected:
    // The window is declared after the engine, but the members are complete before this body runs,
    // so the pointer is good here.
    HelpEngine() { help.attachWindow(&window); }

    // Writes a help file of the given topics (name, lines) after a short preamble.
    void writeTopics(const std::string& file,
                     const std::vector<std::pair<std::string, std::vector<std::string>>>& topics) {
        // The line before the first marker belongs to no topic, so these files also check that the
        // engine skips leading text.
        std::string text = "preamble line\r\n";
        for (const auto& [name, lines] : topics) {
            text += ".TOPIC:\r\n" + name + "\r\n";
            for (const auto& l : lines) text += l + "\r\n";
        }
        dir.write(file, text);
    }
    // The topic's lines, each followed by a line end.
    std::string topicText(const std::string& topic) {
        // Showing the topic makes it the current one and adds to the history. A name that is not
        // found leaves the former topic's lines in place, so callers also check that no message
        // box appeared.
        help.HelpShowTopic(topic);
        std::string all;
        for (const auto& line : help.topicLines) all += line + "\n";
        return all;
    }
    std::vector<std::string> numbered(int n) {
        std::vector<std::string> lines;
        // numbered(0) gives no lines, which makes a topic without text.
        for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
        return lines;
    }
    // The text area's row as shown (its own cells).
    std::string areaRow(int r) {
        // Reads the cells as drawn, so blanks that fill up a row count too: the string has the
        // full 78 characters.
        std::string s;
        for (int c = 0; c < window.pct.width(); ++c)
            s += static_cast<char>(window.pct.cellAt(r, c).ch);
        return s;
    }
    std::vector<std::string> historyShown() {
        // Entry 0 of the history is not in use; the entries run from 1 (oldest) to historyCount
        // (newest).
        return {help.history.begin() + 1, help.history.begin() + 1 + help.historyCount};
    }

    // The order matters: help and window are built from h.rt, so they come after h and are
    // destroyed before it. dir comes first and therefore outlives the engine, which may still have
    // a file of that folder open.
    testing::TempDir dir;
    ui::Harness h;
    HelpSystem help{h.rt};
    StubHelpWindow window{h.rt};
};

// A marker starts in the first column, in capitals, and may be followed by blanks; a tab or other
// text after it makes the line ordinary text.
TEST(HelpFormat, MarkerLines) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {".TOPIC:", true},    {".TOPIC:   ", true}, {" .TOPIC:", false}, {".topic:", false},
        {".TOPIC: x", false}, {".TOPIC", false},    {"", false},         {".TOPIC:\t", false},
    };
    for (const auto& [line, marker] : cases) EXPECT_EQ(isTopicMarker(line), marker) << line;
}

// With positions counted from 1, a tab at position p becomes 4 - p % 4 blanks, so the next
// character lands on a multiple of four. In "A\t\tB" the first tab, at 2, gives 2 blanks; the
// second then stands at 4 and gives 4, which puts B at 8.
TEST(HelpFormat, TabsExpandToTheNextMultipleOfFour) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A\tB", "A  B"},        // a tab at position 2 gives 2 blanks
        {"ABC\tD", "ABC    D"},  // a tab at position 4 gives 4
        {"\tX", "   X"},         // position 1 gives 3
        {"A\t\tB", "A      B"},  // both tabs of a pair are expanded
        {"no tabs", "no tabs"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(expandTabs(in), out) << in;
}

// The text mixes both kinds of line end and stops without one, since either must give the same
// lines. A topic's start is the byte offset of the line after its name.
TEST_F(HelpEngine, IndexesTopicsWithLineCountsAndPositions) {
    const std::string text =
        "before 1\r\nbefore 2\r\n"
        ".TOPIC:  \r\n  Spaced Name \r\nfirst\r\n\r\n .TOPIC:\r\n.topic:\r\n"
        ".TOPIC:\nSecond\nonly line";
    dir.write("t.hlp", text);
    ASSERT_TRUE(help.HelpRegister("t.hlp"));
    const auto& t = help.topics();
    ASSERT_EQ(help.topicCount(), 2);
    // Entry 0 takes the lines before the first marker, here two.
    EXPECT_EQ(t[0].lineCount, 2);
    EXPECT_EQ(t[1].name, "  Spaced Name ");
    EXPECT_EQ(t[1].lineCount, 4);  // the empty line and the two non-markers count as text
    EXPECT_EQ(t[1].start, static_cast<std::int64_t>(text.find("first")));
    EXPECT_EQ(t[2].name, "Second");
    EXPECT_EQ(t[2].lineCount, 1);
    EXPECT_EQ(t[2].start, static_cast<std::int64_t>(text.find("only line")));
    EXPECT_TRUE(help.fileOpen());
    EXPECT_EQ(help.registeredPath(), (dir.path() / "t.hlp").string());
    EXPECT_TRUE(window.bar[0]->enabled());
    EXPECT_TRUE(window.bar[1]->enabled());
    EXPECT_TRUE(h.messages().empty());

    // Queued for the second call below; the first one must find its topic and raise nothing.
    h.answer(ui::kOk);
    help.HelpShowTopic("  spaced name ");  // nothing is trimmed; case does not count
    EXPECT_TRUE(h.messages().empty());
    EXPECT_EQ(help.topicLines, (std::vector<std::string>{"first", "", " .TOPIC:", ".topic:"}));
    help.HelpShowTopic("spaced name");
    EXPECT_EQ(h.messages(), std::vector<std::string>{"Help topic 'spaced name' not found."});
    EXPECT_EQ(help.topicLines.front(), "first");  // the current topic stays
}

TEST_F(HelpEngine, IndexGrowsPastFiftyTopics) {
    std::vector<std::pair<std::string, std::vector<std::string>>> topics;
    // Topic i has i % 3 lines, so topics without text lie between the others; T119 has 119 % 3 =
    // 2.
    for (int i = 1; i <= 120; ++i) topics.push_back({"T" + std::to_string(i), numbered(i % 3)});
    writeTopics("big.hlp", topics);
    ASSERT_TRUE(help.HelpRegister("big.hlp"));
    ASSERT_EQ(help.topicCount(), 120);
    // One more than the count, because of entry 0.
    EXPECT_EQ(help.topics().size(), 121u);
    help.HelpShowTopic("t119");
    EXPECT_EQ(help.topicLines, numbered(2));
}

TEST_F(HelpEngine, RefusesFilesItCannotUse) {
    // The lower-case marker is plain text, so this file has no topic at all.
    dir.write("plain.hlp", "no markers here\r\n.topic:\r\nx\r\n");
    // Two refusals, two message boxes, two answers.
    h.answer(ui::kOk);
    h.answer(ui::kOk);
    EXPECT_FALSE(help.HelpRegister("plain.hlp"));
    EXPECT_FALSE(help.fileOpen());
    // A file that exists but holds no topic is refused without unloading the window; the missing
    // file below sets helpClosing.
    EXPECT_EQ(window.unloads, 0);
    EXPECT_FALSE(help.HelpRegister("missing.hlp"));
    EXPECT_TRUE(help.helpClosing);
    EXPECT_EQ(help.topicCount(), 0);
    const auto& log = h.dialogs();
    ASSERT_EQ(log.size(), 2u);
    // This message gives the name as the caller passed it, whereas the one for a missing file
    // gives the full path.
    EXPECT_EQ(log[0].text, "plain.hlp is not a valid Help file.");
    EXPECT_EQ(log[0].title, "Help");
    EXPECT_EQ(log[1].text, "Help file " + (dir.path() / "missing.hlp").string() + " not found.");
    EXPECT_TRUE(help.registeredPath().empty());
}

// A marker with no name line after it makes no topic, yet it still ends the one before: A keeps
// its single line, and the marker is not counted as text. In a file with nothing but such a marker
// the topic count stays 0, so registration fails.
TEST_F(HelpEngine, MarkerOnTheLastLineEndsTheTopicBefore) {
    dir.write("end.hlp", ".TOPIC:\r\nA\r\ntext\r\n.TOPIC:\r\n");
    ASSERT_TRUE(help.HelpRegister("end.hlp"));
    ASSERT_EQ(help.topicCount(), 1);
    EXPECT_EQ(help.topics()[1].lineCount, 1);

    dir.write("only.hlp", "x\r\n.TOPIC:");
    h.answer(ui::kOk);
    EXPECT_FALSE(help.HelpRegister("only.hlp"));
    EXPECT_EQ(h.messages(), std::vector<std::string>{"only.hlp is not a valid Help file."});
}

TEST_F(HelpEngine, CallsWithoutARegisteredFileAreRefused) {
    for (int i = 0; i < 4; ++i) h.answer(ui::kOk);
    help.HelpShowTopic("Contents");
    // The empty name is checked before the registration, so this call gets its own message even
    // though no file is registered.
    help.HelpShowTopic("");
    help.HelpSearch();
    help.HelpSetOptions(1, 2, 3, 4, 5, 6, 0);
    EXPECT_EQ(h.messages(),
              (std::vector<std::string>{
                  "You must call the HelpRegister procedure before calling HelpShowTopic.",
                  "A Help topic must be supplied",
                  "Help Search can only be used after registering a valid Help file.",
                  "You must call the HelpRegister procedure before calling HelpSetOptions.  "
                  "Proposed settings ignored."}));
    // The refused options changed no colour: the text area still has its default.
    EXPECT_EQ(window.pct.backColor(), ui::kDefaultColor);
}

TEST_F(HelpEngine, ShowsATopicByNameWithoutCase) {
    writeTopics("c.hlp", {{"Contents", {"A\tB", "see " + link("Other")}}, {"Other", {"x"}}});
    ASSERT_TRUE(help.HelpRegister("c.hlp"));
    help.HelpShowTopic("contents");
    // The caption shows the name as the caller typed it, while the history keeps the spelling of
    // the file.
    EXPECT_EQ(window.caption(), "Help: contents");
    EXPECT_EQ(historyShown(), std::vector<std::string>{"Contents"});
    EXPECT_EQ(help.topicLines[0], "A  B");
    // The link marks count towards the width: 4 for "see ", 5 for "Other" and 2 marks make 11,
    // against 4 for the expanded first line.
    EXPECT_EQ(help.longestLine, 11);
    EXPECT_EQ(areaRow(0), "A  B" + std::string(74, ' '));
    EXPECT_EQ(areaRow(1).substr(0, 11), "see " + link("Other"));
    // Rows below the last line are blanked over their whole width.
    EXPECT_EQ(areaRow(2), std::string(78, ' '));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(HelpEngine, ScrollBarLimitsFollowTheTopic) {
    writeTopics(
        "s.hlp",
        {{"Ten", numbered(10)}, {"Thirty", numbered(30)}, {"Wide", {std::string(100, 'w')}}});
    ASSERT_TRUE(help.HelpRegister("s.hlp"));
    // The limit is the last first line, or first column, that still fills the view, and at least
    // 1: 30 lines in 14 rows give 30 - 14 + 1 = 17, 100 characters in 78 columns give 100 - 78 + 1
    // = 23, and 10 lines fit as they are.
    const std::vector<std::tuple<std::string, int, int>> cases = {
        {"Ten", 1, 1}, {"Thirty", 17, 1}, {"Wide", 1, 23}};
    for (const auto& [topic, vmax, hmax] : cases) {
        help.HelpShowTopic(topic);
        EXPECT_EQ(window.vsc.max, vmax) << topic;
        EXPECT_EQ(window.hsc.max, hmax) << topic;
        EXPECT_EQ(window.vsc.value(), 1);
        // A page is the height of the text area.
        EXPECT_EQ(window.vsc.largeChange, 14);
    }
}

TEST_F(HelpEngine, HistoryKeepsTheLastTwentyAndGovernsBackAndHistory) {
    std::vector<std::pair<std::string, std::vector<std::string>>> topics;
    for (int i = 1; i <= 21; ++i) topics.push_back({"T" + std::to_string(i), {"x"}});
    writeTopics("h.hlp", topics);
    ASSERT_TRUE(help.HelpRegister("h.hlp"));
    for (int i = 1; i <= 21; ++i) {
        help.HelpShowTopic("t" + std::to_string(i));
        if (i <= 3) {
            // Button 2 needs an earlier topic to go back to, so it comes on with the second topic
            // shown; button 3 comes on with the third.
            EXPECT_EQ(window.bar[2]->enabled(), i >= 2) << i;
            EXPECT_EQ(window.bar[3]->enabled(), i >= 3) << i;
        }
    }
    EXPECT_EQ(help.historyCount, 20);
    // The 21st topic pushed out T1 and moved the others down by one, so the oldest entry is still
    // at 1 and the newest at 20.
    EXPECT_EQ(help.history[1], "T2");
    EXPECT_EQ(help.history[20], "T21");
}

TEST_F(HelpEngine, OptionsPackTheVisibleButtonsAndIgnoreBadColours) {
    writeTopics("o.hlp", {{"Contents", {"x"}}});
    ASSERT_TRUE(help.HelpRegister("o.hlp"));
    // The last argument is a sum of flags. With 8 + 32 + 2, buttons 0 and 2 are hidden and
    // closeUnloads is set; escCloses stays off because 1 is not in the sum.
    help.HelpSetOptions(3, 0, 7, 0, 7, 11, 8 + 32 + 2);
    EXPECT_FALSE(window.bar[0]->visible());
    EXPECT_FALSE(window.bar[2]->visible());
    // The remaining buttons 1, 3 and 4 close up from the left edge in steps of 13.
    EXPECT_EQ(
        (std::array<int, 3>{window.bar[1]->left(), window.bar[3]->left(), window.bar[4]->left()}),
        (std::array<int, 3>{0, 13, 26}));
    EXPECT_EQ(help.buttonBarHeight, 3);
    EXPECT_TRUE(help.closeUnloads);
    EXPECT_FALSE(help.escCloses);

    // The values -1 and 16 lie just outside the colours 0 to 15, so the colours of the first call
    // stay. The flags are still taken and replace the former ones: 248 is 8 + 16 + 32 + 64 + 128
    // and hides the five buttons, and closeUnloads goes off again because 2 is missing.
    help.HelpSetOptions(-1, 16, -1, 16, 16, -1, 248 + 1);
    for (auto* b : window.bar) EXPECT_FALSE(b->visible());
    // With no button visible the bar takes no rows.
    EXPECT_EQ(help.buttonBarHeight, 0);
    EXPECT_EQ(window.pct.backColor(), 3);
    EXPECT_EQ(window.pct.foreColor(), 0);
    EXPECT_EQ(help.dialogBack, 7);
    EXPECT_EQ(help.dialogFore, 0);
    EXPECT_EQ(window.backColor, 7);
    EXPECT_EQ(help.highlightColor, 11);
    EXPECT_TRUE(help.escCloses);
    EXPECT_FALSE(help.closeUnloads);
}

TEST_F(HelpEngine, SelectedLinkIsDrawnOnlyWhileItsLineIsInView) {
    std::vector<std::string> lines = numbered(30);
    lines[0] = "go " + link("Far");
    lines[29] = std::string(100, 'w');  // room to scroll sideways
    writeTopics("l.hlp", {{"Contents", lines}, {"Far", {"x"}}});
    ASSERT_TRUE(help.HelpRegister("l.hlp"));
    // Text colour 0 and highlight 11 differ, so the colour of a cell tells whether the link was
    // drawn as selected.
    help.HelpSetOptions(3, 0, 7, 0, 7, 11, 2);
    help.HelpShowTopic("Contents");
    // The selection is set by hand, without any key or click. In "go " plus mark plus "Far" the
    // mark is at column 4, so the link's text starts at column 5, which is cell 4 counted from 0.
    help.linkText = "Far";
    help.linkLine = 1;
    help.linkColumn = 5;
    help.HelpDrawView(1, 1);
    EXPECT_EQ(window.pct.cellAt(0, 4).fg, 11);
    EXPECT_EQ(window.pct.cellAt(0, 3).fg, 0);  // the mark keeps the text colour
    help.HelpDrawView(2, 1);
    EXPECT_EQ(areaRow(0).substr(0, 6), "line 2");
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 78; ++c) ASSERT_EQ(window.pct.cellAt(r, c).fg, 0) << r << "," << c;
    // The link covers columns 5 to 7. From column 6 on, its "ar" falls on cells 0 and 1 and the
    // closing mark on cell 2, so the highlight must be cut at the left edge rather than dropped or
    // shifted.
    help.HelpDrawView(1, 6);  // the link starts left of the view and reaches into it
    EXPECT_EQ(areaRow(0).substr(0, 3), "ar" + kClose);
    EXPECT_EQ(window.pct.cellAt(0, 0).fg, 11);
    EXPECT_EQ(window.pct.cellAt(0, 1).fg, 11);
    EXPECT_EQ(window.pct.cellAt(0, 2).fg, 0);
    EXPECT_EQ(window.vsc.value(), 1);
    EXPECT_EQ(window.hsc.value(), 6);
}

// A name with no line after it is still a topic. Showing it has to clear the cells of the earlier
// text, and the scroll limit stays at 1, not 0.
TEST_F(HelpEngine, TopicWithoutTextWipesTheEarlierOne) {
    dir.write("e.hlp", ".TOPIC:\r\nFull\r\nsome text\r\n.TOPIC:\r\nEmpty\r\n");
    ASSERT_TRUE(help.HelpRegister("e.hlp"));
    help.HelpShowTopic("Full");
    EXPECT_EQ(areaRow(0).substr(0, 9), "some text");
    help.HelpShowTopic("Empty");
    EXPECT_EQ(areaRow(0), std::string(78, ' '));
    EXPECT_EQ(window.vsc.max, 1);
}

TEST_F(HelpEngine, ClosedFileIsRegisteredAgainOnTheNextTopic) {
    writeTopics("r.hlp", {{"Contents", {"x"}}, {"B", {"y"}}});
    ASSERT_TRUE(help.HelpRegister("r.hlp"));
    help.HelpShowTopic("Contents");
    help.HelpShowTopic("B");
    // The next HelpShowTopic registers the file again by itself. That starts a new history, which
    // is why Contents and B from before are gone and one entry is left.
    help.closeFile();
    help.HelpShowTopic("Contents");
    EXPECT_TRUE(help.fileOpen());
    EXPECT_EQ(historyShown(), std::vector<std::string>{"Contents"});

    // A file gone meanwhile: the registration's message, then the refusal.
    help.closeFile();
    std::filesystem::remove(dir.path() / "r.hlp");
    // Showing a topic now raises two boxes in turn, and each needs its answer.
    h.answer(ui::kOk);
    h.answer(ui::kOk);
    help.HelpShowTopic("B");
    EXPECT_EQ(h.messages(),
              (std::vector<std::string>{
                  "Help file " + (dir.path() / "r.hlp").string() + " not found.",
                  "You must call the HelpRegister procedure before calling HelpShowTopic."}));
}

TEST_F(HelpEngine, ReadsUtf8AndPcFiles) {
    // UTF-8 (with a byte order mark): the triangles are the PC link marks.
    dir.write("u.hlp",
              "\xEF\xBB\xBF.TOPIC:\nContents\nsee \xE2\x97\x84"
              "Caf\xC3\xA9\xE2\x96\xBA\n");
    // The byte order mark has to be dropped, or the first line would not begin with the marker. In
    // the literal above, the string is split before "Caf" because C and a are hex digits and would
    // be read as part of the escape.
    ASSERT_TRUE(help.HelpRegister("u.hlp"));
    help.HelpShowTopic("Contents");
    EXPECT_EQ(help.topicLines[0], "see " + kOpen + "Caf\x82" + kClose);
    // Not UTF-8: byte for byte.
    dir.write("p.hlp", ".TOPIC:\r\nCaf\x82\r\n\x11X\x10 \x82\r\n");
    // A lone byte 0x82 is not valid UTF-8, so this file is taken as it stands. The UTF-8 file
    // above ends up with the same byte for its accented letter.
    ASSERT_TRUE(help.HelpRegister("p.hlp"));
    EXPECT_EQ(help.topics()[1].name, "Caf\x82");
    // Case is ignored for the letters, while the byte 0x82 has to match itself.
    help.HelpShowTopic("CAF\x82");
    EXPECT_EQ(help.topicLines[0], kOpen + "X" + kClose + " \x82");
}

TEST_F(HelpEngine, LocalHelpFileIsFoundWithoutRegardToCase) {
    dir.write("Ludrix.Hlp", ".TOPIC:\r\nContents\r\nlocal\r\n");
    // The result has the spelling found in the folder, not the one asked for.
    EXPECT_EQ(locateHelpFile("ludrix.hlp"), "Ludrix.Hlp");
    ASSERT_TRUE(help.HelpRegister("ludrix.hlp"));
    EXPECT_EQ(help.registeredPath(), (dir.path() / "Ludrix.Hlp").string());
    // One topic shows that the local file was opened and not the program's own, larger one.
    EXPECT_EQ(help.topicCount(), 1);
}

// Paths compare by their text, so the ".." must already be worked out in the result:
// /usr/local/bin with ../share/ludrix gives /usr/local/share/ludrix. None of the folders has to
// exist.
TEST(InstalledHelpFolder, RelativeFromTheProgramsFolderAbsoluteAsItStands) {
    struct Case {
        const char* program;
        const char* configured;
        const char* folder;
    };
    const Case cases[] = {
        {"/usr/local/bin", "../share/ludrix", "/usr/local/share/ludrix"},
        {"/tmp/x/bin", "../share/ludrix", "/tmp/x/share/ludrix"},
        {"/opt/ludrix", "help", "/opt/ludrix/help"},
        {"/opt/ludrix/bin", "/usr/share/ludrix", "/usr/share/ludrix"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(installedHelpFolder(c.program, c.configured), std::filesystem::path(c.folder))
            << c.program << " + " << c.configured;
    }
}

// The program's own help file: found from any folder, its links all lead somewhere.
TEST_F(HelpEngine, ProgramHelpFileIsFoundAndItsLinksResolve) {
    // The temporary folder holds no ludrix.hlp, so the search has to go on to the program's own
    // file.
    const std::string found = locateHelpFile("ludrix.hlp");
    ASSERT_FALSE(found.empty());
    ASSERT_TRUE(help.HelpRegister("ludrix.hlp"));
    std::set<std::string> names;
    for (int i = 1; i <= help.topicCount(); ++i) {
        std::string n = help.topics()[static_cast<size_t>(i)].name;
        // The cast keeps bytes above 0x7F from reaching toupper as negative values, for which its
        // behaviour is undefined.
        for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Topics are looked up without regard to case, so names that differ in case alone count as
        // duplicates.
        EXPECT_TRUE(names.insert(n).second) << "two topics named " << n;
    }
    ASSERT_TRUE(names.count("CONTENTS"));
    for (int i = 1; i <= help.topicCount(); ++i) {
        const std::string name = help.topics()[static_cast<size_t>(i)].name;
        help.HelpShowTopic(name);
        ASSERT_TRUE(h.messages().empty()) << name;
        for (const auto& line : help.topicLines) {
            // The text area's width: a longer line could be read only by scrolling sideways.
            EXPECT_LE(line.size(), 78u) << name << ": " << line;
            // Takes the links of a line one by one. In "see " plus a link to Far, at is 4 and end
            // is 8, so the target is the 3 characters from 5 on.
            for (size_t at = line.find('\x11'); at != std::string::npos;
                 at = line.find('\x11', at + 1)) {
                const size_t end = line.find('\x10', at + 1);
                // Stops here when the closing mark is not on the same line, since the length below
                // is computed from end.
                ASSERT_NE(end, std::string::npos) << name << ": " << line;
                std::string target = line.substr(at + 1, end - at - 1);
                for (char& ch : target)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                EXPECT_TRUE(names.count(target)) << name << " links to missing " << target;
            }
        }
    }
}

// The entries that take the league's data out and in have their topics, reached from the
// menu's topic and from the contents.
TEST_F(HelpEngine, TheDataExchangeEntriesHaveTopicsLinkedFromTheMenuTopic) {
    ASSERT_TRUE(help.HelpRegister("ludrix.hlp"));
    // Both texts are copies, so showing further topics in the loop does not change them.
    const std::string menu = topicText("Main Menu"), contents = topicText("Contents");
    for (const std::string topic : {"Export", "Import Players", "New Season"}) {
        const std::string link = kOpen + topic + kClose;
        EXPECT_NE(menu.find(link), std::string::npos) << topic;
        EXPECT_NE(contents.find(link), std::string::npos) << topic;
        // The blank after the program's name marks a command line such as "ludrix undo".
        EXPECT_NE(topicText(topic).find("ludrix "), std::string::npos) << topic << ": its command";
    }
    // An unknown topic would have raised a message and left the text of the one before, so an
    // empty log shows that the texts checked above came from their own topics.
    EXPECT_TRUE(h.messages().empty());
}

// A new scorekeeper's way in: the contents lead to "Getting Started", which names the
// set-up windows in the order they depend on each other, then the weekly routine and the
// undoing of a run; the keys say F1; the schedule names its buttons as they are captioned.
TEST_F(HelpEngine, GettingStartedKeysAndScheduleTellANewScorekeeperTheWay) {
    ASSERT_TRUE(help.HelpRegister("ludrix.hlp"));
    EXPECT_NE(topicText("Contents").find(kOpen + "Getting Started" + kClose), std::string::npos);
    const std::string start = topicText("Getting Started");
    std::size_t last = 0;
    for (const char* step : {"Configuration", "Courses", "Teams", "Players", "Schedule",
                             "Weekly Routine", "Backups and Restore"}) {
        const std::size_t at = start.find(kOpen + step + kClose);
        ASSERT_NE(at, std::string::npos) << step;
        // Looks at the first link to each step; every one must stand after the step before it.
        EXPECT_GT(at, last) << step << " out of order";
        last = at;
    }
    // The blank after F1 keeps F10 and the like from matching.
    EXPECT_NE(topicText("Keys").find("  F1 "), std::string::npos);
    const std::string schedule = topicText("Schedule");
    for (const char* button : {"R  Remove Last", "T  Team Proc", "S  Substitutes", "X  Exit"})
        EXPECT_NE(schedule.find(button), std::string::npos) << button;
    EXPECT_TRUE(h.messages().empty());
}

// Undo and Redo have a topic, reached from the menu's topic and the contents, that says
// which work starts the steps afresh and gives the commands.
TEST_F(HelpEngine, TheUndoTopicSaysWhatStartsAfresh) {
    ASSERT_TRUE(help.HelpRegister("ludrix.hlp"));
    const std::string link = kOpen + std::string("Undo and Redo") + kClose;
    EXPECT_NE(topicText("Main Menu").find(link), std::string::npos);
    EXPECT_NE(topicText("Contents").find(link), std::string::npos);
    const std::string topic = topicText("Undo and Redo");
    // Lines are joined with line ends, so each phrase has to stand unbroken on one line of the
    // topic.
    for (const char* says : {"A processing run, a restore and a new season start the list",
                             "ludrix undo", "ludrix redo", "--list", "200"})
        EXPECT_NE(topic.find(says), std::string::npos) << says;
    EXPECT_TRUE(h.messages().empty());
}

// The settings as the configuration window checks them and round processing uses them.
TEST_F(HelpEngine, ConfigurationTopicGivesEachSettingsRangeAndUse) {
    ASSERT_TRUE(help.HelpRegister("ludrix.hlp"));
    help.HelpShowTopic("Configuration");
    // Checked before the lines are read: if the topic were missing, entry would search whatever
    // was shown before.
    ASSERT_TRUE(h.messages().empty());
    // An entry: its line "  Name   text" and the further lines indented under its text.
    const auto entry = [&](const std::string& setting) {
        std::string text;
        bool in = false;
        // The entry ends at the first line without the deep indent, an empty line included.
        // Further lines keep their indent when joined, so a phrase broken over two lines is not
        // found.
        for (const auto& line : help.topicLines) {
            if (line.starts_with("  " + setting))
                in = true;
            else if (in && !line.starts_with("                     "))
                break;
            if (in) text += line + " ";
        }
        return text;
    };
    struct Case {
        std::string setting;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"Rounds/Hcap", {"(1-20)"}},
        {"High Drop, Low Drop", {"(0-19 each)"}},
        {"Hcap Percent", {"(50-100)", "percentage of a round's full handicap", "history"}},
        {"Handicap Cap", {"(1-99)", "highest score per hole"}},
        {"BackUps Retained", {"(1-20)"}},
    };
    for (const auto& c : cases) {
        const std::string text = entry(c.setting);
        // An unknown setting gives an empty text, and the search for absent words at the end would
        // then pass for nothing.
        ASSERT_FALSE(text.empty()) << c.setting;
        for (const auto& s : c.says)
            EXPECT_NE(text.find(s), std::string::npos) << c.setting << ": " << text;
    }
    // The cap limits the score per hole, so the text must not describe it as a limit on the
    // handicap itself.
    EXPECT_EQ(entry("Handicap Cap").find("highest handicap"), std::string::npos);
}

}  // namespace
}  // namespace ludrix
