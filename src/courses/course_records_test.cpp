/*
 * Runs the course table functions against a test league holding three courses, two of them with
 * the same name. Besides the return values the tests look at league.course.buf, since callers go
 * on from the record left there. What was really written is read back through
 * testing::storedRecords.
 */
#include "courses/course_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/test_league.h"

namespace ludrix {
namespace {

class CourseRecords : public ::testing::Test {
protected:
    // Added out of ID order, so that a list in order of insertion (4, 2, 6) would fail the tests
    // that expect 2, 4, 6.
    CourseRecords() {
        db.addCourse(4, "Pines");
        db.addCourse(2, "Lakes");
        db.addCourse(6, "Lakes");  // the same name again, under a higher number
    }
    std::vector<int> storedIds() {
        std::vector<int> ids;
        for (const auto& c : testing::storedRecords(league.course)) ids.push_back(c.ID);
        return ids;
    }
    testing::TestLeague db;
    // Bound to a member of db, so it has to be declared after it.
    db::League& league = db.league;
};

TEST_F(CourseRecords, TheListIsEveryNameInIdOrder) {
    EXPECT_EQ(courseNamesById(league),
              (std::vector<std::string>{db::Text<20>("Lakes").str(), db::Text<20>("Pines").str(),
                                        db::Text<20>("Lakes").str()}));
    EXPECT_EQ(league.course.buf.ID, 6);  // the last course read
}

TEST_F(CourseRecords, ACourseIsFoundByItsNameAllTwentyCharacters) {
    struct Case {
        std::string name;
        bool found;
        int idAfter;  // the course found, else the last read
    };
    const std::vector<Case> cases = {
        {db::Text<20>("Lakes").str(), true, 2},
        {db::Text<20>("Pines").str(), true, 4},
        {"Pines", false, 6},  // typed without its blanks: another name
        {db::Text<20>("pines").str(), false, 6},
        {"", false, 6},
    };
    // The searches run one after another on the same table, so each also shows that the walk
    // starts again from the first course wherever the last one stopped.
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.name + "]");
        EXPECT_EQ(findCourseNamed(league, c.name), c.found);
        EXPECT_EQ(league.course.buf.ID, c.idAfter);
    }
    ASSERT_TRUE(findCourseNamed(league, db::Text<20>("Pines").str()));
    // Reads the current record into the buffer again; an ID of 4 afterwards shows that the table's
    // position, and not just the buffer, is on Pines.
    league.course.retrieve();  // the course found is current
    EXPECT_EQ(league.course.buf.ID, 4);
}

TEST_F(CourseRecords, TheNextIdFollowsTheHighest) {
    EXPECT_EQ(nextCourseId(league), std::optional<int16_t>(7));
    EXPECT_EQ(league.course.buf.ID, 6);
    db.addCourse(32767, "Last");
    EXPECT_EQ(nextCourseId(league), std::nullopt);
    // A second league with no courses, as the fixture's own already has three.
    testing::TestLeague empty;
    EXPECT_EQ(nextCourseId(empty.league), std::optional<int16_t>(1));
}

TEST_F(CourseRecords, AnIdInUseIsNotAddedAgainAndACourseIsDeletedByName) {
    // A fresh buffer with an ID that Pines already has: the insert must be refused although the
    // name is new.
    league.course.buf = db::CourseRecord{};
    league.course.buf.ID = 4;
    league.course.buf.Name = "Dunes";
    EXPECT_FALSE(insertCourse(league));
    league.course.buf.ID = 9;
    // A wrong record type is put in on purpose; insertCourse has to replace it with "C".
    league.course.buf.RcdType = "X";
    EXPECT_TRUE(insertCourse(league));
    EXPECT_EQ(storedIds(), (std::vector<int>{2, 4, 6, 9}));
    EXPECT_EQ(testing::storedRecords(league.course).back().RcdType, "C");

    // Courses 2 and 6 are both called Lakes. The walk in ID order meets 2 first, so 2 goes and 6
    // stays.
    EXPECT_TRUE(deleteCourseNamed(league, db::Text<20>("Lakes").str()));
    // Without its trailing blanks the name matches nothing, although course 6 is still stored as
    // Lakes.
    EXPECT_FALSE(deleteCourseNamed(league, "Lakes"));
    EXPECT_EQ(storedIds(), (std::vector<int>{4, 6, 9}));
}

}  // namespace
}  // namespace ludrix
