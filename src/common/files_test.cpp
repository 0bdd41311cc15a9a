/*
 * Checks the file services against real files in a temporary folder. Names are relative, so the
 * tests with files rely on that folder being the current one, and targets are often asked for in
 * another letter case than on disk, so that name lookup is tested along with reading and writing.
 * Where a failure matters, a faulty file system is put in use for the call alone and made to fail
 * at step 1, 2, 3 and so on, until a run ends with no fault met. Expected refusals go through
 * refusal(), which turns the exception's text into a number that a child process can also return.
 */
#include "common/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "common/file_system.h"
#include "testing/child_process.h"
#include "testing/faulty_file_system.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

using testing::TempDir;

TEST(Files, MatchesLikeDos) {
    // The near misses mark the edges of the rules. "ludrix.*" takes "ludrix" because a closing
    // ".*" may match nothing, but not "ludrixx", where a letter stands in the place of the dot.
    // "a*b*c" fails on "aXXbYY" because no c is left for the end of the pattern.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.prt", "Teams.Prt", true},
        {"*.prt", "stats.prt", true},
        {"*.PRT", "stats.prt", true},
        {"*.prt", "stats.prt.bak", false},
        {"*.prt", "prt", false},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"*", "anything", true},
        {"?.buf", "1.buf", true},
        {"?.buf", "12.buf", false},
        {"*.buf", "12.BUF", true},
        {"ludrix.*", "ludrix", true},
        {"ludrix.*", "ludrixx", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"", "", true},
        {"", "x", false},
        {"*.hlp", "ludrix.hlp", true},
    };
    for (const auto& c : cases) {
        // The pattern and name are printed because all cases fail on this same line.
        EXPECT_EQ(files::matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

TEST(Files, ResolvesNamesWithoutCase) {
    TempDir dir;
    dir.write("Teams.Prt", "t");
    EXPECT_EQ(files::resolve("teams.prt"), "Teams.Prt");
    EXPECT_EQ(files::resolve("TEAMS.PRT"), "Teams.Prt");
    // Nothing matches, so the name comes back as written, which is how a new file gets its letter
    // case.
    EXPECT_EQ(files::resolve("New.Prt"), "New.Prt");
    EXPECT_TRUE(files::exists("TEAMS.prt"));
    EXPECT_FALSE(files::exists("stats.prt"));
    EXPECT_EQ(files::length("teams.PRT"), 1u);
    EXPECT_EQ(files::length("none"), std::nullopt);
    // This adds a second file that differs only in case, so the test needs a file system that
    // tells letter cases apart. It comes after the length check, which expects the one byte of the
    // first file.
    dir.write("teams.prt", "tt");
    EXPECT_EQ(files::resolve("teams.prt"), "teams.prt");  // an exact match wins
    // Neither file matches exactly; "Teams.Prt" sorts first because a capital T comes before a
    // small t in byte order.
    EXPECT_EQ(files::resolve("TEAMS.PRT"), "Teams.Prt");  // else the first in name order
}

TEST(Files, ListsRegularFilesSortedWithoutCase) {
    TempDir dir;
    for (const char* name : {"stats.prt", "Teams.Prt", "Handicap.prt", "PLAYSTAT.PRT", "notes"})
        dir.write(name, "x");
    // The folder's name fits "*.prt", so only its type can keep it out of the lists below.
    std::filesystem::create_directory("folder.prt");
    // Plain byte order would put "Teams.Prt" before "stats.prt"; sorting without case puts it
    // last.
    EXPECT_EQ(files::list("*.prt"),
              (std::vector<std::string>{"Handicap.prt", "PLAYSTAT.PRT", "stats.prt", "Teams.Prt"}));
    // The five are the files written above: "notes" counts although it has no dot, the folder does
    // not.
    EXPECT_EQ(files::list("*.*").size(), 5u);
    EXPECT_TRUE(files::list("*.buf").empty());
}

TEST(Files, RemoveAndReadAll) {
    TempDir dir;
    // The length is given because a string made from the bare literal would stop at the zero byte
    // and hold only "a".
    dir.write("Round.Prt", std::string("a\0b", 3));
    EXPECT_EQ(files::readAll("round.prt"), std::string("a\0b", 3));
    EXPECT_TRUE(files::remove("ROUND.PRT"));
    EXPECT_FALSE(files::remove("Round.Prt"));
    std::filesystem::create_directory("sub");
    EXPECT_FALSE(files::remove("sub"));  // folders are not files
    EXPECT_TRUE(std::filesystem::exists("sub"));
    try {
        files::readAll("missing.txt");
        FAIL() << "no FileError";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Cannot read missing.txt: No such file or directory");
    }
    EXPECT_THROW(files::readAll("sub"), FileError);
}

// 0 when the call throws FileError with the message, 1 when it returns, 2 for another text.
template <class Call>
int refusal(Call call, const std::string& message) {
    // The result is returned, not asserted, so that it can serve as a child's exit status. An
    // exception of another type is not caught here and goes on to the caller.
    try {
        call();
        return 1;
    } catch (const FileError& e) {
        return e.what() == message ? 0 : 2;
    }
}

TEST(Files, OnlyRegularFilesAreReadOrWritten) {
    TempDir dir;
    // Nothing has the other end of this FIFO open, so a plain blocking open of it would wait for
    // ever.
    ASSERT_EQ(mkfifo("1.buf", 0600), 0);
    std::filesystem::create_directory("sub");
    // The messages carry the name found on disk: the first case asks for "1.BUF" and is told about
    // "1.buf".
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"readAll of a FIFO", [] { files::readAll("1.BUF"); },
         "Cannot read 1.buf: not a regular file"},
        {"readPrefix of a FIFO", [] { files::readPrefix("1.buf", 36); },
         "Cannot read 1.buf: not a regular file"},
        {"readPrefix of a folder", [] { files::readPrefix("sub", 36); },
         "Cannot read sub: not a regular file"},
        {"writeAtomically over a FIFO", [] { files::writeAtomically("1.buf", "x"); },
         "Cannot write 1.buf: not a regular file"},
        {"writeUnsynced over a FIFO", [] { files::writeUnsynced("1.buf", "x"); },
         "Cannot write 1.buf: not a regular file"},
        {"a line reader of a FIFO", [] { files::LineReader("1.buf"); },
         "Cannot read 1.buf: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call runs in a child process, whose exit status is the number from refusal(): 0 only
        // when the FileError came with the exact text.
        EXPECT_EQ(testing::exitOfChild([&] { return refusal(c.call, c.message); }), 0);
        // A rename over the FIFO would succeed and leave a regular file in its place, so the
        // refusal has to come before that step.
        EXPECT_TRUE(std::filesystem::is_fifo("1.buf"));
    }
    dir.write("2.buf", "0123456789");
    EXPECT_EQ(files::readPrefix("2.BUF", 4), "0123");
    EXPECT_EQ(files::readPrefix("2.buf", 40), "0123456789");
}

TEST(Files, AFileWrittenAsideReplacesItsTargetOnlyWhenPutInPlace) {
    TempDir dir;
    dir.write("ROUND.PRT", "last week");
    // 0640 differs from the 0644 a new file gets under the common umask of 022, so the check after
    // placing can tell kept permissions from default ones.
    chmod("ROUND.PRT", 0640);
    dir.write(files::asideWriting("Round.Prt"), "this week");
    EXPECT_EQ(dir.read("ROUND.PRT"), "last week");
    files::finishAside("Round.Prt");
    EXPECT_FALSE(std::filesystem::exists(files::asideWriting("Round.Prt")));
    EXPECT_EQ(dir.read(files::asideFinished("Round.Prt")), "this week");
    EXPECT_EQ(dir.read("ROUND.PRT"), "last week");
    files::placeAside("Round.Prt");  // the existing name, whatever its letter case
    EXPECT_EQ(dir.read("ROUND.PRT"), "this week");
    EXPECT_EQ(std::filesystem::status("ROUND.PRT").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    // "*" takes hidden names too, so a single entry shows that both temporary names are gone and
    // that no second file "Round.Prt" was made beside "ROUND.PRT".
    EXPECT_EQ(files::list("*"), std::vector<std::string>{"ROUND.PRT"});

    // Dropped: neither temporary file is left, the target is untouched.
    dir.write(files::asideWriting("Round.Prt"), "cut sh");
    // Both temporary files exist at once here, so dropping must not stop after the first it finds.
    dir.write(files::asideFinished("Round.Prt"), "whole");
    files::dropAside("Round.Prt");
    EXPECT_EQ(files::list("*"), std::vector<std::string>{"ROUND.PRT"});
    EXPECT_EQ(dir.read("ROUND.PRT"), "this week");

    // A target that is not a regular file is refused, and the finished file kept.
    std::filesystem::create_directory("Teams.Prt");
    // Placing looks only for the finished name, so the file can be put there directly without a
    // call to finishAside.
    dir.write(files::asideFinished("Teams.Prt"), "teams");
    EXPECT_EQ(refusal([] { files::placeAside("Teams.Prt"); },
                      "Cannot write Teams.Prt: not a regular file"),
              0);
    EXPECT_TRUE(std::filesystem::is_directory("Teams.Prt"));
    EXPECT_EQ(refusal([] { files::checkReplaceable("teams.prt"); },
                      "Cannot write Teams.Prt: not a regular file"),
              0);
    EXPECT_NO_THROW(files::checkReplaceable("ROUND.PRT"));
    EXPECT_NO_THROW(files::checkReplaceable("missing.prt"));
}

// Several finished files placed together, each over its target by the name it has; a
// target that cannot take one stops there and keeps the rest as they were.
TEST(Files, FilesWrittenAsideArePlacedTogether) {
    TempDir dir;
    dir.write("A.CSV", "old a");
    // The content of each file is its own name, so a later read tells which finished file reached
    // which target.
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        dir.write(files::asideFinished(name), name);
    files::placeAsides({"a.csv", "b.csv", "c.csv"});
    EXPECT_EQ(files::list("*"), (std::vector<std::string>{"A.CSV", "b.csv", "c.csv"}));
    EXPECT_EQ(dir.read("A.CSV"), "a.csv");
    EXPECT_EQ(dir.read("c.csv"), "c.csv");
    std::filesystem::create_directory("e.csv");
    for (const char* name : {"d.csv", "e.csv", "f.csv"})
        dir.write(files::asideFinished(name), name);
    EXPECT_EQ(refusal(
                  [] {
                      files::placeAsides({"d.csv", "e.csv", "f.csv"});
                  },
                  "Cannot write e.csv: not a regular file"),
              0);
    // Placing goes in the order given and does not undo what is done: d.csv stays in place, e.csv
    // is refused, and f.csv is not reached.
    EXPECT_EQ(dir.read("d.csv"), "d.csv");
    EXPECT_EQ(dir.read(files::asideFinished("f.csv")), "f.csv");
    EXPECT_FALSE(std::filesystem::exists("f.csv"));
}

// Many files written aside are placed after one flush of the disk; a failure of any step
// leaves each target old or new, and the files not placed under their temporary names.
TEST(Files, FilesWrittenAsideArePlacedAfterOneFlush) {
    TempDir dir;
    testing::FaultyFileSystem faulty;
    const std::vector<std::string> names = {"a.csv", "b.csv"};
    // n is the step that fails. The loop has no bound of its own; it ends at the first n beyond
    // the last step, when the run meets no fault.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("error at " + std::to_string(n));
        // The start is set up anew each round, one target present and one missing, since an
        // earlier round may have placed either file.
        dir.write("b.csv", "old");
        std::filesystem::remove("a.csv");
        for (const std::string& name : names) dir.write(files::asideWriting(name), name + " new");
        faulty.failAt(n, testing::Fault::Error);
        std::string refused;
        {
            // The faulty file system is in use only inside this block, so the setup and the checks
            // neither fail nor add to the count.
            UseFileSystem use(faulty);
            try {
                files::placeWrittenAsides(names);
            } catch (const FileError& e) {
                refused = e.what();
            }
        }
        // A failed round can leave temporary files; they are removed before the next one.
        for (const std::string& name : names) files::dropAside(name);
        if (!faulty.failed()) {
            EXPECT_EQ(refused, "");
            EXPECT_EQ(dir.read("a.csv"), "a.csv new");
            EXPECT_EQ(dir.read("b.csv"), "b.csv new");
            // The clean run has n one above the number of steps: three steps would be failed at 1,
            // 2 and 3, and n = 4 would pass.
            EXPECT_GE(n, 4);  // the flush and the two renames at the least
            break;
        }
        // A failed look for a case variant, or the sync of a folder after its renames, is
        // no failure of the placing.
        if (!refused.empty()) {
            EXPECT_EQ(refused.rfind("Cannot write ", 0), 0u) << refused;
        }
        EXPECT_TRUE(!std::filesystem::exists("a.csv") || dir.read("a.csv") == "a.csv new");
        EXPECT_TRUE(dir.read("b.csv") == "old" || dir.read("b.csv") == "b.csv new");
        // A return without an exception promises that the files are in place, even though a fault
        // was met on the way.
        if (refused.empty()) {
            EXPECT_EQ(dir.read("b.csv"), "b.csv new") << faulty.failure();
        }
    }
}

// Within one scope a folder is listed once for every name not found as given.
TEST(Files, NamesAreResolvedFromOneListingOfTheirFolder) {
    TempDir dir;
    dir.write("Keep.HTML", "x");
    std::filesystem::create_directory("pages");
    dir.write("pages/1.Html", "x");
    testing::FaultyFileSystem faulty;
    faulty.failAt(0, testing::Fault::Error);  // counting only
    UseFileSystem use(faulty);
    // Five names in two folders, three in the current one and two in "pages", and none of them
    // spelled as on disk, so that each needs a listing.
    const auto lookups = [] {
        return std::vector<std::string>{files::resolve("keep.html"), files::resolve("new1.html"),
                                        files::resolve("new2.html"), files::resolve("pages/1.html"),
                                        files::resolve("pages/2.html")};
    };
    const std::vector<std::string> expected = {"Keep.HTML", "new1.html", "new2.html",
                                               "pages/1.Html", "pages/2.html"};
    EXPECT_EQ(lookups(), expected);
    EXPECT_EQ(faulty.counted(), 5);  // a listing a name
    {
        files::OneListingEach listings;
        EXPECT_EQ(lookups(), expected);
        // The count runs on from 5, and two folders add two listings. The exact name below adds
        // none, so the lookup after the scope makes it 8.
        EXPECT_EQ(faulty.counted(), 7);  // one a folder
        EXPECT_EQ(files::resolve("Keep.HTML"), "Keep.HTML");  // found as given: no listing
    }
    EXPECT_EQ(files::resolve("new1.html"), "new1.html");
    EXPECT_EQ(faulty.counted(), 8);  // listed again after the scope
}

TEST(Files, WriteUnsyncedWritesTheWholeFileUnderItsName) {
    TempDir dir;
    // The old text is longer on purpose: written over without being emptied first, the file would
    // read "newolder and longer record".
    dir.write("Ludrix.mdb-closed", "an older and longer record");
    files::writeUnsynced("ludrix.mdb-closed", "new");
    EXPECT_EQ(files::list("*"), std::vector<std::string>{"Ludrix.mdb-closed"});
    EXPECT_EQ(dir.read("Ludrix.mdb-closed"), "new");
    EXPECT_EQ(refusal([] { files::writeUnsynced("missing/x", "y"); },
                      "Cannot open missing/x: No such file or directory"),
              0);
}

TEST(Files, WriteAtomicallyReplacesTheWholeFile) {
    TempDir dir;
    dir.write("Controlp.ini", "old contents that are longer");
    chmod("Controlp.ini", 0640);
    files::writeAtomically("controlp.ini", "new");
    EXPECT_EQ(dir.read("Controlp.ini"), "new");
    EXPECT_EQ(std::filesystem::status("Controlp.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    files::writeAtomically("fresh.txt", "x");
    // The exact list also shows that no temporary file stayed behind and that "Controlp.ini" kept
    // its letter case.
    EXPECT_EQ(files::list("*.*"), (std::vector<std::string>{"Controlp.ini", "fresh.txt"}));
}

// Lines and where each one starts, across the reader's pieces of the file, and from any
// place sought.
TEST(Files, ALineReaderGivesEachLineAndItsPlace) {
    TempDir dir;
    const std::string longLine(70000, 'x');  // longer than one piece read at a time
    dir.write("Help.hlp", "one\r\n\n" + longLine + "\nlast");
    files::LineReader in("help.hlp");
    // `after` is the offset of the next line, counting the line feed: "one\r\n" ends at 5, the
    // empty line at 6, the long line at 6 + 70000 + 1 = 70007, and "last", which has no line feed,
    // at 70011.
    struct Step {
        std::string line;
        std::int64_t after;
    } steps[] = {{"one\r", 5}, {"", 6}, {longLine, 70007}, {"last", 70011}};
    std::string line;
    for (const Step& s : steps) {
        ASSERT_TRUE(in.readLine(line));
        EXPECT_EQ(line, s.line);
        EXPECT_EQ(in.position(), s.after);
    }
    EXPECT_FALSE(in.readLine(line));
    // Seeking back after the end was reached must make the reader usable again; 5 is where the
    // empty line starts.
    in.seek(5);
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line.size(), longLine.size());
    EXPECT_THROW(files::LineReader("missing.hlp"), FileError);
}

TEST(Files, LeftoversAreTheProgramsOwnTemporaryNamesOnly) {
    // A leftover needs a leading dot, a name, and then ".part", ".done" or ".tmp" with digits on
    // both sides of a hyphen. "..standings.csv.part.tmp1-22" is such a name built on another, from
    // writing ".standings.csv.part" atomically.
    struct Case {
        const char* name;
        bool leftover;
    } cases[] = {
        {".Round.Prt.part", true},  {".stats.prt.done", true},
        {".3.buf.tmp1234-5", true}, {"..standings.csv.part.tmp1-22", true},
        {".notes", false},          {"Round.Prt.part", false},
        {".part", false},           {".x.tmp", false},
        {".x.tmpabc-1", false},     {".x.tmp12-", false},
        {".x.partial", false},      {"ludrix.mdb", false},
    };
    for (const Case& c : cases) EXPECT_EQ(files::isLeftover(c.name), c.leftover) << c.name;
}

// Whichever of its steps fails, and however, the old file stays whole and nothing is
// left beside it.
TEST(Files, WriteAtomicallyFailureLeavesTheOldFile) {
    TempDir dir;
    testing::FaultyFileSystem faulty;
    // A folder that does not allow writing refuses the first step, and every one after.
    for (testing::Fault fault : {testing::Fault::Error, testing::Fault::DiskFull,
                                 testing::Fault::ShortWrite, testing::Fault::Denied}) {
        // Denied is tried only at n = 1, since it refuses all later steps as well; the other
        // faults go on until the break below.
        for (int n = 1; fault != testing::Fault::Denied || n == 1; ++n) {
            SCOPED_TRACE(std::string(testing::faultName(fault)) + " at " + std::to_string(n));
            dir.write("keep.txt", "old");
            faulty.failAt(n, fault);
            bool thrown = false;
            {
                UseFileSystem use(faulty);
                try {
                    files::writeAtomically("keep.txt", "new");
                } catch (const FileError& e) {
                    thrown = true;
                    // The message has to start with the target's name, not the temporary one,
                    // which the user does not know.
                    EXPECT_EQ(std::string(e.what()).rfind("Cannot write keep.txt: ", 0), 0u)
                        << e.what();
                }
            }
            // ".*" picks out hidden names, where the temporary file would be; "keep.txt" does not
            // fit it.
            EXPECT_EQ(files::list(".*"), std::vector<std::string>{});
            if (!faulty.failed()) {
                EXPECT_FALSE(thrown);
                EXPECT_EQ(dir.read("keep.txt"), "new");
                break;
            }
            // Only the sync of the folder after the rename may fail without harm.
            EXPECT_EQ(dir.read("keep.txt"), thrown ? "old" : "new") << faulty.failure();
        }
    }
}

TEST(Files, WriteAtomicallyIntoAMissingFolderThrows) {
    TempDir dir;
    // Writing does not make missing folders; that is left to makeFolders.
    EXPECT_THROW(files::writeAtomically("no/such/file", "x"), FileError);
}

}  // namespace
}  // namespace ludrix
