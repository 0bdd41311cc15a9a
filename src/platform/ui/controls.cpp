// The control kinds of the windowing runtime: labels, frames, command buttons, option
// buttons, check boxes, scroll bars, picture boxes, text boxes, list, combo and file list
// boxes: their properties, drawing and keyboard and mouse handling.
//
// Event rules kept by every control kind:
//  - A list's setListIndex(i) with i >= 0 runs Click before it returns, also when i is the
//    index already selected (code that re-selects an item relies on its Click); -1 runs no
//    Click. A combo box's setListIndex(i >= 0) first sets the text (Change when the text
//    changes), then runs Click.
//  - CheckBox::setValue and ScrollBar::setValue run Click / Change only when the value
//    changes; OptionButton::setValue(true) clears the other options of its container
//    (without their Click) and runs its own Click, also when it was already set.
//  - Setting Text runs Change only when the text really changes.
//  - A user action runs the same events as the equivalent assignment from code; a key that
//    does not change anything (Down on the last item) runs none.
//  - The runtime fires KeyDown / KeyPress / KeyUp; handleKey() receives the key after
//    KeyPress, with the character KeyPress left in it (0 when it was discarded), and acts on
//    characters only through KeyInput::ch.
// Drawing: every control draws only inside its own rectangle. The caret of a focused text
// box (or editable combo box) is its cell in reversed colours. An open combo box list is
// shown below the box only when the box is taller than one row; a one-row combo box keeps
// its list closed on the screen (the arrow turns upwards) while Up / Down / PgUp / PgDn move
// through the items and Enter or Esc close it.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/files.h"
#include "platform/ui.h"
#include "platform/ui/line_editor.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

namespace {

constexpr uint8_t kTrackChar = 176;  // ░
constexpr uint8_t kThumbChar = 219;  // █

// Replaces only the kDefaultColor marker (-1). Colour 0 is black and a real choice, so a test for
// zero here would lose it.
int pick(int own, int fallback) {
    return own == kDefaultColor ? fallback : own;
}

// A control counts as enabled only when it and each frame around it are, so disabling a frame
// greys and blocks its whole contents without touching their own flags. Visibility is not looked
// at here, which is the difference from canFocus().
bool enabledAlong(const Control& c) {
    for (const Control* x = &c; x != nullptr; x = x->container())
        if (!x->enabled()) return false;
    return true;
}

// The background a control stands on. The search starts at the container, not at the control
// itself, so callers apply the control's own BackColor first with pick(). The nearest frame with a
// colour of its own wins, then the form, then the theme.
int surfaceBack(const Control& c, const Painter& p) {
    for (const Control* x = c.container(); x != nullptr; x = x->container())
        if (x->backColor() != kDefaultColor) return x->backColor();
    return pick(c.form().backColor, p.theme().windowBack);
}

// The order of the tests matters: a ForeColor set on the control wins even while it is disabled,
// and only a control without one turns to the disabled colour. Frames are not asked for their
// ForeColor, unlike surfaceBack().
int surfaceFore(const Control& c, const Painter& p) {
    if (c.foreColor() != kDefaultColor) return c.foreColor();
    if (!enabledAlong(c)) return p.setting(setting::DisabledFore);
    return pick(c.form().foreColor, p.theme().windowFore);
}

// The casts to unsigned char are needed because item text holds codes above 127. A plain char may
// be negative there, and toupper is undefined for such values. An empty item matches no letter.
bool sameLetter(const std::string& item, int ch) {
    return !item.empty() && std::toupper(static_cast<unsigned char>(item[0])) ==
                                std::toupper(static_cast<unsigned char>(ch));
}

// The track cell, counted from 0, that shows position pos of range, rounded to the nearest. With
// 10 track cells, position 50 of 100 gives (50 * 9 + 50) / 100 = 5. The sum is done in long long
// since a range may span nearly all of int twice over. A track of one cell or an empty range gives
// cell 0.
int thumbAt(int trackLength, long long pos, long long range) {
    if (trackLength <= 1 || range <= 0) return 0;
    pos = std::clamp<long long>(pos, 0, range);
    return static_cast<int>((pos * (trackLength - 1) + range / 2) / range);
}

// Draws one line of a scroll bar, with pos counted from the start of the bar whatever values the
// caller maps onto it. A length of 12 gives arrows at cells 0 and 11 and a track in cells 1 to 10;
// a length of 2 is just the arrows, and a length of 1 just the thumb.
void drawBar(Painter& p, int row, int col, int length, bool vertical, long long pos,
             long long range) {
    const int fg = p.setting(setting::ScrollFore), bg = p.setting(setting::ScrollBack);
    auto cell = [&](int i, uint8_t ch) {
        if (vertical)
            p.put(row + i, col, ch, fg, bg);
        else
            p.put(row, col + i, ch, fg, bg);
    };
    if (length <= 0) return;
    if (length == 1) {
        cell(0, kThumbChar);
        return;
    }
    cell(0, vertical ? 24 : 27);           // ↑ / ←
    cell(length - 1, vertical ? 25 : 26);  // ↓ / →
    const int track = length - 2;
    for (int i = 0; i < track; ++i) cell(1 + i, kTrackChar);
    if (track > 0) cell(1 + thumbAt(track, pos, range), kThumbChar);
}

// The parts in their order along the bar, from its top or left end. The two paging parts are the
// stretches of track before and after the thumb.
enum class BarPart { Back, PageBack, Thumb, PageForward, Forward };

// Hit test matching drawBar(): both place the thumb with thumbAt(), so a press finds the part that
// is drawn there. For length 12 at position 50 of 100 the thumb is at cell 6, so cell 3 pages back
// and cell 8 pages forward. Places before or after the bar count as its arrows, which also settles
// lengths 1 and 2 before the thumb is computed.
BarPart barPartAt(int at, int length, long long pos, long long range) {
    if (at <= 0) return BarPart::Back;
    if (at >= length - 1) return BarPart::Forward;
    const int thumb = 1 + thumbAt(length - 2, pos, range);
    if (at < thumb) return BarPart::PageBack;
    if (at > thumb) return BarPart::PageForward;
    return BarPart::Thumb;
}

// The reverse of thumbAt(), used for dragging. For length 12 and range 100, cell 6 is track cell 5
// and gives (5 * 100 + 4) / 9 = 56, which thumbAt() maps back to cell 5. The first and last track
// cells give exactly 0 and range, and a pointer on or past an arrow is held to the nearest track
// cell.
long long barPosAt(int at, int length, long long range) {
    const int track = length - 2;
    if (track <= 1 || range <= 0) return 0;
    const long long i = std::clamp(at - 1, 0, track - 1);
    return (i * range + (track - 1) / 2) / (track - 1);
}

// Breaks a caption into lines and leaves the & marks in them, since the painter needs them to show
// the access letter. Widths are therefore counted without the marks. "&Save file" at width 5
// becomes "&Save" (4 columns) and "file". A width of zero or less turns word wrapping off.
std::vector<std::string> wrapCaption(std::string_view caption, int width) {
    std::vector<std::string> lines;
    auto visible = [](std::string_view s) {
        int n = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // An & and the character after it take one column together, and a lone & at the end
            // takes none. So "&Save" counts 4 and "A&&B" counts 3.
            if (s[i] == '&' && i + 1 < s.size())
                ++i;
            else if (s[i] == '&')
                continue;
            ++n;
        }
        return n;
    };
    // Hard breaks first (CR LF, or a lone CR or LF), then words within the width.
    std::vector<std::string_view> paragraphs;
    size_t start = 0;
    // The loop runs one step past the last character so that the final paragraph is stored too. An
    // empty caption thus yields one empty paragraph, and a trailing line break yields an empty
    // last line.
    for (size_t i = 0; i <= caption.size(); ++i) {
        if (i == caption.size() || caption[i] == '\r' || caption[i] == '\n') {
            paragraphs.push_back(caption.substr(start, i - start));
            // Steps over the LF of a CR LF pair; otherwise the pair would count as two breaks and
            // put an empty line between the paragraphs.
            if (i + 1 < caption.size() && caption[i] == '\r' && caption[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    for (std::string_view para : paragraphs) {
        // A paragraph that fits is kept as it is, blanks included. One that has to be wrapped
        // loses its leading blanks, because empty words add nothing to an empty line.
        if (width <= 0 || visible(para) <= width) {
            lines.emplace_back(para);
            continue;
        }
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t j = para.find(' ', i);
            if (j == std::string_view::npos) j = para.size();
            std::string_view word = para.substr(i, j - i);
            std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            if (visible(candidate) <= width) {
                line = candidate;
            } else if (line.empty()) {
                // A word longer than the width is cut into pieces of the width.
                std::string w(word);
                // The width is at least 1 here, so each cut takes something off and the loop ends.
                // An & is cut together with its letter: at width 3, "ab&cde" gives the piece
                // "ab&c", and "de" stays as the start of a line that the next word may join.
                while (visible(w) > width) {
                    size_t cut = 0;
                    for (int n = 0; n < width && cut < w.size(); ++n)
                        cut += (w[cut] == '&' && cut + 1 < w.size()) ? 2 : 1;
                    lines.push_back(w.substr(0, cut));
                    w = w.substr(cut);
                }
                line = w;
            } else {
                lines.push_back(line);
                line.clear();
                // The position i is left alone on purpose. The line is now empty, so the next pass
                // either accepts the word or cuts it up, and cannot come back here with the same
                // word.
                continue;  // the same word again on a fresh line
            }
            i = j + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

int visibleLength(std::string_view caption) {
    return static_cast<int>(plainCaption(caption).size());
}

}  // namespace

// ---- Label -------------------------------------------------------------------------------

Label::Label(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::Label, std::move(name), index, container) {
    setTabStop(false);
}

// Goes through setProperty(), so assigning the caption it already has causes no redraw. The other
// captions in these controls work the same way.
void Label::setCaption(std::string_view c) {
    setProperty(caption_, c);
}

char Label::accessKey() const {
    return accessLetter(caption_);
}

// The caption is wrapped afresh at each drawing, so a change of size or text needs no stored lines
// to be updated. Lines beyond the height are dropped. Alignment 1 is right, 2 is centred and other
// values are left: a 4-column line in width 10 starts at column 6, 3 or 0.
void Label::draw(Painter& p) const {
    const int bg = pick(backColor(), surfaceBack(*this, p));
    const int fg = surfaceFore(*this, p);
    const bool on = enabledAlong(*this);
    p.fill(0, 0, height(), width(), ' ', fg, bg);
    const auto lines = wrapCaption(caption_, width());
    for (int r = 0; r < height() && r < static_cast<int>(lines.size()); ++r) {
        const int len = visibleLength(lines[r]);
        int col = 0;
        if (alignment == 1) col = std::max(0, width() - len);
        if (alignment == 2) col = std::max(0, (width() - len) / 2);
        p.caption(r, col, lines[r], fg, bg, on, width() - col);
    }
}

// ---- Frame -------------------------------------------------------------------------------

Frame::Frame(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::Frame, std::move(name), index, container) {
    setTabStop(false);
}

void Frame::setCaption(std::string_view c) {
    setProperty(caption_, c);
}

char Frame::accessKey() const {
    return accessLetter(caption_);
}

// Fills first, then draws the border if there is room for two corners each way, then writes the
// caption over the top border. A frame does not draw the controls inside it.
void Frame::draw(Painter& p) const {
    const int bg = pick(backColor(), surfaceBack(*this, p));
    const int fg = surfaceFore(*this, p);
    p.fill(0, 0, height(), width(), ' ', fg, bg);
    if (height() >= 2 && width() >= 2) p.box(0, 0, height(), width(), fg, bg);
    if (caption_.empty() || width() < 3) return;
    // " Caption " on the top border, cut to fit between the corners.
    const int room = width() - 2;
    p.put(0, 1, ' ', fg, bg);
    const int used = p.caption(0, 2, caption_, fg, bg, enabledAlong(*this), room - 2);
    // The closing blank is written only while it stays off the right corner. In a frame 12 wide,
    // the caption has columns 2 to 9; "Name" ends at 5 and its blank goes to 6, while a caption of
    // 8 puts the blank at 10, just before the corner at 11.
    if (used + 2 < room + 1) p.put(0, 2 + used, ' ', fg, bg);
}

// ---- CommandButton -----------------------------------------------------------------------

CommandButton::CommandButton(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::CommandButton, std::move(name), index, container) {}

void CommandButton::setCaption(std::string_view c) {
    setProperty(caption_, c);
}

char CommandButton::accessKey() const {
    return accessLetter(caption_);
}

// canFocus() tests visibility and enabling up through the frames, so the access key of a hidden or
// disabled button does nothing. The click runs without moving the focus.
void CommandButton::accessKeyPressed() {
    if (canFocus()) fire(onClick);
}

bool CommandButton::isDefault() const {
    return form().defaultButton() == this;
}

// The form holds one pointer for its default button, so naming a new one drops the old without
// further work. Setting false on a button that is not the default leaves the real default in
// place. Both buttons are redrawn because draw() marks the default with brackets.
void CommandButton::setDefault(bool v) {
    Form& f = form();
    CommandButton* old = f.default_;
    if (v)
        f.default_ = this;
    else if (old == this)
        f.default_ = nullptr;
    if (old != f.default_) {
        if (old != nullptr) old->invalidate();
        invalidate();
    }
}

bool CommandButton::isCancel() const {
    return form().cancelButton() == this;
}

// Works like setDefault(), but needs no redraw because nothing in draw() shows which button is the
// cancel button.
void CommandButton::setCancel(bool v) {
    Form& f = form();
    if (v)
        f.cancel_ = this;
    else if (f.cancel_ == this)
        f.cancel_ = nullptr;
}

// The face fills the button; with the three-dimensional look a shadow edge takes the last
// column and row. The caption sits centred on the face's middle row; the focused button
// shows ► ◄ at the face's edges, the default button (when not focused) [ ].
void CommandButton::draw(Painter& p) const {
    const Theme& th = p.theme();
    // The shadow is dropped on buttons too small for it, so that the face keeps at least one row
    // and two columns. A 3 by 12 button with the shadow has a face of 2 by 11.
    const bool threeD = p.setting(setting::ThreeD) == -1 && height() >= 2 && width() >= 3;
    const int faceH = threeD ? height() - 1 : height();
    const int faceW = threeD ? width() - 1 : width();
    const int face = pick(backColor(), th.buttonBack);
    const bool on = enabledAlong(*this);
    const bool focused = hasFocus();
    int fg = pick(foreColor(), p.setting(setting::ButtonFore));
    // Later assignments win: the disabled colour replaces even a ForeColor set on the button, and
    // the focus colour applies only to an enabled one.
    if (!on) fg = p.setting(setting::DisabledFore);
    if (focused && on) fg = th.focusFore;

    p.fill(0, 0, faceH, faceW, ' ', fg, face);
    if (threeD) {
        const int under = surfaceBack(*this, p);
        const int shade = th.shadowBack;
        // The shadow is set off by half a cell: a lower half block begins the right column and
        // upper half blocks fill the bottom row from column 1. The blank at the bottom left shows
        // the surface under the button, which is why the surface colour is the background of these
        // cells.
        p.put(0, faceW, 220, shade, under);                                  // ▄
        for (int r = 1; r < faceH; ++r) p.put(r, faceW, 219, shade, under);  // █
        p.put(faceH, 0, ' ', shade, under);
        for (int c = 1; c <= faceW; ++c) p.put(faceH, c, 223, shade, under);  // ▀
    }
    // Taken from the full height, then held inside the face. Height 3 with a shadow gives min(1,
    // 1) = 1, and height 2 gives min(0, 0) = 0.
    const int row = std::min((height() - 1) / 2, faceH - 1);  // the button's middle row
    // From four columns on, the caption leaves the first and last column of the face to the focus
    // or default marks.
    const int inner = faceW >= 4 ? faceW - 2 : faceW;
    // A caption too wide for a small button loses its padding blanks first ("  &R").
    std::string_view shown = caption_;
    if (visibleLength(caption_) > inner) {
        const size_t first = shown.find_first_not_of(' ');
        shown = first == std::string_view::npos ? std::string_view{} : shown.substr(first);
        // For a caption of blanks the view is empty by now; find_last_not_of() then returns npos,
        // npos + 1 wraps round to 0, and the result stays empty.
        shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
    }
    const int len = std::min(visibleLength(shown), inner);
    const int col = (faceW - len) / 2;
    p.caption(row, col, shown, fg, face, on, inner);
    if (faceW >= 3) {
        if (focused) {
            p.put(row, 0, 16, fg, face);          // ►
            p.put(row, faceW - 1, 17, fg, face);  // ◄
        } else if (isDefault()) {
            p.put(row, 0, '[', fg, face);
            p.put(row, faceW - 1, ']', fg, face);
        }
    }
}

// Tests the character that KeyPress left, so a KeyPress handler that discards the key also stops
// the click. Enter clicks the button that has the focus, whichever one is the default. Alt and
// Ctrl combinations are returned as unused.
bool CommandButton::handleKey(const KeyInput& k) {
    if ((k.shift & (kAltMask | kCtrlMask)) != 0) return false;
    if (k.ch == ' ' || k.ch == 13) {
        fire(onClick);
        return true;
    }
    return false;
}

// The click runs when button 1 goes down, not on its release. The position is checked because the
// coordinates are relative to the button and may lie outside it.
void CommandButton::handleMouse(const MouseInput& m, int row, int col) {
    if (m.action != MouseInput::Action::Press || m.button != 1 || !enabledAlong(*this)) return;
    if (row < 0 || col < 0 || row >= height() || col >= width()) return;
    fire(onClick);
}

// ---- OptionButton ------------------------------------------------------------------------

OptionButton::OptionButton(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::OptionButton, std::move(name), index, container) {}

void OptionButton::setCaption(std::string_view c) {
    setProperty(caption_, c);
}

char OptionButton::accessKey() const {
    return accessLetter(caption_);
}

void OptionButton::accessKeyPressed() {
    setValue(true);
}

// Setting false only clears this option, without Click, and may leave the group with none chosen.
// Setting true settles the whole group first and runs Click last, so a handler that reads the
// options finds exactly one of the group set.
void OptionButton::setValue(bool v) {
    if (!v) {
        if (value_) {
            value_ = false;
            invalidate();
        }
        return;
    }
    for (const auto& c : form().controls()) {
        auto* other = dynamic_cast<OptionButton*>(c.get());
        // Options form a group by sharing a container. Those placed directly on the form all have
        // a null container and so make up a group of their own.
        if (other == nullptr || other == this || other->container() != container()) continue;
        if (other->value_) {
            other->value_ = false;
            other->invalidate();
        }
    }
    value_ = true;
    invalidate();
    fire(onClick);
}

void OptionButton::draw(Painter& p) const {
    const int bg = pick(backColor(), surfaceBack(*this, p));
    int fg = surfaceFore(*this, p);
    const bool on = enabledAlong(*this);
    if (hasFocus() && on) fg = p.theme().focusFore;
    p.fill(0, 0, height(), width(), ' ', fg, bg);
    const int row = (height() - 1) / 2;
    // Character 7 is the bullet in code page 437. The mark takes columns 0 to 2 and column 3 stays
    // blank, so the caption starts at 4. In a taller control both sit on the middle row, row 1 for
    // a height of 3.
    p.text(row, 0, value_ ? "(\x07)" : "( )", fg, bg);
    p.caption(row, 4, caption_, fg, bg, on, width() - 4);
}

bool OptionButton::handleKey(const KeyInput& k) {
    if ((k.shift & (kAltMask | kCtrlMask)) != 0) return false;
    if (k.ch == ' ') {
        setValue(true);
        return true;
    }
    // Arrow keys arrive without a character, so a key that still has one is not an arrow and is
    // left to others.
    if (k.ch != 0) return false;
    int step = 0;
    if (k.keyCode == key::Down || k.keyCode == key::Right) step = 1;
    if (k.keyCode == key::Up || k.keyCode == key::Left) step = -1;
    if (step == 0) return false;
    // The options of this container in tab order; the arrows move round them.
    std::vector<OptionButton*> group;
    // This option is taken in even if it cannot have the focus, so that the search for its place
    // below always finds it. The others must be able to take the focus, or the arrows would land
    // on a hidden or disabled option.
    for (const auto& c : form().controls())
        if (auto* o = dynamic_cast<OptionButton*>(c.get());
            o != nullptr && o->container() == container() && (o == this || o->canFocus()))
            group.push_back(o);
    std::stable_sort(group.begin(), group.end(),
                     [](auto* a, auto* b) { return a->tabIndex() < b->tabIndex(); });
    const int n = static_cast<int>(group.size());
    // With nowhere to go the arrow is still used up, and no Click runs.
    if (n <= 1) return true;
    const int at = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
    // Adding n keeps the remainder from going negative: in a group of 3, Up from place 0 gives (0
    // - 1 + 3) % 3 = 2, the last option.
    OptionButton* next = group[(at + step + n) % n];
    // The focus is moved before the value is set, so the Click handler runs after the move has
    // been asked for.
    next->setFocus();
    next->setValue(true);
    return true;
}

void OptionButton::handleMouse(const MouseInput& m, int, int) {
    if (m.action == MouseInput::Action::Press && m.button == 1 && enabledAlong(*this))
        setValue(true);
}

// ---- CheckBox ----------------------------------------------------------------------------

CheckBox::CheckBox(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::CheckBox, std::move(name), index, container) {}

void CheckBox::setCaption(std::string_view c) {
    setProperty(caption_, c);
}

char CheckBox::accessKey() const {
    return accessLetter(caption_);
}

void CheckBox::accessKeyPressed() {
    // Only 1 goes to 0. Both 0 and 2 go to 1, so a user can leave the third state but not get back
    // to it; that takes an assignment from code. The blank key and the mouse use the same rule.
    setValue(value_ == 1 ? 0 : 1);
}

void CheckBox::setValue(int v) {
    // The check comes before anything changes, so a bad value leaves the box as it was and runs no
    // event.
    if (v < 0 || v > 2)
        throw std::out_of_range("Check box " + name() + ": Value must be 0, 1 or 2, not " +
                                std::to_string(v));
    if (v == value_) return;
    value_ = v;
    invalidate();
    fire(onClick);
}

void CheckBox::draw(Painter& p) const {
    const int bg = pick(backColor(), surfaceBack(*this, p));
    int fg = surfaceFore(*this, p);
    const bool on = enabledAlong(*this);
    if (hasFocus() && on) fg = p.theme().focusFore;
    p.fill(0, 0, height(), width(), ' ', fg, bg);
    const int row = (height() - 1) / 2;
    p.text(row, 0, value_ == 1 ? "[X]" : value_ == 2 ? "[-]" : "[ ]", fg, bg);
    p.caption(row, 4, caption_, fg, bg, on, width() - 4);
}

// Only the blank toggles the box; Enter is returned as unused, unlike on a command button.
bool CheckBox::handleKey(const KeyInput& k) {
    if ((k.shift & (kAltMask | kCtrlMask)) != 0 || k.ch != ' ') return false;
    setValue(value_ == 1 ? 0 : 1);
    return true;
}

void CheckBox::handleMouse(const MouseInput& m, int, int) {
    if (m.action == MouseInput::Action::Press && m.button == 1 && enabledAlong(*this))
        setValue(value_ == 1 ? 0 : 1);
}

// ---- ScrollBar ---------------------------------------------------------------------------

ScrollBar::ScrollBar(Form& f, Kind kind, std::string name, int index, Frame* container)
    : Control(f, kind, std::move(name), index, container) {
    // The parameter hides the method name() and has already been moved from, so the message has to
    // read the stored name through this->name().
    if (kind != Kind::HScrollBar && kind != Kind::VScrollBar)
        throw std::invalid_argument("ScrollBar " + this->name() + ": kind must be a scroll bar");
}

// Min may exceed Max (the bar then counts downwards); Value stays between the two.
void ScrollBar::setValue(int v) {
    // std::clamp needs its lower bound first, hence the min and max of the two ends when Min is
    // the larger. Clamping before the comparison means that a request beyond the end, made at the
    // end, runs no Change.
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    if (v == value_) return;
    value_ = v;
    invalidate();
    fire(onChange);
}

namespace {
// Moves a value by steps towards Max (positive) or towards Min (negative).
int stepped(int value, int min, int max, long long by) {
    // The direction makes one formula serve both kinds of bar. With Min 100 and Max 0, a step of
    // 10 from 50 gives 40, and a step of 80 gives -30, which is held at 0. The sum is done in long
    // long so that large steps near the limits of int do not overflow.
    const long long dir = max >= min ? 1 : -1;
    const long long v = value + dir * by;
    return static_cast<int>(std::clamp<long long>(v, std::min(min, max), std::max(min, max)));
}
}  // namespace

void ScrollBar::draw(Painter& p) const {
    const int length = vertical() ? height() : width();
    // The drawing works with distances from Min, so a bar that counts downwards needs no case of
    // its own: Min 10, Max -10 and Value 5 give position 5 of 20. The cast comes before the
    // subtraction because the distance between two ints may not fit an int.
    const long long range = std::abs(static_cast<long long>(max) - min);
    const long long pos = std::abs(static_cast<long long>(value_) - min);
    const int fg = p.setting(setting::ScrollFore), bg = p.setting(setting::ScrollBack);
    p.fill(0, 0, height(), width(), kTrackChar, fg, bg);
    if (vertical()) {
        // A bar wider than one cell is the same line repeated side by side, so each column or row
        // shows the thumb at the same place.
        for (int c = 0; c < width(); ++c) drawBar(p, 0, c, length, true, pos, range);
    } else {
        for (int r = 0; r < height(); ++r) drawBar(p, r, 0, length, false, pos, range);
    }
}

bool ScrollBar::handleKey(const KeyInput& k) {
    if (k.ch != 0 || (k.shift & kAltMask) != 0) return false;
    int v = value_;
    switch (k.keyCode) {
        case key::Up:
        case key::Left:
            v = stepped(value_, min, max, -smallChange);
            break;
        case key::Down:
        case key::Right:
            v = stepped(value_, min, max, smallChange);
            break;
        case key::PageUp:
            v = stepped(value_, min, max, -largeChange);
            break;
        case key::PageDown:
            v = stepped(value_, min, max, largeChange);
            break;
        case key::Home:
            v = min;
            break;
        case key::End:
            v = max;
            break;
        default:
            return false;
    }
    // All keys end in setValue(), which runs Change only when the value moves. Page Down at Max is
    // therefore used up without an event.
    setValue(v);
    return true;
}

void ScrollBar::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    const int length = vertical() ? height() : width();
    const int at = vertical() ? row : col;
    const long long range = std::abs(static_cast<long long>(max) - min);
    const long long pos = std::abs(static_cast<long long>(value_) - min);
    using A = MouseInput::Action;
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        setValue(stepped(value_, min, max, m.action == A::WheelUp ? -smallChange : smallChange));
        return;
    }
    if (m.action == A::Drag) {
        // barPosAt() returns a distance from Min, and stepping that far from Min turns it into a
        // value: with Min 100 and Max 0, a distance of 30 gives 70. Bars of three cells or fewer
        // have at most one track cell, so there is no position to choose and drags are ignored.
        if (length > 3) setValue(stepped(min, min, max, barPosAt(at, length, range)));
        return;
    }
    if (m.action != A::Press || m.button != 1) return;
    switch (barPartAt(at, length, pos, range)) {
        case BarPart::Back:
            setValue(stepped(value_, min, max, -smallChange));
            break;
        case BarPart::Forward:
            setValue(stepped(value_, min, max, smallChange));
            break;
        case BarPart::PageBack:
            setValue(stepped(value_, min, max, -largeChange));
            break;
        case BarPart::PageForward:
            setValue(stepped(value_, min, max, largeChange));
            break;
        // A press on the thumb changes nothing by itself; the drag that may follow moves the
        // value.
        case BarPart::Thumb:
            break;
    }
}

// ---- TextBox -----------------------------------------------------------------------------

namespace {

// The text area of a text box: a one-line box three or more rows high draws a border
// round its line.
struct TextArea {
    // Place of the text within the control and its size in cells, without the border. A left of 0
    // tells draw() that there is no border.
    int top, left, rows, cols;
};

// A bordered box of 3 by 20 gives one row of 18 columns at row 1, column 1. A multi-line box uses
// its whole rectangle for text. Drawing, mouse and scrolling all take the area from here, so they
// agree on where a character is.
TextArea textArea(const TextBox& t) {
    if (!t.multiLine && t.height() >= 3 && t.width() >= 3)
        return {(t.height() - 1) / 2, 1, 1, t.width() - 2};
    return {0, 0, t.multiLine ? t.height() : 1, t.width()};
}

// The view of a text box after its caret moved to a line and column.
void followCaret(const TextArea& a, const std::vector<Span>& lines, int line, int col,
                 int& firstRow, int& firstCol) {
    // Needs a valid line number, and so at least one line. The column limit is the line's length
    // and not its last character, because the caret may stand just behind the text.
    firstRow = viewStart(line, firstRow, a.rows, static_cast<int>(lines.size()) - 1);
    firstCol = viewStart(col, firstCol, a.cols, lines[static_cast<size_t>(line)].length);
}

}  // namespace

TextBox::TextBox(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::TextBox, std::move(name), index, container) {}

void TextBox::setText(std::string_view t) {
    // Compared before the text is replaced. Setting the same text again still resets the caret,
    // the selection and the view, but runs no Change.
    const bool changed = text_ != t;
    text_ = std::string(t);
    // The caret goes to the end of the text less its trailing blanks: stored fields are
    // padded, and a padded name set into a narrower box must still be seen from its start.
    const size_t end = text_.find_last_not_of(' ');
    // For "Smith" followed by five blanks the caret goes to 5, not 10. An empty or all-blank text
    // puts it at 0.
    selStart_ = anchor_ = end == std::string::npos ? 0 : static_cast<int>(end + 1);
    selLength_ = 0;
    const TextArea a = textArea(*this);
    const auto lines = splitLines(text_, multiLine);
    const int line = lineOf(lines, selStart_);
    // The view goes back to column 0 before it follows the caret, so a short text is not left
    // scrolled away by a longer one before it.
    scrollCol_ = 0;
    followCaret(a, lines, line, selStart_ - lines[line].start, scrollRow_, scrollCol_);
    invalidate();
    // Run last, when text, caret and view agree, since the handler may read them or set the text
    // again.
    if (changed) fire(onChange);
}

// Drops any selection, so code that selects a stretch has to set the start first and the length
// after it.
void TextBox::setSelStart(int v) {
    Edit e{text_, 0, 0, multiLine};
    selStart_ = anchor_ = tidy(e, v);
    selLength_ = 0;
    const TextArea a = textArea(*this);
    const auto lines = splitLines(text_, multiLine);
    const int line = lineOf(lines, selStart_);
    followCaret(a, lines, line, selStart_ - lines[line].start, scrollRow_, scrollCol_);
    invalidate();
}

void TextBox::setSelLength(int v) {
    // Held to what is left of the text: in 10 characters with the start at 7, a length of 8
    // becomes 3. This keeps the end of the selection inside the text, on which selText() and
    // setSelText() rely.
    selLength_ = std::clamp(v, 0, static_cast<int>(text_.size()) - selStart_);
    anchor_ = selStart_;
    invalidate();
}

std::string TextBox::selText() const {
    return text_.substr(selStart_, selLength_);
}

// Replaces the selection, or inserts at the caret when nothing is selected; an empty text deletes
// the selection. "abcdef" with start 2 and length 3, given "X", becomes "abXf" with the caret at
// 3. The old text is kept aside because the replacement is done in place and Change must run only
// for a real difference. MaxLength and Locked are not consulted here.
void TextBox::setSelText(std::string_view t) {
    const std::string before = text_;
    text_.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), t);
    selStart_ = anchor_ = selStart_ + static_cast<int>(t.size());
    selLength_ = 0;
    invalidate();
    if (text_ != before) fire(onChange);
}

bool TextBox::handleKey(const KeyInput& k) {
    // The caret is not stored; it is the end of the selection that is not the anchor. Start 2 and
    // length 3 with the anchor at 2 put the caret at 5, and with the anchor at 5 they put it at 2.
    // The mouse handling and draw() derive it in the same way.
    const int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    const TextArea a = textArea(*this);
    Edit e{text_, anchor_, caret, multiLine, locked, maxLength, a.rows};
    Runtime& rt = form().runtime();
    const EditResult r = editKey(
        e, k, [&] { return rt.clipboardText(); },
        [&](std::string_view s) { rt.setClipboardText(s); });
    if (r == EditResult::Unused) return false;
    text_.swap(e.text);
    // The anchor is kept as the edit left it, while start and length are put in ascending order.
    // Together they let the next key find out which end the caret is at.
    anchor_ = e.anchor;
    selStart_ = e.lo();
    selLength_ = e.hi() - e.lo();
    const auto lines = splitLines(text_, multiLine);
    const int line = lineOf(lines, e.caret);
    followCaret(a, lines, line, e.caret - lines[line].start, scrollRow_, scrollCol_);
    invalidate();
    // Moving the caret or selecting uses the key without running Change. As in setText(), the
    // event comes after all fields are updated.
    if (r == EditResult::Changed) fire(onChange);
    return true;
}

void TextBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    const TextArea a = textArea(*this);
    const auto lines = splitLines(text_, multiLine);
    using A = MouseInput::Action;
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        if (!multiLine) return;
        // The wheel stops when the last line reaches the bottom row: 20 lines in 6 rows scroll to
        // row 14 at most. The caret stays where it is, and the next key brings the view back to
        // it.
        const int most = std::max(0, static_cast<int>(lines.size()) - a.rows);
        scrollRow_ = std::clamp(scrollRow_ + (m.action == A::WheelUp ? -3 : 3), 0, most);
        invalidate();
        return;
    }
    if ((m.action != A::Press && m.action != A::Drag) || m.button != 1) return;
    // The text position under the pointer; a drag beyond the edges scrolls.
    const int r = std::clamp(scrollRow_ + row - a.top, 0, static_cast<int>(lines.size()) - 1);
    const int c = std::max(0, scrollCol_ + col - a.left);
    // A press to the right of a line's end goes to its end. With the view scrolled by 4 and a
    // border, column 7 is character 10; in a line of 8 characters the position becomes the line's
    // start plus 8.
    const int pos = lines[r].start + std::min(c, lines[r].length);
    const int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    Edit e{text_, anchor_, caret, multiLine};
    // A drag, or a press with Shift, keeps the anchor and stretches the selection; a plain press
    // starts afresh.
    const bool extend = m.action == A::Drag || (m.shift & kShiftMask) != 0;
    moveTo(e, pos, extend);
    if (m.action == A::Press && m.clicks == 2) {
        // A double click selects the word under the pointer.
        int lo = e.caret, hi = e.caret;
        while (isWordChar(text_, lo - 1)) --lo;
        while (isWordChar(text_, hi)) ++hi;
        // The anchor goes to the front of the word and the caret behind it, so extending the
        // selection afterwards grows it at the end. In "one two", a double click on the w selects
        // from 4 up to 7.
        e.anchor = lo;
        e.caret = hi;
    }
    anchor_ = e.anchor;
    selStart_ = e.lo();
    selLength_ = e.hi() - e.lo();
    const int line = lineOf(lines, e.caret);
    followCaret(a, lines, line, e.caret - lines[line].start, scrollRow_, scrollCol_);
    invalidate();
    // Runs after the selection is stored, so a handler can read the chosen word with selText().
    if (m.action == A::Press && m.clicks == 2) fire(onDblClick);
}

// The caret is drawn as a cell in reversed colours while the box has the focus.
void TextBox::draw(Painter& p) const {
    const Theme& th = p.theme();
    const bool on = enabledAlong(*this);
    const int bg = th.fieldBack(pick(backColor(), th.textBack), surfaceBack(*this, p));
    const int fg = on ? pick(foreColor(), th.textFore) : p.setting(setting::DisabledFore);
    p.fill(0, 0, height(), width(), ' ', fg, bg);
    const TextArea a = textArea(*this);
    if (a.left > 0) p.box(0, 0, height(), width(), fg, bg);
    const auto lines = splitLines(text_, multiLine);
    const int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    const bool focused = hasFocus() && on;
    for (int r = 0; r < a.rows; ++r) {
        const int li = scrollRow_ + r;
        // Rows below the last line keep the blanks that the fill above put there.
        if (li >= static_cast<int>(lines.size())) break;
        const Span& s = lines[li];
        for (int c = 0; c < a.cols; ++c) {
            const int col = scrollCol_ + c;
            const int pos = s.start + col;
            const bool inText = col < s.length;
            const uint8_t ch = inText ? static_cast<uint8_t>(text_[pos]) : ' ';
            const bool selected = inText && pos >= selStart_ && pos < selStart_ + selLength_;
            int cf = selected ? th.selectedFore : fg, cb = selected ? th.selectedBack : bg;
            // The caret may stand one cell behind the last character, hence <= here against < for
            // the text itself. The column test is needed because pos runs on past the line's end:
            // in "abc", CR LF and a second line, column 5 of the first line has position 5, where
            // the second line starts, and would show a second caret.
            if (focused && pos == caret && col <= s.length) std::swap(cf, cb);
            p.put(a.top + r, a.left + c, ch, cf, cb);
        }
    }
}

// ---- ListBox -----------------------------------------------------------------------------

namespace {

// Treats "Apple" and "apple" as equal, so items that differ only in case have no order between
// them and the sorting code keeps them as they came.
bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) <
               std::toupper(static_cast<unsigned char>(y));
    });
}

// Where addItem puts an item: at the index given, else at the end, or in a sorted list
// after the items that do not sort after it.
int insertPlace(const std::vector<std::string>& items, std::string_view item, int index,
                bool sorted, const std::string& who) {
    const int n = static_cast<int>(items.size());
    if (index < -1 || index > n)
        throw std::out_of_range(who + ": AddItem index " + std::to_string(index) +
                                " is outside the list (0 to " + std::to_string(n) + ")");
    // An explicit index is obeyed even in a sorted list. It may equal n, which appends; -1 stands
    // for no index.
    if (index >= 0) return index;
    if (!sorted) return n;
    const std::string s(item);
    // Putting "apple" into "Apple", "Pear" gives place 1, behind its equal. The binary search
    // presumes that the items already stand in this order.
    return static_cast<int>(std::upper_bound(items.begin(), items.end(), s, lessNoCase) -
                            items.begin());
}

// Unlike insertPlace(), an index equal to the count is refused, since it must name an existing
// item. Callers check before they change anything, so a throw leaves the list as it was.
void checkIndex(int i, int count, const std::string& who, const char* what) {
    if (i < 0 || i >= count)
        throw std::out_of_range(who + ": " + what + " index " + std::to_string(i) +
                                " is outside the list (" + std::to_string(count) + " items)");
}

// The item a navigation key moves to, from the current index (-1 for none); -2 when the
// key is not a list key.
int navigate(const std::vector<std::string>& items, int current, int pageRows, const KeyInput& k) {
    const int n = static_cast<int>(items.size());
    if ((k.shift & (kAltMask | kCtrlMask)) != 0) return -2;
    if (k.ch > ' ' && k.ch != 127) {
        // The next item starting with the letter typed, round from the end to the start.
        for (int step = 1; step <= n; ++step) {
            // Starts behind the current item and ends on it. With 4 items and current 2 the order
            // is 3, 0, 1, 2, so typing the same letter again goes on to the next match, and a sole
            // match returns the current index. With none selected, -1 makes the search begin at
            // item 0.
            const int i = (std::max(current, -1) + step + n) % n;
            if (sameLetter(items[i], k.ch)) return i;
        }
        return current;
    }
    if (k.ch != 0) return -2;
    // Paging moves one row less than the page, so one item stays in sight from page to page: 8
    // rows page by 7.
    const int page = std::max(1, pageRows - 1);
    const int last = n - 1;
    switch (k.keyCode) {
        case key::Up:
            // With no selection, Up lands on item 0 just as Down does. An empty list returns the
            // current index, which callers take as no movement.
            return n == 0 ? current : std::max(0, current - 1);
        case key::Down:
            return n == 0 ? current : std::min(last, current + 1);
        case key::PageUp:
            return n == 0 ? current : std::max(0, current - page);
        case key::PageDown:
            return n == 0 ? current : std::min(last, std::max(0, current + page));
        case key::Home:
            return n == 0 ? current : 0;
        case key::End:
            return n == 0 ? current : last;
        default:
            return -2;
    }
}

// The last useful first row leaves the list's end at the bottom: 20 items in 8 rows allow 0 to 12.
// A list that fits stays at 0, and a height of 0 is treated as one row.
int clampTop(int top, int count, int rows) {
    return std::clamp(top, 0, std::max(0, count - std::max(1, rows)));
}

// The first visible item that shows item i.
int topShowing(int i, int top, int count, int rows) {
    // Scrolls no further than needed. With 8 rows from item 0, showing item 10 makes item 3 the
    // first, so that 10 is on the last row. Index -1 shows nothing in particular and only keeps
    // the view within the list.
    if (i < 0) return clampTop(top, count, rows);
    if (i < top) top = i;
    if (i >= top + rows) top = i - rows + 1;
    return clampTop(top, count, rows);
}

// Draws a column of items (with a scroll bar when they do not fit) into a rectangle.
void drawItems(Painter& p, int row, int height, int width, const std::vector<std::string>& items,
               int top, int selected, bool enabled, int foreColor, int backColor, int surface) {
    const Theme& th = p.theme();
    const int bg = th.fieldBack(pick(backColor, th.textBack), surface);
    const int fg = enabled ? pick(foreColor, th.textFore) : p.setting(setting::DisabledFore);
    const int n = static_cast<int>(items.size());
    // At a width of one column the bar is left out, so that the items keep the only column there
    // is.
    const bool bar = n > height && width >= 2;
    const int itemWidth = bar ? width - 1 : width;
    p.fill(row, 0, height, width, ' ', fg, bg);
    for (int r = 0; r < height && top + r < n; ++r) {
        const int i = top + r;
        const bool sel = i == selected;
        const int cf = sel ? th.selectedFore : fg, cb = sel ? th.selectedBack : bg;
        // The row is filled across before its text is written, so the highlight covers the full
        // item width and not just the letters.
        p.fill(row + r, 0, 1, itemWidth, ' ', cf, cb);
        p.text(row + r, 0, std::string_view(items[i]).substr(0, itemWidth), cf, cb);
    }
    // The position runs from 0 to n - height, the same limits as clampTop(), so the thumb reaches
    // the end of its track when the last item is in view.
    if (bar) drawBar(p, row, width - 1, height, true, top, n - height);
}

// A mouse action on the scroll bar column of a list: the new first visible item.
int barScroll(const MouseInput& m, int at, int height, int top, int count) {
    // The range matches the one drawItems() gives to drawBar(), so hits agree with the drawn
    // thumb. With 20 items in 8 rows, a drag to row 6 is the last of 6 track cells and gives (5 *
    // 12 + 2) / 5 = 12, the end of the list.
    const int range = std::max(0, count - height);
    if (m.action == MouseInput::Action::Drag)
        return clampTop(static_cast<int>(barPosAt(at, height, range)), count, height);
    switch (barPartAt(at, height, top, range)) {
        case BarPart::Back:
            return clampTop(top - 1, count, height);
        case BarPart::Forward:
            return clampTop(top + 1, count, height);
        case BarPart::PageBack:
            return clampTop(top - height, count, height);
        case BarPart::PageForward:
            return clampTop(top + height, count, height);
        case BarPart::Thumb:
            break;
    }
    return top;
}

}  // namespace

ListBox::ListBox(Form& f, std::string name, int index, Frame* container)
    : ListBox(f, Kind::ListBox, std::move(name), index, container) {}

// Lets a derived list pass a kind of its own while sharing all list behaviour.
ListBox::ListBox(Form& f, Kind kind, std::string name, int index, Frame* container)
    : Control(f, kind, std::move(name), index, container) {}

void ListBox::addItem(std::string_view item, int index) {
    const int at = insertPlace(items_, item, index, sorted, name());
    items_.insert(items_.begin() + at, std::string(item));
    if (listIndex_ >= at) ++listIndex_;  // the selection stays on its item
    invalidate();
}

void ListBox::removeItem(int index) {
    checkIndex(index, listCount(), name(), "RemoveItem");
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves no selection and runs no Click; removing one before it
    // shifts the index so that the same item stays selected.
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    // When an item above the view goes, the first row moves with the others and the visible items
    // stand still: top 5 becomes 4 after item 2 is removed. The clamp then pulls the view back if
    // the list has become too short for it.
    if (topIndex_ > index) --topIndex_;
    topIndex_ = clampTop(topIndex_, listCount(), height());
    invalidate();
}

void ListBox::clear() {
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    invalidate();
}

const std::string& ListBox::list(int i) const {
    // The method returns a reference, so the empty result must outlive the call. text() relies on
    // this when the index is -1. A reference to a real item lasts only until the list changes.
    static const std::string none;
    return i >= 0 && i < listCount() ? items_[i] : none;
}

void ListBox::setList(int i, std::string_view item) {
    checkIndex(i, listCount(), name(), "List");
    // The item keeps its place, also in a sorted list.
    items_[i] = std::string(item);
    invalidate();
}

void ListBox::setListIndex(int i) {
    if (i < -1 || i >= listCount())
        throw std::out_of_range(name() + ": ListIndex " + std::to_string(i) +
                                " is outside the list (" + std::to_string(listCount()) + " items)");
    listIndex_ = i;
    topIndex_ = topShowing(i, topIndex_, listCount(), height());
    invalidate();
    if (i >= 0) fire(onClick);
}

std::string ListBox::text() const {
    return list(listIndex_);
}

// Scrolls only: the selection stays, possibly out of sight, and no event runs.
void ListBox::setTopIndex(int i) {
    topIndex_ = clampTop(i, listCount(), height());
    invalidate();
}

void ListBox::draw(Painter& p) const {
    drawItems(p, 0, height(), width(), items_, topIndex_, listIndex_, enabledAlong(*this),
              foreColor(), backColor(), surfaceBack(*this, p));
}

bool ListBox::handleKey(const KeyInput& k) {
    const int target = navigate(items_, listIndex_, height(), k);
    if (target == -2) return false;
    // The comparison belongs here because setListIndex() runs Click for the same index too.
    // Without it, Down on the last item would run Click. In an empty list the target is -1, equal
    // to the current index, so nothing happens.
    if (target != listIndex_) setListIndex(target);
    return true;
}

void ListBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    using A = MouseInput::Action;
    const int n = listCount();
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        setTopIndex(topIndex_ + (m.action == A::WheelUp ? -3 : 3));
        return;
    }
    if (m.button != 1) return;
    // The same condition as in drawItems(), so the last column acts as a bar exactly when one is
    // drawn there and otherwise belongs to the items.
    const bool bar = n > height() && width() >= 2;
    if (bar && col == width() - 1 && (m.action == A::Press || m.action == A::Drag)) {
        setTopIndex(barScroll(m, row, height(), topIndex_, n));
        return;
    }
    if (m.action == A::Drag) {
        // Dragging past the top or bottom edge moves the selection on by one.
        int i = topIndex_ + std::clamp(row, -1, height());
        i = std::clamp(i, 0, n - 1);
        // A drag reports many positions over the same item; comparing first runs Click once for
        // each item reached instead of once for each movement.
        if (n > 0 && i != listIndex_) setListIndex(i);
        return;
    }
    if (m.action != A::Press || row < 0 || row >= height()) return;
    const int i = topIndex_ + row;
    if (i >= n) return;
    if (m.clicks == 2) {
        // The first press of the double click already selected the item.
        if (i != listIndex_) setListIndex(i);
        fire(onDblClick);
    } else {
        setListIndex(i);
    }
}

// ---- FileListBox -------------------------------------------------------------------------

FileListBox::FileListBox(Form& f, std::string name, int index, Frame* container)
    : ListBox(f, Kind::FileListBox, std::move(name), index, container) {
    sorted = true;
    // Only the constructor swallows the error, so a form can still be built. A later refresh() or
    // setPattern() passes the exception on to its caller.
    try {
        refresh();
    } catch (const std::exception&) {
        // An unreadable directory leaves the list empty until the next refresh.
        clear();
    }
}

void FileListBox::setPattern(std::string_view p) {
    pattern_ = std::string(p);
    refresh();
}

// Several patterns may be given, separated by ";" ("*.prt;*.txt").
void FileListBox::refresh() {
    // The names are gathered aside and replace the items only at the end, so a listing that throws
    // leaves the old list and selection in place.
    std::vector<std::string> names;
    std::string_view rest = pattern_;
    while (true) {
        const size_t semi = rest.find(';');
        // With no semicolon left, semi is npos and substr takes all of the rest. "*.prt; *.txt;"
        // gives "*.prt" and "*.txt": the blank is trimmed and the empty last piece is skipped.
        std::string_view one = rest.substr(0, semi);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty())
            for (auto& n : files::list(one)) names.push_back(std::move(n));
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    // A file that matches two of the patterns is listed twice. std::unique drops only equal
    // neighbours, so the sort has to come first.
    std::stable_sort(names.begin(), names.end(), lessNoCase);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    items_ = std::move(names);
    // The old index would point to some other file after the new listing, so the selection is
    // dropped, without a Click.
    listIndex_ = -1;
    topIndex_ = 0;
    invalidate();
}

// ---- ComboBox ----------------------------------------------------------------------------

namespace {
constexpr int kDropRows = 8;  // items shown by an open drop-down list
}

ComboBox::ComboBox(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::ComboBox, std::move(name), index, container) {}

void ComboBox::addItem(std::string_view item, int index) {
    const int at = insertPlace(items_, item, index, false, name());
    items_.insert(items_.begin() + at, std::string(item));
    if (listIndex_ >= at) ++listIndex_;
    invalidate();
}

void ComboBox::removeItem(int index) {
    checkIndex(index, listCount(), name(), "RemoveItem");
    items_.erase(items_.begin() + index);
    // As in a list box, the selection follows its item, but the text stays even when the item it
    // came from is removed.
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    dropTop_ = clampTop(dropTop_, listCount(), kDropRows);
    invalidate();
}

// Clearing the list keeps the text (an editable combo's text is its own).
void ComboBox::clear() {
    items_.clear();
    listIndex_ = -1;
    dropTop_ = 0;
    invalidate();
}

const std::string& ComboBox::list(int i) const {
    static const std::string none;
    return i >= 0 && i < listCount() ? items_[i] : none;
}

void ComboBox::setListIndex(int i) {
    if (i < -1 || i >= listCount())
        throw std::out_of_range(name() + ": ListIndex " + std::to_string(i) +
                                " is outside the list (" + std::to_string(listCount()) + " items)");
    listIndex_ = i;
    dropTop_ = topShowing(i, dropTop_, listCount(), kDropRows);
    // Index -1 empties the text, so it can run Change even though it runs no Click. Text and caret
    // are both set before either event.
    const std::string t = i >= 0 ? items_[i] : std::string();
    const bool changed = text_ != t;
    text_ = t;
    caret_ = static_cast<int>(text_.size());
    invalidate();
    if (changed) fire(onChange);
    if (i >= 0) fire(onClick);
}

void ComboBox::setText(std::string_view t) {
    const bool changed = text_ != t;
    text_ = std::string(t);
    caret_ = static_cast<int>(text_.size());
    // The text selects the first item exactly equal to it, case included, or none. This only
    // brings the index into line with the text and runs no Click.
    const auto it = std::find(items_.begin(), items_.end(), text_);
    listIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    invalidate();
    if (changed) fire(onChange);
}

// The open list shows below the box inside the control's own rectangle when the control
// is taller than one row; otherwise it is navigated with the keys while the box shows the
// current item.
void ComboBox::draw(Painter& p) const {
    drawBox(p);
    if (dropped_ && hasFocus() && enabledAlong(*this) && height() > 1) drawList(p, height() - 1);
}

// Row 0 is the box, so the items start at row 1. The row count comes from the caller: the
// control's own height when drawn inside its rectangle, or overlayRows() when drawn over the form.
void ComboBox::drawList(Painter& p, int rows) const {
    drawItems(p, 1, rows, width(), items_, dropTop_, listIndex_, enabledAlong(*this), foreColor(),
              backColor(), surfaceBack(*this, p));
}

void ComboBox::drawBox(Painter& p) const {
    const Theme& th = p.theme();
    const bool on = enabledAlong(*this);
    const bool focused = hasFocus() && on;
    const int bg = th.fieldBack(pick(backColor(), th.textBack), surfaceBack(*this, p));
    const int fg = on ? pick(foreColor(), th.textFore) : p.setting(setting::DisabledFore);
    const int boxWidth = std::max(0, width() - 1);
    const bool editable = style == Style::DropDownCombo;
    // A box that cannot be edited shows its focus by a highlight across the whole text, an
    // editable one by the caret cell drawn below.
    const int tf = focused && !editable ? th.selectedFore : fg;
    const int tb = focused && !editable ? th.selectedBack : bg;
    p.fill(0, 0, 1, boxWidth, ' ', tf, tb);
    // The focused editable box scrolls to keep its caret in view; otherwise the text shows
    // from its start.
    const int first = editable && focused ? std::max(0, caret_ - (boxWidth - 1)) : 0;
    // The start is held to the text's length because substr throws when it lies beyond the end.
    p.text(0, 0, std::string_view(text_).substr(std::min<size_t>(first, text_.size()), boxWidth),
           tf, tb);
    if (focused && editable && caret_ - first < boxWidth) {
        const int c = caret_ - first;
        const uint8_t ch = caret_ < static_cast<int>(text_.size()) ? text_[caret_] : ' ';
        p.put(0, c, ch, bg, fg);
    }
    // The arrow points up while the list is open.
    if (width() >= 1)
        p.put(0, width() - 1, dropped_ && focused ? 24 : 25, p.setting(setting::ScrollFore),
              p.setting(setting::ScrollBack));
}

void ComboBox::closeList() {
    dropped_ = false;
    invalidate();
}

// The overlay list: up to eight rows below the box, as many as the screen has room for.
int ComboBox::overlayRows() const {
    // The rows left under the box: on a 25-row screen with the box in row 20, that is 4, so a list
    // of 5 items shows 4 and scrolls. At least one row is kept, also for an empty list.
    const int below = form().runtime().rows() - screenRect().top - 1;
    return std::clamp(std::min(listCount(), kDropRows), 1, std::max(1, below));
}

void ComboBox::drawOverlay(Painter& screen) const {
    const Rect r = screenRect();
    const int rows = overlayRows();
    // The painter is narrowed to the box and its list, so that drawBox() and drawList() use the
    // same coordinates as in draw(), with the box in row 0.
    Painter p = screen.within(r.top, r.left, 1 + rows, r.width);
    drawBox(p);
    if (hasFocus() && enabledAlong(*this)) drawList(p, rows);
}

// A click elsewhere than on the box or its list closes the list (and goes on to where it
// was made).
bool ComboBox::overlayMouse(const MouseInput& m) {
    const Rect r = screenRect();
    const int rows = overlayRows();
    const bool inColumns = m.col >= r.left && m.col < r.left + r.width;
    // With the box in screen row 5 and 4 list rows, rows 6 to 9 belong to the list and become rows
    // 1 to 4 for listMouse(). They are reported as used even when the combo is disabled, so the
    // press does not reach what lies beneath.
    if (inColumns && m.row > r.top && m.row <= r.top + rows) {
        if (enabledAlong(*this)) listMouse(m, m.row - r.top, m.col - r.left, rows);
        return true;
    }
    // A press on the box row itself is left to handleMouse(), which toggles the list. Closing it
    // here as well would make that toggle open it again.
    if (m.action == MouseInput::Action::Press && !(inColumns && m.row == r.top)) closeList();
    return false;
}

bool ComboBox::handleKey(const KeyInput& k) {
    const bool alt = (k.shift & kAltMask) != 0;
    if (k.ch == 0 && ((alt && k.keyCode == key::Down) || (!alt && k.keyCode == key::F4))) {
        // F4 toggles the list, while Alt+Down only opens it and leaves an open list open.
        dropped_ = !dropped_ || (alt && k.keyCode == key::Down);
        dropTop_ = topShowing(listIndex_, dropTop_, listCount(), kDropRows);
        invalidate();
        return true;
    }
    if (dropped_) {
        // Closing by Enter, Esc or Alt+Up keeps the item reached, since each step has already set
        // the text; Esc does not restore an earlier one.
        if ((k.ch == 0 && alt && k.keyCode == key::Up) || k.ch == 27 || k.ch == 13) {
            dropped_ = false;
            invalidate();
            return true;
        }
        if (k.ch == 9) {  // Tab closes the list and moves on
            dropped_ = false;
            invalidate();
            return false;
        }
    }
    if (alt) return false;
    // Up / Down (and, in the open list, the paging keys) step through the items; each step
    // sets the text and runs Click.
    const bool stepKey =
        k.ch == 0 && (k.keyCode == key::Up || k.keyCode == key::Down ||
                      (dropped_ && (k.keyCode == key::PageUp || k.keyCode == key::PageDown)));
    const bool editable = style == Style::DropDownCombo;
    // Home, End and typed characters walk the list only when the text cannot be edited; in an
    // editable box they go to the editor further down.
    const bool listKey =
        stepKey || (!editable && k.ch == 0 && (k.keyCode == key::Home || k.keyCode == key::End)) ||
        (!editable && k.ch > ' ' && k.ch != 127);
    if (listKey) {
        const int target = navigate(items_, listIndex_, kDropRows, k);
        // Leaves out -2, a key that navigate() does not know, and -1, no item to go to, as well as
        // a target that is already selected. The key counts as used in each of these cases.
        if (target >= 0 && target != listIndex_) setListIndex(target);
        return true;
    }
    if (!editable) return false;
    // Anchor and caret are the same position because a combo box keeps no selection between keys;
    // only the caret is stored afterwards.
    Edit e{text_, caret_, caret_};
    Runtime& rt = form().runtime();
    const EditResult r = editKey(
        e, k, [&] { return rt.clipboardText(); },
        [&](std::string_view s) { rt.setClipboardText(s); });
    if (r == EditResult::Unused) return false;
    caret_ = e.caret;
    invalidate();
    if (r == EditResult::Changed) {
        text_.swap(e.text);
        // Typing brings the index into line with the text just as setText() does, so it may select
        // an item or drop the selection without a Click.
        const auto it = std::find(items_.begin(), items_.end(), text_);
        listIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
        fire(onChange);
    }
    return true;
}

void ComboBox::listMouse(const MouseInput& m, int row, int col, int rows) {
    using A = MouseInput::Action;
    if (m.action == A::WheelUp || m.action == A::WheelDown) {
        dropTop_ = clampTop(dropTop_ + (m.action == A::WheelUp ? -3 : 3), listCount(), rows);
        invalidate();
        return;
    }
    if (m.action != A::Press || m.button != 1) return;
    if (listCount() > rows && col == width() - 1) {
        // Rows here count from the box, so 1 is taken off to give barScroll() a place within the
        // bar.
        dropTop_ = barScroll(m, row - 1, rows, dropTop_, listCount());
        invalidate();
        return;
    }
    // The first list row is 1: with item 3 at the top, a press on row 2 picks 3 + 2 - 1 = 4.
    const int i = dropTop_ + row - 1;
    if (i < listCount()) {
        // The list is closed before the item is set, so Change and Click handlers already find it
        // closed.
        dropped_ = false;
        setListIndex(i);
        if (m.clicks == 2) fire(onDblClick);
    }
}

void ComboBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    using A = MouseInput::Action;
    if (dropped_ && height() > 1 && row >= 1) {
        listMouse(m, row, col, height() - 1);
        return;
    }
    if (m.action != A::Press || m.button != 1 || row != 0) return;
    // A list that cannot be edited opens from anywhere in its box; an editable one opens from the
    // arrow only, since a press on its text places the caret.
    if (col >= width() - 1 || style == Style::DropDownList) {
        dropped_ = !dropped_;
        dropTop_ = topShowing(listIndex_, dropTop_, listCount(), kDropRows);
        invalidate();
        return;
    }
    const int boxWidth = std::max(0, width() - 1);
    // The same scroll offset as in drawBox(), so that the press hits the character seen there.
    // With 10 columns and the caret at 14 the text starts at 5, and a press on column 3 puts the
    // caret at 8.
    const int first = hasFocus() ? std::max(0, caret_ - (boxWidth - 1)) : 0;
    caret_ = std::clamp(first + col, 0, static_cast<int>(text_.size()));
    invalidate();
    if (m.clicks == 2) fire(onDblClick);
}

// ---- PictureBox --------------------------------------------------------------------------

// Cells printed with the box's default colours keep a marker instead of a colour, so that
// they follow the screen's colours when those change.
namespace {
// Lies outside the colours 0 to 15, and colourOf() masks real colours to that range, so a stored
// colour cannot be mistaken for the marker.
constexpr uint8_t kOwnColor = 0xFF;
uint8_t colourOf(int c) {
    return c == kDefaultColor ? kOwnColor : static_cast<uint8_t>(c & 15);
}
}  // namespace

PictureBox::PictureBox(Form& f, std::string name, int index, Frame* container)
    : Control(f, Kind::PictureBox, std::move(name), index, container) {}

// Run before the cells are read or written, because the box may have been resized since. A new
// number of cells discards the old contents and starts with blanks in the box's own colours.
void PictureBox::ensureSize() const {
    const size_t want = static_cast<size_t>(std::max(0, height())) * std::max(0, width());
    if (cells_.size() != want) cells_.assign(want, Cell{' ', kOwnColor, kOwnColor});
}

void PictureBox::cls() {
    ensureSize();
    // A BackColor set on the box is stored in the cells as that colour; only a default one is
    // stored as the marker and follows later changes.
    std::fill(cells_.begin(), cells_.end(), Cell{' ', kOwnColor, colourOf(backColor())});
    currentX = currentY = 0;
    invalidate();
}

// Writes one line and clips it to the box, without wrapping and without moving the print position.
// A default colour falls back to the box's own, and if that is default too, the cell keeps the
// marker.
void PictureBox::printAt(int row, int col, std::string_view text, int fg, int bg) {
    ensureSize();
    if (fg == kDefaultColor) fg = foreColor();
    if (bg == kDefaultColor) bg = backColor();
    if (row < 0 || row >= height()) return;
    for (size_t i = 0; i < text.size(); ++i) {
        const long long c = static_cast<long long>(col) + static_cast<long long>(i);
        // Text may begin left of the box: "Hello" at column -2 shows "llo" from column 0. The
        // column is kept in long long so that a large col plus the length cannot overflow.
        if (c < 0) continue;
        if (c >= width()) break;
        cells_[static_cast<size_t>(row) * width() + c] =
            Cell{static_cast<uint8_t>(text[i]), colourOf(fg), colourOf(bg)};
    }
    invalidate();
}

void PictureBox::print(std::string_view text, bool newLine) {
    // Nothing scrolls or wraps: the position moves on past the edges, and printAt() drops what
    // falls outside until cls() or the code sets it back.
    printAt(currentY, currentX, text, foreColor(), backColor());
    if (newLine) {
        currentX = 0;
        ++currentY;
    } else {
        currentX += static_cast<int>(text.size());
    }
}

Cell PictureBox::cellAt(int row, int col) const {
    ensureSize();
    if (row < 0 || col < 0 || row >= height() || col >= width()) return Cell{};
    Cell c = cells_[static_cast<size_t>(row) * width() + col];
    // There is no painter here to ask, so default colours are resolved with a default Theme;
    // draw() uses the theme of its painter instead. A place outside the box returns a plain
    // default Cell.
    const Theme defaults;
    if (c.fg == kOwnColor) c.fg = static_cast<uint8_t>(pick(foreColor(), defaults.windowFore));
    if (c.bg == kOwnColor) c.bg = static_cast<uint8_t>(pick(backColor(), defaults.windowBack));
    return c;
}

// With its tab stop off a picture box cannot take the focus at all, so setFocus() has no effect on
// it either.
bool PictureBox::focusable() const {
    return tabStop();
}

void PictureBox::draw(Painter& p) const {
    ensureSize();
    // The markers are resolved at each drawing, so a changed BackColor or theme shows without
    // printing the contents again.
    const int fg = pick(foreColor(), p.theme().windowFore);
    const int bg = pick(backColor(), p.theme().windowBack);
    for (int r = 0; r < height(); ++r)
        for (int c = 0; c < width(); ++c) {
            const Cell& cell = cells_[static_cast<size_t>(r) * width() + c];
            p.put(r, c, cell.ch, cell.fg == kOwnColor ? fg : cell.fg,
                  cell.bg == kOwnColor ? bg : cell.bg);
        }
}

// Keys reach a picture box only as its KeyDown / KeyPress / KeyUp events.
bool PictureBox::handleKey(const KeyInput&) {
    return false;
}

void PictureBox::handleMouse(const MouseInput& m, int row, int col) {
    if (!enabledAlong(*this)) return;
    if (m.action == MouseInput::Action::Press) {
        // The second press of a double click runs DblClick in place of Click, so the pair gives
        // one of each. Presses of every button count here.
        if (m.clicks == 2)
            fire(onDblClick);
        else
            fire(onClick);
    } else if (m.action == MouseInput::Action::Release && onMouseUp) {
        const int button = m.button, shift = m.shift;
        // The position is passed column first, then row, the other way round from this method's
        // own parameters.
        fire([&] { onMouseUp(button, shift, col, row); });
    }
}

}  // namespace ludrix::ui
