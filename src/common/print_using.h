// Formatted-print templates of the report files.
//   "#"  a digit position; "." the decimal point; a number is rounded to the shown
//        decimals and right-aligned; a number too wide is written whole after a "%";
//        a field written with a zero before the point when there is room ("##.##" with
//        .5 gives " 0.50"); "##." prints the number followed by a point.
//   "\ ... \" a text field as wide as the span, both backslashes included: left-aligned,
//        blank-padded or cut.
//   Other characters are copied. Output stops at the first field without a value (the
//   text before it is still written); values left after the last field start the template
//   again from its beginning.
// Rounding is of the exact binary value, a value exactly halfway going to the even digit
// (".125" in "#.##" gives "0.12"). A negative value keeps its minus sign even when it
// rounds to zero. When there is no room for the zero before the point it is left out
// ("#.##" with -.5 gives "-.50"). Throws std::invalid_argument for a text given to a number
// field, a number given to a text field, or values for a template without fields.
// Whole-number values must be passed as double: printUsing("##", {double(team)}).
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ludrix {

using PrintValue = std::variant<double, std::string>;

std::string printUsing(std::string_view tmpl, std::span<const PrintValue> values);
std::string printUsing(std::string_view tmpl, std::initializer_list<PrintValue> values);

// A template read once, for a report that prints it line after line:
// PrintTemplate(t)(values) == printUsing(t, values).
class PrintTemplate {
public:
    explicit PrintTemplate(std::string_view tmpl);
    std::string operator()(std::span<const PrintValue> values) const;
    std::string operator()(std::initializer_list<PrintValue> values) const {
        return (*this)(std::span<const PrintValue>(values.begin(), values.size()));
    }

    struct Field {
        enum class Kind { Literal, Text, Number } kind = Kind::Literal;
        std::string literal;  // Literal: the characters to copy
        int width = 0;        // Text: the whole span; Number: digit places before the point
        bool point = false;   // Number: the field has a decimal point
        int decimals = 0;     // Number: digit places after the point
    };

private:
    std::string text_;  // for the messages of refused values
    std::vector<Field> fields_;
    bool hasField_ = false;
};

// A number with the given decimals, rounded as a number field rounds it, without padding
// and with the zero before the point: fixedDecimals(12.345, 2) == "12.35", (-0.5, 2) ==
// "-0.50", (1234567, 2) == "1234567.00". Not finite: "Inf", "-Inf", "NaN".
std::string fixedDecimals(double v, int decimals);

}  // namespace ludrix
