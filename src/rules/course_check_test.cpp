/*
 * Checks the name ordering and the course check against tables of inputs and expected results. The
 * handicap cases go through checkCourse with a name that passes, so their outcome rests on the
 * nine boxes alone.
 */
#include "rules/course_check.h"

#include <gtest/gtest.h>

#include <string>

namespace ludrix {
namespace {

using Holes = std::array<std::string_view, 9>;
// The valid card that the failing handicap rows below vary in a single box.
const Holes kInOrder{"1", "2", "3", "4", "5", "6", "7", "8", "9"};

// '@' is the character just before 'A' in ASCII, so those two rows mark the boundary. The last row
// needs characters compared as unsigned: as a signed char, 0x8e would be negative and sort before
// "A".
TEST(SortsBeforeA, NamesThatAreNotDescriptive) {
    struct Case {
        std::string_view name;
        bool before;
    } cases[] = {
        {"", true},
        {" Oak Hills", true},
        {"9 Holes", true},
        {"@Home", true},
        {"A", false},
        {"Oak Hills", false},
        {"oak hills", false},
        {"[Ridge]", false},  // '[' comes after 'Z' in ASCII
        {"\x8e"
         "lm",
         false},  // a PC letter above 127 sorts after "A"
    };
    for (const Case& c : cases) EXPECT_EQ(sortsBeforeA(c.name), c.before) << '"' << c.name << '"';
}

// Holes{} is nine empty boxes, which fail by themselves. The first line thus has both faults and
// must report the name.
TEST(CourseCheck, NameIsCheckedBeforeTheHandicaps) {
    EXPECT_EQ(checkCourse(" Oak", Holes{}), CourseFault::Name);
    EXPECT_EQ(checkCourse("Oak", Holes{}), CourseFault::Handicaps);
    EXPECT_EQ(checkCourse("oak", kInOrder), CourseFault::None);
}

// A repeat fails through two counts: with 4 in place of 5, rank 4 is counted twice and rank 5 not
// at all. 8.5 does the same to ranks 8 and 9, while 8.6 rounds to the missing 9 and passes.
TEST(CourseCheck, HandicapsMustBeOneToNineEachOnce) {
    struct Case {
        Holes holes;
        CourseFault fault;
        const char* what;
    } cases[] = {
        {kInOrder, CourseFault::None, "in order"},
        {{"9", "8", "7", "6", "5", "4", "3", "2", "1"}, CourseFault::None, "reversed"},
        {{" 5", " 1", " 9", " 2", " 7", " 3", " 8", " 4", " 6"},
         CourseFault::None,
         "as shown after a lookup, with leading blanks"},
        {{"1", "2", "3", "4", "", "6", "7", "8", "9"}, CourseFault::Handicaps, "a blank box"},
        {{"1", "2", "3", "4", "0", "6", "7", "8", "9"}, CourseFault::Handicaps, "a zero"},
        {{"1", "2", "3", "4", "x", "6", "7", "8", "9"}, CourseFault::Handicaps, "a letter"},
        {{"1", "2", "3", "4", "4", "6", "7", "8", "9"}, CourseFault::Handicaps, "a repeat"},
        {{"1", "2", "3", "4", "10", "6", "7", "8", "9"}, CourseFault::Handicaps, "above 9"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "8.5"},
         CourseFault::Handicaps,
         "8.5 rounds to the even 8, a repeat"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "8.6"}, CourseFault::None, "8.6 counts as 9"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9.4"},
         CourseFault::Handicaps,
         "9.4 is above 9 and not counted"},
        {{"0.6", "2", "3", "4", "5", "6", "7", "8", "9"},
         CourseFault::Handicaps,
         "0.6 is below 1 and not counted"},
    };
    for (const Case& c : cases) EXPECT_EQ(checkCourse("Oak", c.holes), c.fault) << c.what;
}

}  // namespace
}  // namespace ludrix
