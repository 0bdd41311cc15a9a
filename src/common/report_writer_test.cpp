#include "common/report_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "common/file_system.h"
#include "common/files.h"
#include "testing/child_process.h"
#include "testing/faulty_file_system.h"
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

// Written into a text, the lines are the bytes the file would hold (PC text as UTF-8),
// with the same columns and size, and no file is made.
TEST(ReportWriter, IntoATextTheBytesTheFileWouldHold) {
    TempDir dir;
    const auto lines = [](ReportWriter& out) {
        out.write("Ren\x82" "e");
        out.writeAt(8);
        out.item(4.5);
        out.line();
        out.formFeed();
        out.line("end");
    };
    ReportWriter file("a.prt");
    lines(file);
    file.close();
    std::string text;
    ReportWriter memory(text);
    EXPECT_TRUE(memory.isOpen());
    lines(memory);
    memory.close();
    EXPECT_EQ(text, dir.read("a.prt"));
    EXPECT_EQ(memory.size(), static_cast<long long>(text.size()));
    EXPECT_EQ(text, "Ren\xC3\xA9" "e   4.5 \r\n\fend\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << "a file besides a.prt";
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

// A full disk shows while the report is written or, for a short one, only when it is
// closed; either way it is reported, never taken for success.
TEST(ReportWriter, FullDiskIsReported) {
    TempDir dir;
    testing::FaultyFileSystem faulty;
    UseFileSystem use(faulty);
    struct Case {
        testing::Fault fault;
        int lines;  // 10000 lines fill the writer's buffer many times over
    } cases[] = {{testing::Fault::DiskFull, 10000},
                 {testing::Fault::DiskFull, 1},
                 {testing::Fault::ShortWrite, 10000},
                 {testing::Fault::ShortWrite, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(testing::faultName(c.fault)) + ", lines " +
                     std::to_string(c.lines));
        faulty.failAt(1, c.fault);
        try {
            ReportWriter out("Round.Prt");
            for (int i = 0; i < c.lines; ++i) out.line("a line of the round report");
            out.close();
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), "Cannot write Round.Prt: No space left on device");
        }
        EXPECT_TRUE(faulty.failed());
    }
}

// A report written aside under its temporary name is named as the user knows it.
TEST(ReportWriter, AFailureWhileWritingAsideNamesTheReport) {
    TempDir dir;
    testing::FaultyFileSystem faulty;
    UseFileSystem use(faulty);
    for (testing::Fault fault : {testing::Fault::Denied, testing::Fault::DiskFull}) {
        SCOPED_TRACE(testing::faultName(fault));
        faulty.failAt(1, fault);
        try {
            files::AsideFile aside("Round.Prt");
            ReportWriter out(aside);
            out.line("a line of the round report");
            out.close();
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& e) {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("Cannot ", 0), 0u) << m;
            EXPECT_NE(m.find(" Round.Prt: "), std::string::npos) << m;
            EXPECT_EQ(m.find(".part"), std::string::npos) << m;
        }
    }
}

TEST(ReportWriter, AFolderThatDoesNotAllowWritingIsReported) {
    TempDir dir;
    testing::FaultyFileSystem faulty;
    UseFileSystem use(faulty);
    faulty.failAt(1, testing::Fault::Denied);
    try {
        ReportWriter out("Round.Prt");
        FAIL() << "no FileError";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Cannot open Round.Prt: Permission denied");
    }
    EXPECT_FALSE(std::filesystem::exists("Round.Prt"));
}

// A FIFO under a report's name is refused at once, with or without a reader waiting; an
// open that waited for one would hang the program.
TEST(ReportWriter, OnlyARegularFileIsWritten) {
    TempDir dir;
    ASSERT_EQ(mkfifo("Schedule.prt", 0600), 0);
    std::filesystem::create_symlink("/dev/null", "PLAYSTAT.PRT");
    struct Case {
        const char* name;
        ReportWriter::Mode mode;
    } cases[] = {{"Schedule.prt", ReportWriter::Mode::Create},
                 {"Schedule.prt", ReportWriter::Mode::Append},
                 {"PLAYSTAT.PRT", ReportWriter::Mode::Append}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string want = std::string("Cannot write ") + c.name + ": not a regular file";
        const int status = testing::exitOfChild([&] {
            try {
                ReportWriter out(c.name, c.mode);
                out.line("x");
                out.close();
            } catch (const FileError& e) {
                return e.what() == want ? 0 : 2;
            }
            return 1;
        });
        EXPECT_EQ(status, 0) << "1: written, 2: another message, -1: hung";
    }
    EXPECT_TRUE(std::filesystem::is_fifo("Schedule.prt"));
}

TEST(ReportWriter, WritingWithoutAnOpenFileIsAnError) {
    ReportWriter out;
    EXPECT_FALSE(out.isOpen());
    EXPECT_THROW(out.line("x"), FileError);
    EXPECT_NO_THROW(out.close());
}

}  // namespace
}  // namespace ludrix
