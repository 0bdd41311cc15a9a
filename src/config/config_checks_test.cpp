/*
 * Exercises the range checks on plain in-memory records, with no database or window. The tests
 * start from a default record, change selected fields and look at which entry firstFailedCheck
 * returns. That works because the defaults themselves pass, so a failure can come only from a
 * changed field.
 */
#include "config/config_checks.h"

#include <gtest/gtest.h>

namespace ludrix {
namespace {

using db::ConfigRecord;

TEST(ConfigChecks, TheDefaultsPass) {
    EXPECT_FALSE(firstFailedCheck(ConfigRecord{}));
}

// The expected ranges are written out again here, so a changed bound or message in the check table
// makes this test fail.
TEST(ConfigChecks, EachRangeIncludesBothEnds) {
    struct Case {
        int16_t ConfigRecord::*field;
        int16_t low, high;
        const char* message;
    } cases[] = {
        {&ConfigRecord::HandicapCap, 1, 99, "Handicap Cap Must Be an Integer from 1 to 99"},
        {&ConfigRecord::hcapnumber, 1, 20,
         "Handicap Weeks must be an integer ranging from 1 to 20"},
        {&ConfigRecord::Bufiles, 1, 20, "Backups Retained Must be an integer ranging from 1 to 20"},
        {&ConfigRecord::HighDrop, 0, 19,
         "High Scores Dropped must be a number ranging from 0 to 19"},
        {&ConfigRecord::LowDrop, 0, 19, "Low Scores Dropped must be a number ranging from 0 to 19"},
        {&ConfigRecord::hcappercent, 50, 100,
         "Handicap Percent Must Be an Integer ranging from 50 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (int16_t v : {c.low, c.high}) {
            ConfigRecord r;
            r.*c.field = v;
            EXPECT_FALSE(firstFailedCheck(r)) << v;
        }
        // The values just outside are computed as int and then narrowed; for a low end of 0 the
        // first is -1. The two 16-bit extremes show that the range is closed on both sides.
        for (int v : {c.low - 1, c.high + 1, -32768, 32767}) {
            ConfigRecord r;
            r.*c.field = static_cast<int16_t>(v);
            auto failed = firstFailedCheck(r);
            ASSERT_TRUE(failed) << v;
            EXPECT_EQ(failed->field, c.field);
            EXPECT_STREQ(failed->message, c.message);
        }
    }
}

// Three fields fail at once and are mended one by one, so the reported field moves from
// HandicapCap to LowDrop to hcappercent, whatever order they were assigned in.
TEST(ConfigChecks, TheFirstFailureInOrderIsReported) {
    ConfigRecord r;
    r.hcappercent = 40;
    r.LowDrop = 20;
    r.HandicapCap = 0;
    EXPECT_EQ(firstFailedCheck(r)->field, &ConfigRecord::HandicapCap);
    r.HandicapCap = 99;
    EXPECT_EQ(firstFailedCheck(r)->field, &ConfigRecord::LowDrop);
    r.LowDrop = 0;
    EXPECT_EQ(firstFailedCheck(r)->field, &ConfigRecord::hcappercent);
}

TEST(ConfigChecks, TheOtherSettingsAreNotChecked) {
    ConfigRecord r;
    r.HolePoints = -5;
    r.TeamPoints = 0;
    r.NoshowPenalty = -32768;
    r.Lines = 0;
    r.LabelLines = -1;
    r.LabelColumns = 0;
    r.LabelLength = 32767;
    EXPECT_FALSE(firstFailedCheck(r));
}

}  // namespace
}  // namespace ludrix
