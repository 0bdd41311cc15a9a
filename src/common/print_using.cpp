#include "common/print_using.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace ludrix {

namespace {

using Field = PrintTemplate::Field;

// Reads the template once from left to right. No template is refused here: whatever does not form
// a field becomes literal text.
std::vector<Field> parse(std::string_view t) {
    std::vector<Field> fields;
    // Adjoining ordinary characters are gathered into one literal field.
    auto literal = [&](char c) {
        if (fields.empty() || fields.back().kind != Field::Kind::Literal) fields.emplace_back();
        fields.back().literal += c;
    };
    size_t i = 0;
    while (i < t.size()) {
        char c = t[i];
        if (c == '\\') {
            size_t close = t.find('\\', i + 1);
            // Without a closing partner the backslash is copied as it stands, and the text after
            // it is still searched for fields.
            if (close == std::string_view::npos) {
                literal(c);
                ++i;
                continue;
            }
            Field f;
            f.kind = Field::Kind::Text;
            // Both backslashes count: with the pair at positions 0 and 3 the width is 4.
            f.width = static_cast<int>(close - i + 1);
            fields.push_back(f);
            i = close + 1;
        } else if (c == '#' || (c == '.' && i + 1 < t.size() && t[i + 1] == '#')) {
            // A point opens a number field only directly before "#", so the full stop of a
            // sentence stays literal. In ".##" the width before the point is 0.
            Field f;
            f.kind = Field::Kind::Number;
            while (i < t.size() && t[i] == '#') ++f.width, ++i;
            if (i < t.size() && t[i] == '.') {
                f.point = true;
                ++i;
                while (i < t.size() && t[i] == '#') ++f.decimals, ++i;
            }
            fields.push_back(f);
        } else {
            literal(c);
            ++i;
        }
    }
    return fields;
}

// A double times 10^3 or less is exact in a long double of 64 bits or more, so rounding
// that product rounds the exact binary value.
static_assert(std::numeric_limits<long double>::digits >= 64);

// The magnitude with the given decimals, rounded from the exact binary value with a value
// exactly halfway going to the even digit, the program's rounding rule (as printf rounds).
// Up to three decimals the scaled value is rounded as an integer; to_chars does the rest.
std::string magnitudeDigits(double v, int decimals) {
    char buf[400];
    const double a = std::fabs(v);
    if (decimals <= 3 && a < 1e15) {
        static constexpr long long kScale[] = {1, 10, 100, 1000};
        const long double exact = static_cast<long double>(a) * kScale[decimals];
        auto scaled = static_cast<long long>(exact);  // cut; then rounded, halves to even
        const long double rest = exact - static_cast<long double>(scaled);
        if (rest > 0.5L || (rest == 0.5L && scaled % 2 != 0)) ++scaled;
        char* end = std::to_chars(buf, buf + 32, scaled / kScale[decimals]).ptr;
        if (decimals > 0) {
            *end++ = '.';
            long long fraction = scaled % kScale[decimals];
            for (int d = decimals - 1; d >= 0; --d, fraction /= 10) end[d] = '0' + fraction % 10;
            end += decimals;
        }
        return std::string(buf, end);
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

std::string number(const Field& f, double v) {
    int width = f.width + (f.point ? 1 : 0) + f.decimals;
    std::string digits = magnitudeDigits(v, f.decimals);
    // The sign comes from the value and not from the rounded digits, so -0.001 with two decimals
    // is "-0.00"; negative zero itself gets none.
    std::string sign = std::signbit(v) && v != 0 ? "-" : "";
    std::string whole = sign + digits + (f.point && f.decimals == 0 ? "." : "");
    if (static_cast<int>(whole.size()) <= width) {
        return std::string(width - whole.size(), ' ') + whole;
    }
    // No room for the zero before the point: drop it before giving up.
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') {
        // For -.5 in "#.##" the width is 4: "-0.50" is one too long and "-.50" fits. Only one
        // character is dropped, so a shorter form that fits fills the field exactly and needs no
        // padding.
        std::string shorter = sign + digits.substr(1);
        if (static_cast<int>(shorter.size()) <= width) return shorter;
        return "%" + shorter;
    }
    return "%" + whole;
}

std::string text(const Field& f, const std::string& s) {
    // The cut comes first, then blanks fill up to the width; both count bytes.
    std::string out = s.substr(0, f.width);
    out.resize(f.width, ' ');
    return out;
}

}  // namespace

PrintTemplate::PrintTemplate(std::string_view tmpl) : text_(tmpl), fields_(parse(tmpl)) {
    for (const Field& f : fields_) hasField_ |= f.kind != Field::Kind::Literal;
}

std::string PrintTemplate::operator()(std::span<const PrintValue> values) const {
    if (!hasField_ && !values.empty()) {
        throw std::invalid_argument("template without fields given values: " + text_);
    }
    std::string out;
    size_t next = 0;
    // Values left over after the last field start the template again from its beginning.
    do {
        for (const Field& f : fields_) {
            if (f.kind == Field::Kind::Literal) {
                out += f.literal;
                continue;
            }
            if (next == values.size()) return out;
            const PrintValue& v = values[next++];
            if (f.kind == Field::Kind::Number) {
                if (!std::holds_alternative<double>(v)) {
                    throw std::invalid_argument("text given to a number field of: " + text_);
                }
                out += number(f, std::get<double>(v));
            } else {
                if (!std::holds_alternative<std::string>(v)) {
                    throw std::invalid_argument("number given to a text field of: " + text_);
                }
                out += text(f, std::get<std::string>(v));
            }
        }
    } while (next < values.size());
    return out;
}

std::string printUsing(std::string_view tmpl, std::span<const PrintValue> values) {
    return PrintTemplate(tmpl)(values);
}

std::string fixedDecimals(double v, int decimals) {
    // printf would write these in lower case, so they are spelled out here.
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
    return (std::signbit(v) && v != 0 ? "-" : "") + magnitudeDigits(v, decimals);
}

// The span only refers to the list's elements, which outlive the call; the returned string holds
// its own copy.
std::string printUsing(std::string_view tmpl, std::initializer_list<PrintValue> values) {
    return printUsing(tmpl, std::span<const PrintValue>(values.begin(), values.size()));
}

}  // namespace ludrix
