/*
 * Drives processRounds on the headless harness: answers are queued first, then the boxes shown,
 * the notice line and the backup file are compared with what the run should leave. Each run gets a
 * temporary folder and a league of its own, so the first backup set is number 1 each time.
 */
#include "main_window/process_rounds.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/files.h"
#include "platform/ui/headless.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

// A team without players is what raises the question; the same league is then run once with No and
// once with Yes.
TEST(ProcessRounds, TheDoubleCheckAndMessagesAreMessageBoxes) {
    struct Case {
        int answer;
        std::vector<std::string> texts;
        bool processed;
        std::string notice;
    };
    const Case cases[] = {
        {ui::kNo,
         {" 0 Players on Team 1 Playing This Round.\r\n", "Round Not Processed"},
         false,
         ""},
        {ui::kYes,
         {" 0 Players on Team 1 Playing This Round.\r\n"},
         true,
         "Week processed: 0 matches, 0 rounds; backup set 1.buf; Round.Prt and HandCalc.Prt "
         "written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        testing::TempDir dir;
        testing::LeagueFiles f;
        f.add(testing::makeTeam(1, "Only"));
        ui::Harness h;
        h.answer(c.answer);
        // A refusal brings up a second box, "Round Not Processed", which needs an answer of its
        // own.
        if (!c.processed) h.answer(ui::kOk);
        processRounds(h.rt, f.league);
        // Must stop the test on a mismatch, as the lines below index the dialogs.
        ASSERT_EQ(h.messages(), c.texts);
        EXPECT_EQ(h.dialogs()[0].title, "Round Entry Double Check");
        EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
        if (h.dialogs().size() > 1) {
            EXPECT_EQ(h.dialogs()[1].title, "");
            EXPECT_EQ(h.dialogs()[1].buttons, ui::kOkOnly);
        }
        EXPECT_EQ(files::exists("1.buf"), c.processed);
        EXPECT_EQ(h.rt.notice(), c.notice);
    }
}

// A run that goes ahead says what it did on the notice line, without a key to press.
TEST(ProcessRounds, AProcessedRunSaysWhatItDidOnTheNoticeLine) {
    testing::TempDir dir;
    testing::LeagueFiles f;
    f.add(testing::parFourCourse());
    f.add(testing::makeTeam(1, "Ones"));
    f.add(testing::makeTeam(2, "Twos"));
    // Players 1 and 2 get team 1 + 0 = 1, players 3 and 4 team 1 + 1 = 2.
    for (int id = 1; id <= 4; ++id)
        f.add(testing::makePlayer(id, "P" + std::to_string(id), 1 + (id > 2), 8, 8));
    const std::array<int16_t, 9> fives{5, 5, 5, 5, 5, 5, 5, 5, 5};
    // The rounds pair player 1 with 3 and 2 with 4, hence 2 matches and 4 rounds in the notice.
    f.add(testing::makeRound(1, 1, 1, 3, fives));
    f.add(testing::makeRound(1, 3, 2, 1, fives));
    f.add(testing::makeRound(1, 2, 1, 4, fives));
    f.add(testing::makeRound(1, 4, 2, 2, fives));
    ui::Harness h;
    processRounds(h.rt, f.league);
    EXPECT_TRUE(h.dialogs().empty());
    EXPECT_EQ(h.rt.notice(),
              "Week processed: 2 matches, 4 rounds; backup set 1.buf; Round.Prt and HandCalc.Prt "
              "written");
}

}  // namespace
}  // namespace ludrix
