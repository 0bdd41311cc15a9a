#include "platform/ui/field_value.h"

#include <utility>

namespace ludrix::ui {

void FieldValue::set(std::string_view value, bool multiLine) {
    value_ = std::string(value);
    const size_t end = value_.find_last_not_of(' ');
    length_ = multiLine ? value_.size() : end == std::string::npos ? 0 : end + 1;
}

void FieldValue::edit(std::string text) {
    length_ = text.size();
    value_ = std::move(text);
}

}  // namespace ludrix::ui
