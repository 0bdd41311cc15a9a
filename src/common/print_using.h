// Formatted-print templates of the report files.
//   "#"  a digit position; "." the decimal point; a number is rounded to the shown
//        decimals and right-aligned; a number too wide is written whole after a "%";
//        a field written with a zero before the point when there is room ("##.##" with
//        .5 gives " 0.50"); "##." prints the number followed by a point.
//   "\ ... \" a text field as wide as the span, both backslashes included: left-aligned,
//        blank-padded or cut.
//   Other characters are copied. Output stops at the first field without a value.
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ludrix {

using PrintValue = std::variant<double, std::string>;

std::string printUsing(std::string_view tmpl, std::span<const PrintValue> values);
std::string printUsing(std::string_view tmpl, std::initializer_list<PrintValue> values);

}  // namespace ludrix
