// Breaking text into lines that fit a width: labels, message and input boxes, and the notice
// on a screen too small for the windows all wrap the same way.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ludrix::ui {

// How text is measured: plain text, or a caption whose "&" marks take no column ("&&" is one
// "&"), a mark and its letter never split.
enum class Measure { Plain, Caption };

// The lines of a text at most `width` columns wide. CR LF, LF CR, a lone CR or a lone LF end a
// line; a longer line breaks at its last blank that keeps it within the width (the blank
// goes), else (one long word) at the width. A width of 0 or less leaves the lines whole.
std::vector<std::string> wrapLines(std::string_view text, int width,
                                   Measure measure = Measure::Plain);

}  // namespace ludrix::ui
