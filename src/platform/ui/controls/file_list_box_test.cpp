// File list boxes: the files matching a pattern, without regard to case.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ui/controls/control_test_support.h"
#include "testing/temp_dir.h"

namespace ludrix::ui {
namespace {

using namespace controls_test;

TEST_F(ControlsTest, FileListMatchesWithoutCase) {
    testing::TempDir dir;
    for (const char* n : {"Teams.Prt", "stats.prt", "PLAYSTAT.PRT", "notes.txt", "prt"})
        dir.write(n, "x");
    auto& f = watch(form.add<FileListBox>("File1", 1, 1, 6, 19));
    // Setting the pattern reads the directory again. "prt" has no dot, so it does not match.
    f.setPattern("*.prt");
    std::vector<std::string> got;
    for (int i = 0; i < f.listCount(); ++i) got.push_back(f.list(i));
    // Case is ignored in the order too; by plain character codes "Teams.Prt" would come before
    // "stats.prt".
    EXPECT_EQ(got, (std::vector<std::string>{"PLAYSTAT.PRT", "stats.prt", "Teams.Prt"}));
    EXPECT_EQ(f.fileName(), "");
    f.setListIndex(1);
    EXPECT_EQ(f.fileName(), "stats.prt");
    // The one Click comes from setListIndex; filling the list fires nothing.
    EXPECT_EQ(count("File1.Click"), 1);
    dir.write("able.PRT", "x");
    // The list holds the names found at the last refresh, so the new file needs another one.
    f.refresh();
    EXPECT_EQ(f.list(0), "able.PRT");
    EXPECT_EQ(f.listCount(), 4);
    f.setPattern("*.TXT;t*.prt");
    EXPECT_EQ(f.listCount(), 2);
    EXPECT_EQ(f.list(0), "notes.txt");
    EXPECT_EQ(f.list(1), "Teams.Prt");
    EXPECT_EQ(f.pattern(), "*.TXT;t*.prt");
}

}  // namespace
}  // namespace ludrix::ui
