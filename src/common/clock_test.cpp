/*
 * Fixes the clock at a time of one-digit parts, to show the padding zeros, then frees it.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

namespace ludrix {
namespace {

TEST(Clock, FixedTimeGivesDateAndTimeTexts) {
    std::tm t{};
    t.tm_year = 1999 - 1900;
    t.tm_mon = 2;  // March
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    clock::setFixed(t);
    EXPECT_EQ(clock::dateText(), "03-07-1999");
    EXPECT_EQ(clock::timeText(), "09:05:03");
    EXPECT_EQ(clock::now().tm_mday, 7);
    // The fixed time is shared by the whole process, so it must not outlast this test.
    clock::setFixed(std::nullopt);
    EXPECT_NE(clock::now().tm_year, 99);  // the real clock again
    EXPECT_EQ(clock::dateText().size(), 10u);
}

}  // namespace
}  // namespace ludrix
