#include "platform/ui/input_decoder.h"

#include <array>
#include <vector>

#include "common/cp437.h"

namespace ludrix::ui {

namespace {

constexpr unsigned char kEsc = 0x1b;
// A sequence longer than this without its final byte is not one a terminal sends: it is
// swallowed instead of being held on to.
constexpr std::size_t kMaxSequence = 64;

unsigned char byteAt(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

bool isParam(unsigned char b) {
    return b >= 0x30 && b <= 0x3f;
}
bool isIntermediate(unsigned char b) {
    return b >= 0x20 && b <= 0x2f;
}
bool isFinal(unsigned char b) {
    return b >= 0x40 && b <= 0x7e;
}
// The bytes between the introducer and the final byte.
bool isInner(unsigned char b) {
    return isParam(b) || isIntermediate(b);
}

int keyCodeOf(int pc) {
    return key::codeOfCharacter(pc);
}

KeyInput character(int pc) {
    return KeyInput{keyCodeOf(pc), pc, 0};
}
KeyInput special(int keyCode, int shift = 0) {
    return KeyInput{keyCode, 0, shift};
}

// One byte other than Esc on its own: a control key or a printable ASCII character.
KeyInput byteKey(unsigned char b) {
    switch (b) {
        case 9:
            return KeyInput{key::Tab, 9, 0};
        case 10:
        case 13:
            return KeyInput{key::Return, 13, 0};
        case 8:
        case 0x7f:
            return KeyInput{key::Back, 8, 0};
        case 0:
            return special(key::Space, kCtrlMask);  // Ctrl+Space
        default:
            break;
    }
    if (b >= 1 && b <= 26) return special('A' + b - 1, kCtrlMask);
    if (b >= 28 && b <= 31) return special(b + 64, kCtrlMask);  // Ctrl+\ ] ^ _
    return character(b);
}

KeyInput withAlt(KeyInput k) {
    k.shift |= kAltMask;
    k.ch = 0;
    return k;
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta taken as Alt).
int modifiers(int param) {
    if (param < 2) return 0;
    const int m = param - 1;
    int shift = 0;
    if (m & 1) shift |= kShiftMask;
    if (m & (2 | 8)) shift |= kAltMask;
    if (m & 4) shift |= kCtrlMask;
    return shift;
}

// The keys of "CSI n ~": 0 for a number without a key.
int tildeKey(int n) {
    static constexpr int kEditKeys[] = {0,        key::Home,   key::Insert,   key::Delete,
                                        key::End, key::PageUp, key::PageDown, key::Home,
                                        key::End};
    if (n >= 1 && n <= 8) return kEditKeys[n];
    if (n >= 11 && n <= 15) return key::F1 + n - 11;
    if (n >= 17 && n <= 21) return key::F6 + n - 17;
    if (n == 23 || n == 24) return key::F11 + n - 23;
    return 0;
}

// The keys named by a final letter in CSI and SS3 sequences: 0 for none.
int letterKey(unsigned char f) {
    switch (f) {
        case 'A':
            return key::Up;
        case 'B':
            return key::Down;
        case 'C':
            return key::Right;
        case 'D':
            return key::Left;
        case 'H':
            return key::Home;
        case 'F':
            return key::End;
        case 'P':
            return key::F1;
        case 'Q':
            return key::F2;
        case 'R':
            return key::F3;
        case 'S':
            return key::F4;
        default:
            return 0;
    }
}

// rxvt's modified arrows: lower-case finals a-d (Shift in CSI, Ctrl in SS3).
int rxvtArrow(unsigned char f) {
    switch (f) {
        case 'a':
            return key::Up;
        case 'b':
            return key::Down;
        case 'c':
            return key::Right;
        case 'd':
            return key::Left;
        default:
            return 0;
    }
}

// Numeric parameters separated by ';' (sub-parameters after ':' ignored); an empty one is
// -1. False when the text holds anything else.
bool parseParams(std::string_view text, std::vector<int>& out) {
    out.clear();
    int value = -1;
    bool sub = false;
    for (char c : text) {
        if (c == ';') {
            out.push_back(value);
            value = -1;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9') {
            if (sub) continue;
            if (value < 0) value = 0;
            if (value < 100000) value = value * 10 + (c - '0');
        } else {
            return false;
        }
    }
    out.push_back(value);
    return true;
}

int paramOr(const std::vector<int>& p, std::size_t i, int fallback) {
    return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}

// Where the parts of a CSI sequence at the front of `s` end. Parameter bytes, then
// intermediate bytes, then the final byte; a parameter byte after an intermediate one
// breaks the form but not the sequence: it is swallowed with it.
struct CsiScan {
    std::size_t paramEnd = 2;  // end of the parameter bytes
    std::size_t end = 2;       // the final byte's index (s.size() while it has not come)
    bool malformed = false;    // a parameter byte after an intermediate one
};

// rxvt ends its Shift variants with '$', otherwise an intermediate byte.
bool rxvtDollar(std::string_view s, std::size_t at, std::size_t paramEnd) {
    return byteAt(s, at) == '$' && at == paramEnd && paramEnd > 2;
}

CsiScan scanCsi(std::string_view s) {
    CsiScan scan;
    std::size_t i = 2;
    while (i < s.size() && i <= kMaxSequence && isParam(byteAt(s, i))) ++i;
    scan.paramEnd = i;
    while (i < s.size() && i <= kMaxSequence && isInner(byteAt(s, i)) &&
           !rxvtDollar(s, i, scan.paramEnd)) {
        if (isParam(byteAt(s, i))) scan.malformed = true;
        ++i;
    }
    scan.end = i;
    return scan;
}

// ESC [ that starts no sequence: Alt+[ (the bytes after it are keys of their own).
std::size_t altBracket(std::optional<Input>& out) {
    out = withAlt(byteKey('['));
    return 2;
}

// The key of a CSI sequence without intermediate bytes: "CSI n ~" and the letter finals
// with the xterm modifier parameter, rxvt's modified keys, Shift+Tab; nullopt for none.
std::optional<KeyInput> csiKey(std::string_view params, unsigned char f) {
    std::vector<int> p;
    if (!parseParams(params, p)) return std::nullopt;  // private or unknown
    const int shift = modifiers(paramOr(p, 1, 1));
    int k = 0;
    switch (f) {
        case '~':
            k = tildeKey(paramOr(p, 0, 0));
            break;
        case '$':
        case '^':
        case '@': {  // rxvt: the suffix carries the modifiers
            k = tildeKey(paramOr(p, 0, 0));
            if (k == 0) return std::nullopt;
            return special(k, f == '$'   ? kShiftMask
                              : f == '^' ? kCtrlMask
                                         : kShiftMask | kCtrlMask);
        }
        case 'Z':
            return special(key::Tab, shift | kShiftMask);
        case 'a':
        case 'b':
        case 'c':
        case 'd':
            return special(rxvtArrow(f), kShiftMask);
        default:
            k = letterKey(f);
            break;
    }
    if (k == 0) return std::nullopt;
    return special(k, shift);
}

constexpr std::string_view kPasteEnd = "\x1b[201~";

// Pasted UTF-8 as PC text: each line break (CR LF, CR or LF) one '\n', tabs kept, other
// control characters dropped (a paste never acts as keys); a character is folded to the
// set as typed ones are, and one without a printable PC form is left out and counted.
PasteInput pasteText(std::string_view utf8) {
    std::string clean;
    clean.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char b = byteAt(utf8, i);
        if (b == '\r') {
            clean += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else if (b == '\n' || b == '\t' || (b >= 0x20 && b != 0x7f)) {
            clean += static_cast<char>(b);
        }
    }
    const cp437::Folded folded = cp437::foldUtf8(clean);
    PasteInput paste{"", static_cast<int>(folded.refused.size())};
    // Only the glyphs that share a code with a control character are left below 32.
    for (const char c : folded.pc) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) {
            ++paste.refused;
        } else {
            paste.text += c;
        }
    }
    return paste;
}

}  // namespace

void InputDecoder::feed(std::string_view bytes) {
    buf_.append(bytes);
}

bool InputDecoder::pending() const {
    return pos_ < buf_.size() || pasting_ || skipping_;
}

std::optional<Input> InputDecoder::next() {
    if (!ready_.empty()) {
        Input in = ready_.front();
        ready_.pop_front();
        return in;
    }
    std::optional<Input> out;
    while (pos_ < buf_.size()) {
        const std::size_t used = decodeOne(std::string_view(buf_).substr(pos_), false, out);
        if (used == 0) break;
        pos_ += used;
        if (out) break;
    }
    if (pos_ == buf_.size()) {
        buf_.clear();
        pos_ = 0;
    } else if (pos_ > 4096) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    return out;
}

void InputDecoder::timeout() {
    while (pos_ < buf_.size()) {
        std::optional<Input> out;
        pos_ += decodeOne(std::string_view(buf_).substr(pos_), true, out);
        if (out) ready_.push_back(*out);
    }
    buf_.clear();
    pos_ = 0;
    if (pasting_) ready_.push_back(endPaste());
    skipping_ = false;  // what comes after a pause is typed anew
}

std::size_t InputDecoder::skipOverlong(std::size_t used) {
    skipping_ = true;
    return used;
}

std::size_t InputDecoder::decodePaste(std::string_view s, bool final, std::optional<Input>& out) {
    const std::size_t end = s.find(kPasteEnd);
    if (end != std::string_view::npos) {
        addPasted(s.substr(0, end));
        out = endPaste();
        return end + kPasteEnd.size();
    }
    // Bytes that may be the start of the end marker wait for the rest of it.
    std::size_t keep = 0;
    if (!final) {
        for (std::size_t n = std::min(s.size(), kPasteEnd.size() - 1); n > 0; --n) {
            if (kPasteEnd.starts_with(s.substr(s.size() - n))) {
                keep = n;
                break;
            }
        }
    }
    addPasted(s.substr(0, s.size() - keep));
    return s.size() - keep;
}

void InputDecoder::addPasted(std::string_view bytes) {
    paste_.append(bytes.substr(0, kMaxPaste - std::min(kMaxPaste, paste_.size())));
}

Input InputDecoder::endPaste() {
    pasting_ = false;
    PasteInput p = pasteText(paste_);
    paste_.clear();
    paste_.shrink_to_fit();
    return p;
}

std::size_t InputDecoder::decodeOne(std::string_view s, bool final, std::optional<Input>& out) {
    const unsigned char b = byteAt(s, 0);
    if (pasting_) return decodePaste(s, final, out);
    if (skipping_) {
        // The rest of an overlong sequence, up to and with its final byte.
        if (isInner(b)) return 1;
        skipping_ = false;
        if (isFinal(b)) return 1;
    }
    if (b == kEsc) return decodeEscape(s, final, out);
    if (b >= 0x80) return decodeUtf8(s, final, out);
    out = byteKey(b);
    return 1;
}

std::size_t InputDecoder::decodeEscape(std::string_view s, bool final, std::optional<Input>& out) {
    if (s.size() == 1) {
        if (!final) return 0;
        out = KeyInput{key::Escape, 27, 0};
        return 1;
    }
    const unsigned char c = byteAt(s, 1);
    if (c == '[') return decodeCsi(s, final, out);
    if (c == 'O') return decodeSs3(s, final, out);
    if (c == kEsc) {
        // Esc pressed twice: the first is a plain Esc, the second starts afresh.
        out = KeyInput{key::Escape, 27, 0};
        return 1;
    }
    if (c >= 0x80) {
        std::optional<Input> ch;
        const std::size_t used = decodeUtf8(s.substr(1), final, ch);
        if (used == 0) return 0;
        if (ch) out = withAlt(std::get<KeyInput>(*ch));
        return used + 1;
    }
    out = withAlt(byteKey(c));
    return 2;
}

// A CSI sequence whose final byte has come: ESC [ parameters intermediates final.
struct InputDecoder::Csi {
    std::string_view params;  // the parameter bytes
    bool hasIntermediates = false;
    unsigned char final = 0;
    std::size_t used = 0;  // the bytes up to and with the final byte
};

std::size_t InputDecoder::decodeCsi(std::string_view s, bool final, std::optional<Input>& out) {
    const CsiScan scan = scanCsi(s);
    const std::size_t i = scan.end;
    if (i > kMaxSequence) return skipOverlong(i);
    if (i == s.size()) {
        if (final) return altBracket(out);  // no sequence after all: Alt+[ and the keys after
        return 0;
    }
    if (!isFinal(byteAt(s, i)) && !rxvtDollar(s, i, scan.paramEnd)) {
        if (i == 2) return altBracket(out);
        return i;  // a broken sequence: swallowed up to the byte that broke it
    }
    if (scan.malformed) return i + 1;
    const Csi c{s.substr(2, scan.paramEnd - 2), scan.paramEnd != i, byteAt(s, i), i + 1};
    if (c.params.empty() && !c.hasIntermediates && (c.final == 'M' || c.final == '['))
        return decodeCsiTrailer(s, c, final, out);
    if (!c.params.empty() && c.params[0] == '<') return decodeSgrMouse(c, out);
    if (c.final == '~' && c.params == "200" && !c.hasIntermediates) {
        pasting_ = true;
        return c.used;
    }
    if (!c.hasIntermediates)  // with them: private or unknown
        if (std::optional<KeyInput> k = csiKey(c.params, c.final)) out = *k;
    return c.used;
}

// The forms whose final byte is followed by raw bytes: the X10 mouse report (CSI M and
// three bytes, each 32 more than its value) and the Linux console's F1-F5 (CSI [ A ... E).
std::size_t InputDecoder::decodeCsiTrailer(std::string_view s, const Csi& c, bool final,
                                           std::optional<Input>& out) {
    const bool x10 = c.final == 'M';
    const std::size_t trailer = x10 ? 3 : 1;
    if (s.size() < c.used + trailer) return final ? s.size() : 0;
    const auto raw = [&](std::size_t k) { return byteAt(s, c.used + k); };
    if (x10)
        out = mouse(raw(0) - 32, raw(1) - 32, raw(2) - 32, false, false);
    else if (raw(0) >= 'A' && raw(0) <= 'E')
        out = special(key::F1 + (raw(0) - 'A'));
    return c.used + trailer;
}

// The SGR mouse report: CSI < button ; x ; y M (press, drag, wheel) or m (release).
std::size_t InputDecoder::decodeSgrMouse(const Csi& c, std::optional<Input>& out) {
    std::vector<int> p;
    if ((c.final == 'M' || c.final == 'm') && !c.hasIntermediates &&
        parseParams(c.params.substr(1), p) && p.size() == 3 && p[0] >= 0)
        out = mouse(p[0], p[1], p[2], c.final == 'm', true);
    return c.used;
}

std::size_t InputDecoder::decodeSs3(std::string_view s, bool final, std::optional<Input>& out) {
    std::size_t i = 2;
    while (i < s.size() && i <= kMaxSequence && isParam(byteAt(s, i))) ++i;
    if (i > kMaxSequence) return skipOverlong(i);
    if (i == s.size()) {
        if (!final) return 0;
        out = withAlt(byteKey('O'));  // Alt+Shift+O, and the keys after
        return 2;
    }
    const unsigned char f = byteAt(s, i);
    if (!isFinal(f)) {
        if (i == 2) {
            out = withAlt(byteKey('O'));
            return 2;
        }
        return i;
    }
    std::vector<int> p;
    const std::size_t used = i + 1;
    if (!parseParams(s.substr(2, i - 2), p)) return used;
    // Modifiers come as "SS3 5 A" from some terminals and as "SS3 1;5 A" from others.
    const int shift = modifiers(p.size() >= 2 ? paramOr(p, 1, 1) : paramOr(p, 0, 1));
    if (f == 'M') {
        out = KeyInput{key::Return, 13, shift};  // the keypad's Enter
    } else if (int k = rxvtArrow(f); k != 0) {
        out = special(k, kCtrlMask);
    } else if (int k2 = letterKey(f); k2 != 0) {
        out = special(k2, shift);
    }
    return used;
}

std::size_t InputDecoder::decodeUtf8(std::string_view s, bool final, std::optional<Input>& out) {
    const unsigned char b = byteAt(s, 0);
    std::size_t len = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xbf;  // the range allowed for the second byte
    if (b >= 0xc2 && b <= 0xdf) {
        len = 2;
        cp = b & 0x1f;
    } else if (b >= 0xe0 && b <= 0xef) {
        len = 3;
        cp = b & 0x0f;
        if (b == 0xe0) lo = 0xa0;  // no overlong forms
        if (b == 0xed) hi = 0x9f;  // no surrogates
    } else if (b >= 0xf0 && b <= 0xf4) {
        len = 4;
        cp = b & 0x07;
        if (b == 0xf0) lo = 0x90;
        if (b == 0xf4) hi = 0x8f;
    } else {
        return 1;  // not a lead byte: dropped
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (k == s.size()) return final ? k : 0;
        const unsigned char c = byteAt(s, k);
        const bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xbf);
        if (!ok) return k;  // malformed: the bytes so far are dropped
        cp = (cp << 6) | (c & 0x3f);
    }
    const int pc = cp437::foldToPc(cp);
    // A character the PC set cannot hold is refused, and so is a glyph that shares its code
    // with a control key (it would act as that key): a beep, no key.
    if (pc >= 32 && pc != 127) {
        out = character(pc);
    } else {
        KeyInput refused;
        refused.refused = true;
        out = refused;
    }
    return len;
}

std::optional<Input> InputDecoder::mouse(int code, int x, int y, bool release, bool sgr) {
    if (code < 0 || x < 1 || y < 1 || (code & 128) != 0) return std::nullopt;
    MouseInput m;
    m.row = y - 1;
    m.col = x - 1;
    if (code & 4) m.shift |= kShiftMask;
    if (code & 8) m.shift |= kAltMask;
    if (code & 16) m.shift |= kCtrlMask;
    const int bits = code & 3;
    static constexpr std::array<int, 3> kButtons{1, 4, 2};  // left, middle, right
    if (code & 64) {
        if (release || bits > 1) return std::nullopt;  // horizontal wheels are not used
        m.action = bits == 0 ? MouseInput::Action::WheelUp : MouseInput::Action::WheelDown;
        return m;
    }
    if (code & 32) {
        if (bits == 3) return std::nullopt;  // motion without a button
        m.action = MouseInput::Action::Drag;
        m.button = kButtons[bits];
        return m;
    }
    if (!sgr && bits == 3) release = true;  // X10 names no button on release
    if (release) {
        m.action = MouseInput::Action::Release;
        m.button = bits == 3 ? lastButton_ : kButtons[bits];
        return m;
    }
    if (bits == 3) return std::nullopt;
    m.action = MouseInput::Action::Press;
    m.button = lastButton_ = kButtons[bits];
    return m;
}

}  // namespace ludrix::ui
