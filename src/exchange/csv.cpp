/*
 * Writing appends to a string the caller owns; the functions that return a string wrap the
 * appending ones around a fresh one. Reading is a single forward pass by a Reader whose methods
 * share one position and one line count. Each field method stops on the separator or line end
 * without consuming it, and next() decides from that character whether the record goes on.
 */
#include "exchange/csv.h"

#include <algorithm>

namespace ludrix::csv {

void appendField(std::string& out, std::string_view text) {
    // Compared in place: find_first_of would look each character up in the set with a call.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == ';' || c == '\t' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string field(std::string_view text) {
    std::string out;
    appendField(out, text);
    return out;
}

void appendRecord(std::string& out, std::span<const std::string> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        appendField(out, fields[i]);
    }
    out += "\r\n";
}

std::string record(std::span<const std::string> fields) {
    std::string out;
    appendRecord(out, fields);
    return out;
}

FormatError::FormatError(int line, const std::string& reason)
    : std::runtime_error(reason), line_(line) {}

namespace {

// Reads the text record by record, keeping count of the lines.
class Reader {
public:
    Reader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    std::vector<Record> all() {
        std::vector<Record> records;
        while (pos_ < text_.size()) records.push_back(next());
        return records;
    }

private:
    Record next() {
        // The line is taken before any field is read, since a quoted field may move line_ on.
        Record r{line_, {}};
        for (;;) {
            r.fields.push_back(at('"') ? quoted() : plain());
            if (pos_ >= text_.size()) return r;
            if (at(separator_)) {
                // Another field always follows a separator, even at the end of the text: "a,"
                // gives "a" and "".
                ++pos_;
                continue;
            }
            skipLineEnd();
            return r;
        }
    }

    // Up to the next separator or line end; a quote here is not allowed.
    std::string plain() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !at(separator_) && !at('\r') && !at('\n')) {
            if (at('"')) throw FormatError(line_, "a quote inside a field that does not start with one");
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    std::string quoted() {
        // Kept for the error: by the time the text runs out, line_ may have moved past the opening
        // quote.
        const int opened = line_;
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) throw FormatError(opened, "a quoted field that is never closed");
            const char c = text_[pos_++];
            if (c == '"') {
                if (!at('"')) break;
                ++pos_;
            } else if (c == '\n' || (c == '\r' && !at('\n'))) {
                // CR LF counts once, at its LF; the CR before it is passed over here.
                ++line_;
            }
            out += c;
        }
        if (pos_ < text_.size() && !at(separator_) && !at('\r') && !at('\n')) {
            throw FormatError(line_, "text after the closing quote of a field");
        }
        return out;
    }

    void skipLineEnd() {
        if (at('\r')) {
            ++pos_;
            if (at('\n')) ++pos_;
        } else if (at('\n')) {
            ++pos_;
        }
        ++line_;
    }

    // False at the end of the text, so callers may look ahead without checking the bounds first.
    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<Record> parse(std::string_view text, char separator) {
    return Reader(text, separator).all();
}

}  // namespace ludrix::csv
