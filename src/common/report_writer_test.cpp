#include "common/report_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/files.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

using testing::TempDir;

TEST(ReportWriter, LinesColumnsAndFormFeeds) {
    TempDir dir;
    ReportWriter out("Round.Prt");
    out.line("Title");
    EXPECT_EQ(out.column(), 1);
    out.write("ab");
    EXPECT_EQ(out.column(), 3);
    out.writeAt(6);  // pads to column 6
    out.write("x");
    out.writeAt(3);  // already past column 3: a new line first
    out.write("y");
    out.writeAt(4);  // exactly at column 4: nothing added
    out.line();
    out.formFeed();  // occupies column 1 of its line
    EXPECT_EQ(out.column(), 2);
    out.writeAt(4);
    out.write("z");
    out.line();
    out.item(12);
    out.item(-0.5);
    out.item(8.8f);
    out.line();
    out.close();
    std::string expected = "Title\r\nab   x\r\n  y\r\n\f  z\r\n 12 -.5  8.8 \r\n";
    EXPECT_EQ(dir.read("Round.Prt"), expected);
}

TEST(ReportWriter, SizeCountsBytesAndAppendKeepsTheOldOnes) {
    TempDir dir;
    dir.write("PLAYSTAT.PRT", "old\r\n");
    {
        ReportWriter out("playstat.prt", ReportWriter::Mode::Append);
        EXPECT_EQ(out.name(), "PLAYSTAT.PRT");  // the existing file, whatever its case
        EXPECT_EQ(out.size(), 5);
        out.line("\x82t\xE9");  // PC characters, written as UTF-8
        EXPECT_EQ(out.size(), 5 + 5 + 2);
        out.close();
    }
    EXPECT_EQ(dir.read("PLAYSTAT.PRT"), "old\r\n\xC3\xA9t\xCE\x98\r\n");
    EXPECT_FALSE(std::filesystem::exists("playstat.prt"));

    ReportWriter again("Playstat.Prt");  // Create truncates the same file
    EXPECT_EQ(again.size(), 0);
    again.close();
    EXPECT_EQ(dir.read("PLAYSTAT.PRT"), "");
}

TEST(ReportWriter, NewFileGetsTheNameAsWritten) {
    TempDir dir;
    ReportWriter out("Teams.Prt");
    out.line("x");
    out.close();
    EXPECT_EQ(files::list("*.*"), std::vector<std::string>{"Teams.Prt"});
}

TEST(ReportWriter, FullDiskIsReported) {
    TempDir dir;
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", "Round.Prt");
    ReportWriter out("Round.Prt");
    try {
        // Enough to overflow the stdio buffer, so the failure may show before close().
        for (int i = 0; i < 10000; ++i) out.line("a line of the round report");
        out.close();
        FAIL() << "no FileError";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Cannot write Round.Prt: No space left on device");
    }
    ReportWriter small("Round.Prt");
    small.line("short");
    EXPECT_THROW(small.close(), FileError);  // the failing flush at close is reported too
}

TEST(ReportWriter, ReadOnlyFolderIsReported) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    TempDir dir;
    chmod(dir.path().c_str(), 0555);
    try {
        ReportWriter out("Round.Prt");
        FAIL() << "no FileError";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Cannot open Round.Prt: Permission denied");
    }
}

TEST(ReportWriter, WritingWithoutAnOpenFileIsAnError) {
    ReportWriter out;
    EXPECT_FALSE(out.isOpen());
    EXPECT_THROW(out.line("x"), FileError);
    EXPECT_NO_THROW(out.close());
}

}  // namespace
}  // namespace ludrix
