#include "common/cp437.h"

#include <gtest/gtest.h>

namespace ludrix {
namespace {

std::string allCodes() {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

TEST(Cp437, EveryCodeHasItsOwnCharacterAndComesBack) {
    for (int c = 0; c < 256; ++c) {
        char32_t u = cp437::toUnicode(static_cast<uint8_t>(c));
        EXPECT_EQ(cp437::fromUnicode(u), c) << c;
        for (int d = 0; d < c; ++d) EXPECT_NE(cp437::toUnicode(static_cast<uint8_t>(d)), u);
    }
    EXPECT_EQ(cp437::fromUtf8(cp437::toUtf8(allCodes())), allCodes());
}

// Only printable ASCII is plain: every other code, the controls and DEL included, is
// translated on its way to UTF-8.
TEST(Cp437, PlainAsciiIsThePrintableAsciiRange) {
    const struct {
        std::string text;
        bool plain;
    } cases[] = {
        {"", true},      {" Smith, J. ~", true}, {"\x1F", false}, {"a\tb", false},
        {"\x7F", false}, {"Jos\x82", false},     {"\xFF", false}, {std::string("a\0b", 3), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp437::plainAscii(c.text), c.plain) << c.text;
        if (c.plain) {
            EXPECT_EQ(cp437::toUtf8(c.text), c.text);
        }
    }
}

TEST(Cp437, KnownCharacters) {
    struct Case {
        uint8_t code;
        char32_t unicode;
    } cases[] = {{0, 0x0000},    {1, 0x263A},    {2, 0x263B},    {12, 0x2640},   {13, 0x266A},
                 {27, 0x2190},   {31, 0x25BC},   {'A', 'A'},     {127, 0x2302},  {0x80, 0x00C7},
                 {0x9B, 0x00A2}, {0xB0, 0x2591}, {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554},
                 {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xFE, 0x25A0}, {0xFF, 0x00A0}};
    for (const auto& c : cases) EXPECT_EQ(cp437::toUnicode(c.code), c.unicode) << int(c.code);
    EXPECT_EQ(cp437::fromUnicode(U'\t'), 9);
    EXPECT_EQ(cp437::fromUnicode(0x7F), 127);
    EXPECT_EQ(cp437::fromUnicode(0x20AC), -1);  // the euro sign is not in the set
    EXPECT_EQ(cp437::fromUnicode(0x1F600), -1);
}

// A letter the set lacks becomes its base letter, or the set's nearer form; what has
// neither is refused (-1).
TEST(Cp437, FoldingLettersTheSetLacks) {
    struct Case {
        char32_t in;
        int pc;
    } cases[] = {
        {U'a', 'a'},    {0x00FC, 0x81},  // in the set: itself (ü)
        {0x00E9, 0x82}, {0x00C9, 0x90},  // é and É are there too
        {0x0159, 'r'},  {0x0158, 'R'},   // ř Ř
        {0x0142, 'l'},  {0x0141, 'L'},   // ł Ł (a stroke, not an accent)
        {0x0151, 0x94}, {0x0150, 0x99},  // ő gives ö, Ő gives Ö: the nearer form
        {0x0171, 0x81}, {0x0170, 0x9A},  // ű ü, Ű Ü
        {0x00C1, 'A'},  {0x00CA, 'E'},   // capitals the set has only in small letters
        {0x00E3, 'a'},  {0x00F8, 'o'},   // ã ø
        {0x0107, 'c'},  {0x010D, 'c'},   // ć č (not the set's ç)
        {0x015F, 's'},  {0x0219, 's'},   // ş, and Romanian ș
        {0x0131, 'i'},  {0x017F, 's'},   // dotless i, long s
        {0x2019, '\''}, {0x201C, '"'},   // O’Brien, “quoted”
        {0x2013, '-'},                   // an en dash
        {0x0436, -1},   {0x20AC, -1},    // ж and € have no place
        {0x0153, -1},   {0x00FE, -1},    // œ and þ have no single letter
        {0x00D7, -1},   {0x1F600, -1},   // × is no letter; neither is an emoji
        {0x01CE, -1},                    // ǎ: Latin Extended-B is not folded
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437::foldToPc(c.in), c.pc) << std::hex << static_cast<uint32_t>(c.in);
}

TEST(Cp437, CapitalsOfThePcCharacterSet) {
    // The small letters that have a capital in the set, and a few that have none.
    struct Case {
        const char* pc;
        const char* upper;
    } cases[] = {
        {"greta h\x81"
         "bner",
         "GRETA H\x9A"
         "BNER"},  // u umlaut
        {"\x82"
         "mile faure",
         "\x90"
         "MILE FAURE"},                                            // e acute
        {"\x87\x84\x86\x91\x94\xA4", "\x80\x8E\x8F\x92\x99\xA5"},  // c cedilla .. n tilde
        {"\x83\x85\x88\xA0\xA1\xA2\xA3\x98", "\x83\x85\x88\xA0\xA1\xA2\xA3\x98"},  // no capital
        {"\xE1\xE5\xED", "\xE1\xE5\xED"},  // sharp s and the Greek small letters stay
        {"\x9A\x90 AZ az 09 ,.-", "\x9A\x90 AZ AZ 09 ,.-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        EXPECT_EQ(cp437::upper(c.pc), c.upper);
    }
    // Every other code is its own capital.
    int changed = 0;
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        if (cp437::upper(one) != one) ++changed;
    }
    EXPECT_EQ(changed, 26 + 8);
}

TEST(Cp437, FileControlsStayThemselves) {
    EXPECT_EQ(cp437::toUtf8("a\tb\r\n\f"), "a\tb\r\n\f");
    EXPECT_EQ(cp437::toUtf8("\x01"), "\xE2\x98\xBA");  // other codes below 32 are glyphs
    EXPECT_EQ(cp437::fromUtf8("a\tb\r\n\f"), "a\tb\r\n\f");
    EXPECT_EQ(cp437::fromUtf8("\xE2\x98\xBA"), "\x01");
}

TEST(Cp437, UnknownAndMalformedBecomeTheMissingMark) {
    EXPECT_EQ(cp437::fromUtf8("x\xE2\x82\xACy"), "x?y");  // euro sign
    EXPECT_EQ(cp437::fromUtf8("x\xE2\x82\xACy", '_'), "x_y");
    EXPECT_EQ(cp437::fromUtf8("a\xFF"
                              "b"),
              "a?b");
    EXPECT_EQ(cp437::fromUtf8("a\xC3"), "a?");  // cut short at the end
}

TEST(Cp437, Utf8Validity) {
    struct Case {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},
        {"\x82", false},              // a lone continuation byte
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE9t\xE9", false},         // PC text
    };
    for (const auto& c : cases) EXPECT_EQ(cp437::isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Cp437, FileTextIsUtf8OrElsePcText) {
    EXPECT_EQ(cp437::decodeFileText("caf\xC3\xA9\r\n"), "caf\x82\r\n");
    EXPECT_EQ(cp437::decodeFileText("caf\x82\r\n"), "caf\x82\r\n");  // not UTF-8: kept
    EXPECT_EQ(cp437::decodeFileText("\xEF\xBB\xBFx"), "x");
    EXPECT_EQ(cp437::decodeFileText(cp437::toUtf8(allCodes())), allCodes());
}

}  // namespace
}  // namespace ludrix
