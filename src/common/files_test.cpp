#include "common/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace ludrix {
namespace {

using testing::TempDir;

TEST(Files, MatchesLikeDos) {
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
        EXPECT_EQ(files::matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

TEST(Files, ResolvesNamesWithoutCase) {
    TempDir dir;
    dir.write("Teams.Prt", "t");
    EXPECT_EQ(files::resolve("teams.prt"), "Teams.Prt");
    EXPECT_EQ(files::resolve("TEAMS.PRT"), "Teams.Prt");
    EXPECT_EQ(files::resolve("New.Prt"), "New.Prt");
    EXPECT_TRUE(files::exists("TEAMS.prt"));
    EXPECT_FALSE(files::exists("stats.prt"));
    EXPECT_EQ(files::length("teams.PRT"), 1u);
    EXPECT_EQ(files::length("none"), std::nullopt);
    dir.write("teams.prt", "tt");
    EXPECT_EQ(files::resolve("teams.prt"), "teams.prt");  // an exact match wins
    EXPECT_EQ(files::resolve("TEAMS.PRT"), "Teams.Prt");  // else the first in name order
}

TEST(Files, ListsRegularFilesSortedWithoutCase) {
    TempDir dir;
    for (const char* name : {"stats.prt", "Teams.Prt", "Handicap.prt", "PLAYSTAT.PRT", "notes"})
        dir.write(name, "x");
    std::filesystem::create_directory("folder.prt");
    EXPECT_EQ(files::list("*.prt"),
              (std::vector<std::string>{"Handicap.prt", "PLAYSTAT.PRT", "stats.prt", "Teams.Prt"}));
    EXPECT_EQ(files::list("*.*").size(), 5u);
    EXPECT_TRUE(files::list("*.buf").empty());
}

TEST(Files, RemoveAndReadAll) {
    TempDir dir;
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

TEST(Files, WriteAtomicallyReplacesTheWholeFile) {
    TempDir dir;
    dir.write("Controlp.ini", "old contents that are longer");
    chmod("Controlp.ini", 0640);
    files::writeAtomically("controlp.ini", "new");
    EXPECT_EQ(dir.read("Controlp.ini"), "new");
    EXPECT_EQ(std::filesystem::status("Controlp.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    files::writeAtomically("fresh.txt", "x");
    EXPECT_EQ(files::list("*.*"), (std::vector<std::string>{"Controlp.ini", "fresh.txt"}));
}

TEST(Files, WriteAtomicallyFailureLeavesTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    TempDir dir;
    dir.write("keep.txt", "old");
    chmod(dir.path().c_str(), 0555);
    EXPECT_THROW(files::writeAtomically("keep.txt", "new"), FileError);
    EXPECT_EQ(dir.read("keep.txt"), "old");
}

TEST(Files, WriteAtomicallyIntoAMissingFolderThrows) {
    TempDir dir;
    EXPECT_THROW(files::writeAtomically("no/such/file", "x"), FileError);
}

}  // namespace
}  // namespace ludrix
