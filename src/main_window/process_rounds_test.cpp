/*
 * Runs processRounds on a league with one team and no players, which forces the double check, and
 * compares the message boxes and the resulting file for both answers.
 */
#include "main_window/process_rounds.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "platform/ui/headless.h"
#include "testing/processing_fixture.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

TEST(ProcessRounds, TheDoubleCheckAndMessagesAreMessageBoxes) {
    struct Case {
        int answer;
        std::vector<std::string> texts;
        bool processed;
    };
    // After No a second box says that nothing was processed; after Yes the question is the only
    // box.
    const Case cases[] = {
        {ui::kNo, {" 0 Players on Team 1 Playing This Round.\r\n", "Round Not Processed"}, false},
        {ui::kYes, {" 0 Players on Team 1 Playing This Round.\r\n"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        testing::TempDir dir;
        testing::LeagueFiles f;
        f.add(testing::makeTeam(1, "Only"));
        ui::Harness h;
        h.answer(c.answer);
        // Only the refused run shows that second box, so only it gets an OK.
        if (!c.processed) h.answer(ui::kOk);
        processRounds(h.rt, f.league);
        ASSERT_EQ(h.messages(), c.texts);
        EXPECT_EQ(h.dialogs()[0].title, "Round Entry Double Check");
        EXPECT_EQ(h.dialogs()[0].buttons, ui::kYesNo | ui::kDefaultButton2);
        if (h.dialogs().size() > 1) {
            EXPECT_EQ(h.dialogs()[1].title, "");
            EXPECT_EQ(h.dialogs()[1].buttons, ui::kOkOnly);
        }
        // The file 1.buf must exist exactly when the run went through.
        EXPECT_EQ(files::exists("1.buf"), c.processed);
    }
}

}  // namespace
}  // namespace ludrix
