#include "platform/ui/input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ludrix::ui {
namespace {

// Events as short texts, so a failing case shows what came out.
std::string describe(const Input& in) {
    if (const auto* k = std::get_if<KeyInput>(&in); k != nullptr && k->refused) return "refused";
    if (const auto* k = std::get_if<KeyInput>(&in))
        return "key " + std::to_string(k->keyCode) + " ch " + std::to_string(k->ch) + " sh " +
               std::to_string(k->shift);
    if (const auto* m = std::get_if<MouseInput>(&in)) {
        static const char* const kActions[] = {"press", "release", "wheelup", "wheeldown", "drag"};
        return std::string("mouse ") + kActions[static_cast<int>(m->action)] + " r" +
               std::to_string(m->row) + " c" + std::to_string(m->col) + " b" +
               std::to_string(m->button) + " sh " + std::to_string(m->shift) + " n" +
               std::to_string(m->clicks);
    }
    if (const auto* p = std::get_if<PasteInput>(&in))
        return "paste " + p->text +
               (p->refused > 0 ? " (" + std::to_string(p->refused) + " refused)" : "");
    const auto& r = std::get<ResizeInput>(in);
    return "resize " + std::to_string(r.rows) + "x" + std::to_string(r.cols);
}

std::vector<std::string> drain(InputDecoder& d) {
    std::vector<std::string> out;
    while (auto in = d.next()) out.push_back(describe(*in));
    return out;
}

// Everything the bytes give, the time-out included when something is left held.
std::vector<std::string> decodeAll(std::string_view bytes) {
    InputDecoder d;
    d.feed(bytes);
    auto out = drain(d);
    if (d.pending()) {
        d.timeout();
        for (auto& e : drain(d)) out.push_back(e);
    }
    return out;
}

// The same bytes cut into pieces at the given ends; the time-out only when something is
// left held at the end.
std::vector<std::string> decodeChunked(std::string_view bytes,
                                       const std::vector<std::size_t>& cuts) {
    InputDecoder d;
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        d.feed(bytes.substr(from, cut - from));
        for (auto& e : drain(d)) out.push_back(e);
        from = cut;
    }
    d.feed(bytes.substr(from));
    for (auto& e : drain(d)) out.push_back(e);
    if (d.pending()) d.timeout();
    for (auto& e : drain(d)) out.push_back(e);
    return out;
}

std::string key(int code, int ch = 0, int shift = 0) {
    return describe(KeyInput{code, ch, shift});
}
std::string mouse(MouseInput::Action a, int row, int col, int button = 1, int shift = 0) {
    MouseInput m;
    m.action = a;
    m.row = row;
    m.col = col;
    m.button = button;
    m.shift = shift;
    return describe(m);
}
using A = MouseInput::Action;
std::string x10(int b, int x, int y) {
    return std::string("\x1b[M") + char(32 + b) + char(32 + x) + char(32 + y);
}

struct Case {
    std::string bytes;
    std::vector<std::string> events;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // Characters.
        {"a", {key('A', 'a')}},
        {"Z", {key('Z', 'Z')}},
        {"7", {key('7', '7')}},
        {" ", {key(key::Space, ' ')}},
        {"%~", {key('5', '%'), key(192, '~')}},            // punctuation never reads as Left
        {"\xc3\xa9", {key(0, 130)}},                       // é
        {"\xc3\xbc\xc2\xbd", {key(0, 129), key(0, 171)}},  // ü ½
        {"\xe2\x96\x91", {key(0, 176)}},                   // ░
        {"\xe2\x82\xac", {"refused"}},                     // € is not a PC character
        {"\xe2\x98\xba", {"refused"}},                     // ☺ shares its code with Ctrl+A
        // Ř Ł ő, which the set lacks: the base letter, or the nearer form it has (ö).
        {"\xc5\x98\xc5\x81\xc5\x91", {key('R', 'R'), key('L', 'L'), key(0, 148)}},
        // Control keys.
        {"\t", {key(key::Tab, 9)}},
        {"\r", {key(key::Return, 13)}},
        {"\n", {key(key::Return, 13)}},
        {"\x7f", {key(key::Back, 8)}},
        {"\x08", {key(key::Back, 8)}},
        {"\x01", {key('A', 0, kCtrlMask)}},
        {"\x03\x16\x18", {key('C', 0, kCtrlMask), key('V', 0, kCtrlMask), key('X', 0, kCtrlMask)}},
        {"\x1a", {key('Z', 0, kCtrlMask)}},
        {std::string(1, '\0'), {key(key::Space, 0, kCtrlMask)}},
        // Cursor keys, CSI and SS3, with modifiers.
        {"\x1b[A\x1b[B\x1b[C\x1b[D",
         {key(key::Up), key(key::Down), key(key::Right), key(key::Left)}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD",
         {key(key::Up), key(key::Down), key(key::Right), key(key::Left)}},
        {"\x1b[1;2A", {key(key::Up, 0, kShiftMask)}},
        {"\x1b[1;3D", {key(key::Left, 0, kAltMask)}},
        {"\x1b[1;5C", {key(key::Right, 0, kCtrlMask)}},
        {"\x1b[1;6B", {key(key::Down, 0, kShiftMask | kCtrlMask)}},
        {"\x1b[1;9A", {key(key::Up, 0, kAltMask)}},  // Meta counts as Alt
        {"\x1bO5D", {key(key::Left, 0, kCtrlMask)}},
        {"\x1b[a\x1bOd", {key(key::Up, 0, kShiftMask), key(key::Left, 0, kCtrlMask)}},  // rxvt
        // Home and End in all their forms.
        {"\x1b[H\x1b[1~\x1b[7~\x1bOH",
         {key(key::Home), key(key::Home), key(key::Home), key(key::Home)}},
        {"\x1b[F\x1b[4~\x1b[8~\x1bOF",
         {key(key::End), key(key::End), key(key::End), key(key::End)}},
        {"\x1b[1;2H", {key(key::Home, 0, kShiftMask)}},
        {"\x1b[1;5F", {key(key::End, 0, kCtrlMask)}},
        // Insert, Delete, PgUp, PgDn.
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {key(key::Insert), key(key::Delete), key(key::PageUp), key(key::PageDown)}},
        {"\x1b[3;5~", {key(key::Delete, 0, kCtrlMask)}},
        {"\x1b[2;2~", {key(key::Insert, 0, kShiftMask)}},
        {"\x1b[3$\x1b[5^", {key(key::Delete, 0, kShiftMask), key(key::PageUp, 0, kCtrlMask)}},
        // Function keys.
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {key(key::F1), key(key::F2), key(key::F3), key(key::F4)}},
        {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
         {key(key::F1), key(key::F2), key(key::F3), key(key::F4), key(key::F5)}},
        {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {key(key::F6), key(key::F7), key(key::F8), key(key::F9), key(key::F10)}},
        {"\x1b[23~\x1b[24~", {key(key::F11), key(key::F12)}},
        {"\x1b[1;2P\x1b[1;5S", {key(key::F1, 0, kShiftMask), key(key::F4, 0, kCtrlMask)}},
        {"\x1bO2Q", {key(key::F2, 0, kShiftMask)}},
        {"\x1b[17;2~\x1b[24;5~", {key(key::F6, 0, kShiftMask), key(key::F12, 0, kCtrlMask)}},
        {"\x1b[[A\x1b[[E", {key(key::F1), key(key::F5)}},  // the Linux console
        // Shift+Tab.
        {"\x1b[Z", {key(key::Tab, 0, kShiftMask)}},
        // Alt+key.
        {"\x1bx", {key('X', 0, kAltMask)}},
        {"\x1bX", {key('X', 0, kAltMask)}},
        {"\x1b"
         "5",
         {key('5', 0, kAltMask)}},
        {"\x1b-", {key(189, 0, kAltMask)}},
        {"\x1b\r", {key(key::Return, 0, kAltMask)}},
        {"\x1b\x7f", {key(key::Back, 0, kAltMask)}},
        {"\x1b\x06", {key('F', 0, kAltMask | kCtrlMask)}},
        {"\x1b\xc3\xa9", {key(0, 0, kAltMask)}},
        // Esc.
        {"\x1b", {key(key::Escape, 27)}},
        {"\x1b\x1b", {key(key::Escape, 27), key(key::Escape, 27)}},
        {"\x1b\x1b[A", {key(key::Escape, 27), key(key::Up)}},
        // SGR mouse reports.
        {"\x1b[<0;10;5M\x1b[<0;10;5m", {mouse(A::Press, 4, 9), mouse(A::Release, 4, 9)}},
        {"\x1b[<2;1;1M\x1b[<2;1;1m", {mouse(A::Press, 0, 0, 2), mouse(A::Release, 0, 0, 2)}},
        {"\x1b[<1;80;25M", {mouse(A::Press, 24, 79, 4)}},
        {"\x1b[<64;3;4M\x1b[<65;3;4M", {mouse(A::WheelUp, 3, 2), mouse(A::WheelDown, 3, 2)}},
        {"\x1b[<32;7;8M\x1b[<34;8;8M", {mouse(A::Drag, 7, 6, 1), mouse(A::Drag, 7, 7, 2)}},
        {"\x1b[<4;1;1M\x1b[<8;1;1M\x1b[<16;1;1M",
         {mouse(A::Press, 0, 0, 1, kShiftMask), mouse(A::Press, 0, 0, 1, kAltMask),
          mouse(A::Press, 0, 0, 1, kCtrlMask)}},
        {"\x1b[<24;300;100M", {mouse(A::Press, 99, 299, 1, kCtrlMask | kAltMask)}},
        {"\x1b[<128;1;1M", {}},  // extra buttons
        {"\x1b[<35;5;5M", {}},   // motion without a button
        {"\x1b[<66;5;5M", {}},   // horizontal wheel
        // X10 mouse reports: the release names no button, the last press gives it.
        {x10(0, 10, 5) + x10(3, 10, 5), {mouse(A::Press, 4, 9), mouse(A::Release, 4, 9)}},
        {x10(2, 1, 1) + x10(3, 2, 1), {mouse(A::Press, 0, 0, 2), mouse(A::Release, 0, 1, 2)}},
        {x10(64, 5, 6) + x10(65, 5, 6), {mouse(A::WheelUp, 5, 4), mouse(A::WheelDown, 5, 4)}},
        {x10(32, 3, 3) + x10(4 | 16, 200, 60),
         {mouse(A::Drag, 2, 2), mouse(A::Press, 59, 199, 1, kShiftMask | kCtrlMask)}},
        // Garbage is swallowed whole, never typed.
        {"\x1b[?1;2c", {}},  // a device attributes answer
        {"\x1b[999~x", {key('X', 'x')}},
        {"\x1b[1;2;3;4X", {}},
        {"\x1b[I\x1b[O", {}},  // focus reports
        {"\x1b[<1;2M", {}},    // a mouse report short of a coordinate
        {"\x1b[<0;0;5M", {}},  // cells count from 1
        {"\x1b[1 q", {}},      // an intermediate byte
        {"\x1bO~", {}},
        {"\x1b[12\x01", {key('A', 0, kCtrlMask)}},                  // broken by a control byte
        {"\x1b[" + std::string(100, '1') + "Ab", {key('B', 'b')}},  // overlong
        {"\x80\xbf\xff\xfe", {}},                                   // bytes that start no character
        {"\xc3(", {key('9', '(')}},  // a lead byte without its continuation
        {"\xe0\x80\xaf"
         "a",
         {key('A', 'a')}},     // an overlong encoding
        {"\xed\xa0\x80", {}},  // a surrogate
    };
    return all;
}

TEST(InputDecoder, DecodesEachFamily) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decodeAll(c.bytes), c.events);
    }
}

// A terminal may deliver a sequence in any number of reads: one byte at a time must give
// the same events as all bytes at once.
TEST(InputDecoder, SameEventsWhenFedByteByByte) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        InputDecoder d;
        std::vector<std::string> out;
        for (char b : c.bytes) {
            d.feed(std::string_view(&b, 1));
            for (auto& e : drain(d)) out.push_back(e);
        }
        if (d.pending()) d.timeout();
        for (auto& e : drain(d)) out.push_back(e);
        EXPECT_EQ(out, c.events);
    }
}

TEST(InputDecoder, LoneEscIsHeldUntilTheTimeout) {
    InputDecoder d;
    d.feed("ab\x1b");
    EXPECT_EQ(drain(d), (std::vector<std::string>{key('A', 'a'), key('B', 'b')}));
    EXPECT_TRUE(d.pending());
    EXPECT_FALSE(d.next());
    d.timeout();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(drain(d), std::vector<std::string>{key(key::Escape, 27)});
    // After the time-out the decoder starts afresh.
    d.feed("\x1b[B");
    EXPECT_EQ(drain(d), std::vector<std::string>{key(key::Down)});
    EXPECT_FALSE(d.pending());
}

TEST(InputDecoder, EscEscGivesOneEscAtOnceAndHoldsTheSecond) {
    InputDecoder d;
    d.feed("\x1b\x1b");
    EXPECT_EQ(drain(d), std::vector<std::string>{key(key::Escape, 27)});
    EXPECT_TRUE(d.pending());
    d.feed("x");
    EXPECT_EQ(drain(d), std::vector<std::string>{key('X', 0, kAltMask)});
}

TEST(InputDecoder, PartialSequenceWaitsForTheRest) {
    InputDecoder d;
    d.feed("\x1b[1;");
    EXPECT_FALSE(d.next());
    EXPECT_TRUE(d.pending());
    d.feed("5");
    EXPECT_FALSE(d.next());
    d.feed("A\x1b[<0;3");
    EXPECT_EQ(drain(d), std::vector<std::string>{key(key::Up, 0, kCtrlMask)});
    EXPECT_TRUE(d.pending());
    d.feed(";4m");
    EXPECT_EQ(drain(d), std::vector<std::string>{mouse(A::Release, 3, 2)});
    EXPECT_FALSE(d.pending());
}

// What the time-out makes of bytes that never became a whole sequence.
TEST(InputDecoder, TimeoutDeliversHeldBytesAsKeys) {
    const std::vector<Case> held = {
        {"\x1b[", {key(219, 0, kAltMask)}},
        {"\x1bO", {key('O', 0, kAltMask)}},
        {"\x1b[1;", {key(219, 0, kAltMask), key('1', '1'), key(186, ';')}},
        {"\x1bO5", {key('O', 0, kAltMask), key('5', '5')}},
        {"\xc3", {}},  // half a character is dropped
        {"\x1b\xc3", {}},
        {x10(0, 1, 1).substr(0, 5), {}},  // a cut mouse report is swallowed
    };
    for (const Case& c : held) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        InputDecoder d;
        d.feed(c.bytes);
        EXPECT_FALSE(d.next());
        EXPECT_TRUE(d.pending());
        d.timeout();
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(drain(d), c.events);
        d.feed("a");
        EXPECT_EQ(drain(d), std::vector<std::string>{key('A', 'a')});
    }
}

TEST(InputDecoder, LongInputKeepsItsOrder) {
    std::string bytes, expected;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
    InputDecoder d;
    d.feed(bytes);
    d.feed("\x1b[A");
    std::string got;
    while (auto in = d.next()) {
        const auto& k = std::get<KeyInput>(*in);
        if (k.ch != 0)
            got += static_cast<char>(k.ch);
        else
            EXPECT_EQ(k.keyCode, key::Up);
    }
    EXPECT_EQ(got, bytes);
    EXPECT_FALSE(d.pending());
}

const std::string kPasteStart = "\x1b[200~", kPasteEnd = "\x1b[201~";

// Sequences whose length or framing tests the decoder's limits, with what they must give.
const std::vector<Case>& limitCases() {
    static const std::vector<Case> all = {
        // Overlong sequences: swallowed up to their final byte, whatever bytes they hold.
        {"\x1b[" + std::string(65, '1') + "!;x", {}},  // x is its final byte
        {"\x1b[" + std::string(65, '1') + "!;Ab", {key('B', 'b')}},
        {"\x1b[" + std::string(62, '1') + "!;;;;Ab", {key('B', 'b')}},
        {"\x1b[" + std::string(200, ';') + "~\x1b[A", {key(key::Up)}},
        {"\x1b[1!;Ab", {key('B', 'b')}},  // a parameter after an intermediate byte
        {"\x1bO" + std::string(70, '5') + "Pz", {key('Z', 'z')}},
        {"\x1b[" + std::string(80, '1') + "\x1b[B", {key(key::Down)}},  // cut by a new one
        // Bracketed paste.
        {kPasteStart + "hello" + kPasteEnd + "x", {"paste hello", key('X', 'x')}},
        {kPasteStart + kPasteEnd, {"paste "}},
        {kPasteStart + "caf\xc3\xa9 \xe2\x82\xac\xe2\x98\xba" + kPasteEnd,
         {"paste caf\x82  (2 refused)"}},  // é is PC 130; € and ☺ have no usable PC code
        {kPasteStart +
             "Dvo\xc5\x99\xc3\xa1"
             "k \xc5\x81\xc3\xb3"
             "d\xc5\xba" +
             kPasteEnd,
         {"paste Dvor\xa0k L\xa2"
          "dz"}},  // ř Ł ź folded as typed ones are
        {kPasteStart + "a\r\nb\rc\nd\te" + kPasteEnd, {"paste a\nb\nc\nd\te"}},
        {kPasteStart + "\x1b[A\x03q\x7f" + kPasteEnd, {"paste [Aq"}},  // no keys from a paste
        {kPasteStart + "\x1b[201" + kPasteEnd, {"paste [201"}},
        {kPasteStart + "a" + kPasteEnd + kPasteStart + "b" + kPasteEnd, {"paste a", "paste b"}},
        {"\xc3" + kPasteStart + "x" + kPasteEnd, {"paste x"}},
    };
    return all;
}

// Cut points: every byte, then random pieces.
std::vector<std::vector<std::size_t>> chunkings(std::size_t size, std::mt19937& rng) {
    std::vector<std::vector<std::size_t>> out;
    std::vector<std::size_t> every;
    for (std::size_t i = 1; i < size; ++i) every.push_back(i);
    out.push_back(every);
    for (int n = 0; n < 20; ++n) {
        std::vector<std::size_t> cuts;
        std::size_t at = 0;
        for (;;) {
            at += std::uniform_int_distribution<std::size_t>(1, 9)(rng);
            if (at >= size) break;
            cuts.push_back(at);
        }
        out.push_back(cuts);
    }
    return out;
}

// However a terminal splits its bytes into reads, the same events come out.
TEST(InputDecoder, SameEventsWhateverTheChunking) {
    std::mt19937 rng(20261222);
    std::vector<Case> all = cases();
    all.insert(all.end(), limitCases().begin(), limitCases().end());
    for (const Case& c : all) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decodeAll(c.bytes), c.events) << "whole";
        for (const auto& cuts : chunkings(c.bytes.size(), rng)) {
            EXPECT_EQ(decodeChunked(c.bytes, cuts), c.events)
                << "cut at " << testing::PrintToString(cuts);
        }
    }
}

TEST(InputDecoder, LongPasteInManyReadsIsOneInput) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += static_cast<char>('a' + i % 26);
    const std::string bytes = kPasteStart + text + kPasteEnd;
    InputDecoder d;
    std::vector<std::string> out;
    for (std::size_t at = 0; at < bytes.size(); at += 1000) {
        d.feed(std::string_view(bytes).substr(at, 1000));
        for (auto& e : drain(d)) out.push_back(e);
        if (at + 1000 < bytes.size()) {
            EXPECT_TRUE(d.inPaste());
        }
    }
    EXPECT_EQ(out, std::vector<std::string>{"paste " + text});
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.inPaste());
}

// A paste whose end never comes ends at the time-out with what came; keys typed after it
// are keys again.
TEST(InputDecoder, UnterminatedPasteEndsAtTheTimeout) {
    InputDecoder d;
    d.feed(kPasteStart + "abc\x1b[20");
    EXPECT_EQ(drain(d), std::vector<std::string>{});
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(d.inPaste());
    d.timeout();
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.inPaste());
    EXPECT_EQ(drain(d), std::vector<std::string>{"paste abc[20"});
    d.feed("x");
    EXPECT_EQ(drain(d), std::vector<std::string>{key('X', 'x')});
}

// A paste beyond the limit keeps its first kMaxPaste bytes and drops the rest up to its end.
TEST(InputDecoder, OverlongPasteIsCut) {
    const std::string text(InputDecoder::kMaxPaste + 5000, 'q');
    InputDecoder d;
    d.feed(kPasteStart + text);
    d.feed(text + kPasteEnd + "x");
    EXPECT_EQ(drain(d), (std::vector<std::string>{
                            "paste " + std::string(InputDecoder::kMaxPaste, 'q'), key('X', 'x')}));
}

// A time-out inside an overlong sequence ends it: the keys typed afterwards count.
TEST(InputDecoder, TimeoutEndsAnOverlongSequence) {
    InputDecoder d;
    d.feed("\x1b[" + std::string(70, '1'));
    EXPECT_EQ(drain(d), std::vector<std::string>{});
    EXPECT_TRUE(d.pending());
    d.timeout();
    EXPECT_EQ(drain(d), std::vector<std::string>{});
    d.feed("12");
    EXPECT_EQ(drain(d), (std::vector<std::string>{key('1', '1'), key('2', '2')}));
}

}  // namespace
}  // namespace ludrix::ui
