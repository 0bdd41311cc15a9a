// The windowing runtime: character-mode forms with controls, events, menus, message and
// input boxes, drawn into a screen of cells and shown through a backend.
//
// Event rules every window relies on:
//  - setting a list's or combo's ListIndex, a check box's or option button's Value, or a
//    scroll bar's Value from code runs that control's Click/Change before the setter
//    returns; setting Text runs Change (only when the text really changes);
//  - on a focus move, LostFocus of the old control runs while activeControl() already
//    reports the control receiving the focus; a setFocus() inside LostFocus redirects; then
//    GotFocus of whichever control ends up with the focus;
//  - KeyPress gets the character by reference: setting it to 0 discards the key;
//  - KeyDown, then KeyPress (for characters), then KeyUp, for every keystroke;
//  - Form_Unload may cancel; unloading a modal form ends its modal show.
// An exception escaping an event procedure is caught and shown in a message box.
//
// Geometry: a form's top/left/height/width are screen cells of its whole frame (from 0);
// a control's are cells inside the form's frame (or inside its frame control), from 0.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/cell.h"
#include "platform/ui/field_value.h"
#include "platform/ui/item_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/surface.h"

namespace ludrix::ui {

// ---- keys, answers, colours -------------------------------------------------------------

namespace key {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27,
                     Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37,
                     Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112, F2 = 113,
                     F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                     F10 = 121, F11 = 122, F12 = 123;
// Letters are their upper-case codes 65-90, digits 48-57.

// The key code that KeyDown reports for a typed PC character: letters their upper-case
// code, digits and the blank themselves, punctuation the code of its key on a US keyboard
// (186-222; the shifted digits "!@#$%^&*()" give their digit), the control characters
// Backspace, Tab, Enter and Esc their keys, anything else 0. No typed character has the
// code of a cursor or function key ('%' is not Left).
int codeOfCharacter(int pc);
}  // namespace key

// Shift state bits of KeyDown/KeyUp/MouseUp.
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// Message box buttons (add a default-button flag).
inline constexpr int kOkOnly = 0, kOkCancel = 1, kYesNoCancel = 3, kYesNo = 4, kRetryCancel = 5;
inline constexpr int kDefaultButton1 = 0, kDefaultButton2 = 256, kDefaultButton3 = 512;
// Answers.
inline constexpr int kOk = 1, kCancel = 2, kRetry = 4, kYes = 6, kNo = 7;

// Colours 0-15 (0 black ... 15 white), and kDefaultColor ("as the screen settings say"):
// in platform/ui/cell.h, with the cells of the screen.

// The eighteen screen settings (setting::): in platform/ui/cell.h, beside the colours.

// ---- cells, input, backends ------------------------------------------------------------

// Cell, kUnderline: in platform/ui/cell.h.

struct KeyInput {
    int keyCode = 0;  // key:: code, or the upper-case letter / digit code
    int ch = 0;       // the PC character it types, 0 for none (arrows, F-keys, Alt+letter)
    int shift = 0;    // kShiftMask | kCtrlMask | kAltMask
    // A typed character the PC character set cannot hold (cp437::foldToPc found no form of
    // it): no key, only a beep.
    bool refused = false;
};
struct MouseInput {
    enum class Action { Press, Release, WheelUp, WheelDown, Drag };
    Action action = Action::Press;
    int row = 0, col = 0;  // screen cell from 0
    int button = 1;        // 1 left, 2 right, 4 middle
    int shift = 0;
    int clicks = 1;  // 2 on the second press of a double click
};
struct ResizeInput {
    int rows = 25, cols = 80;
};
// Text the terminal pasted as a whole (bracketed paste), in PC characters. It goes to the
// focused text field as typed text; it never moves the focus or presses a button.
struct PasteInput {
    std::string text;
    int refused = 0;  // characters left out that the PC character set cannot hold: a beep
};
using Input = std::variant<KeyInput, MouseInput, ResizeInput, PasteInput>;

// What the runtime needs of a screen: cells out, input in.
class Backend {
public:
    virtual ~Backend() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual void write(int row, int col, const Cell* cells, int count) = 0;
    // The terminal's cursor: shown there, or hidden and waiting there (where the runtime
    // draws a caret of its own).
    virtual void setCaret(int row, int col, bool visible) = 0;
    virtual void flush() = 0;
    // The next input. With wait, blocks until there is some (a terminal) or returns
    // nullopt when no more will come (headless, scripted input used up).
    virtual std::optional<Input> nextInput(bool wait) = 0;
    virtual void setClipboard(const std::string& /*pcText*/) {}
    // How many colours the screen shows: 8, 16 or 256, or 2 for none (only the attributes:
    // reverse for a light background, bold, underline). With 8, the runtime draws fields
    // and lists so that they stand apart from their window without the bright colours;
    // with none it underlines them. Access letters take a colour that stands out at each.
    virtual int colors() const { return 16; }
    // Drops input that arrived but was not read yet (type-ahead before an error message).
    virtual void discardInput() {}
    // The terminal's bell: something typed was refused.
    virtual void beep() {}
};

// A modal wait that can never end: headless input ran out while a dialog waited.
class ModalStall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Runtime;
class Form;
class Frame;
class Painter;

// ---- controls --------------------------------------------------------------------------
//
// Event rules kept by every control kind (one file each under platform/ui/controls/):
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
// Drawing: every control draws only inside its own rectangle; only an overlay (the open
// list of a one-row combo box) is drawn by the runtime above every window. The caret of a
// focused text box (or editable combo box) is its cell in reversed colours. An open combo
// box list is shown below the box inside it when the box is taller than one row.

enum class Kind {
    Label,
    Frame,
    TextBox,
    CommandButton,
    ListBox,
    ComboBox,
    OptionButton,
    CheckBox,
    HScrollBar,
    VScrollBar,
    PictureBox,
    FileListBox
};

// A control's event procedures (onClick, onKeyPress ...) are its Events (platform/ui/layout.h).
class Control : public Events {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    int index() const { return index_; }  // position in its control array, -1 for none
    Kind kind() const { return kind_; }
    Form& form() const { return form_; }
    Frame* container() const { return container_; }

    int top() const { return top_; }
    int left() const { return left_; }
    int height() const { return height_; }
    int width() const { return width_; }
    void setTop(int v);
    void setLeft(int v);
    void move(int top, int left, int height, int width);

    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool v) { tabStop_ = v; }
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int v);
    int foreColor() const { return foreColor_; }
    void setForeColor(int c);
    int backColor() const { return backColor_; }
    void setBackColor(int c);
    std::string tag;

    bool canFocus() const;  // visible and enabled along its containers, and focusable kind
    void setFocus();
    bool hasFocus() const;

    // The runtime's side: drawing and input handling of each kind.
    struct Rect {
        int top, left, height, width;
    };
    Rect screenRect() const;  // where the control is on the screen
    virtual void draw(Painter& p) const = 0;
    virtual bool handleKey(const KeyInput& k);  // true when the control used the key
    virtual void handleMouse(const MouseInput& m, int row, int col);  // row/col inside it
    virtual bool focusable() const { return true; }
    // A frame holds the controls whose container it is, drawn and hit inside its border.
    virtual bool holdsControls() const { return false; }

    // Alt+letter: the access letter of the control's caption ('A'-'Z', '0'-'9'), 0 for none.
    virtual char accessKey() const { return 0; }
    // What Alt+letter does once the control has the focus (a button clicks, an option is
    // chosen, a check box toggles). A control that cannot take the focus (a label, a frame)
    // is never asked: the focus goes to the next control in tab order instead.
    virtual void accessKeyPressed() {}
    // Enter presses the focused control itself (a button) rather than the default button.
    virtual bool pressedByEnter() const { return false; }

    // An open drop-down list (a combo box's): while it is open, Tab, Enter and Esc close it
    // instead of acting for the form.
    virtual bool listDropped() const { return false; }
    virtual void closeList() {}
    // The overlay: a part the control shows above every window (the open list of a one-row
    // combo box), drawn after all windows and offered the mouse first.
    virtual bool hasOverlay() const { return false; }
    virtual void drawOverlay(Painter& /*screen*/) const {}  // the painter covers the screen
    virtual bool overlayMouse(const MouseInput& /*m*/) { return false; }  // true: used there

    // The cell inside the control where it draws its caret (row, column), nullopt while it
    // draws none: the terminal's own cursor, hidden, waits there.
    virtual std::optional<std::pair<int, int>> caretCell() const { return std::nullopt; }

    // Typed or pasted text goes to a control that takes it (a text box, an editable combo
    // box); tabs and line ends stay characters in a multi-line one.
    virtual bool takesText() const { return false; }
    virtual bool takesLineBreaks() const { return false; }

protected:
    Control(Form& form, Kind kind, std::string name, int index, Frame* container);
    void invalidate();
    // Sets a text property (a caption), redrawing only when it really changes.
    void setProperty(std::string& property, std::string_view value);
    void fire(const std::function<void()>& f);  // runs an event procedure, trapping errors

private:
    friend class Form;
    Form& form_;
    Kind kind_;
    std::string name_;
    int index_;
    Frame* container_;
    int top_ = 0, left_ = 0, height_ = 1, width_ = 1;
    bool enabled_ = true, visible_ = true, tabStop_ = true;
    int tabIndex_ = 0;
    int foreColor_ = kDefaultColor, backColor_ = kDefaultColor;
};

// A control with a caption. Captions may carry an access letter after "&" ("E&xit"), which
// Alt+letter presses; "&&" is a plain "&".
class CaptionedControl : public Control {
public:
    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view c);  // redraws only when it really changes
    char accessKey() const override;

protected:
    using Control::Control;

private:
    std::string caption_;
};

class Label : public CaptionedControl {
public:
    int alignment = 0;  // 0 left, 1 right, 2 centre
    void draw(Painter& p) const override;
    bool focusable() const override { return false; }
    Label(Form& f, std::string name, int index, Frame* container);
};

class Frame : public CaptionedControl {
public:
    void draw(Painter& p) const override;
    bool focusable() const override { return false; }
    bool holdsControls() const override { return true; }
    Frame(Form& f, std::string name, int index, Frame* container);
};

class TextBox : public Control {
public:
    const std::string& text() const { return field_.value(); }
    // Runs Change when the text changes; the caret goes after the text. A one-line box's
    // trailing blanks are the padding of a fixed-length field (FieldValue): End, the caret
    // and the view stay before them, typing uses them up, and text() keeps its width.
    void setText(std::string_view t);
    bool multiLine = false;  // lines are separated by CR LF in text()
    int maxLength = 0;       // 0: no limit
    bool locked = false;     // read-only
    int selStart() const { return selStart_; }
    void setSelStart(int v);
    int selLength() const { return selLength_; }
    void setSelLength(int v);
    std::string selText() const;
    void setSelText(std::string_view t);  // replaces the selection; runs Change
    void draw(Painter& p) const override;
    bool handleKey(const KeyInput& k) override;
    void handleMouse(const MouseInput& m, int row, int col) override;
    bool takesText() const override { return true; }
    bool takesLineBreaks() const override { return multiLine; }
    std::optional<std::pair<int, int>> caretCell() const override;
    TextBox(Form& f, std::string name, int index, Frame* container);

private:
    std::string shownText() const;
    void follow(int caret);
    FieldValue field_;
    int selStart_ = 0, selLength_ = 0, anchor_ = 0;
    int scrollCol_ = 0, scrollRow_ = 0;
};

class CommandButton : public CaptionedControl {
public:
    bool isDefault() const;  // the form's default button (Enter)
    void setDefault(bool v);
    bool isCancel() const;  // the form's cancel button (Esc)
    void setCancel(bool v);
    void draw(Painter& p) const override;
    bool handleKey(const KeyInput& k) override;
    void handleMouse(const MouseInput& m, int row, int col) override;
    void accessKeyPressed() override;  // Click, when it can take the focus
    bool pressedByEnter() const override { return true; }
    CommandButton(Form& f, std::string name, int index, Frame* container);
};

// Items of a list or combo box.
class ListBox : public Control {
public:
    void addItem(std::string_view item, int index = -1);  // -1: at the end (or sorted place)
    void removeItem(int index);
    void clear();
    // The list as clear() and an addItem of each would leave it, in one step.
    void setItems(std::vector<std::string> items);
    int listCount() const { return list_.count(); }
    const std::string& list(int i) const { return list_.at(i); }             // "" outside the list
    const std::vector<std::string>& items() const { return list_.items(); }  // in order
    void setList(int i, std::string_view item);
    int listIndex() const { return list_.selected(); }
    void setListIndex(int i);  // -1 for none; runs Click (also when unchanged, as set by code)
    std::string text() const;  // the selected item, "" for none
    int topIndex() const { return list_.top(); }
    void setTopIndex(int i);
    bool sorted = false;
    void draw(Painter& p) const override;
    bool handleKey(const KeyInput& k) override;
    void handleMouse(const MouseInput& m, int row, int col) override;
    ListBox(Form& f, std::string name, int index, Frame* container);

protected:
    ListBox(Form& f, Kind kind, std::string name, int index, Frame* container);
    ItemList list_;
};

class ComboBox : public Control {
public:
    enum class Style { DropDownCombo, DropDownList };
    Style style = Style::DropDownCombo;
    void addItem(std::string_view item, int index = -1);
    void removeItem(int index);
    void clear();
    int listCount() const { return list_.count(); }
    const std::string& list(int i) const { return list_.at(i); }
    const std::vector<std::string>& items() const { return list_.items(); }
    int listIndex() const { return list_.selected(); }
    void setListIndex(int i);  // sets the text to the item (Change), then runs Click
    const std::string& text() const { return field_.value(); }
    // Runs Change; selects the item equal to it, if any. Trailing blanks are padding, as in
    // a text box.
    void setText(std::string_view t);
    bool droppedDown() const { return dropped_; }
    void draw(Painter& p) const override;
    bool handleKey(const KeyInput& k) override;
    void handleMouse(const MouseInput& m, int row, int col) override;
    bool listDropped() const override { return dropped_; }
    void closeList() override;
    // A one-row box shows its open list as an overlay below it, over everything.
    bool hasOverlay() const override { return dropped_ && height() == 1; }
    void drawOverlay(Painter& screen) const override;
    bool overlayMouse(const MouseInput& m) override;
    bool takesText() const override { return style == Style::DropDownCombo; }
    std::optional<std::pair<int, int>> caretCell() const override;
    ComboBox(Form& f, std::string name, int index, Frame* container);

private:
    int firstShown() const;                     // the first character the box shows
    void drawBox(Painter& p) const;             // the text row and the arrow
    void drawList(Painter& p, int rows) const;  // the open list, rows below the text row
    void listMouse(const MouseInput& m, int row, int col, int rows);  // row 1.. the items
    int overlayRows() const;
    ItemList list_;  // its top is the first item the open list shows
    FieldValue field_;
    int caret_ = 0;
    bool dropped_ = false;
};

// Option buttons form one group per container (form or frame).
class OptionButton : public CaptionedControl {
public:
    bool value() const { return value_; }
    void setValue(bool v);  // true: clears the others of the group, then runs Click
    void draw(Painter& p) const override;
    bool handleKey(const KeyInput& k) override;
    void handleMouse(const MouseInput& m, int row, int col) override;
    void accessKeyPressed() override;  // chosen
    OptionButton(Form& f, std::string name, int index, Frame* container);

private:
    bool value_ = false;
};

class CheckBox : public CaptionedControl {
public:
    int value() const { return value_; }  // 0 unchecked, 1 checked, 2 grey
    void setValue(int v);                 // runs Click when it changes
    void draw(Painter& p) const override;
    bool handleKey(const KeyInput& k) override;
    void handleMouse(const MouseInput& m, int row, int col) override;
    void accessKeyPressed() override;  // ticked, or cleared when it was ticked
    CheckBox(Form& f, std::string name, int index, Frame* container);

private:
    int value_ = 0;
};

class ScrollBar : public Control {
public:
    int value() const { return value_; }
    void setValue(int v);  // clamped to min..max; runs Change when it changes
    int min = 0, max = 32767, smallChange = 1, largeChange = 1;
    bool vertical() const { return kind() == Kind::VScrollBar; }
    void draw(Painter& p) const override;
    bool handleKey(const KeyInput& k) override;
    void handleMouse(const MouseInput& m, int row, int col) override;
    ScrollBar(Form& f, Kind kind, std::string name, int index, Frame* container);

private:
    int value_ = 0;
};

// A surface of its own cells: printed text stays until cleared.
class PictureBox : public Control {
public:
    void cls();  // fills with the back colour; position to 0,0
    void print(std::string_view text, bool newLine = true);  // at the current position
    void printAt(int row, int col, std::string_view text, int fg, int bg);
    int currentX = 0, currentY = 0;  // column and row of the next print, from 0
    Cell cellAt(int row, int col) const;
    bool focusable() const override;  // only when it is a tab stop
    void draw(Painter& p) const override;
    bool handleKey(const KeyInput& k) override;
    void handleMouse(const MouseInput& m, int row, int col) override;
    PictureBox(Form& f, std::string name, int index, Frame* container);

private:
    mutable Surface cells_;  // fitted to the box's size when used
};

// The files of the current directory matching a pattern, names compared without case.
class FileListBox : public ListBox {
public:
    const std::string& pattern() const { return pattern_; }
    void setPattern(std::string_view p);  // refreshes
    void refresh();
    std::string fileName() const { return text(); }
    FileListBox(Form& f, std::string name, int index, Frame* container);

private:
    std::string pattern_ = "*.*";
};

// ---- menus -----------------------------------------------------------------------------

struct Menu {
    std::string name;
    std::string caption;  // "-" for a separator
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    // An entry without items runs it when chosen; an entry with items as its drop-down
    // opens, before the items are shown, so that it can set their captions and state.
    std::function<void()> onClick;
    std::vector<Menu> items;
    Menu& add(std::string name, std::string caption, std::function<void()> onClick = {});
    Menu* find(std::string_view name);  // this or a descendant, name without case
};

// ---- forms -----------------------------------------------------------------------------

class Form {
public:
    Form(Runtime& rt, std::string name, std::string caption, int top, int left, int height,
         int width);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Runtime& runtime() const { return rt_; }
    const std::string& name() const { return name_; }

    // Event procedures of the form itself.
    virtual void Form_Load() {}
    virtual void Form_Unload(int& /*cancel*/) {}
    virtual void Form_Resize() {}

    void load();       // runs Form_Load once (before it is first shown)
    void show();       // loads if needed, shows without waiting, activates
    void showModal();  // loads if needed, shows and returns when hidden or unloaded
    void hide();
    bool unload();  // runs Form_Unload; false when it cancelled
    bool loaded() const { return loaded_; }
    bool isVisible() const { return visible_; }
    bool isModal() const { return modalDepth_ > 0; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view c);
    int top() const { return top_; }
    int left() const { return left_; }
    int height() const { return height_; }
    int width() const { return width_; }
    void move(int top, int left);        // also where it goes back to after fitting
    void resize(int height, int width);  // runs Form_Resize
    int windowState = 0;                 // 0 normal, 1 minimized, 2 maximized
    int foreColor = kDefaultColor, backColor = kDefaultColor;
    std::string tag;
    bool closeBox = true;  // the frame's close box

    // Printing on the form's surface (like a picture box behind the controls).
    void print(std::string_view text, bool newLine = true);
    void cls();
    int currentX = 0, currentY = 0;

    // Controls are created in the form's constructor and live as long as the form.
    template <class C, class... Extra>
    C& add(std::string name, int top, int left, int height, int width, Frame* container = nullptr,
           int index = -1, Extra&&... extra) {
        auto c = std::make_unique<C>(*this, std::forward<Extra>(extra)..., std::move(name), index,
                                     container);
        C& ref = *c;
        adopt(std::move(c), top, left, height, width);
        return ref;
    }
    // One line of a window's layout table (platform/ui/layout.h): the control made, placed,
    // captioned, given its tab index and its event procedures.
    template <class C, class... Extra>
    C& add(Placement p, Events events = {}, Extra&&... extra) {
        C& c = add<C>(std::move(p.name), p.top, p.left, p.height, p.width, p.container, p.index,
                      std::forward<Extra>(extra)...);
        if constexpr (requires { c.setCaption(p.caption); }) {
            if (!p.caption.empty()) c.setCaption(p.caption);
        } else if (!p.caption.empty()) {
            throw std::logic_error("a " + c.name() + " has no caption");
        }
        // Set as it stands: the table's lines together number the controls.
        if (p.tabIndex >= 0) static_cast<Control&>(c).tabIndex_ = p.tabIndex;
        static_cast<Events&>(c) = std::move(events);
        return c;
    }
    Control* control(std::string_view name, int index = -1) const;  // name without case
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // Runs every event procedure attached so far to the form's controls and menus inside
    // `around` (which calls the procedure it is given): for work that each event shares,
    // such as one read of the league file. Attach the procedures first.
    using EventScope = std::function<void(const std::function<void()>& procedure)>;
    void wrapEvents(const EventScope& around);
    Control* activeControl() const { return focus_; }
    CommandButton* defaultButton() const { return default_; }
    CommandButton* cancelButton() const { return cancel_; }

    Menu& menuBar() { return menuBar_; }  // top-level entries shown on the form's first row
    bool hasMenuBar() const { return !menuBar_.items.empty(); }

    // The runtime's side.
    void draw(class Painter& p) const;
    struct SurfaceCell;

private:
    friend class Runtime;
    friend class Control;
    friend class CommandButton;
    void adopt(std::unique_ptr<Control> c, int top, int left, int height, int width);
    Runtime& rt_;
    std::string name_, caption_;
    int top_, left_, height_, width_;
    // Where the window belongs (as made, or as last moved): a window moved up or left to
    // fit a small screen goes back there when the screen grows.
    int placeTop_, placeLeft_;
    bool loaded_ = false, visible_ = false;
    int modalDepth_ = 0;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focus_ = nullptr;
    CommandButton* default_ = nullptr;
    CommandButton* cancel_ = nullptr;
    Menu menuBar_;
    Surface surface_;  // text printed on the form
};

// ---- the runtime -----------------------------------------------------------------------

class Runtime {
public:
    explicit Runtime(Backend& backend);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The event loop: until end() (or, headless, until the scripted input is used up).
    void run();
    void end();  // the program ends: run() returns after the current event
    bool ended() const;
    void doEvents();      // handles the input already waiting, then returns
    void discardInput();  // drops the input already waiting (type-ahead), unhandled
    // For a long wait inside an event procedure that Esc may end: takes the input that has
    // arrived, without waiting; true when an Esc was among it (each Esc is used up). The
    // rest is handled later, in order, as if it had not been looked at.
    bool escapePressed();

    // Dialogs: each runs a nested loop and returns its answer.
    int msgBox(std::string_view text, int buttons = kOkOnly, std::string_view title = {});
    std::string inputBox(std::string_view prompt, std::string_view title = {},
                         std::string_view defaultText = {});  // "" on Cancel

    // F1 in any window or in the menu (which it closes) runs `show`, the program's way to its
    // help; a message box waiting for its answer keeps the key. Without one F1 does nothing.
    void setHelpKey(std::function<void()> show);

    // Screen settings 0-17 (see setting::); a change redraws at once.
    int screenSetting(int i) const;
    void setScreenSetting(int i, int value);
    static const std::array<int, setting::Count>& initialSettings();

    // All windows hidden: the bare screen can be cleared and printed on. With the desktop
    // pattern 0 the bare-screen picture stays as the desktop.
    void hideAll();
    void showAll();
    void cls();
    void locate(int row, int col);  // from 1
    void color(int fg, int bg);
    void print(std::string_view text, bool newLine = true);

    int rows() const;
    int cols() const;

    Form* activeForm() const;
    // The control that has the focus; during LostFocus, the control receiving it.
    Control* activeControl() const;

    std::string clipboardText() const;
    void setClipboardText(std::string_view pcText);

    // Free memory figures: -1 far memory, -2 stack space, -4 current form (bytes).
    long long freeMemory(int which) const;

    // Every message and input box shown, in order (tests read them).
    struct DialogRecord {
        bool isInputBox = false;
        std::string title, text;
        int buttons = 0;
        int answer = 0;     // the message box answer; kOk / kCancel for an input box
        std::string input;  // what an input box returned
    };
    const std::vector<DialogRecord>& dialogLog() const;
    void clearDialogLog();

    // The notice line: one line of PC text on the screen's bottom row, over the windows
    // (message boxes stay above it), that says what a command did without asking for a key.
    // It is gone at the next key, paste or mouse press. A second notice before that input is
    // added after the first ("; "), so a window opened by another keeps its word.
    void notify(std::string_view pcText);
    // The notice line shows the text alone, in place of what it showed ("" clears it): the
    // progress of a long piece of work, line after line (refresh() shows it at once).
    void replaceNotice(std::string_view pcText);
    const std::string& notice() const;  // the line shown, "" for none

    // Draws what changed and sends the changed cells to the backend.
    void refresh();
    const std::vector<Cell>& screen() const;  // rows() x cols() cells, row by row

    // The runtime's side.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ludrix::ui
