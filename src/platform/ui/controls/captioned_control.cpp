// What every control with a caption shares: the caption and its access letter.
#include "platform/ui.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

void CaptionedControl::setCaption(std::string_view c) {
    setProperty(caption_, c);
}

char CaptionedControl::accessKey() const {
    return accessLetter(caption_);
}

}  // namespace ludrix::ui
