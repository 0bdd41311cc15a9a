#include "exchange/sheet_text.h"

#include <array>
#include <cctype>

#include "common/cp437.h"

namespace ludrix {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kHowToSave = ": save it as CSV UTF-8, comma separated";

// Windows-1252 0x80-0x9F; the five bytes it leaves undefined are taken as the C1 controls
// of the same value, which no field accepts.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string fromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        cp437::appendUtf8(out, b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : char32_t(b));
    }
    return out;
}

// UTF-16 after its byte-order mark; false when it is cut or holds a lone surrogate.
bool fromUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
    if (bytes.size() % 2 != 0) return false;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t u = unit(i);
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return false;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        cp437::appendUtf8(out, u);
    }
    return true;
}

SheetText refused(std::string what) {
    SheetText t;
    t.refusal = "the file " + what + std::string(kHowToSave);
    return t;
}

// What the file holds when it is no text at all, "" when it may be text.
std::string notText(std::string_view bytes) {
    if (bytes.starts_with("PK\x03\x04")) return "is a spreadsheet workbook (.xlsx or .ods)";
    if (bytes.starts_with("\xD0\xCF\x11\xE0"))
        return "is a workbook of an older spreadsheet (.xls)";
    if (bytes.find('\0') != std::string_view::npos)
        return "holds NUL bytes: it is no text, or UTF-16 text without its byte-order mark";
    return "";
}

// The mark that a first line without a comma, semicolon or tab has between its column
// names ('|', ':', '/' ...): 0 when there is none, and the line is one column. Marks that
// a name may hold (a quote, a dash, a point) and blanks are no separators.
char otherSeparator(std::string_view header) {
    for (const char c : header) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::ispunct(u) && std::string_view("\"_-.'()&").find(c) == npos) return c;
    }
    return 0;
}

}  // namespace

std::string SheetText::readAs() const {
    if (!refusal.empty() || (encoding == "UTF-8" && separator == ',')) return "";
    const char* by = separator == ';' ? "semicolons" : separator == '\t' ? "tabs" : "commas";
    return "the file was read as " + encoding + " text, separated by " + by;
}

SheetText readSheetText(std::string_view bytes) {
    SheetText t;
    const bool littleEndian = bytes.starts_with("\xFF\xFE"),
               bigEndian = bytes.starts_with("\xFE\xFF");
    if (littleEndian || bigEndian) {
        t.encoding = "UTF-16";
        if (!fromUtf16(bytes.substr(2), bigEndian, t.utf8))
            return refused("is UTF-16 text that is cut short or damaged");
    } else if (const std::string what = notText(bytes); !what.empty()) {
        return refused(what);
    } else if (cp437::isValidUtf8(bytes)) {
        t.encoding = "UTF-8";
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        t.utf8 = std::string(bytes);
    } else {
        t.encoding = "Windows-1252";
        t.utf8 = fromWindows1252(bytes);
    }
    if (t.encoding == "UTF-16" && t.utf8.find('\0') != std::string::npos)
        return refused("holds NUL characters: it is no text");
    const std::string_view header =
        std::string_view(t.utf8).substr(0, t.utf8.find_first_of("\r\n"));
    if (header.find(',') != std::string_view::npos) {
        t.separator = ',';
    } else if (header.find(';') != std::string_view::npos) {
        t.separator = ';';
    } else if (header.find('\t') != std::string_view::npos) {
        t.separator = '\t';
    } else if (const char mark = otherSeparator(header); mark != 0) {
        return refused(std::string("is separated by '") + mark + "'");
    }
    return t;
}

SheetRecords readSheetRecords(std::string_view bytes) {
    SheetRecords out;
    const SheetText text = readSheetText(bytes);
    if (!text.refusal.empty()) {
        out.refusal = "Line 1: " + text.refusal;  // seen in its first line
        return out;
    }
    out.readAs = text.readAs();
    out.separator = text.separator;
    try {
        out.records = csv::parse(text.utf8, text.separator);
    } catch (const csv::FormatError& e) {
        out.refusal = "Line " + std::to_string(e.line()) + ": " + e.what();
    }
    return out;
}

}  // namespace ludrix
