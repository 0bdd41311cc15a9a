// The line editor shared by every text field (text boxes, editable combo boxes, the input
// box's field): the editing state as plain values, the keys that edit it, and the view
// that keeps its caret in sight. Inside the runtime only.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace ludrix::ui {

// One line of a text box's text: where it starts and how long it is (without CR LF).
struct Span {
    int start, length;
};

std::vector<Span> splitLines(const std::string& t, bool multiLine);
int lineOf(const std::vector<Span>& lines, int pos);

// The editing state of a text box (or of a combo box's text) as plain values, so that the
// rules of editing live in one place.
struct Edit {
    std::string text;
    int anchor = 0, caret = 0;  // the selection runs between them
    bool multiLine = false, locked = false;
    int maxLength = 0;
    int pageRows = 1;  // rows moved by PgUp / PgDn
    int lo() const { return std::min(anchor, caret); }
    int hi() const { return std::max(anchor, caret); }
};

// Keeps a position off the middle of a CR LF pair of a multi-line text.
int tidy(const Edit& e, int pos);
void moveTo(Edit& e, int pos, bool extend);
// Replaces the selection with typed or pasted text, as much of it as maxLength leaves room
// for. False when nothing could change.
bool replaceSelection(Edit& e, std::string insert);
bool isWordChar(const std::string& t, int i);

enum class EditResult { Unused, Used, Changed };

// One key on the editing state; the clipboard is read and written through the callbacks.
EditResult editKey(Edit& e, const KeyInput& k, const std::function<std::string()>& clipboard,
                   const std::function<void(std::string_view)>& setClipboard);

// The first column (or row) of a view `visible` cells wide over `length` cells of text, with
// the caret at `caret` and the view starting at `first` so far: the caret stays in view,
// and the view never starts later than it must to show the text up to the caret cell after
// its end (a text that got shorter is seen whole again).
int viewStart(int caret, int first, int visible, int length);

}  // namespace ludrix::ui
