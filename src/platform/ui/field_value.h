// The value of a text field, with the padding of a fixed-length field told apart from its
// text. Part of platform/ui.h (text boxes and combo boxes hold one).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ludrix::ui {

// The value of a one-line field (a text box, a combo box's text). A value set with trailing
// blanks is a fixed-length field, as the records hold them: the blanks are its padding,
// not text. Editing works on the text before them, so the caret, End and the view stay
// within the letters; the value keeps its padding, as it was set, until the text is
// edited, and is then the edited text (blanks the user types are text). A multi-line value
// has no padding.
class FieldValue {
public:
    void set(std::string_view value, bool multiLine = false);
    const std::string& value() const { return value_; }
    // The text before the padding, and its length.
    std::string_view text() const { return std::string_view(value_).substr(0, length_); }
    int length() const { return static_cast<int>(length_); }
    void edit(std::string text);  // the value becomes the edited text

private:
    std::string value_;
    size_t length_ = 0;
};

}  // namespace ludrix::ui
