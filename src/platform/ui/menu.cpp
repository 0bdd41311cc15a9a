// Menus: the menu bar on a form's first interior row and its drop-down menus, opened with
// F10 or Alt+letter or the mouse, driven with the arrows, Enter, access letters and Esc.
#include <algorithm>
#include <cctype>

#include "platform/ui.h"
#include "platform/ui/painter.h"
#include "platform/ui/runtime_impl.h"

namespace ludrix::ui {

// The reference returned points into the items vector, so use it before the next add to the same
// menu: push_back may move the entries and leave it dangling.
Menu& Menu::add(std::string itemName, std::string itemCaption, std::function<void()> click) {
    Menu m;
    m.name = std::move(itemName);
    m.caption = std::move(itemCaption);
    m.onClick = std::move(click);
    items.push_back(std::move(m));
    return items.back();
}

// Searches depth first and tests this menu before its items, so the first match in reading order
// wins when a name occurs twice. The pointer is good only until an items vector on its path
// changes.
Menu* Menu::find(std::string_view wanted) {
    if (sameName(name, wanted)) return this;
    for (Menu& m : items)
        if (Menu* hit = m.find(wanted)) return hit;
    return nullptr;
}

namespace {

struct Span {
    int col = 0, width = 0;  // interior columns of a menu bar entry; width 0 when hidden
};

// Gives one span per entry, hidden ones included, so that an index into the result is also an
// index into bar.items. The width is the plain caption with a blank on either side: "&File" then
// "&Edit" give column 1 width 6 and column 7 width 6.
std::vector<Span> barLayout(const Menu& bar) {
    std::vector<Span> out;
    int col = 1;
    for (const Menu& m : bar.items) {
        if (!m.visible) {
            out.push_back(Span{col, 0});
            continue;
        }
        const int w = static_cast<int>(plainCaption(m.caption).size()) + 2;
        out.push_back(Span{col, w});
        col += w;
    }
    return out;
}

// The one test for what arrows, letters and clicks may land on; a caption of "-" is a separator
// line.
bool selectable(const Menu& m) {
    return m.visible && m.enabled && m.caption != "-";
}

struct DropRect {
    int top, left, height, width;
    std::vector<int> itemOfRow;  // index into the entry's items for each inner row
};

// Works out the box in screen coordinates for both drawing and mouse clicks, so the two agree. The
// 4 extra columns are two borders, the check mark column and a blank after the longest caption.
// Hidden items take no row: with item 1 of three hidden, itemOfRow is 0, 2.
DropRect dropRect(const Form& f, const Menu& entry, const Span& span, int screenCols) {
    DropRect r{};
    int widest = 0;
    for (size_t i = 0; i < entry.items.size(); ++i) {
        if (!entry.items[i].visible) continue;
        r.itemOfRow.push_back(static_cast<int>(i));
        widest = std::max(widest, static_cast<int>(plainCaption(entry.items[i].caption).size()));
    }
    r.width = widest + 4;
    r.height = static_cast<int>(r.itemOfRow.size()) + 2;
    r.top = interiorOf(f).top + 1;
    r.left = interiorOf(f).left + span.col;
    // A box passing the right edge moves left just enough to fit: 10 wide at column 75 of 80
    // starts at 70.
    if (r.left + r.width > screenCols) r.left = std::max(0, screenCols - r.width);
    return r;
}

// The next selectable index after `from` in direction `by` (wrapping), or -1 for none.
int nextSelectable(const std::vector<Menu>& items, int from, int by) {
    const int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        // Adding n before the second remainder keeps the index positive when going backwards: from
        // 0 by -1 with 3 items gives 2. The last step, k = n, comes back to `from` itself, so a
        // lone selectable entry is found again.
        const int i = ((from + by * k) % n + n) % n;
        if (selectable(items[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

}  // namespace

void Runtime::Impl::openMenu(Form& f, int top, bool dropped) {
    Menu& bar = f.menuBar();
    if (bar.items.empty()) return;
    // An entry that cannot be selected gives way to the next one that can. When there is none, the
    // function returns with the menu state as it was.
    if (!selectable(bar.items[static_cast<size_t>(
            std::clamp(top, 0, static_cast<int>(bar.items.size()) - 1))]))
        top = nextSelectable(bar.items, top, 1);
    if (top < 0) return;
    menu.form = &f;
    menu.top = top;
    // An entry without items is only highlighted, whatever the caller asked for.
    menu.dropped = dropped && !bar.items[static_cast<size_t>(top)].items.empty();
    if (menu.dropped && bar.items[static_cast<size_t>(top)].onClick) {
        const std::function<void()> click = bar.items[static_cast<size_t>(top)].onClick;
        runEvent(click);  // sets the items' captions and state as they are now
    }
    // Looked up after the event, because the handler may have changed the items and an earlier
    // reference could dangle.
    const Menu& entry = bar.items[static_cast<size_t>(top)];
    // Starting from -1 makes index 0 the first candidate.
    menu.item = menu.dropped ? nextSelectable(entry.items, -1, 1) : -1;
    invalidate();
}

void Runtime::Impl::closeMenu() {
    if (!menu.isOpen()) return;
    menu = MenuState{};
    invalidate();
}

namespace {
// Runs a menu entry: the menu closes first, so the entry's window opens on a clean screen.
void runEntry(Runtime::Impl& rt, const Menu& m) {
    const std::function<void()> click = m.onClick;  // the handler may change the menu
    rt.closeMenu();
    rt.runEvent(click);
}
}  // namespace

// Needs an open menu, since menu.form is used unchecked. Each path returns true, so no key is
// passed on while a menu is open.
bool Runtime::Impl::menuKey(const KeyInput& k) {
    Menu& bar = menu.form->menuBar();
    // The bar may have lost entries since the menu opened, which would leave the index past its
    // end.
    if (menu.top >= static_cast<int>(bar.items.size())) {
        closeMenu();
        return true;
    }
    Menu& entry = bar.items[static_cast<size_t>(menu.top)];
    const bool alt = (k.shift & kAltMask) != 0;
    if (k.ch == 27 || (k.keyCode == key::F10 && k.ch == 0)) {
        closeMenu();
        return true;
    }
    // Asked for here because Up and Down below change menu.item directly, without a call that
    // redraws.
    invalidate();
    if (k.ch == 0 && (k.keyCode == key::Left || k.keyCode == key::Right)) {
        // The neighbour opens in the same state, dropped or not. After landing on an entry without
        // items, dropped is false and further moves only highlight.
        const int t = nextSelectable(bar.items, menu.top, k.keyCode == key::Right ? 1 : -1);
        if (t >= 0) openMenu(*menu.form, t, menu.dropped);
        return true;
    }
    if (k.ch == 0 && (k.keyCode == key::Down || k.keyCode == key::Up)) {
        if (!menu.dropped) {
            openMenu(*menu.form, menu.top, true);
        } else if (!entry.items.empty()) {
            // Separators, hidden and disabled items are skipped: with a separator at index 1 of
            // three, Down goes from 0 to 2, then wraps to 0.
            const int i = nextSelectable(entry.items, menu.item < 0 ? -1 : menu.item,
                                         k.keyCode == key::Down ? 1 : -1);
            if (i >= 0) menu.item = i;
        }
        return true;
    }
    // Enter runs the highlighted item, or the entry itself when it has no items; otherwise it
    // opens the drop-down.
    if (k.ch == 13) {
        if (menu.dropped && menu.item >= 0)
            runEntry(*this, entry.items[static_cast<size_t>(menu.item)]);
        else if (entry.items.empty())
            runEntry(*this, entry);
        else
            openMenu(*menu.form, menu.top, true);
        return true;
    }
    const int letter = alt ? altLetter(k) : std::toupper(k.ch);
    // This also stops a 0, which would otherwise match captions without an access letter, as
    // accessLetter() gives 0 for them.
    if (letter <= ' ' || letter > 'Z') return true;
    if (menu.dropped) {
        // The open drop-down is asked before the bar. The loop must end right after runEntry, as
        // the handler may change the items it runs over.
        for (const Menu& m : entry.items)
            if (selectable(m) && accessLetter(m.caption) == letter) {
                runEntry(*this, m);
                return true;
            }
        // A plain letter stays within an open drop-down; with Alt it goes on to the bar's entries.
        if (!alt) return true;
    }
    for (size_t i = 0; i < bar.items.size(); ++i)
        if (selectable(bar.items[i]) && accessLetter(bar.items[i].caption) == letter) {
            if (bar.items[i].items.empty())
                runEntry(*this, bar.items[i]);
            else
                openMenu(*menu.form, static_cast<int>(i), true);
            return true;
        }
    return true;
}

// Alt+letter outside the menu: the entry opens over the windows (the active window stays
// active).
bool Runtime::Impl::menuAccessKey(Form& f, char letter) {
    // The letter must be upper case to match accessLetter(). An entry without items is highlighted
    // here rather than run; Enter then runs it.
    const auto& items = f.menuBar().items;
    for (size_t i = 0; i < items.size(); ++i)
        if (selectable(items[i]) && accessLetter(items[i].caption) == letter) {
            openMenu(f, static_cast<int>(i), true);
            return true;
        }
    return false;
}

// Takes a column counted from the form's interior, not the screen. True means that an entry was
// hit, even a disabled one; a click on the blank part closes any open menu and gives false.
bool Runtime::Impl::menuBarClick(Form& f, int col) {
    Menu& bar = f.menuBar();
    const auto spans = barLayout(bar);
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].width == 0 || col < spans[i].col || col >= spans[i].col + spans[i].width)
            continue;
        if (!selectable(bar.items[i])) return true;
        if (menu.isOpenOn(f) && menu.top == static_cast<int>(i) && menu.dropped) {
            closeMenu();  // a second click on the open entry closes it
        } else if (bar.items[i].items.empty()) {
            runEntry(*this, bar.items[i]);
        } else {
            openMenu(f, static_cast<int>(i), true);
        }
        return true;
    }
    closeMenu();
    return false;
}

// Needs an open menu. It reports each mouse input as handled, including releases, drags and the
// press outside that closes the menu.
bool Runtime::Impl::menuMouse(const MouseInput& m) {
    if (m.action != MouseInput::Action::Press) return true;
    Form& f = *menu.form;
    const Control::Rect in = interiorOf(f);
    if (m.row == in.top && m.col >= in.left && m.col < in.left + in.width) {
        menuBarClick(f, m.col - in.left);
        return true;
    }
    Menu& bar = f.menuBar();
    if (menu.dropped && menu.top < static_cast<int>(bar.items.size())) {
        Menu& entry = bar.items[static_cast<size_t>(menu.top)];
        const DropRect r =
            dropRect(f, entry, barLayout(bar)[static_cast<size_t>(menu.top)], screen.cols());
        // The top border gives -1 and the bottom border gives the number of rows, so neither picks
        // an item, yet both lie in the box and leave it open. The same goes for separators and
        // disabled items.
        const int row = m.row - r.top - 1;
        if (m.col >= r.left && m.col < r.left + r.width && m.row >= r.top &&
            m.row < r.top + r.height) {
            if (row >= 0 && row < static_cast<int>(r.itemOfRow.size())) {
                const Menu& item =
                    entry.items[static_cast<size_t>(r.itemOfRow[static_cast<size_t>(row)])];
                if (selectable(item)) runEntry(*this, item);
            }
            return true;
        }
    }
    closeMenu();
    return true;
}

// ---- drawing

void Runtime::Impl::drawMenuBar(Painter& inner, const Form& f) const {
    const Menu& bar = const_cast<Form&>(f).menuBar();
    const int fg = settings[setting::MenuFore], bg = settings[setting::MenuBack];
    // The whole row is filled first, so that the gaps around the entries have the menu's colours
    // too.
    inner.fill(0, 0, 1, inner.width(), ' ', fg, bg);
    const auto spans = barLayout(bar);
    for (size_t i = 0; i < bar.items.size(); ++i) {
        if (spans[i].width == 0) continue;
        const bool open = menu.isOpenOn(f) && menu.top == static_cast<int>(i);
        const int ef = open ? settings[setting::MenuSelectedFore] : fg;
        const int eb = open ? settings[setting::MenuSelectedBack] : bg;
        inner.fill(0, spans[i].col, 1, spans[i].width, ' ', ef, eb);
        inner.caption(0, spans[i].col + 1, bar.items[i].caption, ef, eb, bar.items[i].enabled);
    }
}

// Expects a painter whose origin is the screen's corner, because dropRect() gives screen
// coordinates. The shadow, fill, frame and rows are painted in that order, each over the last.
void Runtime::Impl::drawDropDown(Painter& p) const {
    if (!menu.isOpen() || !menu.dropped) return;
    const Form& f = *menu.form;
    const Menu& bar = const_cast<Form&>(f).menuBar();
    if (menu.top >= static_cast<int>(bar.items.size())) return;
    const Menu& entry = bar.items[static_cast<size_t>(menu.top)];
    const DropRect r =
        dropRect(f, entry, barLayout(bar)[static_cast<size_t>(menu.top)], screen.cols());
    const int fg = settings[setting::MenuFore], bg = settings[setting::MenuBack];
    if (settings[setting::Shadow] == -1) dropShadow(p, r.top, r.left, r.height, r.width);
    p.fill(r.top, r.left, r.height, r.width, ' ', fg, bg);
    p.box(r.top, r.left, r.height, r.width, fg, bg);
    for (size_t row = 0; row < r.itemOfRow.size(); ++row) {
        const int i = r.itemOfRow[row];
        const Menu& m = entry.items[static_cast<size_t>(i)];
        const int y = r.top + 1 + static_cast<int>(row);
        // The separator also replaces the frame's side cells, so that the line joins the box.
        if (m.caption == "-") {
            p.put(y, r.left, 195, fg, bg);  // ├
            p.fill(y, r.left + 1, 1, r.width - 2, 196, fg, bg);
            p.put(y, r.left + r.width - 1, 180, fg, bg);  // ┤
            continue;
        }
        // Compares item indexes, not rows, since the two differ once an item is hidden.
        const bool sel = i == menu.item;
        const int ef = sel ? settings[setting::MenuSelectedFore] : fg;
        const int eb = sel ? settings[setting::MenuSelectedBack] : bg;
        p.fill(y, r.left + 1, 1, r.width - 2, ' ', ef, eb);
        // The mark has a column of its own, so captions line up whether checked or not.
        if (m.checked) p.put(y, r.left + 1, 251, ef, eb);  // √
        p.caption(y, r.left + 2, m.caption, ef, eb, m.enabled);
    }
}

}  // namespace ludrix::ui
