/*
 * Drives the label window through a headless harness, as a user would with clicks and keys, and
 * compares the bytes of Labels.prt, the lists and the message boxes with what is expected. The
 * fixture's league and directory come from ReportFixture; a test stores its players and settings
 * first, then opens the window, because the window reads the names and the column count while it
 * loads. Expected files are spelled out line by line with pad and crlf, except for the long list,
 * whose file is built a second way. The later tests cover refusals and write errors, where the old
 * file and the choice must both survive.
 */
#include "labels/labels_form.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/files.h"
#include "labels/label_sheet.h"
#include "platform/ui/headless.h"
#include "testing/report_fixture.h"
#include "testing/test_league.h"

namespace ludrix {
namespace {

using testing::crlf;

// Cuts as well as fills, so the result is exactly width bytes long. It counts bytes, not
// characters, and so suits plain ASCII text.
std::string pad(const std::string& s, std::size_t width) {
    std::string r = s.substr(0, width);
    r.resize(width, ' ');
    return r;
}

class LabelsWindow : public ::testing::Test, public testing::ReportFixture {
protected:
    // Call this before open(): the list of players is filled when the form loads, and a player
    // stored later would not show in it. The default city, state and zip give the line
    // "SPRINGFIELD IL 62701" seen in many expected labels.
    void person(int id, const std::string& name, int team, const std::string& address1,
                const std::string& address2, const std::string& city = "Springfield",
                const std::string& state = "IL", const std::string& zip = "62701") {
        db::PlayerRecord p;
        p.ID = static_cast<int16_t>(id);
        p.Name = name;
        p.Team = static_cast<int16_t>(team);
        p.Address1 = address1;
        p.Address2 = address2;
        p.City = city;
        p.State = state;
        p.ZipCode = zip;
        putPlayer(p);
    }

    void open() {
        form = std::make_unique<LabelsForm>(h.rt, league);
        form->show();
        h.runUntilIdle();
    }

    // Chooses a player as the user does: selects him and presses Enter in the list.
    void choose(const std::string& name) {
        ui::ListBox& list = form->LstPlayers;
        for (int i = 0; i < list.listCount(); ++i) {
            // List entries are as wide as the stored field, 30 characters, so they are trimmed
            // before the comparison with a short name.
            if (db::Text<30>(list.list(i)).trimmed() == name) {
                // The key press goes to the active control, so the list needs the focus before
                // Return is sent.
                list.setFocus();
                list.setListIndex(i);
                h.press(ui::key::Return);
                h.runUntilIdle();
                return;
            }
        }
        FAIL() << name << " is not in the list";
    }

    void generate() {
        h.click(form->CmdGenerate);
        h.runUntilIdle();
    }

    // The chosen names in list order, trimmed so that tests can compare them with short literals.
    std::vector<std::string> included() const {
        std::vector<std::string> names;
        for (int i = 0; i < form->LstIncluded.listCount(); ++i)
            names.push_back(db::Text<30>(form->LstIncluded.list(i)).trimmed());
        return names;
    }

    // Declared before form, so that it is destroyed after it: the form holds a reference to the
    // runtime inside h.
    ui::Harness h;
    std::unique_ptr<LabelsForm> form;
};

TEST_F(LabelsWindow, OpensWithEveryPlayerAndTheColumnCountAsTestLabels) {
    person(2, "Baker, Bob", 1, "", "");
    person(1, "Adams, Al", 0, "", "");
    league.config.buf.LabelColumns = 3;
    open();
    ASSERT_EQ(form->LstPlayers.listCount(), 2);
    EXPECT_EQ(form->LstPlayers.list(0), pad("Adams, Al", 30));  // as stored, name order
    EXPECT_EQ(form->LstPlayers.list(1), pad("Baker, Bob", 30));
    // The text has a leading blank because number-to-text keeps a place for the sign of a number
    // that is not negative.
    EXPECT_EQ(form->TxtTestLabels.text(), " 3");
    EXPECT_EQ(form->LstIncluded.listCount(), 0);
}

// The defaults are one column of labels, 40 characters wide and six lines high. Each block below
// therefore has six lines: a label of four lines is followed by two blank ones, one of three by
// three and one of two by four. Empty address lines are left out, not printed as gaps.
TEST_F(LabelsWindow, DefaultsWithOneTestLabelThenOneBlockPerPlayer) {
    person(1, "Adams, Al", 1, "12 Elm St", "Apt 3");
    person(2, "Baker, Bob", 1, "4 Oak Rd", "", "Shelbyville", "il", "62565-1234");
    person(3, "Carter, Cy", 0, "", "", "Ogdenville", "IL", "");
    open();
    h.doubleClickItem(form->LstPlayers, 0);
    h.doubleClickItem(form->LstPlayers, 1);
    h.doubleClickItem(form->LstPlayers, 2);
    h.runUntilIdle();
    ASSERT_EQ(included(), (std::vector<std::string>{"Adams, Al", "Baker, Bob", "Carter, Cy"}));
    generate();
    const std::string blank(40, ' ');
    EXPECT_EQ(dir.read("Labels.prt"),
              crlf({pad("|--- Test Label Line 1 ---|", 40), pad("|--- Test Label Line 2 ---|", 40),
                    pad("|--- Test Label Line 3 ---|", 40), pad("|--- Test Label Line 4 ---|", 40),
                    blank, blank,
                    // all four lines
                    pad("ADAMS, AL", 40), pad("12 ELM ST", 40), pad("APT 3", 40),
                    pad("SPRINGFIELD IL 62701", 40), blank, blank,
                    // no Address2: three lines
                    pad("BAKER, BOB", 40), pad("4 OAK RD", 40),
                    pad("SHELBYVILLE IL 62565-1234", 40), blank, blank, blank,
                    // no address at all: two lines
                    pad("CARTER, CY", 40), pad("OGDENVILLE IL", 40), blank, blank, blank, blank}));
    EXPECT_EQ(form->LstIncluded.listCount(), 0);
    EXPECT_EQ(h.rt.activeControl(), &form->LstPlayers);
    EXPECT_TRUE(h.messages().empty());
}

// Seven labels in rows of three make 3 + 3 + 1, so the last row is written although two of its
// places are empty. With six lines to a label that is 18 lines of 120 characters.
TEST_F(LabelsWindow, ThreeColumnsAndSevenPlayersGiveThreeRowsTheLastWithOneLabel) {
    const char* names[] = {"Ann", "Ben", "Cal", "Dot", "Eve", "Fay", "Gus"};
    for (int i = 0; i < 7; ++i)
        person(i + 1, names[i], 1, "", "", "Town", "ST", "0000" + std::to_string(i + 1));
    league.config.buf.LabelColumns = 3;
    open();
    form->TxtTestLabels.setText("0");
    h.click(form->CmdAll);
    h.runUntilIdle();
    generate();
    auto cells = [](std::initializer_list<std::string> texts) {
        std::string line;
        for (const std::string& t : texts) line += pad(t, 40);
        // The second pad fills the row to three cells, so a row with one label, or with none,
        // still has its full 120 characters.
        return pad(line, 120);
    };
    const std::string blank = cells({});
    EXPECT_EQ(dir.read("Labels.prt"),
              crlf({cells({"ANN", "BEN", "CAL"}),
                    cells({"TOWN ST 00001", "TOWN ST 00002", "TOWN ST 00003"}), blank, blank, blank,
                    blank,  //
                    cells({"DOT", "EVE", "FAY"}),
                    cells({"TOWN ST 00004", "TOWN ST 00005", "TOWN ST 00006"}), blank, blank, blank,
                    blank,  //
                    cells({"GUS"}), cells({"TOWN ST 00007"}), blank, blank, blank, blank}));
}

TEST_F(LabelsWindow, LabelLengthTwentyCutsTheTestLines) {
    league.config.buf.LabelLength = 20;
    open();
    form->TxtTestLabels.setText("2.5");  // rounds up: three test labels
    generate();
    const std::string blank(20, ' ');
    // "|--- Test Label Line 1 ---|" cut to 20 characters is "|--- Test Label Line".
    const std::string one = crlf({"|--- Test Label Line", "|--- Test Label Line",
                                  "|--- Test Label Line", "|--- Test Label Line", blank, blank});
    EXPECT_EQ(dir.read("Labels.prt"), one + one + one);
}

TEST_F(LabelsWindow, GroupButtonsAppendAndKeepDuplicates) {
    person(1, "Adams, Al", 1, "", "");
    person(2, "Baker, Bob", 0, "", "");
    person(3, "Carter, Cy", 2, "", "");
    open();
    choose("Baker, Bob");
    choose("Baker, Bob");
    h.click(form->CmdRegulars);
    h.click(form->CmdAll);
    h.click(form->CmdSubs);
    h.runUntilIdle();
    // Two single choices, then two regulars, then all three players, then the one substitute: 2 +
    // 2 + 3 + 1 = 8 names. Each group is in name order, but the groups follow one another in the
    // order of the clicks.
    EXPECT_EQ(included(),
              (std::vector<std::string>{"Baker, Bob", "Baker, Bob", "Adams, Al", "Carter, Cy",
                                        "Adams, Al", "Baker, Bob", "Carter, Cy", "Baker, Bob"}));
    // Double click (or Enter) in the chosen list takes a name out again.
    h.doubleClickItem(form->LstIncluded, 1);
    h.runUntilIdle();
    EXPECT_EQ(included().size(), 7u);
    form->TxtTestLabels.setText("0");
    generate();
    const std::string blank(40, ' ');
    auto label = [&](const std::string& name) {
        return crlf({pad(name, 40), pad("SPRINGFIELD IL 62701", 40), blank, blank, blank, blank});
    };
    EXPECT_EQ(dir.read("Labels.prt"),
              label("BAKER, BOB") + label("ADAMS, AL") + label("CARTER, CY") + label("ADAMS, AL") +
                  label("BAKER, BOB") + label("CARTER, CY") + label("BAKER, BOB"));
}

TEST_F(LabelsWindow, EmptyListAndNoTestLabelsWriteAnEmptyFile) {
    // Neither an empty text nor letters nor a negative number is refused. They give no test
    // labels, just as 0 does, and the old labels are still replaced by an empty file.
    for (const char* count : {"0", "", "-2", "abc"}) {
        SCOPED_TRACE(count);
        dir.write("Labels.prt", "old labels\r\n");
        open();
        form->TxtTestLabels.setText(count);
        generate();
        EXPECT_TRUE(std::filesystem::exists("Labels.prt"));
        EXPECT_EQ(dir.read("Labels.prt"), "");
        // Without this the next open() would build its new form while the old one was still alive.
        form.reset();
    }
}

TEST_F(LabelsWindow, ANameThatIsNoLongerAPlayerIsSkipped) {
    person(1, "Adams, Al", 1, "", "");
    person(2, "Baker, Bob", 1, "", "");
    open();
    choose("Adams, Al");
    choose("Baker, Bob");
    // The player is deleted after being chosen, so the list holds a name with no record behind it.
    // Generating must pass over it without a message and without leaving an empty label in its
    // place.
    league.player.setIndex("IdIndex");
    league.player.seekEqual({1LL});
    league.player.remove();
    form->TxtTestLabels.setText("0");
    generate();
    const std::string blank(40, ' ');
    EXPECT_EQ(dir.read("Labels.prt"), crlf({pad("BAKER, BOB", 40), pad("SPRINGFIELD IL 62701", 40),
                                            blank, blank, blank, blank}));
    EXPECT_TRUE(h.messages().empty());
}

// A list longer than a few hundred names is served by one walk of the players: the labels
// are still those of the names in the list's order, duplicates and all, without a name
// that is no longer a player's, and the last one's player is left in the buffer.
TEST_F(LabelsWindow, ALongListGivesTheLabelsOfItsNamesInItsOrder) {
    // The names run from "Player 999" down to "Player 700", so name order is the reverse of the
    // order of the IDs. Every third player has team 0, which leaves 200 regulars; with all 300
    // players that makes the 500 names checked below.
    for (int id = 1; id <= 300; ++id) {
        person(id, "Player " + std::to_string(1000 - id), id % 3, id % 2 ? "1 Elm St" : "",
               id % 5 ? "" : "Apt " + std::to_string(id), "Town" + std::to_string(id % 7));
    }
    open();
    h.click(form->CmdAll);
    h.click(form->CmdRegulars);
    h.runUntilIdle();
    const std::vector<std::string> names = included();
    ASSERT_EQ(names.size(), 500u);
    // Player 7 is on team 1 and so stands in the list twice, once from each button. Both entries
    // must drop out, leaving 498 labels.
    league.player.setIndex("IdIndex");
    league.player.seekEqual({7LL});
    league.player.remove();
    form->TxtTestLabels.setText("0");
    generate();
    // The expected text is built from a map of the remaining players by name, one lookup for each
    // list entry, so it does not depend on how playerLabels finds its records.
    std::map<std::string, db::PlayerRecord> byName;
    for (const auto& p : testing::storedRecords(league.player)) byName[p.Name.trimmed()] = p;
    std::string expected;
    LabelSheet sheet(LabelSettings{},
                     [&](std::string_view line) { expected += std::string(line) + "\r\n"; });
    for (const std::string& name : names)
        if (byName.count(name)) sheet.addLabel(playerLabel(byName.at(name)));
    sheet.finish();
    EXPECT_EQ(dir.read("Labels.prt"), expected);
    EXPECT_EQ(league.player.buf.Name.trimmed(), names.back());
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(LabelsWindow, AccentedLettersWithACapitalAreWrittenInCapitals) {
    // Names in PC text: u umlaut 0x81, e acute 0x82, a acute 0xA0 (no capital), n tilde 0xA4.
    person(1,
           "Greta H\x81"
           "bner",
           1, "", "");
    person(2,
           "\x82"
           "mile Faure",
           1, "", "");
    person(3,
           "Jos\x82 Ib\xA0\xA4"
           "ez",
           1, "", "");
    open();
    choose(
        "Greta H\x81"
        "bner");
    choose(
        "\x82"
        "mile Faure");
    choose(
        "Jos\x82 Ib\xA0\xA4"
        "ez");
    form->TxtTestLabels.setText("0");
    generate();
    const std::string blank(40, ' '), city = pad("SPRINGFIELD IL 62701", 40);
    // Padding goes by the number of characters, given by hand, because an accented letter takes
    // two bytes in UTF-8 and pad() would count both.
    auto utf8Padded = [](const std::string& utf8, std::size_t characters) {
        return utf8 + std::string(40 - characters, ' ');
    };
    EXPECT_EQ(
        dir.read("Labels.prt"),
        crlf({utf8Padded("GRETA H\u00DCBNER", 12), city, blank, blank, blank, blank,
              utf8Padded("\u00C9MILE FAURE", 11), city, blank, blank, blank, blank,
              utf8Padded("JOS\u00C9 IB\u00E1\u00D1EZ", 11), city, blank, blank, blank, blank}));
}

TEST_F(LabelsWindow, SettingsWithoutRoomAreRefusedAndNothingIsWritten) {
    struct Case {
        int lines, columns, length;
        const char* testLabels;
        const char* mentions;
    } cases[] = {
        {3, 1, 40, "1", "Label Lines is 3"},  // a test label has four lines
        {2, 1, 40, "0", "Label Lines is 2"},  // Adams's label has three
        {6, 0, 40, "1", "Label Columns is 0"}, {6, 1, 0, "1", "Label Length is 0"},
        {6, 1, 40, "40000", "Test Labels"},
    };
    person(1, "Adams, Al", 1, "12 Elm St", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        dir.write("Labels.prt", "old labels\r\n");
        league.config.buf.LabelLines = static_cast<int16_t>(c.lines);
        league.config.buf.LabelColumns = static_cast<int16_t>(c.columns);
        league.config.buf.LabelLength = static_cast<int16_t>(c.length);
        open();
        choose("Adams, Al");
        form->TxtTestLabels.setText(c.testLabels);
        // generate() is not used here, since the answer to the message box has to be given between
        // the click and the run.
        h.click(form->CmdGenerate);
        h.answer(ui::kOk);
        h.runUntilIdle();
        ASSERT_EQ(h.messages().size(), 1u);
        EXPECT_NE(h.messages()[0].find(c.mentions), std::string::npos) << h.messages()[0];
        EXPECT_EQ(dir.read("Labels.prt"), "old labels\r\n");
        EXPECT_EQ(included(), std::vector<std::string>{"Adams, Al"});  // the choice is kept
        // Empties the record of messages, so that the next case can again expect exactly one.
        h.rt.clearDialogLog();
        form.reset();
    }
}

TEST_F(LabelsWindow, AFileThatCannotBeWrittenIsReportedAndTheChoiceKept) {
    person(1, "Adams, Al", 1, "", "");
    // A directory with the file's name cannot be replaced by a file, which makes the writing fail
    // without touching any permissions.
    std::filesystem::create_directory("Labels.prt");
    open();
    choose("Adams, Al");
    h.click(form->CmdGenerate);
    h.answer(ui::kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_NE(h.messages()[0].find("Labels.prt"), std::string::npos) << h.messages()[0];
    EXPECT_EQ(included(), std::vector<std::string>{"Adams, Al"});
}

TEST_F(LabelsWindow, LabelsCutShortLeaveTheOldFileWhole) {
    person(1, "Adams, Al", 1, "12 Elm St", "");
    dir.write("Labels.prt", "old labels\r\n");
    open();
    choose("Adams, Al");
    form->TxtTestLabels.setText("20");  // 20 test labels of 6 lines: far above the limit
    // Going over the size limit sends SIGXFSZ, which by default ends the process. While it is
    // ignored, the write fails with an error instead, and the form can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    // Each line takes 42 bytes with its line end, so the 20 test labels alone need 20 * 6 * 42 =
    // 5040 bytes and the writing must stop partway.
    limited.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limited);
    h.click(form->CmdGenerate);
    h.answer(ui::kOk);
    h.runUntilIdle();
    // The limit and the signal are put back before the first ASSERT, because a failing ASSERT
    // returns at once and would leave them in force for the tests after it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_NE(h.messages()[0].find("Labels.prt"), std::string::npos) << h.messages()[0];
    EXPECT_EQ(dir.read("Labels.prt"), "old labels\r\n");
    // No file with a leading dot is left, so the partly written labels were cleaned up too.
    EXPECT_EQ(files::list(".*"), std::vector<std::string>{});
    EXPECT_EQ(included(), std::vector<std::string>{"Adams, Al"});
}

TEST_F(LabelsWindow, ExitClosesTheWindow) {
    open();
    h.click(form->CmdExit);
    h.runUntilIdle();
    EXPECT_FALSE(form->loaded());
}

}  // namespace
}  // namespace ludrix
