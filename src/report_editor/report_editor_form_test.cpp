/*
 * Drives the form on a headless screen: names are typed, buttons clicked and dialog answers
 * queued, and the results are read from the editor text, the message log, the focus and the files
 * on disk. EditWindow gives a test a new temporary folder, harness and shown form, in that order.
 * The dialog log grows through a test, so loops that compare messages clear it before each round.
 * Printing is tested in two ways: with a script named in LUDRIX_PRINTER, which runs a real
 * process, or with a function in sendToPrinter, which can look at the screen and the keys during
 * the wait.
 */
#include "report_editor/report_editor_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Environment variables belong to the whole process, so the destructor takes back the printer a
// test has set. name() and click() end by running the event loop until it is idle, so a test sees
// the finished result of what it typed or clicked.
class EditWindow : public ::testing::Test {
protected:
    EditWindow() {
        form = std::make_unique<ReportEditorForm>(h.rt);
        form->show();
        h.runUntilIdle();
    }
    ~EditWindow() override { unsetenv("LUDRIX_PRINTER"); }

    // Types a name into the name box (replacing what it held) and leaves the focus there.
    void name(std::string_view text) {
        form->TxtFileSelect.setText("");
        form->TxtFileSelect.setFocus();
        h.type(text);
        h.runUntilIdle();
    }
    // Clicks a button, answering the dialogs it shows in turn.
    void click(ui::CommandButton& b, std::initializer_list<int> answers = {}) {
        // The answers must be given in the order in which the boxes appear, and before the loop
        // runs on into them.
        h.click(b);
        for (int a : answers) h.answer(a);
        h.runUntilIdle();
    }
    Strings items() const { return form->File1.items(); }
    // Needs at least one dialog in the log; back() on an empty list is undefined.
    const ui::Runtime::DialogRecord& lastDialog() const { return h.dialogs().back(); }
    // An executable script in the test's folder, given as the printer; it writes what it
    // is sent to printed.txt.
    void usePrinter(const std::string& body) {
        // The path becomes the whole command, so the script gets no arguments, not even the file
        // name as a title.
        dir.write("fakeprinter", "#!/bin/sh\n" + body);
        const std::string path = (dir.path() / "fakeprinter").string();
        chmod(path.c_str(), 0755);
        setenv("LUDRIX_PRINTER", path.c_str(), 1);
    }

    testing::TempDir dir;  // before the form: its file list reads the current directory
    // Declared before the form, which uses its runtime: members are destroyed in reverse, so the
    // form goes first.
    ui::Harness h;
    std::unique_ptr<ReportEditorForm> form;
};

TEST_F(EditWindow, Layout) {
    EXPECT_EQ(form->caption(), "Edit");
    EXPECT_EQ(form->top(), 1);
    EXPECT_EQ(form->left(), 0);
    EXPECT_EQ(form->height(), 24);
    EXPECT_EQ(form->width(), 80);
    EXPECT_TRUE(form->TxtWindow.multiLine);
    struct Expected {
        const ui::Control& c;
        std::string caption;
        int top, left, height, width, tab;
    };
    // The numbers are top, left, height, width and tab position. The empty captions are not
    // compared; only command buttons are checked for one.
    const Expected table[] = {
        {form->TxtWindow, "", 1, 0, 14, 78, 0},        {form->File1, "", 16, 1, 6, 19, 1},
        {form->TxtFileSelect, "", 16, 23, 3, 18, 2},   {form->CmdPrint, "&Print", 16, 44, 3, 8, 6},
        {form->CmdDelete, "&Delete", 16, 53, 3, 9, 9}, {form->CmdExit, "E&xit", 16, 65, 3, 8, 5},
        {form->CmdClear, "&Clear", 19, 23, 3, 8, 8},   {form->CmdLoad, "&Load", 19, 33, 3, 8, 3},
        {form->CmdAdd, "&Add", 19, 44, 3, 8, 7},       {form->CmdSave, "&Save", 19, 53, 3, 9, 4},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.c.name());
        EXPECT_EQ(e.c.top(), e.top);
        EXPECT_EQ(e.c.left(), e.left);
        EXPECT_EQ(e.c.height(), e.height);
        EXPECT_EQ(e.c.width(), e.width);
        EXPECT_EQ(e.c.tabIndex(), e.tab);
        if (auto* b = dynamic_cast<const ui::CommandButton*>(&e.c)) {
            EXPECT_EQ(b->caption(), e.caption);
        }
    }
}

TEST(EditWindowOpen, ListsReportFilesWithoutRegardToCase) {
    testing::TempDir dir;
    dir.write("Teams.Prt", "t");
    dir.write("stats.prt", "s");
    dir.write("notes.txt", "n");
    ui::Harness h;
    ReportEditorForm form(h.rt);
    form.show();
    h.runUntilIdle();
    EXPECT_EQ(form.File1.pattern(), "*.prt");
    ASSERT_EQ(form.File1.listCount(), 2);
    // The order ignores case as well: by byte values the capital T of Teams.Prt would come before
    // the s of stats.prt.
    EXPECT_EQ(form.File1.list(0), "stats.prt");
    EXPECT_EQ(form.File1.list(1), "Teams.Prt");
}

TEST_F(EditWindow, LoadsUtf8AndPcFilesAlike) {
    // "Straße ½" in UTF-8 and in PC bytes (225 and 171) both show as the PC characters.
    dir.write("utf8.prt",
              "Stra\xC3\x9F"
              "e \xC2\xBD\r\nend\r\n");
    // The literal is split after \xE1 because the next letter, e, is a hexadecimal digit and would
    // be read as part of the escape.
    dir.write("pc.prt",
              "Stra\xE1"
              "e \xAB\r\nend\r\n");
    for (const char* file : {"utf8.prt", "pc.prt"}) {
        name(file);
        click(form->CmdLoad);
        // Both files must give the same bytes: ß arrives as C3 9F or E1 and ends as E1, ½ arrives
        // as C2 BD or AB and ends as AB.
        EXPECT_EQ(form->TxtWindow.text(),
                  "Stra\xE1"
                  "e \xAB\r\nend\r\n")
            << file;
        EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);
    }
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(EditWindow, PageBreakBeforeHeadingLoadsAndSavesBack) {
    dir.write("Teams.Prt", "\fTeam Standings\r\nline\r\n");
    name("teams.prt");  // found without regard to case
    click(form->CmdLoad);
    EXPECT_EQ(form->TxtWindow.text(), "[New Page]\r\nTeam Standings\r\nline\r\n");
    click(form->CmdSave, {ui::kYes});
    // The question shows the name as typed, while the file replaced is the one on disk, Teams.Prt.
    EXPECT_EQ(lastDialog().text, "Replace teams.prt");
    // The round trip is not byte for byte: the form feed started the heading's line and now stands
    // on a line of its own.
    EXPECT_EQ(dir.read("Teams.Prt"), "\f\r\nTeam Standings\r\nline\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "teams.prt"));  // the existing file was replaced
}

TEST_F(EditWindow, FormFeedInsideALineLoadsAndAddsAsThreeLines) {
    dir.write("ff.prt", "abc\fdef");
    name("ff.prt");
    click(form->CmdLoad);
    // The form feed splits the line in two around the page-break line, and the unfinished last
    // line gets a line end. Add can therefore append the file again without joining two lines.
    EXPECT_EQ(form->TxtWindow.text(), "abc\r\n[New Page]\r\ndef\r\n");
    click(form->CmdAdd);
    EXPECT_EQ(form->TxtWindow.text(), "abc\r\n[New Page]\r\ndef\r\nabc\r\n[New Page]\r\ndef\r\n");
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(EditWindow, SizeLimitOfLoad) {
    // The limit counts bytes in the file, not characters in the editor: 30000 bytes are accepted
    // although the text becomes 30002 characters with its added line end, and one byte more is
    // refused.
    dir.write("exact.prt", std::string(30000, 'x'));
    dir.write("over.prt", std::string(30001, 'x'));
    name("exact.prt");
    click(form->CmdLoad);
    EXPECT_EQ(form->TxtWindow.text(), std::string(30000, 'x') + "\r\n");
    EXPECT_TRUE(h.dialogs().empty());

    name("over.prt");
    click(form->CmdLoad, {ui::kOk});
    EXPECT_EQ(h.messages(), Strings{"File Too Big For This Editor.  Sorry"});
    // The text of exact.prt is gone although nothing was loaded, since Load empties the editor
    // before it looks at the file.
    EXPECT_EQ(form->TxtWindow.text(), "");
    EXPECT_EQ(h.rt.activeControl(), &form->CmdLoad);  // the focus is not moved
}

TEST_F(EditWindow, AddHasNoFileLimitButKeepsTheTextWithinItsOwn) {
    // Longer than Load would accept, but within what Add has room for.
    dir.write("big.prt", std::string(40000, 'y'));
    dir.write("small.prt", "12345678\r\n");
    form->TxtWindow.setText("start\r\n");
    name("big.prt");
    click(form->CmdAdd);
    EXPECT_EQ(form->TxtWindow.text(), "start\r\n" + std::string(40000, 'y') + "\r\n");

    // Leaves room for 5 characters. Add then accepts files up to 15 bytes, so the 10 bytes of
    // small.prt pass that first test and are refused by the second, which compares 10 converted
    // characters with 5.
    const std::string nearlyFull(ReportEditorForm::kMaxText - 5, 'z');
    form->TxtWindow.setText(nearlyFull);
    name("small.prt");
    click(form->CmdAdd, {ui::kOk});
    EXPECT_EQ(h.messages(), Strings{"File Too Big For This Editor.  Sorry"});
    EXPECT_EQ(form->TxtWindow.text(), nearlyFull);
}

TEST_F(EditWindow, PatternInTheNameBoxListsTheMatchingFiles) {
    dir.write("Round.Prt", "r");
    dir.write("1.buf", "b");
    dir.write("2.buf", "b");
    name("*.BUF");
    // Leaving the box is what hands the pattern to the list; typing alone does not.
    h.press(ui::key::Tab);  // leaves the box
    h.runUntilIdle();
    EXPECT_EQ(items(), (Strings{"1.buf", "2.buf"}));

    name("*.prt");
    // Some text is put in first to show that Load empties the editor even when it only lists.
    form->TxtWindow.setText("kept?");
    click(form->CmdLoad);  // lists, loads nothing
    EXPECT_EQ(items(), Strings{"Round.Prt"});
    EXPECT_EQ(form->TxtWindow.text(), "");
    click(form->CmdAdd);  // the same for Add, which keeps the text
    EXPECT_EQ(form->TxtWindow.text(), "");
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(EditWindow, LoadAndAddRefusals) {
    dir.write("a.prt", "a\r\n");
    struct Case {
        const char* what;
        ui::CommandButton& button;
        std::string name, message, textAfter;
    };
    // "?.prt" matches a.prt, so it is not reported as missing; but no file bears that very name,
    // and the refusal comes from the failed length.
    const Case cases[] = {
        {"Load without name", form->CmdLoad, "", "No File Entered.", ""},
        {"Load of a missing file", form->CmdLoad, "missing.prt", "File Not Found", ""},
        {"Load outside the folder", form->CmdLoad, "../a.prt", "Invalid File Designation", ""},
        {"Load of a pattern with ?", form->CmdLoad, "?.prt", "Invalid File Designation", ""},
        {"Add without name", form->CmdAdd, "", "No File Entered.", "before\r\n"},
        {"Add of a missing file", form->CmdAdd, "missing.prt", "File Not Found", "before\r\n"},
        {"Add outside the folder", form->CmdAdd, "/etc/passwd", "Invalid File Designation",
         "before\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.rt.clearDialogLog();
        // Text in the editor tells the two buttons apart: a refused Load leaves it empty, a
        // refused Add keeps it.
        form->TxtWindow.setText("before\r\n");
        name(c.name);
        click(c.button, {ui::kOk});
        EXPECT_EQ(h.messages(), Strings{c.message});
        EXPECT_EQ(form->TxtWindow.text(), c.textAfter);
        EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);
    }
}

TEST_F(EditWindow, SaveWritesCrLfLinesAsUtf8AndLeavesTheText) {
    const std::string text =
        "Stra\xE1"
        "e\r\n[New Page]\r\nlast line";
    form->TxtWindow.setText(text);
    name("  new.prt ");  // blanks around the name are not part of it
    click(form->CmdSave);
    EXPECT_TRUE(h.dialogs().empty());  // a new file: no question
    // The last line gets the CR LF it lacked, the page-break line becomes a form feed with a line
    // end of its own, and E1 becomes the two bytes C3 9F.
    const std::string expected =
        "Stra\xC3\x9F"
        "e\r\n\f\r\nlast line\r\n";
    EXPECT_EQ(dir.read("new.prt"), expected);
    EXPECT_EQ(form->TxtWindow.text(), text);
    EXPECT_EQ(items(), Strings{"new.prt"});  // the list is refreshed
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);

    // Saving again asks, and writes the same file.
    click(form->CmdSave, {ui::kYes});
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(lastDialog().text, "Replace new.prt");
    EXPECT_EQ(lastDialog().title, "File Exists");
    EXPECT_EQ(lastDialog().buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_EQ(dir.read("new.prt"), expected);

    // Anything but Yes writes nothing.
    form->TxtWindow.setText("changed");
    click(form->CmdSave, {ui::kNo});
    EXPECT_EQ(dir.read("new.prt"), expected);
}

TEST_F(EditWindow, SaveRefusals) {
    // The folder exists, so only the check of the name can stop a file from being made in it.
    fs::create_directory(dir.path() / "sub");
    struct Case {
        const char* what;
        std::string name, message;
        std::vector<int> answers;
    };
    const Case cases[] = {
        {"no name", "", "File Not Found", {ui::kOk}},
        {"outside the folder", "sub/x.prt", "Invalid File Designation", {ui::kOk}},
        {"a pattern", "*.prt", "Invalid File Designation", {ui::kOk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.rt.clearDialogLog();
        form->TxtWindow.setText("text\r\n");
        name(c.name);
        // Done by hand because click() takes an initializer list, and the answers are held in a
        // vector.
        h.click(form->CmdSave);
        for (int a : c.answers) h.answer(a);
        h.runUntilIdle();
        EXPECT_EQ(h.messages(), Strings{c.message});
        EXPECT_EQ(form->TxtWindow.text(), "text\r\n");
    }
    EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
    EXPECT_FALSE(fs::exists(dir.path() / "*.prt"));
}

TEST_F(EditWindow, FailedWriteIsReportedAndLosesNothing) {
    // A folder of that name cannot be replaced by a file, not even by root.
    fs::create_directory(dir.path() / "out.prt");
    form->TxtWindow.setText("precious\r\n");
    name("out.prt");
    // A folder counts as existing, so the question comes first; the write then fails, and the
    // second answer closes its message.
    click(form->CmdSave, {ui::kYes, ui::kOk});
    EXPECT_EQ(h.messages(), (Strings{"Replace out.prt", "Invalid File Designation"}));
    EXPECT_EQ(form->TxtWindow.text(), "precious\r\n");
    EXPECT_TRUE(fs::is_directory(dir.path() / "out.prt"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST_F(EditWindow, DeleteAsksOnceAndDeletesEveryMatch) {
    for (const char* f : {"Round.Prt", "stats.prt", "1.buf", "keep.txt"}) dir.write(f, "x");
    name("*.prt");
    click(form->CmdDelete, {ui::kNo});
    EXPECT_EQ(h.messages(), Strings{"Do you Really Want To Delete *.prt?"});
    EXPECT_EQ(lastDialog().title, "Double Check");
    EXPECT_EQ(lastDialog().buttons, ui::kYesNo | ui::kDefaultButton2);
    EXPECT_TRUE(fs::exists(dir.path() / "Round.Prt"));

    click(form->CmdDelete, {ui::kYes});
    // One box for each click, although two files match; the first click was answered No.
    EXPECT_EQ(h.dialogs().size(), 2u);
    EXPECT_FALSE(fs::exists(dir.path() / "Round.Prt"));
    EXPECT_FALSE(fs::exists(dir.path() / "stats.prt"));
    EXPECT_TRUE(fs::exists(dir.path() / "1.buf"));
    EXPECT_TRUE(fs::exists(dir.path() / "keep.txt"));
    EXPECT_EQ(items(), Strings{});
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);
}

TEST_F(EditWindow, DeleteOfOneFileByItsName) {
    dir.write("Teams.Prt", "x");
    dir.write("other.prt", "x");
    name("TEAMS.PRT");
    click(form->CmdDelete, {ui::kYes});
    // Names the file as typed, not as it is spelled on disk.
    EXPECT_EQ(h.messages(), Strings{"Do you Really Want To Delete TEAMS.PRT?"});
    EXPECT_FALSE(fs::exists(dir.path() / "Teams.Prt"));
    EXPECT_EQ(items(), Strings{"other.prt"});
}

TEST_F(EditWindow, SweepingDeletesAreRefusedOutright) {
    for (const char* f : {"1.buf", "a.prt", "ludrix.mdb"}) dir.write(f, "x");
    // Two rules are met here: "*.*" or "*.buf" anywhere in the name, in any case, and names made
    // of stars alone.
    for (const char* pattern : {"*.*", "*.BUF", "*.buf", "x*.*", "*", "**"}) {
        SCOPED_TRACE(pattern);
        h.rt.clearDialogLog();
        name(pattern);
        click(form->CmdDelete, {ui::kOk});
        EXPECT_EQ(h.messages(),
                  Strings{"I'm sorry, I don't want the responsibility for deleting all that!"});
        EXPECT_EQ(h.rt.activeControl(), &form->CmdDelete);  // the focus is not moved
    }
    EXPECT_TRUE(fs::exists(dir.path() / "1.buf"));
    EXPECT_TRUE(fs::exists(dir.path() / "a.prt"));
    EXPECT_TRUE(fs::exists(dir.path() / "ludrix.mdb"));
}

TEST_F(EditWindow, LeagueFilesAreNeverDeleted) {
    // Each kind of protected name has a real file here, so a delete that got through would be seen
    // after the loop.
    const char* league[] = {"ludrix.mdb",     "ludrix.mdb-journal", "ludrix.mdb-wal",
                            "ludrix.mdb-shm", "ludrix.mdb.restore", "1.buf",
                            "12.buf"};
    for (const char* f : league) dir.write(f, "x");
    dir.write("a.prt", "x");
    // Each name, in any case, and every pattern that takes one of them with other files.
    for (const char* n :
         {"ludrix.mdb", "LUDRIX.MDB", "Ludrix.Mdb-Journal", "ludrix.mdb-wal", "ludrix.mdb-shm",
          "ludrix.mdb.restore", "1.buf", "12.BUF", "*.mdb", "ludrix*", "?.buf", "1*", "*.mdb-*",
          "*.restore", "l*", "*b", "ludrix.mdb-wal "}) {
        SCOPED_TRACE(n);
        h.rt.clearDialogLog();
        // The last name ends in a blank, which fileName() takes off, so padding does not get past
        // the check.
        name(n);
        // The first answer is Yes, not OK: should the question ever appear, the deletion would go
        // ahead and the checks at the end would fail.
        click(form->CmdDelete, {ui::kYes, ui::kOk});
        EXPECT_EQ(h.messages(),
                  Strings{"I'm sorry, I don't want the responsibility for deleting all that!"});
    }
    for (const char* f : league) EXPECT_TRUE(fs::exists(dir.path() / f)) << f;
    EXPECT_TRUE(fs::exists(dir.path() / "a.prt"));  // refused whole: nothing is deleted
}

TEST_F(EditWindow, LeagueNamesThatAreNotThereAreRefusedToo) {
    // No journal exists now, but one may by the time the name is used.
    for (const char* n : {"ludrix.mdb-journal", "3.buf"}) {
        SCOPED_TRACE(n);
        h.rt.clearDialogLog();
        name(n);
        click(form->CmdDelete, {ui::kOk});
        EXPECT_EQ(h.messages(),
                  Strings{"I'm sorry, I don't want the responsibility for deleting all that!"});
    }
}

TEST_F(EditWindow, OtherNamesLikeTheLeaguesStillDelete) {
    // Near misses of the protected names: another extension, a letter before the number, no number
    // at all, and a longer extension.
    for (const char* f : {"ludrix.prt", "x1.buf", "buf.prt", "1.buffer"}) dir.write(f, "x");
    dir.write("ludrix.mdb", "league");
    for (const char* n : {"ludrix.prt", "x1.buf", "buf.prt", "1.buffer"}) {
        SCOPED_TRACE(n);
        h.rt.clearDialogLog();
        name(n);
        click(form->CmdDelete, {ui::kYes});
        EXPECT_EQ(h.messages(), Strings{std::string("Do you Really Want To Delete ") + n + "?"});
        EXPECT_FALSE(fs::exists(dir.path() / n));
    }
    EXPECT_EQ(dir.read("ludrix.mdb"), "league");
}

TEST_F(EditWindow, LeagueFilesAreNeverWrittenOver) {
    const char* league[] = {"ludrix.mdb",     "ludrix.mdb-journal", "ludrix.mdb-wal",
                            "ludrix.mdb-shm", "ludrix.mdb.restore", "7.buf"};
    for (const char* f : league) dir.write(f, "league");
    form->TxtWindow.setText("report\r\n");
    // 8.buf has no file, which shows that Save, too, goes by the name and not by what exists.
    for (const char* n : {"ludrix.mdb", "LUDRIX.MDB", "ludrix.MDB-journal", "ludrix.mdb-wal",
                          "ludrix.mdb-shm", "ludrix.mdb.restore", "7.buf", "7.BUF", "8.buf"}) {
        SCOPED_TRACE(n);
        h.rt.clearDialogLog();
        name(n);
        click(form->CmdSave, {ui::kYes, ui::kOk});
        EXPECT_EQ(h.messages(),
                  Strings{"I'm sorry, I don't want the responsibility for writing over that!"});
        // Unlike a refused Delete, a refused Save moves the focus to the editor.
        EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);
    }
    for (const char* f : league) EXPECT_EQ(dir.read(f), "league") << f;
    EXPECT_FALSE(fs::exists(dir.path() / "8.buf"));
    EXPECT_EQ(form->TxtWindow.text(), "report\r\n");
}

TEST_F(EditWindow, LoadShowsTheFileFromItsFirstLine) {
    std::string file;
    // Forty lines are more than the 14 rows of the box, so a box scrolled to the end would show
    // other lines.
    for (int i = 1; i <= 40; ++i) file += "report line " + std::to_string(i) + "   \r\n";
    dir.write("long.prt", file);
    form->TxtWindow.setText("something typed before");
    name("long.prt");
    click(form->CmdLoad);
    EXPECT_EQ(form->TxtWindow.selStart(), 0);
    EXPECT_EQ(form->TxtWindow.selLength(), 0);
    const auto r = form->TxtWindow.screenRect();
    EXPECT_EQ(h.screenRow(r.top).substr(r.left, 13), "report line 1");
    EXPECT_EQ(h.screenRow(r.top + 13).substr(r.left, 14), "report line 14");
}

TEST_F(EditWindow, DeleteOfNothingAsksNothingAndFails) {
    fs::create_directory(dir.path() / "sub");
    dir.write("sub/inner.prt", "x");
    // A name that matches nothing, no name, a folder, and paths with a slash: the first three give
    // an empty listing, the last two are never listed.
    for (const char* n : {"missing.prt", "", "sub", "sub/inner.prt", "../x.prt"}) {
        SCOPED_TRACE(n);
        h.rt.clearDialogLog();
        name(n);
        click(form->CmdDelete, {ui::kOk});
        EXPECT_EQ(h.messages(), Strings{"Invalid File Designation"});
    }
    EXPECT_TRUE(fs::exists(dir.path() / "sub/inner.prt"));
}

TEST_F(EditWindow, PrintSendsTheTextThroughThePrinterCommand) {
    usePrinter("cat > printed.txt\n");
    form->TxtWindow.setText("Page 1 \xAB\r\n[New Page]\r\nPage 2");
    name("stats.prt");  // required, though the editor text is what is printed
    click(form->CmdPrint);
    EXPECT_TRUE(h.dialogs().empty());
    // Print differs from Save: the form feed has no line end after it, and an unfinished last line
    // gets an extra CR before its CR LF.
    EXPECT_EQ(dir.read("printed.txt"), "Page 1 \xC2\xBD\r\n\fPage 2\r\r\n");
    EXPECT_EQ(form->TxtWindow.text(), "Page 1 \xAB\r\n[New Page]\r\nPage 2");
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);

    form->TxtWindow.setText("");
    // The name box still holds stats.prt, so an empty text is printed and not refused.
    click(form->CmdPrint);
    EXPECT_EQ(dir.read("printed.txt"), "\r\r\n");  // a lone CR and a line end
}

TEST_F(EditWindow, PrintNeedsAName) {
    usePrinter("cat > printed.txt\n");
    form->TxtWindow.setText("text");
    click(form->CmdPrint, {ui::kOk});
    EXPECT_EQ(h.messages(), Strings{"File Not Found"});
    EXPECT_FALSE(fs::exists(dir.path() / "printed.txt"));
}

TEST_F(EditWindow, PrinterFaultOffersRetryAndCancel) {
    // Fails the first time, prints the second.
    usePrinter("if [ -e tried ]; then cat > printed.txt; else touch tried; exit 1; fi\n");
    form->TxtWindow.setText("report");
    name("x.prt");
    click(form->CmdPrint, {ui::kRetry});
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(lastDialog().text, "     Printer Error\r\nfakeprinter ended with status 1");
    EXPECT_EQ(lastDialog().title, "Warning");
    EXPECT_EQ(lastDialog().buttons & 0xff, ui::kRetryCancel);
    EXPECT_EQ(dir.read("printed.txt"), "report\r\r\n");
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);
}

TEST_F(EditWindow, PrinterThatFailsOrIsMissingIsADeviceFault) {
    name("x.prt");
    for (const char* printer : {"failing", "missing"}) {
        SCOPED_TRACE(printer);
        h.rt.clearDialogLog();
        if (std::string(printer) == "failing")
            usePrinter("cat > /dev/null; exit 2\n");
        else
            setenv("LUDRIX_PRINTER", (dir.path() / "no-such-printer").c_str(), 1);
        // Retry, then Cancel: the fault comes up twice, and only Cancel ends the loop.
        click(form->CmdPrint, {ui::kRetry, ui::kCancel});
        const std::string box = std::string("     Printer Error\r\n") +
                                (std::string(printer) == "failing"
                                     ? "fakeprinter ended with status 2"
                                     : "Cannot start no-such-printer: No such file or directory");
        EXPECT_EQ(h.messages(), (Strings{box, box}));
        EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);
    }
}

TEST_F(EditWindow, PrintingShowsANoticeWhileTheCommandRuns) {
    form->TxtWindow.setText("report\r\n");
    name("stats.prt");
    std::vector<std::string> screenWhilePrinting;
    std::string title;
    form->sendToPrinter = [&](std::string_view t, std::string_view, const printer::Cancel&) {
        screenWhilePrinting = h.screenText();
        title = std::string(t);
        return printer::Outcome{true, {}};
    };
    click(form->CmdPrint);
    const auto shows = [](const std::vector<std::string>& screen) {
        return std::any_of(screen.begin(), screen.end(), [](const std::string& row) {
            return row.find("Printing...") != std::string::npos;
        });
    };
    EXPECT_TRUE(shows(screenWhilePrinting)) << "drawn before the wait";
    EXPECT_FALSE(shows(h.screenText())) << "gone afterwards";
    EXPECT_EQ(title, "stats.prt");
    EXPECT_TRUE(h.dialogs().empty());
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);
}

// Esc while "Printing..." shows ends the printer command and says so; other keys typed
// meanwhile wait for their turn when printing goes on.
TEST_F(EditWindow, EscCancelsPrintingAndOtherKeysWait) {
    form->TxtWindow.setText("report\r\n");
    name("x.prt");
    int asked = 0;
    form->sendToPrinter = [&](std::string_view, std::string_view, const printer::Cancel& cancel) {
        // The command's wait: asked again and again until the user ends it.
        printer::Outcome r(true);
        // The bound of 1000 keeps the test from hanging should Esc never be seen. asked grows once
        // per round, the cancelling one included, so a hit on the first look ends at 1.
        for (; asked < 1000 && r.printed; ++asked)
            if (cancel()) {
                r = printer::Outcome(false, "Printing cancelled");
                r.cancelled = true;
            }
        return r;
    };
    const ui::KeyInput esc{ui::key::Escape, 27, 0};
    // Esc arrives behind another key, so the look for it must not stop at the first key waiting.
    h.backend.arriving = {ui::KeyInput{'X', 'x', 0}, esc};
    click(form->CmdPrint, {ui::kOk});
    EXPECT_EQ(asked, 1) << "the first look saw the Esc";
    EXPECT_EQ(h.messages(), Strings{"Printing cancelled"});
    EXPECT_EQ(form->TxtWindow.text(), "report\r\n") << "type-ahead dropped, as after a fault";
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);

    // Not cancelled: the key typed while printing is typed after it.
    h.rt.clearDialogLog();
    form->sendToPrinter = [&](std::string_view, std::string_view, const printer::Cancel& cancel) {
        // Looks at the keys once, as a waiting command would; x is not Esc, so the outcome is
        // printed.
        return printer::Outcome(!cancel());
    };
    h.backend.arriving = {ui::KeyInput{'X', 'x', 0}};
    click(form->CmdPrint);
    EXPECT_TRUE(h.dialogs().empty());
    // The look for Esc left the x in the queue, and it is typed once the focus is back in the
    // editor.
    EXPECT_NE(form->TxtWindow.text().find('x'), std::string::npos) << form->TxtWindow.text();
}

// A job queued on a stopped queue is printed as far as the program goes, and said so.
TEST_F(EditWindow, AJobOnAStoppedQueueIsSaidSo) {
    form->TxtWindow.setText("report\r\n");
    name("x.prt");
    form->sendToPrinter = [](std::string_view, std::string_view, const printer::Cancel&) {
        printer::Outcome r(true);
        r.notice = "Queued on Office, which is stopped: Paper jam";
        return r;
    };
    // Printed, but with a notice: one box with OK and no offer to retry.
    click(form->CmdPrint, {ui::kOk});
    EXPECT_EQ(h.messages(), Strings{"Queued on Office, which is stopped: Paper jam"});
    EXPECT_EQ(lastDialog().buttons & 0xff, ui::kOkOnly);
}

TEST_F(EditWindow, PrinterErrorShowsTheSpoolersReason) {
    usePrinter(
        "cat > /dev/null\n"
        "echo 'lp: Error - The printer or class does not exist.' >&2\n"
        "echo 'more detail' >&2\nexit 1\n");
    form->TxtWindow.setText("report\r\n");
    name("x.prt");
    click(form->CmdPrint, {ui::kCancel});
    EXPECT_EQ(h.messages(), Strings{"     Printer Error\r\n"
                                    "lp: Error - The printer or class does not exist."});
    EXPECT_EQ(lastDialog().title, "Warning");
    EXPECT_EQ(lastDialog().buttons & 0xff, ui::kRetryCancel);
}

TEST_F(EditWindow, APrinterThatDoesNotAnswerIsAFaultAfterTheTimeout) {
    // The script reads nothing, but the few bytes sent fit in the pipe, so here the limit strikes
    // while waiting for the exit, not while writing.
    usePrinter("sleep 60\n");
    form->printTimeout = std::chrono::milliseconds(300);
    form->TxtWindow.setText("report\r\n");
    name("x.prt");
    const auto start = std::chrono::steady_clock::now();
    click(form->CmdPrint, {ui::kCancel});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(h.messages(),
              Strings{"     Printer Error\r\nfakeprinter did not answer within 300 ms"});
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);
}

TEST_F(EditWindow, TheDefaultPrinterIsLpWithTheNameAsTitle) {
    // An lp of our own, first on the path, that records its arguments and input.
    fs::create_directory(dir.path() / "bin");
    dir.write("bin/lp",
              "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > lp-args.txt\n"
              "cat > lp-input.txt\n");
    chmod((dir.path() / "bin/lp").c_str(), 0755);
    // The fixture restores only LUDRIX_PRINTER, so PATH is saved and put back by the test itself.
    // getenv gives null when it is unset.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((dir.path() / "bin").string() + ":" + oldPath).c_str(), 1);
    unsetenv("LUDRIX_PRINTER");
    form->TxtWindow.setText("Standings\r\n[New Page]\r\n");
    name("Teams.Prt");
    click(form->CmdPrint);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(h.dialogs().empty());
    EXPECT_EQ(dir.read("lp-args.txt"), "[-t]\n[Teams.Prt]\n[-o]\n[document-format=text/plain]\n");
    // The text ends in a finished line, so nothing follows the form feed.
    EXPECT_EQ(dir.read("lp-input.txt"), "Standings\r\n\f");
}

// Records, for each dropping of type-ahead, how many dialogs had been shown by then.
class DiscardLog : public ui::HeadlessBackend {
public:
    // Only records and drops nothing, so keys queued in advance still arrive. 99 marks a call made
    // before rt was set, a count the test does not expect.
    void discardInput() override { shownBefore.push_back(rt ? rt->dialogLog().size() : 99); }
    ui::Runtime* rt = nullptr;
    std::vector<size_t> shownBefore;
};

TEST(EditWindowPrint, TypeAheadIsDroppedBeforeThePrinterErrorBox) {
    testing::TempDir dir;
    DiscardLog backend;
    ui::Runtime rt(backend);
    backend.rt = &rt;
    ReportEditorForm form(rt);
    form.show();
    form.TxtFileSelect.setText("x.prt");
    form.TxtWindow.setText("report\r\n");
    form.sendToPrinter = [](std::string_view, std::string_view, const printer::Cancel&) {
        return printer::Outcome{false, "lp: offline"};
    };
    backend.alt('P');
    backend.alt('C');  // Cancel on the error box
    rt.run();
    // One call, at a time when no box had been shown: the keys are dropped before the error box
    // and not after it.
    EXPECT_EQ(backend.shownBefore, std::vector<size_t>{0});
    ASSERT_EQ(rt.dialogLog().size(), 1u);
    EXPECT_EQ(rt.dialogLog()[0].text, "     Printer Error\r\nlp: offline");
}

TEST_F(EditWindow, FileListChoosesAndLoads) {
    dir.write("a.prt", "first\r\n");
    dir.write("b.prt", "second\r\n");
    // The files were written after the form had read the folder.
    form->File1.refresh();
    h.clickItem(form->File1, 1);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtFileSelect.text(), "b.prt");
    EXPECT_EQ(form->TxtWindow.text(), "");  // a click only names the file

    h.doubleClickItem(form->File1, 0);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtFileSelect.text(), "a.prt");
    EXPECT_EQ(form->TxtWindow.text(), "first\r\n");
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);

    form->File1.setFocus();
    // The double click left row 0 chosen, so Down moves to b.prt; Enter loads it because the move
    // has put its name in the name box.
    h.press(ui::key::Down);
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtWindow.text(), "second\r\n");
}

TEST_F(EditWindow, EnterInTheListWithoutAChoiceLoadsNothing) {
    dir.write("a.prt", "first\r\n");
    form->File1.refresh();
    form->TxtWindow.setText("kept\r\n");
    form->File1.setFocus();
    // The list has a row but none is chosen. Without the guard on the chosen row, Load would run
    // with an empty name, clear the editor and show a message.
    h.press(ui::key::Return);
    h.runUntilIdle();
    EXPECT_EQ(form->TxtWindow.text(), "kept\r\n");
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(EditWindow, ClearAndExit) {
    form->TxtWindow.setText("text");
    name("a.prt");
    click(form->CmdClear);
    EXPECT_EQ(form->TxtWindow.text(), "");
    EXPECT_EQ(form->TxtFileSelect.text(), "");
    EXPECT_EQ(h.rt.activeControl(), &form->TxtWindow);

    form->TxtWindow.setText("unsaved");
    name("a.prt");
    // No answer is queued: Exit asks nothing about the unsaved text.
    click(form->CmdExit);
    EXPECT_FALSE(form->loaded());
    EXPECT_FALSE(fs::exists(dir.path() / "a.prt"));
}

TEST_F(EditWindow, AccessKeysPressTheButtons) {
    dir.write("a.prt", "line\r\n");
    name("a.prt");
    // The focus is in the name box, so Alt has to make the letter a command and not a typed
    // character.
    h.alt('L');
    h.runUntilIdle();
    EXPECT_EQ(form->TxtWindow.text(), "line\r\n");
    h.alt('C');
    h.runUntilIdle();
    EXPECT_EQ(form->TxtWindow.text(), "");
}

}  // namespace
}  // namespace ludrix
