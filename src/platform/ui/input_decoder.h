// Turns the bytes a terminal sends into key and mouse events. Pure: no terminal, no clock;
// the caller says when the wait for more bytes is over (timeout()).
//
// What it understands (the terminal is taken to send UTF-8):
//  - characters: printable ASCII and UTF-8 characters, as PC characters; a character the
//    PC set lacks (or whose PC code is a control code) is dropped. keyCode: letters their
//    upper-case code, others the character code; ch the PC character; shift 0;
//  - control keys: Tab (9), Enter (CR or LF, 13), Backspace (DEL or BS, 8) and a lone Esc
//    (27) carry their code as keyCode and ch; Ctrl+letter is the letter with kCtrlMask and
//    ch 0 (Ctrl+I, Ctrl+M, Ctrl+H and Ctrl+J are Tab, Enter, Backspace and Enter);
//  - CSI and SS3 sequences: arrows, Home/End, Insert/Delete, PgUp/PgDn, F1-F12 with the
//    xterm modifier parameter (;2 Shift, ;3 Alt, ;5 Ctrl ...), rxvt and console variants,
//    Shift+Tab (CSI Z); all with ch 0;
//  - Alt+key: Esc followed by a key gives that key with kAltMask and ch 0;
//  - bracketed paste: ESC [ 200 ~ text ESC [ 201 ~ is one PasteInput (see pasteText);
//  - mouse reports in the SGR form (CSI < b;x;y M/m) and the legacy X10 form (CSI M b x y),
//    with 0-based cells; clicks is always 1 (double clicks are the backend's business).
// A sequence it does not know is swallowed whole: its bytes never turn into characters.
// One longer than 64 bytes is swallowed up to its final byte. However the bytes are split
// into feed() calls, the same events come out.
#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace ludrix::ui {

class InputDecoder {
public:
    // The most bytes of one paste kept; the rest up to its end is dropped.
    static constexpr std::size_t kMaxPaste = 256 * 1024;

    // Adds bytes as they were read.
    void feed(std::string_view bytes);

    // The next complete event, or nullopt when the bytes held do not yet make one.
    std::optional<Input> next();

    // True when bytes are held back waiting for more (a lone Esc, a partial sequence or
    // character, the rest of an overlong sequence or of a paste); the caller then waits a
    // short time and calls timeout() if none come.
    bool pending() const;

    // True inside a bracketed paste whose end has not come yet. The caller gives a paste
    // longer than a lone Esc before timeout(): a long paste arrives in many reads.
    bool inPaste() const { return pasting_; }

    // No more bytes came in time: a held lone Esc becomes the Esc key, Esc plus a key is
    // Alt+that key, a partial sequence is delivered as the keys it consists of (Esc and
    // the next byte as Alt+key, the rest as characters), a partial UTF-8 character is
    // dropped, an overlong sequence ends and a paste ends with what came of it.
    // Afterwards nothing is pending; the events come from next().
    void timeout();

private:
    // Decodes one event at the front of `s`. Returns the bytes it used (the event, if any,
    // in `out`), or 0 when `s` is only the start of something and more bytes are needed.
    // With `final`, nothing more will come: it never returns 0 for a non-empty `s`.
    std::size_t decodeOne(std::string_view s, bool final, std::optional<Input>& out);
    std::size_t decodeEscape(std::string_view s, bool final, std::optional<Input>& out);
    struct Csi;
    std::size_t decodeCsi(std::string_view s, bool final, std::optional<Input>& out);
    std::size_t decodeCsiTrailer(std::string_view s, const Csi& c, bool final,
                                 std::optional<Input>& out);
    std::size_t decodeSgrMouse(const Csi& c, std::optional<Input>& out);
    std::size_t decodeSs3(std::string_view s, bool final, std::optional<Input>& out);
    std::size_t decodeUtf8(std::string_view s, bool final, std::optional<Input>& out);
    std::size_t decodePaste(std::string_view s, bool final, std::optional<Input>& out);
    std::size_t skipOverlong(std::size_t used);
    void addPasted(std::string_view bytes);
    Input endPaste();
    std::optional<Input> mouse(int code, int x, int y, bool release, bool sgr);

    std::string buf_;
    std::size_t pos_ = 0;      // bytes of buf_ already decoded
    std::deque<Input> ready_;  // events decoded by timeout()
    bool pasting_ = false;     // inside a bracketed paste
    std::string paste_;        // its bytes so far (at most kMaxPaste)
    bool skipping_ = false;    // inside an overlong sequence being swallowed
    int lastButton_ = 1;       // the button of the last press (X10 releases name none)
};

}  // namespace ludrix::ui
