// Breaking text into lines that fit a width: labels, message and input boxes, and the notice
// on a screen too small for the windows all wrap the same way.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ludrix::ui {

// Plain text (a message), or a caption: in a caption "&" marks take no column ("&&" is one
// "&") and a mark and its letter never split; a caption wider than the width is words
// between its blanks (a blank at its end separates nothing, blanks at the start of its
// wrapped lines go), and only CR LF is one line end (LF CR is two).
enum class Measure { Plain, Caption };

// The lines of a text at most `width` columns wide. CR LF, LF CR, a lone CR or a lone LF end a
// line; a wider line breaks at its last blank that keeps it within the width (that blank
// goes), else (one long word) at the width. A line that fits stays as it is, blanks and
// all; a width of 0 or less leaves every line whole.
std::vector<std::string> wrapLines(std::string_view text, int width,
                                   Measure measure = Measure::Plain);

}  // namespace ludrix::ui
