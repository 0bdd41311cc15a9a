// A window's layout table: the constructor of a window makes each control with one line that
// says what the control is at the start: its name, where it sits, its caption, its place in
// the tab order, and its event procedures.
//
//     CmdAdd(add<ui::CommandButton>({"CmdAdd", 18, 2, 3, 12, "&Add", 7},
//                                   {.onClick = [this] { CmdAdd_Click(); }})),
//
// Form::add takes a Placement and the Events (see platform/ui.h). The Events are given by
// designated initializers, in the order they are declared here. Settings that only some
// windows need (a default button, a combo's style, a hidden control) follow the table as
// statements of their own.
//
// Tab order: every line of a window's table gives its control's tab index, and together
// they number the window's controls 0 to n-1 with no gaps, labels too (a label takes a
// place, though the focus never stops there). A line without one (-1) takes the next
// number in creation order, as a control made without a table does.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace ludrix::ui {

class Frame;

// What a control is when its window is made.
struct Placement {
    std::string name;
    int top = 0, left = 0, height = 1, width = 1;  // cells inside the form or its frame
    // Labels, frames, buttons, option buttons and check boxes only: a kind without a caption
    // refuses one (std::logic_error).
    std::string_view caption = {};
    int tabIndex = -1;  // -1: the next in creation order
    int index = -1;     // its place in its control array, -1 for none
    Frame* container = nullptr;
};

// A control's event procedures; an empty one is not called.
struct Events {
    std::function<void()> onClick{}, onDblClick{}, onChange{}, onGotFocus{}, onLostFocus{};
    std::function<void(int& ch)> onKeyPress{};
    std::function<void(int keyCode, int shift)> onKeyDown{}, onKeyUp{};
    std::function<void(int button, int shift, int col, int row)> onMouseUp{};
};

}  // namespace ludrix::ui
