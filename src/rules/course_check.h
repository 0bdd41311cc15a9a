// The checks a course must pass before the courses window adds or changes it.
#pragma once
#include <array>
#include <string_view>

#include "common/names.h"

namespace ludrix {

enum class CourseFault {
    None,
    Name,       // the name sorts before "A"
    Handicaps,  // the nine hole handicaps are not the numbers 1 to 9, each once
};

// The course check: first the name, then the hole handicaps as typed (hole 1 first).
// A handicap box counts for the value v it reads as (numeric value of its text) only when
// 1 <= v <= 9, and then for v rounded half to even; every value 1 to 9 must be counted
// exactly once. Blank, 0, letters and repeats therefore fail.
CourseFault checkCourse(std::string_view name, const std::array<std::string_view, 9>& handicaps);

}  // namespace ludrix
