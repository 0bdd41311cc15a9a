// The line editor shared by every text field.
#include "platform/ui/line_editor.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace ludrix::ui {

std::vector<Span> splitLines(const std::string& t, bool multiLine) {
    const int n = static_cast<int>(t.size());
    if (!multiLine) return {{0, n}};
    std::vector<Span> lines;
    int start = 0;
    for (;;) {
        const size_t q = t.find("\r\n", static_cast<size_t>(start));
        if (q == std::string::npos) break;
        lines.push_back({start, static_cast<int>(q) - start});
        start = static_cast<int>(q) + 2;
    }
    lines.push_back({start, n - start});
    return lines;
}

int lineOf(const std::vector<Span>& lines, int pos) {
    for (int i = static_cast<int>(lines.size()) - 1; i > 0; --i)
        if (pos >= lines[i].start) return i;
    return 0;
}

// Keeps a position off the middle of a CR LF pair of a multi-line text.
int tidy(const Edit& e, int pos) {
    pos = std::clamp(pos, 0, static_cast<int>(e.text.size()));
    if (e.multiLine && pos > 0 && pos < static_cast<int>(e.text.size()) &&
        e.text[pos - 1] == '\r' && e.text[pos] == '\n')
        --pos;
    return pos;
}

void moveTo(Edit& e, int pos, bool extend) {
    e.caret = tidy(e, pos);
    if (!extend) e.anchor = e.caret;
}

// Replaces the selection with typed or pasted text, as much of it as maxLength leaves room
// for. False when nothing could change.
bool replaceSelection(Edit& e, std::string insert) {
    if (e.locked) return false;
    const int lo = e.lo(), len = e.hi() - lo;
    if (e.maxLength > 0) {
        const int room = e.maxLength - (static_cast<int>(e.text.size()) - len);
        if (room < static_cast<int>(insert.size())) {
            insert.resize(static_cast<size_t>(std::max(0, room)));
            // Never cut a line end in half.
            if (!insert.empty() && insert.back() == '\r') insert.pop_back();
        }
        if (insert.empty() && len == 0) return false;
    }
    e.text.replace(static_cast<size_t>(lo), static_cast<size_t>(len), insert);
    e.anchor = e.caret = lo + static_cast<int>(insert.size());
    return true;
}

namespace {

bool isLineEndBefore(const Edit& e, int pos) {
    return e.multiLine && pos >= 2 && e.text[pos - 2] == '\r' && e.text[pos - 1] == '\n';
}

bool isLineEndAt(const Edit& e, int pos) {
    return e.multiLine && pos + 1 < static_cast<int>(e.text.size()) && e.text[pos] == '\r' &&
           e.text[pos + 1] == '\n';
}

bool deleteBack(Edit& e) {
    if (e.locked) return false;
    if (e.anchor != e.caret) return replaceSelection(e, "");
    if (e.caret == 0) return false;
    const int n = isLineEndBefore(e, e.caret) ? 2 : 1;
    e.text.erase(static_cast<size_t>(e.caret - n), static_cast<size_t>(n));
    e.anchor = e.caret = e.caret - n;
    return true;
}

bool deleteForward(Edit& e) {
    if (e.locked) return false;
    if (e.anchor != e.caret) return replaceSelection(e, "");
    if (e.caret >= static_cast<int>(e.text.size())) return false;
    const int n = isLineEndAt(e, e.caret) ? 2 : 1;
    e.text.erase(static_cast<size_t>(e.caret), static_cast<size_t>(n));
    return true;
}

// Text for pasting: a single-line box takes the first line only.
std::string pasteable(const Edit& e, std::string clip) {
    if (!e.multiLine) {
        const size_t eol = clip.find_first_of("\r\n");
        if (eol != std::string::npos) clip.resize(eol);
    }
    return clip;
}

}  // namespace

bool isWordChar(const std::string& t, int i) {
    return i >= 0 && i < static_cast<int>(t.size()) &&
           std::isalnum(static_cast<unsigned char>(t[static_cast<size_t>(i)]));
}

namespace {

// Ctrl+Left / Ctrl+Right: to the start of the word before / after the caret.
int wordStartBefore(const std::string& t, int pos) {
    while (pos > 0 && !isWordChar(t, pos - 1)) --pos;
    while (pos > 0 && isWordChar(t, pos - 1)) --pos;
    return pos;
}

int wordStartAfter(const std::string& t, int pos) {
    const int n = static_cast<int>(t.size());
    while (pos < n && isWordChar(t, pos)) ++pos;
    while (pos < n && !isWordChar(t, pos)) ++pos;
    return pos;
}

}  // namespace

namespace {

// What an edit that did (or could not) change anything amounts to.
EditResult edited(const Edit& e, const std::string& before, bool did) {
    if (!did) return EditResult::Used;
    return e.text == before ? EditResult::Used : EditResult::Changed;
}

void copySelection(const Edit& e, const std::function<void(std::string_view)>& setClipboard) {
    if (e.anchor != e.caret) setClipboard(std::string_view(e.text).substr(e.lo(), e.hi() - e.lo()));
}

// Clipboard keys: Ctrl+C / Ctrl+X / Ctrl+V (as letters or as their control characters),
// Ctrl+Insert, Shift+Insert and Shift+Delete. Other Ctrl+letters are no editing keys.
// nullopt: not a clipboard or Ctrl+letter key.
std::optional<EditResult> clipboardKey(Edit& e, const KeyInput& k, const std::string& before,
                                       const std::function<std::string()>& clipboard,
                                       const std::function<void(std::string_view)>& setClipboard) {
    const bool shift = (k.shift & kShiftMask) != 0, ctrl = (k.shift & kCtrlMask) != 0;
    const int letter = ctrl && k.keyCode >= 'A' && k.keyCode <= 'Z' ? k.keyCode
                       : (k.ch == 3 || k.ch == 22 || k.ch == 24)    ? k.ch + 'A' - 1
                                                                    : 0;
    if (letter == 'C' || (ctrl && k.ch == 0 && k.keyCode == key::Insert)) {
        copySelection(e, setClipboard);
        return EditResult::Used;
    }
    if (letter == 'X' || (shift && k.ch == 0 && k.keyCode == key::Delete)) {
        if (e.locked || e.anchor == e.caret) return EditResult::Used;
        copySelection(e, setClipboard);
        return edited(e, before, replaceSelection(e, ""));
    }
    if (letter == 'V' || (shift && k.ch == 0 && k.keyCode == key::Insert))
        return edited(e, before, replaceSelection(e, pasteable(e, clipboard())));
    if (letter != 0 || (ctrl && k.ch == 0 && k.keyCode >= 'A' && k.keyCode <= 'Z'))
        return EditResult::Unused;
    return std::nullopt;
}

// A key that types a character (k.ch != 0).
EditResult characterKey(Edit& e, const KeyInput& k, const std::string& before) {
    const bool ctrl = (k.shift & kCtrlMask) != 0;
    if (k.ch == 8) return edited(e, before, deleteBack(e));
    if (k.ch == 127) return edited(e, before, deleteForward(e));
    if (k.ch == 13) {
        if (!e.multiLine) return EditResult::Unused;
        return edited(e, before, replaceSelection(e, "\r\n"));
    }
    // A Tab reaches a field only when pasted: a multi-line text keeps it.
    if (k.ch == 9 && !ctrl && e.multiLine) return edited(e, before, replaceSelection(e, "\t"));
    if (k.ch < 32) return EditResult::Unused;  // Tab, Esc and other control characters
    return edited(e, before, replaceSelection(e, std::string(1, static_cast<char>(k.ch))));
}

// Left / Right: a character (a CR LF pair as one), a word with Ctrl; without Shift, a
// selection collapses to its end on that side.
void stepAlong(Edit& e, int direction, bool shift, bool ctrl) {
    if (ctrl)
        moveTo(e,
               direction < 0 ? wordStartBefore(e.text, e.caret) : wordStartAfter(e.text, e.caret),
               shift);
    else if (!shift && e.anchor != e.caret)
        moveTo(e, direction < 0 ? e.lo() : e.hi(), false);
    else if (direction < 0)
        moveTo(e, e.caret - (isLineEndBefore(e, e.caret) ? 2 : 1), shift);
    else
        moveTo(e, e.caret + (isLineEndAt(e, e.caret) ? 2 : 1), shift);
}

// Home / End (the line's, or the text's with Ctrl) and, in a multi-line text, Up / Down /
// PgUp / PgDn to the same column of another line. False: not such a key here.
bool lineKey(Edit& e, int keyCode, bool shift, bool ctrl) {
    const auto lines = splitLines(e.text, e.multiLine);
    const int line = lineOf(lines, e.caret);
    const Span here = lines[static_cast<size_t>(line)];
    if (keyCode == key::Home) {
        moveTo(e, ctrl ? 0 : here.start, shift);
        return true;
    }
    if (keyCode == key::End) {
        moveTo(e, ctrl ? static_cast<int>(e.text.size()) : here.start + here.length, shift);
        return true;
    }
    const int page = std::max(1, e.pageRows);
    const int by = keyCode == key::Up         ? -1
                   : keyCode == key::Down     ? 1
                   : keyCode == key::PageUp   ? -page
                   : keyCode == key::PageDown ? page
                                              : 0;
    if (by == 0 || !e.multiLine) return false;
    const int target = std::clamp(line + by, 0, static_cast<int>(lines.size()) - 1);
    const Span to = lines[static_cast<size_t>(target)];
    moveTo(e, to.start + std::min(e.caret - here.start, to.length), shift);
    return true;
}

}  // namespace

EditResult editKey(Edit& e, const KeyInput& k, const std::function<std::string()>& clipboard,
                   const std::function<void(std::string_view)>& setClipboard) {
    const bool shift = (k.shift & kShiftMask) != 0, ctrl = (k.shift & kCtrlMask) != 0;
    if ((k.shift & kAltMask) != 0) return EditResult::Unused;
    const std::string before = e.text;
    if (const auto r = clipboardKey(e, k, before, clipboard, setClipboard)) return *r;
    if (k.ch != 0) return characterKey(e, k, before);
    if (k.keyCode == key::Left || k.keyCode == key::Right) {
        stepAlong(e, k.keyCode == key::Left ? -1 : 1, shift, ctrl);
        return EditResult::Used;
    }
    if (k.keyCode == key::Delete) return edited(e, before, deleteForward(e));
    return lineKey(e, k.keyCode, shift, ctrl) ? EditResult::Used : EditResult::Unused;
}

int viewStart(int caret, int first, int visible, int length) {
    if (visible <= 0) return 0;
    first = std::clamp(first, caret - visible + 1, caret);
    return std::clamp(first, 0, std::max(0, length + 1 - visible));
}

}  // namespace ludrix::ui
