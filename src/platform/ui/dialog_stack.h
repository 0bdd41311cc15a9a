// The runtime's message and input boxes: what one shows and where it was drawn, and the
// stack of the open ones with the record of every box shown (what tests read back).
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace ludrix::ui {

// A message or input box: drawn and driven by the runtime itself, above every window.
struct Dialog {
    bool isInputBox = false;
    std::string title;
    std::string text;  // broken into lines to fit the screen when drawn
    struct Button {
        std::string caption;  // with its access letter
        int answer;
    };
    std::vector<Button> buttons;
    int buttonStyle = kOkOnly;  // the msgBox argument that chose them (kOkCancel ...)
    int focus = 0;              // message box: a button; input box: 0 the field, 1.. the buttons
    std::string input;          // input box text, selected between anchor and caret
    int anchor = 0, caret = 0;
    int answer = 0;  // set when the dialog ends
    bool done = false;
    // Screen rectangle, worked out when drawn.
    int top = 0, left = 0, height = 0, width = 0;
    int buttonRow = 0;
    int fieldRow = 0, fieldCol = 0, fieldWidth = 0, fieldScroll = 0;
    std::vector<int> buttonCols, buttonWidths;

    // An input box's field has the focus (it takes typed text and shows the caret).
    bool fieldFocused() const { return isInputBox && focus == 0; }
};

// The open boxes, innermost last, and the log of every box shown. A box's record gets its
// answer when the box ends, unless the log was cleared while it was open.
class DialogStack {
public:
    bool empty() const { return open_.empty(); }
    Dialog& innermost() const { return *open_.back(); }
    const std::vector<Dialog*>& outermostFirst() const { return open_; }

    // Puts the box on top and its record in the log; returns the record's place.
    std::size_t push(Dialog& d, Runtime::DialogRecord record) {
        open_.push_back(&d);
        log_.push_back(std::move(record));
        return log_.size() - 1;
    }
    void remove(const Dialog& d) { std::erase(open_, &d); }
    void answered(std::size_t at, int answer, const std::string& input) {
        if (at >= log_.size()) return;
        log_[at].answer = answer;
        log_[at].input = input;
    }

    const std::vector<Runtime::DialogRecord>& log() const { return log_; }
    void clearLog() { log_.clear(); }

private:
    std::vector<Dialog*> open_;
    std::vector<Runtime::DialogRecord> log_;
};

}  // namespace ludrix::ui
