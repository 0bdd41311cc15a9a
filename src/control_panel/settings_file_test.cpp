/*
 * Checks the text form of the settings against one sample and its exact text: writing must give
 * that text, and reading must give the sample back, also from looser spellings. Texts with one bad
 * line or too few lines must be refused. The last two tests work on real files and folders in a
 * temporary directory.
 */
#include "control_panel/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

PanelSettings sample() {
    PanelSettings s;
    // The -1 is setting 3, which has to be one of the two settings that accept it, or reading the
    // sample back would fail.
    s.screen = {15, 7, 15, -1, 0, 1, 7, 0, 8, 7, 0, 0, 15, 1, 7, 0, 3, 12};
    s.wallpaper = 5;
    return s;
}

constexpr const char* kSampleText =
    " 15 \r\n 7 \r\n 15 \r\n-1 \r\n 0 \r\n 1 \r\n 7 \r\n 0 \r\n 8 \r\n 7 \r\n"
    " 0 \r\n 0 \r\n 15 \r\n 1 \r\n 7 \r\n 0 \r\n 3 \r\n 12 \r\n 5 \r\n";

TEST(SettingsFile, WritesNineteenLinesAsTheRuntimePrintsIntegers) {
    EXPECT_EQ(settingsFileText(sample()), kSampleText);
}

TEST(SettingsFile, ReadsBackWhatItWrites) {
    EXPECT_EQ(parseSettingsFile(settingsFileText(sample())), sample());
}

TEST(SettingsFile, BlanksAndLineEndsDoNotMatter) {
    // Mixes lines without blanks, a tab, bare line feeds, a plus sign and a last line with no line
    // end.
    const std::string text =
        "15\n\t7\n  15  \n-1\n0\n1\n7\n0\n8\n7\n0\n0\n15\n1\n7\n0\n3\n+12\r\n 5";
    EXPECT_EQ(parseSettingsFile(text), sample());
    EXPECT_EQ(parseSettingsFile(std::string(kSampleText) + "junk after the last line\r\n"),
              sample());
}

// Each case replaces one line of a good file.
TEST(SettingsFile, RefusesAFileWithABadLine) {
    struct Case {
        int line;  // from 1
        const char* text;
    };
    // The first eight are integers outside the range of their setting. The others are not integers
    // that fit an int; an empty line is refused, not skipped.
    const Case cases[] = {
        {1, "16"}, {2, "-1"},  {4, "1"},   {16, "-2"}, {8, "256"},
        {8, "-5"}, {19, "7"},  {19, "-1"}, {5, ""},    {5, "abc"},
        {5, "3x"}, {5, "3 4"}, {5, "2.5"}, {5, "+-3"}, {5, "99999999999"},
    };
    for (const Case& c : cases) {
        std::string text;
        const PanelSettings s = sample();
        for (int line = 1; line <= 19; ++line) {
            const int v = line <= 18 ? s.screen[static_cast<size_t>(line - 1)] : s.wallpaper;
            text += (line == c.line ? std::string(c.text) : std::to_string(v)) + "\r\n";
        }
        EXPECT_EQ(parseSettingsFile(text), std::nullopt) << "line " << c.line << ": " << c.text;
    }
}

TEST(SettingsFile, RefusesAShortFile) {
    std::string text = kSampleText;
    text.resize(text.rfind(" 5 \r\n"));  // 18 lines
    EXPECT_EQ(parseSettingsFile(text), std::nullopt);
    EXPECT_EQ(parseSettingsFile(""), std::nullopt);
}

TEST(SettingsFile, ReadsAndWritesTheFileOfTheCurrentFolder) {
    testing::TempDir dir;
    EXPECT_EQ(readSettingsFile(), std::nullopt);  // missing
    writeSettingsFile(sample());
    EXPECT_EQ(dir.read("controlp.ini"), kSampleText);
    EXPECT_EQ(readSettingsFile(), sample());
    // The name is matched without case.
    std::filesystem::rename("controlp.ini", "CONTROLP.INI");
    EXPECT_EQ(readSettingsFile(), sample());
}

TEST(SettingsFile, AFolderInTheFilesPlaceIsNeitherReadNorReplaced) {
    testing::TempDir dir;
    std::filesystem::create_directory("controlp.ini");
    EXPECT_EQ(readSettingsFile(), std::nullopt);
    EXPECT_THROW(writeSettingsFile(sample()), FileError);
    EXPECT_TRUE(std::filesystem::is_directory("controlp.ini"));
}

}  // namespace
}  // namespace ludrix
