#include "common/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <limits>
#include <optional>
#include <ostream>
#include <random>

#include "testing/temp_dir.h"

namespace ludrix {
namespace {

// The rows cover where reading stops: "3.2.1" ends at the second point, "1E+" falls back to 1
// because no digit follows the sign, and "- 5" is 0 because a blank may not stand between sign and
// digits. Values out of range become infinity or 0, not an error.
TEST(Val, ReadsTheNumberAtTheStartOfTheText) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},        {"  12", 12},
        {"12abc", 12},     {"-.5", -0.5},
        {"+3.25", 3.25},   {"abc", 0},
        {"", 0},           {"   ", 0},
        {"-", 0},          {".", 0},
        {"- 5", 0},        {"1E3", 1000},
        {"1.5e-2", 0.015}, {"2D2", 200},
        {"1E", 1},         {"1E+", 1},
        {"7.", 7},         {"3.2.1", 3.2},
        {"\t 8", 8},       {"0012", 12},
        {"40000", 40000},  {"1e400", HUGE_VAL},
        {"1e-400", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(val(c.text), c.value) << '"' << c.text << '"';
}

// Shares the scanner with val but refuses leftovers. "1E" is 1 for val, yet here the scan ends
// before the E and that letter makes the text invalid; "12,5" fails at the comma in the same way.
TEST(WholeNumber, TakesOnlyATextThatIsANumberThroughout) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},         {" 12.5 ", 12.5},   {"-.5", -0.5},     {"1E3", 1000},
        {"2D2", 200},       {"7.", 7},          {"\t8\t", 8},      {"", std::nullopt},
        {"  ", std::nullopt}, {"12abc", std::nullopt}, {"abc", std::nullopt},
        {"1E", std::nullopt}, {"3.2.1", std::nullopt}, {"- 5", std::nullopt},
        {"12,5", std::nullopt}, {".", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.text), c.value) << '"' << c.text << '"';
}

// A German locale: the system's, or one made for the test in its folder (LOCPATH) when the
// system has none installed, as a fresh machine has not.
bool germanNumbers(const testing::TempDir& dir) {
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
    const std::string made = (dir.path() / "de_DE.UTF-8").string();
    if (std::system(("localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1").c_str()) != 0) {
        return false;
    }
    setenv("LOCPATH", dir.path().c_str(), 1);
    const bool set = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return set;
}

TEST(Val, IgnoresTheUserLocale) {
    // A decimal comma locale must not change how "1.5" reads.
    testing::TempDir dir;
    ASSERT_TRUE(germanNumbers(dir)) << "no German locale, and localedef cannot make one";
    char comma[8];
    std::snprintf(comma, sizeof comma, "%.1f", 1.5);
    EXPECT_STREQ(comma, "1,5") << "the locale is in force";
    double v = val("1.5");
    setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(v, 1.5);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in, out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, -0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7, 7},     {-3.7, -4}};
    // The comparison treats -0 and 0 as equal, so the row for -0.5 checks the value and not the
    // sign of zero.
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

// Rounding comes before the range check, so the limits are tested at halves: 32767.5 goes up to
// 32768 and is refused, while -32768.5 goes to the even -32768 and is kept.
TEST(ToInt16, RoundsAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(toInt16(32767.0), 32767);
    EXPECT_EQ(toInt16(32767.5), std::nullopt);  // rounds to 32768
    EXPECT_EQ(toInt16(32766.5), 32766);
    EXPECT_EQ(toInt16(-32768.0), -32768);
    EXPECT_EQ(toInt16(-32768.5), -32768);  // halfway, even neighbour fits
    EXPECT_EQ(toInt16(-32769.0), std::nullopt);
    // NaN fails every comparison, so it is refused only because the range test is written as a
    // negated "is inside".
    EXPECT_EQ(toInt16(std::nan("")), std::nullopt);
    EXPECT_EQ(toInt16(HUGE_VAL), std::nullopt);
    EXPECT_EQ(toInt16(-999.0), -999);
}

TEST(ToInt16, OverflowNamesTheField) {
    EXPECT_EQ(toInt16(12.0, "Team"), 12);
    try {
        toInt16(40000.0, "Team");
        FAIL() << "no FieldOverflow";
    } catch (const FieldOverflow& e) {
        // str puts a blank before 40000, which the message drops; otherwise two blanks would
        // follow the colon.
        EXPECT_STREQ(e.what(), "Team: 40000 does not fit (-32768 to 32767)");
        EXPECT_EQ(e.field(), "Team");
    }
    try {
        toInt16(-40000.5, "Gross");
        FAIL() << "no FieldOverflow";
    } catch (const FieldOverflow& e) {
        // The message shows the value as given, before rounding, and a negative number has no
        // leading blank to drop.
        EXPECT_STREQ(e.what(), "Gross: -40000.5 does not fit (-32768 to 32767)");
    }
}

// Rows near the 16-place limit decide between the two forms. 1.5e-7 has 2 digits after 6 zeros, 8
// places, and stays plain; 1.0 / 300 has 16 digits after 2 zeros, 18 places, and takes the
// exponent form. 1e16 needs 17 places before the point, one too many.
TEST(Str, DoublePrecision) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, " 0"},
        {-0.0, " 0"},
        {12, " 12"},
        {-12, "-12"},
        {0.5, " .5"},
        {-0.8, "-.8"},
        {0.8, " .8"},
        {11.36, " 11.36"},
        {56.8, " 56.8"},
        {-999, "-999"},
        {0.1 + 0.2, " .3"},  // 17 digits to read back; 16 are shown
        {1.0 / 3, " .3333333333333333"},
        {2.0 / 3, " .6666666666666666"},
        {100.0 / 3, " 33.33333333333334"},
        {12.345, " 12.345"},
        {1e-7, " .0000001"},
        {1.5e-7, " .00000015"},
        {1e-16, " .0000000000000001"},
        {1e-17, " 1E-17"},
        {1.0 / 300, " 3.333333333333334E-03"},    // plain form would need 18 places
        {999999999999999.0, " 999999999999999"},  // the largest whole number written directly
        {-4096.0, "-4096"},
        {1e15, " 1000000000000000"},
        {9999999999999998.0, " 9999999999999998"},
        {1e16, " 1E+16"},
        {1e20, " 1E+20"},
        {-1.5e20, "-1.5E+20"},
        {123456789.25, " 123456789.25"},
        {1e300, " 1E+300"},
    };
    for (const auto& c : cases) EXPECT_EQ(str(c.v), c.text) << c.v;
}

// The same rules with 7 places: 1e-7f needs exactly 7 and stays plain, 1.5e-7f needs 8 and does
// not. 16777216 has 8 digits, so it is first rounded to 7, giving 1.677722E+07.
TEST(Str, SinglePrecision) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {
        {0.5f, " .5"},
        {-0.8f, "-.8"},
        {8.8f, " 8.8"},  // 8.80000019... as a double; shortest form that reads back
        {11.36f, " 11.36"},
        {56.8f, " 56.8"},
        {12.0f, " 12"},
        {1.0f / 3, " .3333333"},
        {2.0f / 3, " .6666667"},
        {12.345f, " 12.345"},
        {1e-7f, " .0000001"},
        {1e-8f, " 1E-08"},
        {1.5e-7f, " 1.5E-07"},
        {1234567.0f, " 1234567"},
        {9999999.0f, " 9999999"},  // the largest whole number written directly
        {-70.0f, "-70"},
        {1e7f, " 1E+07"},
        {16777216.0f, " 1.677722E+07"},
        {-2.5f, "-2.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(str(c.v), c.text) << c.v;
}

// Cut to 16 (or 7) digits, the largest numbers would round up past the greatest value the
// type holds and read back as infinity; they are written with the digits that read back
// as themselves.
TEST(Str, TheLargestNumbersReadBackAsThemselves) {
    const double dmax = std::numeric_limits<double>::max();
    const float fmax = std::numeric_limits<float>::max();
    for (double v : {dmax, -dmax, std::nextafter(dmax, 0.0), -std::nextafter(dmax, 0.0)}) {
        EXPECT_EQ(val(str(v)), v) << str(v);
    }
    EXPECT_EQ(str(dmax), " 1.7976931348623157E+308");
    for (float v : {fmax, -fmax, std::nextafter(fmax, 0.0f)}) {
        EXPECT_TRUE(std::isfinite(static_cast<float>(val(str(v))))) << str(v);
    }
    EXPECT_EQ(str(1.7976931348623e308), " 1.7976931348623E+308");  // not cut: as before
}

// A number's significant digits, without leading or trailing zeros, and the power of ten of
// the first: of str's text ("-.0125", " 1.5E+20") or of a C conversion ("1.250000e-02").
struct Digits {
    std::string digits;
    int power = 0;
    bool operator==(const Digits&) const = default;
};

void PrintTo(const Digits& d, std::ostream* out) {
    *out << d.digits << " at 10^" << d.power;
}

Digits digitsOf(std::string text) {
    int exponent = 0;
    if (const auto e = text.find_first_of("Ee"); e != std::string::npos) {
        exponent = std::stoi(text.substr(e + 1));
        text.erase(e);
    }
    std::string all;  // every digit, in order
    int wholeDigits = 0;
    bool afterPoint = false;
    for (char c : text) {
        if (c == '.') afterPoint = true;
        if (c < '0' || c > '9') continue;
        all += c;
        if (!afterPoint) ++wholeDigits;
    }
    const auto first = all.find_first_not_of('0');
    return {all.substr(first, all.find_last_not_of('0') + 1 - first),
            wholeDigits - 1 - static_cast<int>(first) + exponent};
}

// Beyond the precision's digits a value is shown rounded once to the precision, as the C
// library's conversion rounds it, whatever digits its shortest form ends in; within them,
// by its shortest form. Values of every magnitude, and of the kind handicaps are (tenths
// and their multiples, whose binary values need 17 digits).
TEST(Str, ShowsTheValueRoundedOnceToItsPrecision) {
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> power(-30, 30);
    auto expected = [](auto v, int precision) {
        char shortest[64];
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, v,
                                       std::chars_format::scientific);
        Digits d = digitsOf(std::string(shortest, end.ptr));
        if (static_cast<int>(d.digits.size()) <= precision) return d;
        char rounded[64];
        std::snprintf(rounded, sizeof rounded, "%.*e", precision - 1, static_cast<double>(v));
        return digitsOf(rounded);
    };
    for (int i = 0; i < 200000; ++i) {
        const double v = i % 2 ? mantissa(random) * std::pow(10.0, power(random))
                               : (i / 2 % 997) * 0.8 + (i / 2 % 13) * 0.1;
        if (v == 0) continue;
        ASSERT_EQ(digitsOf(str(v)), expected(v, 16)) << str(v);
        const float f = static_cast<float>(v);
        if (std::isfinite(f) && f != 0) {
            ASSERT_EQ(digitsOf(str(f)), expected(f, 7)) << str(f);
        }
    }
    EXPECT_EQ(str(9.9999999999999999e22), " 1E+23");  // rounded up to a new first digit
}

TEST(Str, IntegersAndListForm) {
    EXPECT_EQ(str(7), " 7");
    EXPECT_EQ(str(-7), "-7");
    EXPECT_EQ(str(0), " 0");
    // The lowest value is built by subtraction because 9223372036854775808 does not fit a long
    // long before the minus sign is applied.
    EXPECT_EQ(str(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(listForm(5), " 5 ");
    EXPECT_EQ(listForm(-0.5), "-.5 ");
    EXPECT_EQ(listForm(8.8f), " 8.8 ");
}

// The percent rows round after multiplying by 100: 0.125 becomes 12.5 and goes to the even 12,
// 0.135 becomes 13.5 and goes to 14. The minus sign is not counted among the zero-filled digits,
// so -12 takes six characters.
TEST(Format, ZeroFilledAndPercent) {
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    } cases[] = {
        {0, "00000", "00000"},   {42, "00000", "00042"},   {2.5, "00000", "00002"},
        {3.5, "00000", "00004"}, {-12, "00000", "-00012"}, {123456, "00000", "123456"},
        {0.5, "##0%", "50%"},    {0, "##0%", "0%"},        {1.234, "##0%", "123%"},
        {0.125, "##0%", "12%"},  {0.135, "##0%", "14%"},   {1, "##0%", "100%"},
        {0.004, "##0%", "0%"},   {-0.25, "##0%", "-25%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
    }
    // A point is not a digit place, so the pattern is refused instead of being partly applied.
    EXPECT_THROW(format(1, "0.00"), std::invalid_argument);
}

}  // namespace
}  // namespace ludrix
