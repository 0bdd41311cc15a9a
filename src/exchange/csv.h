// Comma-separated values as spreadsheets write and read them (RFC 4180): fields separated
// by commas, records ended by CR LF; a field holding a comma, a quote, a CR or an LF is
// put in quotes, with each quote inside doubled. A field holding a semicolon or a tab is
// quoted too, so that a spreadsheet that splits at those by default keeps the columns.
#pragma once
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ludrix::csv {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One field as written: quoted only where needed. field("Smith, Jo") == "\"Smith, Jo\"".
std::string field(std::string_view text);

// The fields joined by commas, then CR LF.
std::string record(std::span<const std::string> fields);

// The same, appended to `out` (a file being built record by record).
void appendField(std::string& out, std::string_view text);
void appendRecord(std::string& out, std::span<const std::string> fields);

// A record read back, with the line of the file on which it starts (from 1).
struct Record {
    int line = 0;
    std::vector<std::string> fields;
};

// A text that is not well-formed CSV: a quote inside an unquoted field, text after a
// closing quote, or a quoted field that never ends. what() names the reason; line() is
// the line on which the fault lies.
class FormatError : public std::runtime_error {
public:
    FormatError(int line, const std::string& reason);
    int line() const { return line_; }

private:
    int line_;
};

// Reads every record of the text, its fields separated by `separator` (a comma, or the
// semicolon or tab of other spreadsheet files). Records may end with CR LF, LF or a lone
// CR; inside quotes every character, line ends included, belongs to the field. An empty
// line is a record with one empty field; the line end after the last record is optional.
// The bytes are taken as they are (no decoding, no byte-order mark removed). Throws
// FormatError.
std::vector<Record> parse(std::string_view text, char separator = ',');

}  // namespace ludrix::csv
