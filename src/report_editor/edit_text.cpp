#include "report_editor/edit_text.h"

namespace ludrix::edit {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr char kFormFeed = '\f';

void appendLine(std::string& out, std::string_view line) {
    const size_t f = line.find(kFormFeed);
    if (f == std::string_view::npos) {
        out.append(line).append(kCrLf);
        return;
    }
    if (f > 0) out.append(line.substr(0, f)).append(kCrLf);
    out.append(kNewPage).append(kCrLf);
    if (f + 1 < line.size()) out.append(line.substr(f + 1)).append(kCrLf);
}

// Calls emit(piece) for each piece of text ended by CR LF, and returns the position after
// the last CR LF.
template <class Emit>
size_t forEachCrLfPiece(std::string_view text, Emit emit) {
    size_t p = 0;
    for (size_t q; (q = text.find(kCrLf, p)) != std::string_view::npos; p = q + 2)
        emit(text.substr(p, q - p));
    return p;
}

}  // namespace

std::string editorTextOf(std::string_view fileText) {
    std::string out;
    out.reserve(fileText.size() + fileText.size() / 8);
    size_t p = 0;
    while (p < fileText.size()) {
        const size_t end = fileText.find_first_of("\r\n", p);
        if (end == std::string_view::npos) {
            appendLine(out, fileText.substr(p));
            break;
        }
        appendLine(out, fileText.substr(p, end - p));
        const bool crLf =
            fileText[end] == '\r' && end + 1 < fileText.size() && fileText[end + 1] == '\n';
        p = end + (crLf ? 2 : 1);
    }
    return out;
}

std::string fileTextOf(std::string_view editorText) {
    // Worked on a copy with one CR appended, so that a last line without its line end is
    // told apart from a text that ends with CR LF.
    const std::string copy = std::string(editorText) + '\r';
    std::string out;
    out.reserve(copy.size() + 2);
    auto write = [&out](std::string_view piece) {
        if (piece == kNewPage)
            out += kFormFeed;
        else
            out.append(piece);
        out.append(kCrLf);
    };
    const size_t p = forEachCrLfPiece(copy, write);
    if (copy.size() > p + 1) write(std::string_view(copy).substr(p, copy.size() - p - 1));
    return out;
}

std::string printerTextOf(std::string_view editorText) {
    std::string out;
    out.reserve(editorText.size() + 3);
    const size_t p = forEachCrLfPiece(editorText, [&out](std::string_view piece) {
        if (piece == kNewPage)
            out += kFormFeed;
        else
            out.append(piece).append(kCrLf);
    });
    // A page printer feeds a blank sheet for anything after a final form feed.
    const std::string_view rest = editorText.substr(p);
    if (rest.empty() && !out.empty() && out.back() == kFormFeed) return out;
    // The last line keeps the CR that is added before the final line end.
    out.append(rest).append("\r").append(kCrLf);
    return out;
}

}  // namespace ludrix::edit
