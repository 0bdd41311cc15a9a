#include "common/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace ludrix::ascii {
namespace {

TEST(Ascii, OnlyTheTwentySixLettersChangeCase) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool small = b >= 'a' && b <= 'z', capital = b >= 'A' && b <= 'Z';
        SCOPED_TRACE(b);
        EXPECT_EQ(upper(c), small ? static_cast<char>(b - 32) : c);
        EXPECT_EQ(lower(c), capital ? static_cast<char>(b + 32) : c);
    }
}

TEST(Ascii, TextsChangeLetterByLetter) {
    struct Case {
        std::string in, upper, lower;
    };
    const Case cases[] = {
        {"", "", ""},
        {"Dee Dunn 3", "DEE DUNN 3", "dee dunn 3"},
        {"zero", "ZERO", "zero"},
        // [ \ ] ^ _ ` lie between the capitals and the small letters: never folded.
        {"a_[`Z", "A_[`Z", "a_[`z"},
        // PC letters with a case of their own (\x81 u-umlaut, \x9A its capital) stay.
        {"h\x81"
         "bner",
         "H\x81"
         "BNER",
         "h\x81"
         "bner"},
        {std::string("a\0b", 3), std::string("A\0B", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(upper(c.in), c.upper);
        EXPECT_EQ(lower(c.in), c.lower);
    }
}

TEST(Ascii, EqualNoCaseIgnoresOnlyLetterCase) {
    struct Case {
        const char *a, *b;
        bool equal;
    };
    const Case cases[] = {
        {"IdIndex", "IDINDEX", true},
        {"idindex", "IdIndex", true},
        {"", "", true},
        {"ID", "ID ", false},  // blanks count
        {"Id", "I", false},
        {"@", "`", false},  // one apart by 32 but not letters
        {"[", "{", false},
        {"\x81", "\x9A", false},  // PC letters are not ASCII letters
        {"Name_1", "name_1", true},
        {"Name_1", "name_2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(equalNoCase(c.a, c.b), c.equal);
        EXPECT_EQ(equalNoCase(c.b, c.a), c.equal);
    }
}

}  // namespace
}  // namespace ludrix::ascii
