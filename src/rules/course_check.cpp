/*
 * Decides whether a course is acceptable by testing its name and then tallying how often each rank
 * from 1 to 9 occurs.
 */
#include "rules/course_check.h"

#include "common/numbers.h"

namespace ludrix {

CourseFault checkCourse(std::string_view name, const std::array<std::string_view, 9>& handicaps) {
    if (sortsBeforeA(name)) return CourseFault::Name;
    std::array<int, 10> count{};
    for (std::string_view box : handicaps) {
        double v = val(box);
        // Testing the range before rounding keeps the index within 1 to 9, inside the ten slots.
        if (v >= 1 && v <= 9) ++count[static_cast<int>(roundHalfEven(v))];
    }
    for (int rank = 1; rank <= 9; ++rank) {
        if (count[rank] != 1) return CourseFault::Handicaps;
    }
    return CourseFault::None;
}

}  // namespace ludrix
