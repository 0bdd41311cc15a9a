/*
 * Works straight on the league's shared Course table: the lookups move through its records and
 * leave the last one read in the buffer, and the writes act on that buffer or on the current
 * record. So deleteCourseNamed depends on findCourseNamed having just run, and insertCourse on a
 * caller that has filled the buffer, ID included.
 */
#include "courses/course_records.h"

#include <limits>

namespace ludrix {

std::vector<std::string> courseNamesById(db::League& league) {
    std::vector<std::string> names;
    for (const db::CourseRecord& course : league.course.records("IdIndex")) {
        names.push_back(course.Name.str());
    }
    return names;
}

bool findCourseNamed(db::League& league, std::string_view name) {
    for (const db::CourseRecord& course : league.course.records("IdIndex")) {
        // The program's own comparison: the padded 20 characters count exactly.
        if (course.Name.view() == name) return true;
    }
    return false;
}

std::optional<int16_t> nextCourseId(db::League& league) {
    auto& course = league.course;
    course.setIndex("IdIndex");
    course.moveLast();
    if (course.eof() || course.bof()) return 1;
    course.retrieve();
    // Tested before the addition, as 32767 + 1 does not fit the int16_t returned.
    if (course.buf.ID == std::numeric_limits<int16_t>::max()) return std::nullopt;
    return static_cast<int16_t>(course.buf.ID + 1);
}

bool insertCourse(db::League& league) {
    auto& course = league.course;
    course.setIndex("IdIndex");
    course.seekEqual({static_cast<long long>(course.buf.ID)});
    // Not being at the end means the seek found a course with this ID.
    if (!course.eof()) return false;
    course.buf.RcdType = "C";
    course.insert();
    return true;
}

bool deleteCourseNamed(db::League& league, std::string_view name) {
    if (!findCourseNamed(league, name)) return false;
    // remove() acts on the current course, which the search has just set.
    league.course.remove();
    return true;
}

}  // namespace ludrix
