/*
 * Checks that the topic chosen for each listed window really exists in the program's own help
 * file. The names are collected straight from the file's text, without the help engine, and
 * upper-cased on both sides before comparing.
 */
#include "help/help_topics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/ascii.h"
#include "common/files.h"
#include "help/help_system.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

// The topic names of the program's own help file, upper-cased as the engine compares them.
std::set<std::string> programTopics() {
    testing::TempDir dir;  // no ludrix.hlp of its own: the program's file is found
    const std::string text = files::readAll(locateHelpFile("ludrix.hlp"));
    std::set<std::string> names;
    // Matches plain line feeds and a marker without trailing blanks, and needs a line before the
    // first marker.
    const std::string marker = "\n.TOPIC:\n";
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const auto start = at + marker.size();
        // Takes the rest of the line after the marker as the name.
        names.insert(ascii::upper(text.substr(start, text.find('\n', start) - start)));
    }
    return names;
}

TEST(HelpTopics, EveryWindowsTopicIsInTheProgramsHelpFile) {
    const std::set<std::string> topics = programTopics();
    ASSERT_TRUE(topics.contains("CONTENTS"));
    // Ludrix has no row in the table and tests the fallback; FRMRESTORE tests that case is
    // ignored.
    for (const char* window :
         {"Ludrix", "Players", "Teams", "Courses", "Config", "Round", "Subteams", "FrmRestore",
          "Labels", "Schedule", "FrmEdit", "frmControlPanel", "frmHelpMain", "FRMRESTORE",
          "FrmCorrectWeeks", "FrmCorrectionPreview", "FrmHistory", "FrmHow"}) {
        SCOPED_TRACE(window);
        const std::string_view topic = helpTopicOfWindow(window);
        ASSERT_FALSE(topic.empty());
        EXPECT_TRUE(topics.contains(ascii::upper(topic))) << topic;
    }
    EXPECT_EQ(helpTopicOfWindow("Ludrix"), "Contents");
    EXPECT_EQ(helpTopicOfWindow("Round"), "Round Entry");
    EXPECT_EQ(helpTopicOfWindow("frmHelpUtils"), "") << "F1 opens nothing over the help dialog";
}

}  // namespace
}  // namespace ludrix
