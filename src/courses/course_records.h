// The courses window's work on the shared tables, without any window: the course list,
// the lookup by name, the next course number and the writes. Each selects IdIndex just
// before it seeks or walks, as the tables are shared; each leaves the Course buffer as
// said, since the window goes on from it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/league.h"

namespace ludrix {

// Every course's Name (all 20 characters) in ID order. The Course buffer then holds the
// last course.
std::vector<std::string> courseNamesById(db::League& league);
// Walks every course in ID order for the first whose stored 20-character Name equals the
// name exactly (trailing blanks and letter case count). Found: that course is current and
// in the Course buffer; not found, the buffer holds the last course read.
bool findCourseNamed(db::League& league, std::string_view name);
// The number for a new course: the highest + 1 (the Course buffer then holds that
// highest-numbered course), or 1 when there is none. nullopt when the highest is
// already the largest there can be (32767).
std::optional<int16_t> nextCourseId(db::League& league);
// Adds the Course buffer as a course record (RcdType "C") unless a course has its ID;
// false then, and nothing is written.
bool insertCourse(db::League& league);
// Deletes the course found by findCourseNamed; false when there is none.
bool deleteCourseNamed(db::League& league, std::string_view name);

}  // namespace ludrix
