#include "common/numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ludrix {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// strtod in the "C" locale, so that a user locale with a decimal comma changes nothing.
double parseC(const std::string& text) {
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text.c_str(), nullptr, c);
}

}  // namespace

namespace {

// The number at the start of the text as val reads it: its characters in the C form
// strtod takes, and where it ends in the text; no digits means no number.
struct Scanned {
    std::string number;
    size_t end = 0;
    size_t digits = 0;
};

Scanned scanNumber(std::string_view text) {
    Scanned s;
    size_t& i = s.end;
    std::string& number = s.number;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    while (i < text.size() && isDigit(text[i])) number += text[i++], ++s.digits;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) number += text[i++], ++s.digits;
    }
    if (s.digits == 0) return s;
    // An exponent counts only when digits follow it ("1E" is 1); D is the double-precision
    // exponent letter.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) exponent += text[j++];
            number += exponent;
            i = j;
        }
    }
    return s;
}

}  // namespace

double val(std::string_view text) {
    const Scanned s = scanNumber(text);
    return s.digits == 0 ? 0 : parseC(s.number);
}

std::optional<double> wholeNumber(std::string_view text) {
    const Scanned s = scanNumber(text);
    if (s.digits == 0) return std::nullopt;
    size_t i = s.end;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i != text.size()) return std::nullopt;
    return parseC(s.number);
}

double roundHalfEven(double v) {
    return std::nearbyint(v);
}

std::optional<int16_t> toInt16(double v) {
    double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;  // also refuses NaN
    return static_cast<int16_t>(r);
}

namespace {

std::string overflowMessage(std::string_view field, double value) {
    std::string shown = str(value);
    if (!shown.empty() && shown[0] == ' ') shown.erase(0, 1);
    return std::string(field) + ": " + shown + " does not fit (-32768 to 32767)";
}

}  // namespace

FieldOverflow::FieldOverflow(std::string_view field, double value)
    : std::runtime_error(overflowMessage(field, value)), field_(field) {}

int16_t toInt16(double v, std::string_view field) {
    auto r = toInt16(v);
    if (!r) throw FieldOverflow(field, v);
    return *r;
}

namespace {

// Significant digits and decimal exponent of a finite, non-zero magnitude:
// value = 0.d1d2...dn * 10^exponent, no trailing zeros in the digits. Kept in place: a
// report shows thousands of numbers.
struct Decimal {
    char digits[40];
    int count = 0;
    int exponent = 0;
};

// Parses the scientific form "d.ddde+XX" written by to_chars.
Decimal fromScientific(const char* first, const char* last) {
    Decimal d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.' && d.count < static_cast<int>(sizeof d.digits)) d.digits[d.count++] = *p;
    }
    int e = 0;
    if (p != last) std::from_chars(p + (p[1] == '+' ? 2 : 1), last, e);
    d.exponent = e + 1;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

// The shortest digits rounded to `precision` of them (fewer than they are), when that is
// the value rounded so: false when the digits dropped are exactly one half, as the value
// may lie on either side of them. The shortest digits are the value rounded to as many
// digits as they are, so any other case rounds the same way the value does.
bool roundDigits(Decimal& d, int precision) {
    const std::string_view dropped(d.digits + precision, static_cast<std::size_t>(d.count - precision));
    if (dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string_view::npos) {
        return false;
    }
    d.count = precision;
    if (dropped[0] >= '5') {
        int i = precision - 1;
        while (i >= 0 && d.digits[i] == '9') --i;
        if (i < 0) {  // 99...9 up to 10...0
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
            return true;
        }
        ++d.digits[i];
        d.count = i + 1;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return true;
}

// The shortest digits that read back as the same value, when there are at most
// `precision` of them; otherwise the value rounded to `precision` digits, unless that
// rounds past the greatest value of the type (1.797693134862316E+308 would read back as
// infinity): such a number keeps the digits that read back as itself.
template <typename T>
Decimal shortestDigits(T magnitude, int precision) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    Decimal d = fromScientific(buf, res.ptr);
    if (d.count <= precision) return d;
    // Only a number in the type's top decade can round past its greatest value.
    const bool topDecade = magnitude > std::numeric_limits<T>::max() / 10;
    // Rounded from the digits at hand where that is exact (a report or an export shows
    // thousands of numbers), else by a second conversion.
    if (Decimal rounded = d; !topDecade && roundDigits(rounded, precision)) return rounded;
    char cut[64];
    const auto cutEnd = std::to_chars(cut, cut + sizeof cut, magnitude,
                                      std::chars_format::scientific, precision - 1);
    if (topDecade) {
        T back{};
        const auto read = std::from_chars(cut, cutEnd.ptr, back, std::chars_format::scientific);
        if (read.ec == std::errc::result_out_of_range || !std::isfinite(back)) return d;
    }
    return fromScientific(cut, cutEnd.ptr);
}

// The classic rule: the plain form when it needs no more digit positions than the
// precision holds (1E-7 in single precision is ".0000001", 1E-8 is "1E-08"; a whole number
// of more than 7 or 16 digits goes to the exponent form), the exponent form otherwise.
// Appended to `out`.
void layout(const Decimal& d, int precision, std::string& out) {
    const int n = d.count, e = d.exponent;
    const std::string_view digits(d.digits, static_cast<std::size_t>(n));
    const bool plain = e >= n ? e <= precision : (e > 0 || n - e <= precision);
    if (plain) {
        if (e <= 0) {
            out += '.';
            out.append(static_cast<std::size_t>(-e), '0');
            out += digits;
        } else if (e >= n) {
            out += digits;
            out.append(static_cast<std::size_t>(e - n), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(e));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(e));
        }
        return;
    }
    out += digits[0];
    if (n > 1) {
        out += '.';
        out += digits.substr(1);
    }
    const int x = e - 1;
    out += x < 0 ? "E-" : "E+";
    if (std::abs(x) < 10) out += '0';
    out += std::to_string(std::abs(x));
}

// A whole number below 10^precision (and below 2^53, where every whole number is a value
// of its own) reads back from its digits alone: the general rule gives them unchanged.
template <typename T>
bool plainWhole(T magnitude, int precision) {
    static constexpr double kPowersOfTen[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double limit = kPowersOfTen[std::clamp(precision, 0, 15)];
    return magnitude < limit && magnitude == std::trunc(magnitude);
}

template <typename T>
std::string numberText(T v, int precision) {
    std::string out(1, std::signbit(v) && v != 0 ? '-' : ' ');
    if (std::isnan(v)) return " NaN";
    if (std::isinf(v)) return out + "Inf";
    if (v == 0) return " 0";
    const T magnitude = std::fabs(v);
    if (plainWhole(magnitude, precision)) {
        char buf[24];
        out.append(buf,
                   std::to_chars(buf, buf + sizeof buf, static_cast<long long>(magnitude)).ptr);
        return out;
    }
    layout(shortestDigits(magnitude, precision), precision, out);
    return out;
}

}  // namespace

std::string str(double v) {
    return numberText(v, 16);
}
std::string str(float v) {
    return numberText(v, 7);
}
std::string str(int v) {
    return str(static_cast<long long>(v));
}
std::string str(long long v) {
    return v < 0 ? std::to_string(v) : " " + std::to_string(v);
}

std::string listForm(double v) {
    return str(v) + " ";
}
std::string listForm(float v) {
    return str(v) + " ";
}
std::string listForm(int v) {
    return str(v) + " ";
}

std::string format(double v, std::string_view pattern) {
    // Patterns made of digit places ("0" always shown, "#" only when needed), optionally
    // ending in "%" (the value is then a share, shown times 100).
    bool percent = !pattern.empty() && pattern.back() == '%';
    std::string_view places = percent ? pattern.substr(0, pattern.size() - 1) : pattern;
    if (places.empty() || places.find_first_not_of("#0") != std::string_view::npos) {
        throw std::invalid_argument("format pattern not supported: " + std::string(pattern));
    }
    size_t minDigits = 0;
    for (char c : places) minDigits += c == '0';
    double r = roundHalfEven(percent ? v * 100 : v);
    if (!std::isfinite(r)) return str(r);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
    std::string digits = buf;
    if (digits == "0" && minDigits == 0) digits.clear();
    if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return (r < 0 ? "-" : "") + digits + (percent ? "%" : "");
}

}  // namespace ludrix
