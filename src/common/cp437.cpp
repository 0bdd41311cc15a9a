#include "common/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/ascii.h"

namespace ludrix::cp437 {

namespace {

// Codes 0-31 and 127 shown as their glyphs; 32-126 are ASCII.
constexpr std::array<char16_t, 32> kLow = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by code minus 128, so the order is fixed: code 0x82 is entry 2, U+00E9.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The glyphs of codes 1-31, 127 and 128-255, sorted by Unicode value for the way back.
const std::vector<std::pair<char32_t, uint8_t>>& reverseTable() {
    // Built once, on the first call. Code 0 and the codes 32-126 are left out because fromUnicode
    // answers values below 0x80 before it searches here.
    static const auto table = [] {
        std::vector<std::pair<char32_t, uint8_t>> t;
        for (int c = 1; c < 32; ++c) t.emplace_back(kLow[c], static_cast<uint8_t>(c));
        t.emplace_back(0x2302, 127);
        for (int c = 128; c < 256; ++c) t.emplace_back(kHigh[c - 128], static_cast<uint8_t>(c));
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// Line structure of text files keeps its meaning instead of turning into glyphs.
bool isFileControl(uint8_t c) {
    // Without this a tab, code 9, would be written as the circle U+25CB.
    return c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Decodes one UTF-8 sequence at `i`; returns its length, 0 when it is malformed
// (overlong forms, surrogates and values above U+10FFFF included).
size_t decodeOne(std::string_view s, size_t i, char32_t& u) {
    // The caller must pass an `i` inside the text; the lead byte is read before any length check.
    auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t lead = b(i);
    size_t len;
    char32_t min;
    if (lead < 0x80) {
        u = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, u = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, u = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, u = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed, and the loop below may then read
    // without checking.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        u = (u << 6) | (b(i + k) & 0x3F);
    }
    // `min` is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

// Puts the high bits in the lead byte and six bits in each byte after it: U+00E9 gives 0xC0 | 3
// and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

char32_t toUnicode(uint8_t c) {
    if (c < 32) return kLow[c];
    // Code 127 lies in neither array, so its glyph is given here and again in reverseTable.
    if (c == 127) return 0x2302;
    if (c < 128) return c;
    return kHigh[c - 128];
}

int fromUnicode(char32_t u) {
    // A control and its glyph lead to the same code: U+001B and U+2190 both give 27.
    if (u < 0x80) return static_cast<int>(u);  // ASCII and its controls, DEL included
    const auto& t = reverseTable();
    // The second member 0 sorts before every code in the table, so the search stops at the entry
    // for `u` itself when there is one.
    auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, uint8_t>(u, 0));
    if (it != t.end() && it->first == u) return it->second;
    return -1;
}

namespace {

// The base letters of U+00C0-U+017F, "." where there is none (or the set holds the letter
// itself, which fromUnicode finds first); the set's nearer forms are the ones below.
constexpr std::string_view kBaseLetters =
    "AAAAAAACEEEEIIII"   // C0
    "DNOOOOO.OUUUUY.."   // D0
    "aaaaaaaceeeeiiii"   // E0
    "dnooooo.ouuuuy.y"   // F0
    "AaAaAaCcCcCcCcDd"   // 100
    "DdEeEeEeEeEeGgGg"   // 110
    "GgGgHhHhIiIiIiIi"   // 120
    "Ii..JjKk.LlLlLlL"   // 130
    "lLlNnNnNn...OoOo"   // 140
    "....RrRrRrSsSsSs"   // 150
    "SsTtTtTtUuUuUuUu"   // 160
    "..UuWwYyYZzZzZzs";  // 170

// Letters whose nearest form in the set keeps a mark (the double acute is the umlaut's
// Hungarian cousin), and the Romanian letters with a comma below, beyond U+017F.
constexpr std::pair<char32_t, uint8_t> kNearer[] = {{0x150, 0x99}, {0x151, 0x94}, {0x170, 0x9A},
                                                    {0x171, 0x81}, {0x218, 'S'},  {0x219, 's'},
                                                    {0x21A, 'T'},  {0x21B, 't'}};

// Typographic punctuation that spreadsheets and keyboards put in names ("O’Brien").
constexpr std::pair<char32_t, char> kPlainPunctuation[] = {
    {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''}, {0x2032, '\''}, {0x201C, '"'},
    {0x201D, '"'},  {0x201E, '"'},  {0x2013, '-'},  {0x2014, '-'},  {0x2212, '-'}};

}  // namespace

int foldToPc(char32_t u) {
    if (const int own = fromUnicode(u); own >= 0) return own;
    for (const auto& [letter, pc] : kNearer) {
        if (letter == u) return pc;
    }
    if (u >= 0xC0 && u < 0xC0 + kBaseLetters.size() && kBaseLetters[u - 0xC0] != '.') {
        return kBaseLetters[u - 0xC0];
    }
    for (const auto& [mark, plain] : kPlainPunctuation) {
        if (mark == u) return plain;
    }
    return -1;
}

bool plainAscii(std::string_view text) {
    for (char ch : text) {
        if (ch < 0x20 || ch >= 0x7F) return false;  // char may be signed: >= 0x80 is below 0
    }
    return true;
}

std::string toUtf8(std::string_view pc) {
    // Printable ASCII is the same in both encodings. Text with a line break fails this test and
    // takes the loop below, which gives the right result too.
    if (plainAscii(pc)) return std::string(pc);
    std::string out;
    out.reserve(pc.size());
    for (char ch : pc) {
        auto c = static_cast<uint8_t>(ch);
        appendUtf8(out, isFileControl(c) ? char32_t(c) : toUnicode(c));
    }
    return out;
}

std::string fromUtf8(std::string_view utf8, char missing) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t u;
        size_t len = decodeOne(utf8, i, u);
        if (len == 0) {
            // Only one byte is skipped, so decoding can resume at the very next one. A lone E2 82
            // gives two `missing` characters, and the result never has more characters than the
            // input has bytes.
            out += missing;
            ++i;
            continue;
        }
        int c = fromUnicode(u);
        out += c < 0 ? missing : static_cast<char>(c);
        i += len;
    }
    return out;
}

Folded foldUtf8(std::string_view utf8) {
    Folded out;
    out.pc.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t u = 0xFFFD;
        const size_t len = decodeOne(utf8, i, u);
        const int c = len == 0 ? -1 : foldToPc(u);
        if (c < 0) {
            out.refused += len == 0 ? char32_t(0xFFFD) : u;
        } else {
            out.pc += static_cast<char>(c);
        }
        i += std::max<size_t>(len, 1);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t u;
        size_t len = decodeOne(bytes, i, u);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string decodeFileText(std::string_view bytes) {
    // One malformed sequence makes the whole text count as PC text already, returned unchanged: a
    // lone byte 82 stays 82, while C3 A9 is converted to 82.
    if (!isValidUtf8(bytes)) return std::string(bytes);
    // A byte order mark some editors put first is not part of the text.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return fromUtf8(bytes);
}

namespace {

// The small letters of the set with their capitals, as the PC's upper-case table has them:
// ç ü é ä å æ ö ñ. The other accented small letters (â à ê ...) have no capital here.
constexpr std::array<std::pair<uint8_t, uint8_t>, 8> kCapitals = {{{0x87, 0x80},
                                                                   {0x81, 0x9A},
                                                                   {0x82, 0x90},
                                                                   {0x84, 0x8E},
                                                                   {0x86, 0x8F},
                                                                   {0x91, 0x92},
                                                                   {0x94, 0x99},
                                                                   {0xA4, 0xA5}}};

// Every byte's capital, looked up rather than searched for (labels capitalise every line).
constexpr std::array<char, 256> kCapitalOf = [] {
    std::array<char, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = ascii::upper(static_cast<char>(i));
    for (const auto& [small, big] : kCapitals) table[small] = static_cast<char>(big);
    return table;
}();

char capital(char c) {
    return kCapitalOf[static_cast<uint8_t>(c)];
}

}  // namespace

// Replaces byte for byte, so the length stays the same: 0x81 becomes 0x9A, while 0x83, which has
// no entry, stays.
std::string upper(std::string_view pc) {
    std::string out(pc);
    for (char& c : out) c = capital(c);
    return out;
}

}  // namespace ludrix::cp437
