// The line editor shared by every text field.
#include "platform/ui/line_editor.h"

#include <algorithm>
#include <cctype>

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

// One key on the editing state; the clipboard is read and written through the callbacks.
EditResult editKey(Edit& e, const KeyInput& k, const std::function<std::string()>& clipboard,
                   const std::function<void(std::string_view)>& setClipboard) {
    const bool shift = (k.shift & kShiftMask) != 0, ctrl = (k.shift & kCtrlMask) != 0;
    if ((k.shift & kAltMask) != 0) return EditResult::Unused;
    const std::string before = e.text;
    auto changed = [&](bool did) {
        if (!did) return EditResult::Used;
        return e.text == before ? EditResult::Used : EditResult::Changed;
    };
    auto copy = [&] {
        if (e.anchor != e.caret)
            setClipboard(std::string_view(e.text).substr(e.lo(), e.hi() - e.lo()));
    };
    // Clipboard keys: Ctrl+C / Ctrl+X / Ctrl+V (as letters or as their control characters),
    // Ctrl+Insert, Shift+Insert and Shift+Delete.
    const int letter = ctrl && k.keyCode >= 'A' && k.keyCode <= 'Z' ? k.keyCode
                       : (k.ch == 3 || k.ch == 22 || k.ch == 24)    ? k.ch + 'A' - 1
                                                                    : 0;
    if (letter == 'C' || (ctrl && k.ch == 0 && k.keyCode == key::Insert)) {
        copy();
        return EditResult::Used;
    }
    if (letter == 'X' || (shift && k.ch == 0 && k.keyCode == key::Delete)) {
        if (e.locked || e.anchor == e.caret) return EditResult::Used;
        copy();
        return changed(replaceSelection(e, ""));
    }
    if (letter == 'V' || (shift && k.ch == 0 && k.keyCode == key::Insert))
        return changed(replaceSelection(e, pasteable(e, clipboard())));
    if (letter != 0 || (ctrl && k.ch == 0 && k.keyCode >= 'A' && k.keyCode <= 'Z'))
        return EditResult::Unused;

    if (k.ch != 0) {
        if (k.ch == 8) return changed(deleteBack(e));
        if (k.ch == 127) return changed(deleteForward(e));
        if (k.ch == 13) {
            if (!e.multiLine) return EditResult::Unused;
            return changed(replaceSelection(e, "\r\n"));
        }
        // A Tab reaches a field only when pasted: a multi-line text keeps it.
        if (k.ch == 9 && !ctrl && e.multiLine) return changed(replaceSelection(e, "\t"));
        if (k.ch < 32) return EditResult::Unused;  // Tab, Esc and other control characters
        return changed(replaceSelection(e, std::string(1, static_cast<char>(k.ch))));
    }

    const auto lines = splitLines(e.text, e.multiLine);
    const int line = lineOf(lines, e.caret);
    const int col = e.caret - lines[line].start;
    auto toLine = [&](int target) {
        target = std::clamp(target, 0, static_cast<int>(lines.size()) - 1);
        moveTo(e, lines[target].start + std::min(col, lines[target].length), shift);
    };
    const int size = static_cast<int>(e.text.size());
    switch (k.keyCode) {
        case key::Left:
            if (ctrl)
                moveTo(e, wordStartBefore(e.text, e.caret), shift);
            else if (!shift && e.anchor != e.caret)
                moveTo(e, e.lo(), false);
            else
                moveTo(e, e.caret - (isLineEndBefore(e, e.caret) ? 2 : 1), shift);
            return EditResult::Used;
        case key::Right:
            if (ctrl)
                moveTo(e, wordStartAfter(e.text, e.caret), shift);
            else if (!shift && e.anchor != e.caret)
                moveTo(e, e.hi(), false);
            else
                moveTo(e, e.caret + (isLineEndAt(e, e.caret) ? 2 : 1), shift);
            return EditResult::Used;
        case key::Home:
            moveTo(e, ctrl ? 0 : lines[line].start, shift);
            return EditResult::Used;
        case key::End:
            moveTo(e, ctrl ? size : lines[line].start + lines[line].length, shift);
            return EditResult::Used;
        case key::Up:
            if (!e.multiLine) return EditResult::Unused;
            toLine(line - 1);
            return EditResult::Used;
        case key::Down:
            if (!e.multiLine) return EditResult::Unused;
            toLine(line + 1);
            return EditResult::Used;
        case key::PageUp:
            if (!e.multiLine) return EditResult::Unused;
            toLine(line - std::max(1, e.pageRows));
            return EditResult::Used;
        case key::PageDown:
            if (!e.multiLine) return EditResult::Unused;
            toLine(line + std::max(1, e.pageRows));
            return EditResult::Used;
        case key::Delete:
            return changed(deleteForward(e));
        default:
            return EditResult::Unused;
    }
}

int viewStart(int caret, int first, int visible, int length) {
    if (visible <= 0) return 0;
    first = std::clamp(first, caret - visible + 1, caret);
    return std::clamp(first, 0, std::max(0, length + 1 - visible));
}

}  // namespace ludrix::ui
