// The notice line: shown on the bottom row over the windows, below message boxes, until the
// user's next key, paste or mouse press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/headless.h"

namespace ludrix::ui {
namespace {

// A window reaching the bottom row, with a button that says what it did.
class Window : public Form {
public:
    explicit Window(Runtime& rt) : Form(rt, "frmW", "W", 10, 0, 15, 80) {
        cmdSave.setCaption("&Save");
        cmdSave.onClick = [this] { runtime().notify("Player Adams Bob updated"); };
        cmdTwice.setCaption("&Twice");
        cmdTwice.onClick = [this] {
            runtime().notify("Adams Bob plays for team 3");
            runtime().notify("Match added");
        };
        cmdAsk.setCaption("&Ask");
        cmdAsk.onClick = [this] {
            runtime().notify("Course Pine added");
            runtime().msgBox("Sure?");
        };
    }
    TextBox& txt = add<TextBox>("txt", 1, 1, 1, 20);
    CommandButton& cmdSave = add<CommandButton>("cmdSave", 3, 1, 3, 12);
    CommandButton& cmdTwice = add<CommandButton>("cmdTwice", 3, 20, 3, 12);
    CommandButton& cmdAsk = add<CommandButton>("cmdAsk", 3, 40, 3, 12);
};

class NoticeLineTest : public ::testing::Test {
protected:
    NoticeLineTest() {
        w.show();
        h.runUntilIdle();
    }
    std::string bottom() { return h.screenRow(24); }
    Harness h;  // 25 rows
    Window w{h.rt};
};

TEST_F(NoticeLineTest, ACommandsNoticeShowsOnTheBottomRowInTheMenuColours) {
    const std::string before = bottom();
    h.alt('S');
    h.runUntilIdle();
    EXPECT_EQ(h.rt.notice(), "Player Adams Bob updated");
    EXPECT_EQ(bottom(), " Player Adams Bob updated" + std::string(80 - 25, ' '))
        << "over the window's bottom border";
    EXPECT_NE(bottom(), before);
    const auto& s = Runtime::initialSettings();
    for (const int col : {0, 5, 79}) {
        EXPECT_EQ(h.backend.cell(24, col).fg, s[setting::MenuFore]) << col;
        EXPECT_EQ(h.backend.cell(24, col).bg, s[setting::MenuBack]) << col;
    }
    EXPECT_TRUE(h.dialogs().empty()) << "no key is asked for";

    h.type("x");  // the next key takes it away and the window shows again
    h.runUntilIdle();
    EXPECT_EQ(h.rt.notice(), "");
    EXPECT_EQ(bottom(), before);
}

// What counts as the user's next step.
TEST_F(NoticeLineTest, GoneAtTheNextKeyPasteOrPressButNotAtAReleaseOrResize) {
    struct Case {
        const char* what;
        Input in;
        bool clears;
    };
    const MouseInput press{MouseInput::Action::Press, 11, 5, 1, 0, 1};
    MouseInput release = press;
    release.action = MouseInput::Action::Release;
    const Case cases[] = {
        {"a typed letter", KeyInput{'X', 'x', 0}, true},
        {"an arrow key", KeyInput{key::Left, 0, 0}, true},
        {"a paste", PasteInput{"abc"}, true},
        {"a mouse press", press, true},
        {"a mouse release", release, false},
        {"a resize", ResizeInput{25, 80}, false},
    };
    for (const Case& c : cases) {
        h.rt.notify("Team 3 Eagles added");
        h.backend.push(c.in);
        h.runUntilIdle();
        EXPECT_EQ(h.rt.notice().empty(), c.clears) << c.what;
        h.type("x");
        h.runUntilIdle();
    }
}

TEST_F(NoticeLineTest, TwoNoticesOfOneKeyAreJoined) {
    h.alt('T');
    h.runUntilIdle();
    EXPECT_EQ(h.rt.notice(), "Adams Bob plays for team 3; Match added");
    EXPECT_EQ(bottom().substr(0, 41), " Adams Bob plays for team 3; Match added ");
    h.alt('S');  // a later key starts afresh
    h.runUntilIdle();
    EXPECT_EQ(h.rt.notice(), "Player Adams Bob updated");
}

// A long piece of work shows where it is: each line takes the place of the one before,
// drawn at once by a refresh inside the event.
TEST_F(NoticeLineTest, AProgressLineReplacesTheNoticeBeforeIt) {
    std::vector<std::string> shown;
    w.cmdSave.onClick = [&] {
        h.rt.notify("Match added");
        for (const char* line : {"Replaying week 1 of 2...", "Replaying week 2 of 2..."}) {
            h.rt.replaceNotice(line);
            h.rt.refresh();
            shown.push_back(bottom().substr(0, 25));
        }
    };
    h.alt('S');
    h.runUntilIdle();
    EXPECT_EQ(shown,
              (std::vector<std::string>{" Replaying week 1 of 2...", " Replaying week 2 of 2..."}));
    h.rt.replaceNotice("");
    h.runUntilIdle();
    EXPECT_EQ(h.rt.notice(), "");
    EXPECT_EQ(bottom().find("Replaying"), std::string::npos);
}

TEST_F(NoticeLineTest, TheKeyThatAnswersAMessageBoxAfterItTakesItAway) {
    h.alt('A');
    h.answer(kOk);
    h.runUntilIdle();
    ASSERT_EQ(h.messages(), std::vector<std::string>{"Sure?"});
    EXPECT_EQ(h.rt.notice(), "");
}

TEST_F(NoticeLineTest, ALongNoticeIsCutAtTheRightEdge) {
    h.rt.notify(std::string(100, 'N'));
    h.rt.refresh();
    EXPECT_EQ(bottom(), " " + std::string(78, 'N') + " ");
}

}  // namespace
}  // namespace ludrix::ui
