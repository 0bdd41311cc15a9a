/*
 * Checks the label layout as plain lines, without a window or a file. layOut() runs labels through
 * a LabelSheet whose sink collects the lines, so a test can compare the exact text and the number
 * of lines. The settings check is tested separately from a table of cases, and playerLabel() with
 * a record changed step by step. LabelSettings values are given in the order lines, columns,
 * length.
 */
#include "labels/label_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludrix {
namespace {

std::vector<std::string> layOut(const LabelSettings& s,
                                const std::vector<std::vector<std::string>>& labels) {
    std::vector<std::string> out;
    // The line is copied into the vector because the sink receives a view of a string that lives
    // only during the call.
    LabelSheet sheet(s, [&out](std::string_view line) { out.emplace_back(line); });
    for (const auto& l : labels) sheet.addLabel(l);
    sheet.finish();
    return out;
}

std::string pad(const std::string& s, std::size_t width) {
    std::string r = s.substr(0, width);
    r.resize(width, ' ');
    return r;
}

// Three labels in two columns make two rows of 5 lines, so 10 lines of 16 characters. C1 is
// printed by finish(), and its empty neighbour still prints as 8 blanks.
TEST(LabelSheet, TwoColumnsFillRowsAndTheLastRowKeepsItsBlankCell) {
    const LabelSettings s{5, 2, 8};
    auto out = layOut(s, {{"A1", "A2"}, {"B1", "B2", "B3", "B4"}, {"C1"}});
    const std::vector<std::string> expected = {pad("A1", 8) + pad("B1", 8),
                                               pad("A2", 8) + pad("B2", 8),
                                               pad("", 8) + pad("B3", 8),
                                               pad("", 8) + pad("B4", 8),
                                               pad("", 16),  // first row, 5 lines
                                               pad("C1", 8) + pad("", 8),
                                               pad("", 16),
                                               pad("", 16),
                                               pad("", 16),
                                               pad("", 16)};
    EXPECT_EQ(out, expected);
}

TEST(LabelSheet, LongTextIsCutToTheLabelWidth) {
    // Four lines high, so the label's text fills the cell and no blank lines follow.
    auto out = layOut({4, 1, 10}, {testLabel()});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "|--- Test ");
    EXPECT_EQ(out[3], "|--- Test ");
}

TEST(LabelSheet, NothingAddedWritesNothing) {
    EXPECT_TRUE(layOut({6, 3, 40}, {}).empty());
}

// Only four lines of the cell are stored, so the last of the 1000 comes from the blank line made
// while printing.
TEST(LabelSheet, TallLabelsPrintBlankLinesBelowTheFourTextLines) {
    auto out = layOut({1000, 1, 3}, {{"X"}});
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_EQ(out[0], "X  ");
    EXPECT_EQ(out[999], "   ");
}

// Covers both sides of each limit: 4 lines for a need of 4 pass and 3 fail; 819 columns of 40 make
// 32760 characters, just under 32767. Bad columns are refused even when no lines are needed.
TEST(LabelSettingsProblem, SettingsWithoutRoomAreNamedInTheMessage) {
    struct Case {
        LabelSettings s;
        int needed;
        const char* mentions;  // nullptr: accepted
    } cases[] = {
        {{6, 1, 40}, 4, nullptr},
        {{4, 1, 40}, 4, nullptr},
        {{3, 1, 40}, 4, "Label Lines is 3"},
        {{2, 1, 40}, 2, nullptr},
        {{1, 1, 40}, 2, "Label Lines is 1"},
        {{0, 1, 40}, 0, nullptr},  // no label at all needs no lines
        {{6, 0, 40}, 4, "Label Columns is 0"},
        {{6, -2, 40}, 0, "Label Columns is -2"},
        {{6, 1, 0}, 4, "Label Length is 0"},
        {{6, 1, -5}, 4, "Label Length is -5"},
        {{6, 1000, 1000}, 4, "at most 32767"},
        {{6, 819, 40}, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s.lines) + "/" + std::to_string(c.s.columns) + "/" +
                     std::to_string(c.s.length));
        auto problem = labelSettingsProblem(c.s, c.needed);
        if (!c.mentions) {
            // The message is evaluated only when the check fails, which is when problem holds a
            // value to read.
            EXPECT_FALSE(problem) << *problem;
        } else {
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find(c.mentions), std::string::npos) << *problem;
            EXPECT_NE(problem->find("Labels.prt was not written"), std::string::npos);
        }
    }
}

TEST(PlayerLabel, BlankAddressLinesAreLeftOutAndTextIsInCapitals) {
    db::PlayerRecord p;
    p.Name = "Adams, Al";
    p.City = "Springfield";
    p.State = "il";
    p.ZipCode = "62701";
    // The name keeps the padding of its field, so just its 9 letters are replaced; the zip code is
    // padded to 10 characters.
    EXPECT_EQ(playerLabel(p), (std::vector<std::string>{p.Name.str().replace(0, 9, "ADAMS, AL"),
                                                        "SPRINGFIELD IL 62701     "}));
    // With Address1 still blank, Address2 moves up to the line directly below the name.
    p.Address2 = "apt 3";
    EXPECT_EQ(playerLabel(p).size(), 3u);
    EXPECT_EQ(playerLabel(p)[1].substr(0, 5), "APT 3");
    p.Address1 = "12 elm st";
    auto four = playerLabel(p);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[1].substr(0, 9), "12 ELM ST");
    EXPECT_EQ(four[2].substr(0, 5), "APT 3");
}

}  // namespace
}  // namespace ludrix
