#include "common/league_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "testing/temp_dir.h"

namespace ludrix {
namespace {

namespace fs = std::filesystem;

// A lock obtained here ends with the return, so a wrongly granted one shows as a text mismatch and
// leaves nothing locked.
std::string busyMessage(const std::string& folder) {
    try {
        LeagueLock second(folder);
    } catch (const LeagueBusy& e) {
        return e.what();
    }
    return "taken twice";
}

TEST(LeagueLock, ASecondHolderIsToldWhichProcessHasTheFolder) {
    testing::TempDir dir;
    const std::string folder = fs::current_path().string();
    // The optional lets the test destroy this lock before the scope ends.
    std::optional<LeagueLock> first(std::in_place, ".");
    ASSERT_TRUE(first->held());
    const std::string expected = "the league in " + folder +
                                 " is open in another program (process " +
                                 std::to_string(getpid()) + ")";
    EXPECT_EQ(busyMessage("."), expected);
    EXPECT_EQ(busyMessage(folder), expected);
    // Renaming and deleting inside the folder does not free it.
    std::ofstream("ludrix.mdb.restore") << "x";
    fs::rename("ludrix.mdb.restore", "ludrix.mdb");
    fs::remove("ludrix.mdb");
    EXPECT_EQ(busyMessage("."), expected);
    // Moving the lock keeps it; releasing it frees the folder.
    LeagueLock moved(std::move(*first));
    // Destroying the moved-from object must not release the lock that moved now holds.
    first.reset();
    EXPECT_EQ(busyMessage("."), expected);
    { LeagueLock gone = std::move(moved); }
    EXPECT_NO_THROW(LeagueLock again("."));
}

// The league file is locked whatever name it is reached by: a link to it from another
// folder, hard or symbolic, finds it taken while it is open, and free once it is not.
TEST(LeagueFileLock, AFileReachedByAnotherNameIsTaken) {
    testing::TempDir dir;
    fs::create_directory("league");
    fs::create_directory("other");
    std::ofstream("league/ludrix.mdb") << "league";
    fs::create_hard_link("league/ludrix.mdb", "other/hard.mdb");
    fs::create_symlink(fs::absolute("league/ludrix.mdb"), "other/ludrix.mdb");
    LeagueLock folder("league");
    std::optional<LeagueFileLock> held(std::in_place, "league/ludrix.mdb");
    ASSERT_TRUE(held->held());
    struct Case {
        const char* name;
        const char* holder;  // as the message names it
    } cases[] = {{"league/ludrix.mdb", "unknown"},
                 {"other/hard.mdb", "unknown"},   // no way back to the league's folder
                 {"other/ludrix.mdb", nullptr}};  // the folder the link leads to, and its holder
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LeagueFileLock second(c.name);
            ADD_FAILURE() << "taken twice";
        } catch (const LeagueBusy& e) {
            const std::string folderName = fs::canonical(fs::path(c.name).parent_path()).string();
            const std::string holder = c.holder ? c.holder : std::to_string(getpid());
            EXPECT_EQ(std::string(e.what()), "the league in " + folderName +
                                                 " is open in another program (process " + holder +
                                                 ")");
        }
    }
    held.reset();
    for (const Case& c : cases) EXPECT_TRUE(LeagueFileLock(c.name).held()) << c.name;
}

// Another process that holds the folder is named, and its end frees the folder.
TEST(LeagueLock, TheHolderIsAnotherProcessAndItsEndFreesTheFolder) {
    testing::TempDir dir;
    // The pipes fix the order: the child reports on ready once it has the lock, then blocks on
    // done until the parent has made its checks.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LeagueLock lock(".");
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        // _exit runs no destructors, so it is the end of the process that frees the folder.
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    try {
        LeagueLock second(".");
        ADD_FAILURE() << "taken twice";
    } catch (const LeagueBusy& e) {
        EXPECT_EQ(e.holder(), child);
        EXPECT_NE(std::string(e.what()).find("(process " + std::to_string(child) + ")"),
                  std::string::npos);
    }
    (void)!write(done[1], &c, 1);
    int status = 0;
    // The child must be gone before the next attempt, or it could still hold the lock.
    waitpid(child, &status, 0);
    EXPECT_NO_THROW(LeagueLock after("."));
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST(LeagueLock, AFolderThatDoesNotExistIsAnError) {
    testing::TempDir dir;
    EXPECT_THROW(LeagueLock("missing"), std::runtime_error);
}

}  // namespace
}  // namespace ludrix
