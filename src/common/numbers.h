// Number conventions shared by every window and report: reading numbers typed by the
// user, rounding, 16-bit fields, and numbers shown as text.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ludrix {

// Numeric value of a text: the number at its start (leading blanks skipped; sign, digits,
// one decimal point, an exponent such as "1E3"), 0 when the text does not start with one.
// "12abc" gives 12, "-.5" gives -0.5, "abc" gives 0.
double val(std::string_view text);

// The value of a text that is a number as a whole, as val reads it, with nothing but
// blanks around it ("12.5 " gives 12.5); nullopt for "", "12abc" or "abc".
std::optional<double> wholeNumber(std::string_view text);

// Rounds to the nearest integer, a value exactly halfway going to the even neighbour.
double roundHalfEven(double v);

// The value rounded half to even when it fits a 16-bit signed field; nullopt otherwise.
std::optional<int16_t> toInt16(double v);

// A value that does not fit its 16-bit field. The message names the field, e.g.
// "Team: 40000 does not fit (-32768 to 32767)".
class FieldOverflow : public std::runtime_error {
public:
    FieldOverflow(std::string_view field, double value);
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// toInt16, or FieldOverflow naming the field when the value does not fit.
int16_t toInt16(double v, std::string_view field);

// Number as text: a leading blank for a value that is not negative, a minus sign
// otherwise; integral values without a point; others in their shortest decimal form of at
// most 16 (double) or 7 (single precision) significant digits, without a zero before the
// point below 1: str(0.5) == " .5", str(-0.8) == "-.8", str(12) == " 12". The plain form
// is used while it needs no more digit positions than the precision (16 or 7): single 1E-7
// is " .0000001", 1E-8 is " 1E-08", 1E+7 is " 1E+07"; beyond that the exponent form
// " 1.5E-07", " 1E+20" (letter E for both precisions, at least two exponent digits).
// The user's locale plays no part in val or str.
std::string str(double v);
std::string str(float v);
std::string str(int v);
std::string str(long long v);

// The list form of a number item in a report: str(v) followed by one blank.
std::string listForm(double v);
std::string listForm(float v);
std::string listForm(int v);

// Format(v, pattern) for the two patterns the program uses: "00000" (at least five
// digits, zero-filled, rounded half to even) and "##0%" (v times 100, rounded, then "%").
// Negative values get a minus sign in front: format(-12, "00000") == "-00012". In general
// a pattern of "0" (always shown) and "#" (shown when needed) digit places, optionally
// ending in "%"; any other pattern throws std::invalid_argument.
std::string format(double v, std::string_view pattern);

}  // namespace ludrix
