/*
 * Checks which names each group takes, which labels chosen names give, and what both calls leave
 * in the shared Player buffer. The fixture adds four players in neither ID nor name order, so
 * names in order cannot come from the order of adding. The lists of chosen names are short, so
 * playerLabels seeks each name.
 */
#include "labels/label_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labels/label_sheet.h"
#include "testing/test_league.h"

namespace ludrix {
namespace {

std::vector<std::string> trimmed(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(db::Text<30>(n).trimmed());
    return out;
}

class LabelRecords : public ::testing::Test {
protected:
    LabelRecords() {
        db.addPlayer(4, "Dee Dunn", 2);
        db.addPlayer(1, "Cy Cole", 0);
        db.addPlayer(3, "Al Adams", 1);
        db.addPlayer(2, "Bo Bell", 0);
    }
    testing::TestLeague db;
    // Refers into db, which therefore has to be declared, and so built, first.
    db::League& league = db.league;
};

TEST_F(LabelRecords, EachGroupIsItsPlayersInNameOrder) {
    struct Case {
        LabelGroup group;
        std::vector<std::string> names;
    } cases[] = {
        {LabelGroup::All, {"Al Adams", "Bo Bell", "Cy Cole", "Dee Dunn"}},
        {LabelGroup::Regulars, {"Al Adams", "Dee Dunn"}},
        {LabelGroup::Subs, {"Bo Bell", "Cy Cole"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> names = playerNamesOf(league, c.group);
        EXPECT_EQ(trimmed(names), c.names);
        for (const std::string& n : names) EXPECT_EQ(n.size(), 30u) << n;  // as stored
        // Dee Dunn is last by name and is read even for Subs, where the group test drops the name:
        // the buffer shows the last player read, not the last one taken.
        EXPECT_EQ(league.player.buf.ID, 4);  // the last player read, whole
        EXPECT_EQ(league.player.buf.Team, 2);
    }
    testing::TestLeague empty;
    empty.league.player.buf.Name = "Left Over";
    EXPECT_TRUE(playerNamesOf(empty.league, LabelGroup::All).empty());
    EXPECT_EQ(empty.league.player.buf.Name.trimmed(), "");
}

TEST_F(LabelRecords, EachChosenNameThatIsStillAPlayersGivesHisLabelInTheOrderChosen) {
    // Four names give three labels: the unknown one is skipped and leaves no gap.
    const auto labels = playerLabels(league, {db::Text<30>("Cy Cole").str(), "Gone Gibbs",
                                              "al adams", db::Text<30>("Cy Cole").str()});
    ASSERT_EQ(labels.size(), 3u);
    db::PlayerRecord cole = testing::makePlayer(1, "Cy Cole", 0, db::kNoValue, db::kNoValue);
    db::PlayerRecord adams = testing::makePlayer(3, "Al Adams", 1, db::kNoValue, db::kNoValue);
    EXPECT_EQ(labels[0], playerLabel(cole));
    EXPECT_EQ(labels[1], playerLabel(adams));  // found without regard to case
    EXPECT_EQ(labels[2], playerLabel(cole));
    EXPECT_EQ(league.player.buf.ID, 1);  // the last player found
    EXPECT_TRUE(playerLabels(league, {}).empty());
}

}  // namespace
}  // namespace ludrix
