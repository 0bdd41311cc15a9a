// The PC character set (code page 437). Text inside the program is one byte per
// character in this set; it is translated to and from Unicode only at the edges.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ludrix::cp437 {

char32_t toUnicode(uint8_t c);            // all 256 codes; 1-31 are their glyphs (1 is U+263A)
int fromUnicode(char32_t u);              // the code, or -1 when the character is not in the set;
                                          // controls U+0000-U+001F map to themselves
std::string toUtf8(std::string_view pc);  // for text files and the database
// A character typed or read in, as the set can hold it: its own code when the set has it;
// else, for a Latin letter, the code of its base letter (ř gives r, ł gives l, Á gives A),
// or the set's form nearer to it where there is one (ő gives ö, Ű gives Ü); typographic
// quotes and dashes as their plain forms (’ gives '). -1 when none of these exists (ж, €,
// œ): the character is refused, never dropped unseen. One rule for every way text comes in.
int foldToPc(char32_t u);
// UTF-8 text as PC text by foldToPc: what has no place is left out and listed in refused,
// in order (U+FFFD for each malformed byte).
struct Folded {
    std::string pc;
    std::u32string refused;
};
Folded foldUtf8(std::string_view utf8);
// Printable ASCII (32 to 126 only): the same bytes in this set and in UTF-8, so such text
// needs no translation either way.
bool plainAscii(std::string_view text);
std::string fromUtf8(std::string_view utf8, char missing = '?');
bool isValidUtf8(std::string_view bytes);
// One Unicode character (up to U+10FFFF) appended in UTF-8.
void appendUtf8(std::string& out, char32_t u);
// PC text in capitals: a-z and the small letters whose capital is in the set (the PC's own
// upper-case rule: "h\x81" "bner" gives "H\x9A" "BNER"); every other character as it is.
std::string upper(std::string_view pc);
// toUtf8 keeps TAB, LF, FF and CR as themselves (the structure of text files); other codes
// below 32 become their glyphs. fromUtf8 writes `missing` for a character outside the set
// and for each byte of malformed UTF-8.
// Text read from a file: UTF-8 when it is valid UTF-8 (a leading byte order mark dropped),
// else taken byte for byte as PC text.
std::string decodeFileText(std::string_view bytes);

}  // namespace ludrix::cp437
