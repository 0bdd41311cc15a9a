/*
 * Checks the text that printUsing and fixedDecimals produce, character by character, since a
 * report's columns depend on every blank. Most tests hand a table of template, values and expected
 * text to one shared checker; the number rounding is also compared with snprintf over a long list
 * of fixed and pseudo-random values. The last tests run whole report templates with sample lines,
 * so that field widths, the "%" mark of a number too wide and the early stop are seen together. No
 * state passes between the tests, so they can run in any order.
 */
#include "common/print_using.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace ludrix {
namespace {

struct Case {
    const char* tmpl;
    std::vector<PrintValue> values;
    std::string text;
};

// The explicit span picks the overload that takes a run-time list. EXPECT lets the remaining rows
// run after a mismatch, and the quoted template tells which row failed.
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(printUsing(c.tmpl, std::span<const PrintValue>(c.values)), c.text)
            << '"' << c.tmpl << '"';
    }
}

TEST(FixedDecimals, RoundsAsANumberFieldWithoutPaddingOrOverflowMark) {
    struct Fixed {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        {12.345, 2, "12.35"}, {0.125, 2, "0.12"}, {-0.5, 2, "-0.50"},  {-999, 2, "-999.00"},
        {1234567, 2, "1234567.00"}, {0, 2, "0.00"}, {-0.001, 2, "-0.00"}, {2.675, 2, "2.67"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixedDecimals(c.v, c.decimals), c.text) << c.v;
        // The same digits as the number field of that width.
        const std::string field = printUsing(std::string(12, '#') + "." + std::string(c.decimals, '#'),
                                             {c.v});
        // Twelve places before the point hold every value of the table, so no "%" appears and
        // stripping the leading blanks leaves just the number. A longer value added above must
        // still fit them.
        EXPECT_EQ(field.substr(field.find_first_not_of(' ')), c.text) << c.v;
    }
}

// The digits are those of C's printf, which rounds the exact binary value and sends a
// value exactly halfway to the even digit: values halfway in binary and just beside, the
// float values a report prints, large and tiny ones, and many more at random.
TEST(FixedDecimals, GivesPrintfsDigitsForEveryValue) {
    // Both ways of making digits are covered: 999999999999999.9 lies just below the 1e15 limit of
    // the integer rounding, while 1e15 and 4503599627370495.5 go to to_chars. Keep -0.0 out of the
    // list: printf writes its minus sign, fixedDecimals does not.
    std::vector<double> values = {0.125,
                                  0.375,
                                  2.675,
                                  1.005,
                                  0.0005,
                                  0.0015,
                                  2.5,
                                  3.5,
                                  999999999999999.9,
                                  1e15,
                                  123456789012.345,
                                  4503599627370495.5,
                                  5e-324,
                                  0.1,
                                  0.7,
                                  12.345f,
                                  80.5f,
                                  7.25e14,
                                  -0.001,
                                  -2.5};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const int digits = static_cast<int>(rng() % 8);
        // Decimal-looking values from -100000 up to just under 2e9, with up to seven places.
        values.push_back(static_cast<double>(rng() % 2000000001) / std::pow(10.0, digits) - 1e5);
        // The same value after a trip through float, whose binary digits differ from those of the
        // nearest double.
        values.push_back(static_cast<double>(static_cast<float>(values.back())));
        // A 53-bit whole number times 2^-50 to 2^9: every mantissa bit can be in use, and the
        // results reach about 4.6e18, well past the 1e15 limit.
        values.push_back(
            std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 60) - 50));
    }
    for (double v : values) {
        // Up to 3 decimals the integer rounding is used below 1e15; 4 decimals always take the
        // to_chars way.
        for (int decimals = 0; decimals <= 4; ++decimals) {
            char expected[400];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
            // ASSERT stops at the first difference instead of reporting thousands of them.
            ASSERT_EQ(fixedDecimals(v, decimals), expected) << v << " with " << decimals;
        }
    }
}

// A field's width counts its point: "##.##" is 5 wide. 99.996 rounds first, to "100.00", and those
// 6 characters no longer fit, hence the "%". In "#.##", 4 wide, "-0.50" fits only once its zero is
// dropped.
TEST(PrintUsing, NumberFields) {
    check({
        {"##.##", {0.5}, " 0.50"},
        {"##.##", {-0.5}, "-0.50"},
        {"##.##", {12.345}, "12.35"},  // 12.3450000000000006...
        {"##.##", {0.125}, " 0.12"},   // exactly halfway: even digit
        {"##.##", {0.375}, " 0.38"},
        {"##.##", {-999.0}, "%-999.00"},
        {"##.##", {99.996}, "%100.00"},
        {"#.##", {-0.5}, "-.50"},  // no room for the zero
        {"#.##", {-10.5}, "%-10.50"},
        {"###", {12.5}, " 12"},
        {"###", {13.5}, " 14"},
        {"###", {0.0}, "  0"},
        {"###", {-45.0}, "-45"},
        {"##.", {7.0}, " 7."},
        {"##.", {123.0}, "%123."},
        {"##", {100.0}, "%100"},
        {".##", {0.5}, ".50"},
        {"x##y", {3.0}, "x 3y"},
    });
}

TEST(PrintUsing, TextFields) {
    check({
        {"\\  \\", {std::string("ab")}, "ab  "},
        {"\\  \\", {std::string("abcdef")}, "abcd"},
        {"\\\\", {std::string("xyz")}, "xy"},
        {"[\\ \\]", {std::string("")}, "[   ]"},
        {"\\  \\\\ \\", {std::string("12345"), std::string("67")}, "123467 "},
        {"a\\b", {}, "a\\b"},  // a lone backslash is an ordinary character
    });
}

TEST(PrintUsing, StopsAtTheFirstFieldWithoutValue) {
    check({
        {"A ## B ## C", {1.0, 2.0}, "A  1 B  2 C"},
        {"A ## B ## C", {1.0}, "A  1 B "},
        {"A ## B ## C", {}, "A "},
        {"plain text", {}, "plain text"},
        {"<##>", {1.0, 2.0}, "< 1>< 2>"},  // further values start the template again
    });
}

// The first two are refused on reaching the field, the third before any output is made.
TEST(PrintUsing, WrongKindOfValueIsRefused) {
    EXPECT_THROW(printUsing("##", {std::string("x")}), std::invalid_argument);
    EXPECT_THROW(printUsing("\\ \\", {1.0}), std::invalid_argument);
    EXPECT_THROW(printUsing("no fields", {1.0}), std::invalid_argument);
}

// The report templates as the reports use them.
const char* const kStandingsFirst =
    "##. \\                       \\  ###        ###    ###     ###.##    ###.##";
// Four blanks stand in for "##. ", so the name and the columns after it line up with the first
// player's line.
const char* const kStandingsSecond =
    "    \\                       \\  ###        ###    ###     ###.##    ###.##";
const char* const kListing =
    "   \\                       \\   \\              \\  \\         \\     ####.##";
// The doubled backslash in the middle closes the 25-wide name field and opens the 16-wide one next
// to it, with no blank between them.
const char* const kTeamsFirst =
    "         ##     \\                       \\\\              \\  ###.##";
// Sixteen blanks take the place of the team number and the blanks around it, keeping both lines'
// columns equal.
const char* const kTeamsFurther =
    "                \\                       \\\\              \\  ###.##";
const char* const kPairing =
    "\\                       \\  ##.##   \\ \\    \\                   \\  ##.##";
// All four fields are text, so a word such as " None " can stand where another line has " 7.5".
const char* const kSubstitutes =
    "\\                       \\  \\    \\    \\                       \\  \\     \\";

std::string name(const char* s) {
    return s;
}

TEST(PrintUsing, StandingsLines) {
    std::string first =
        printUsing(kStandingsFirst, {7.0, name("Smith, John"), 45.0, 12.0, 33.0, 6.5, 27.0});
    // Team 1-3, name 5-29, gross 32-34, strokes 43-45, net 50-52, week 58-63, total 68-73.
    EXPECT_EQ(first, " 7. Smith, John                 45         12     33       6.50     27.00");
    // substr counts from 0 and the columns above from 1: name 5-29 is substr(4, 25).
    EXPECT_EQ(first.substr(0, 3), " 7.");
    EXPECT_EQ(first.substr(4, 25), "Smith, John              ");
    EXPECT_EQ(first.substr(31, 3), " 45");
    EXPECT_EQ(first.substr(42, 3), " 12");
    EXPECT_EQ(first.substr(49, 3), " 33");
    EXPECT_EQ(first.substr(57, 6), "  6.50");
    EXPECT_EQ(first.substr(67, 6), " 27.00");
    // The second player's line ends before the points fields.
    EXPECT_EQ(printUsing(kStandingsSecond, {name("Doe, Jane"), 51.0, 15.0, 36.0}),
              "    Doe, Jane                   51         15     36     ");
}

TEST(PrintUsing, ListingAndTeamsLines) {
    std::string listing =
        printUsing(kListing, {name("Smith, John"), name("555-1234"), name("Team # 12"), -999.0});
    // 3 + 25 + 3 + 16 + 2 + 11 + 5 + 7 characters; "-999.00" exactly fills the 7 of "####.##", so
    // no "%" lengthens the line.
    EXPECT_EQ(listing.size(), 72u);
    EXPECT_EQ(listing.substr(3, 25), "Smith, John              ");
    EXPECT_EQ(listing.substr(31, 16), "555-1234        ");
    EXPECT_EQ(listing.substr(49, 11), "Team # 12  ");
    EXPECT_EQ(listing.substr(65, 7), "-999.00");

    std::string team =
        printUsing(kTeamsFirst, {4.0, name("Smith, John"), name("555-1234"), 12.345});
    EXPECT_EQ(team, "          4     Smith, John              555-1234           12.35");
    // Team 100 and handicap -999 do not fit their fields and push the line right.
    EXPECT_EQ(printUsing(kTeamsFirst, {100.0, name("A"), name("B"), -999.0}),
              "         %100     A                        B                 %-999.00");
    EXPECT_EQ(printUsing(kTeamsFurther, {name("Doe, Jane"), name("555-9876"), 8.0}),
              "                Doe, Jane                555-9876            8.00");
}

TEST(PrintUsing, ScheduleLines) {
    // The opponent field is 21 wide and the text 22 long, so its closing ">" is cut off.
    EXPECT_EQ(printUsing(kPairing, {name("Smith, John"), 12.5, name("vs"),
                                    name("<No Opponent Declared>"), -999.0}),
              "Smith, John                12.50   vs     <No Opponent Declared  %-999.00");
    EXPECT_EQ(printUsing(kSubstitutes, {name("Left"), name(" None "), name("Right"), name(" 7.5")}),
              "Left                        None     Right                       7.5   ");
    // A left-column substitute alone: the line stops before the right name.
    EXPECT_EQ(printUsing(kSubstitutes, {name("Left"), name(" 7")}),
              "Left                        7        ");
}

}  // namespace
}  // namespace ludrix
