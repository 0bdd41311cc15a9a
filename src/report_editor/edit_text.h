// The report editor's text conversions. The editor holds a file as lines separated by
// CR LF; a page break (form feed, code 12) is shown as a line reading "[New Page]". All
// text here is PC text (one byte per character); translating to and from UTF-8 is left to
// the callers.
#pragma once
#include <string>
#include <string_view>

namespace ludrix::edit {

inline constexpr std::string_view kNewPage = "[New Page]";

// The editor text for a file's contents: each line (ended by CR LF, a lone LF or a lone CR,
// or by the end of the file) followed by CR LF. The first form feed of a line becomes a
// "[New Page]" line of its own, with the characters before and after it (if any) on lines
// of their own; later form feeds of the line stay as they are. An empty file gives "".
std::string editorTextOf(std::string_view fileText);

// The file contents for an editor text: each line followed by CR LF, a "[New Page]" line
// written as a form feed followed by CR LF. A final line without its CR LF is written with
// one; a text ending with CR LF gets no extra empty line ("" gives "").
std::string fileTextOf(std::string_view editorText);

// What the printer is sent for an editor text: the text with CR and CR LF appended, cut at
// each CR LF; a "[New Page]" line is sent as a lone form feed, every other line followed
// by CR LF. The last line thus keeps the appended CR ("" gives CR CR LF). A text that ends
// with a page-break line ends with its form feed: nothing is sent after it.
std::string printerTextOf(std::string_view editorText);

}  // namespace ludrix::edit
