#include "common/progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace ludrix {
namespace {

// A part of a run tells where it starts, then once for each twentieth done, ending at its
// end however many items it has.
TEST(ProgressCount, TellsEachTwentiethOfItsPartOnce) {
    struct Case {
        long long total;
        int from, to;
        std::vector<int> told;
    };
    const Case cases[] = {
        {1, 0, 100, {0, 100}},
        {0, 0, 100, {0}},  // nothing to go through: only the start
        {4, 0, 80, {0, 20, 40, 60, 80}},
        {40, 50, 100, {50, 52, 55, 57, 60, 62, 65, 67, 70, 72, 75,
                       77, 80, 82, 85, 87, 90, 92, 95, 97, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        std::vector<int> told;
        const Progress p = [&](int percent) { told.push_back(percent); };
        ProgressCount count(p, c.total, c.from, c.to);
        for (long long i = 0; i < c.total; ++i) count.add();
        count.add();  // one more than it has: nothing past its end
        EXPECT_EQ(told, c.told);
    }
    std::vector<int> told;
    const Progress p = [&](int percent) { told.push_back(percent); };
    ProgressCount many(p, 100000);
    for (int i = 0; i < 100000; ++i) many.add();
    EXPECT_EQ(told.size(), 21u);
    EXPECT_EQ(told.back(), 100);
    ProgressCount silent(Progress{}, 10);
    silent.add(10);  // an empty Progress is told nothing
}

// A part of a run tells its own 0 to 100 within its span of the run; without a Progress
// it is none.
TEST(ProgressPart, TellsItsPercentWithinItsSpan) {
    std::vector<int> told;
    const Progress part = progressPart([&](int percent) { told.push_back(percent); }, 20, 70);
    for (int percent : {0, 10, 50, 99, 100}) part(percent);
    EXPECT_EQ(told, (std::vector<int>{20, 25, 45, 69, 70}));
    EXPECT_FALSE(progressPart(Progress{}, 0, 80));
}

}  // namespace
}  // namespace ludrix
