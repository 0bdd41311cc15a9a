// The state of focus moves in progress, without a focus move: a redirect inside a
// LostFocus, nested LostFocus runs on other forms, and the state given back on a throw.
#include "platform/ui/focus_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/headless.h"

namespace ludrix::ui {
namespace {

// Checks the bookkeeping of nested focus moves on a FocusState that the fixture owns, apart from
// the one the runtime uses in moveFocus(). Two small forms serve as move targets; the lambdas
// passed to runLostFocus() play the LostFocus handlers and call redirects(), redirectTo() and
// forget() from inside, while the checks after each run look at what was given back.
class Two : public Form {
public:
    Two(Runtime& rt, std::string name) : Form(rt, std::move(name), "Two", 1, 1, 8, 30) {}
    TextBox& a = add<TextBox>("a", 1, 1, 1, 10);
    TextBox& b = add<TextBox>("b", 2, 1, 1, 10);
};

class FocusStateTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    // The forms must be declared after the runtime, because ~Form still calls into it.
    Runtime rt{backend};
    Two one{rt, "one"}, other{rt, "other"};
    FocusState s;
};

TEST_F(FocusStateTest, ASetFocusOnTheSameFormInsideLostFocusIsTheNewTarget) {
    EXPECT_FALSE(s.redirects(one));
    Control* chosen = s.runLostFocus(one, [&] {
        EXPECT_TRUE(s.redirects(one));
        EXPECT_FALSE(s.redirects(other));
        s.redirectTo(&one.b);
    });
    EXPECT_EQ(chosen, &one.b);
    EXPECT_FALSE(s.redirects(one));
    // The target from the first run does not leak into this one: runLostFocus() clears it before
    // the handler runs.
    EXPECT_EQ(s.runLostFocus(one, [] {}), nullptr);  // no setFocus: no new target
}

TEST_F(FocusStateTest, AnInnerLostFocusOnAnotherFormKeepsTheOuterMove) {
    Control* inner = nullptr;
    Control* outer = s.runLostFocus(one, [&] {
        s.redirectTo(&one.a);
        inner = s.runLostFocus(other, [&] {
            EXPECT_TRUE(s.redirects(other));
            EXPECT_FALSE(s.redirects(one));
            s.redirectTo(&other.b);
        });
        EXPECT_TRUE(s.redirects(one));
    });
    EXPECT_EQ(inner, &other.b);
    EXPECT_EQ(outer, &one.a);
}

TEST_F(FocusStateTest, AThrowingLostFocusGivesTheStateBack) {
    s.runLostFocus(one, [&] {
        s.redirectTo(&one.a);
        // Unwinding runs the destructor of Outer, which takes the depth from 2 back to 1 and makes
        // one the current form again.
        EXPECT_THROW(s.runLostFocus(other, [] { throw std::runtime_error("x"); }),
                     std::runtime_error);
        EXPECT_TRUE(s.redirects(one));
        EXPECT_FALSE(s.redirects(other));
    });
    EXPECT_FALSE(s.redirects(one));
}

TEST_F(FocusStateTest, AForgottenTargetOrFormIsNoLongerUsed) {
    EXPECT_EQ(s.runLostFocus(one,
                             [&] {
                                 s.redirectTo(&one.b);
                                 s.forget(one.b);
                             }),
              nullptr);
    s.runLostFocus(one, [&] {
        s.forget(one);
        EXPECT_FALSE(s.redirects(one));
    });
}

TEST_F(FocusStateTest, MovesNestedTooDeepStop) {
    // A Move can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<FocusState::Move>> moves;
    // The depth is 0 to 8 at the checks and 9 after the loop, the first value above the limit of
    // 8.
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(s.tooDeep()) << i;
        moves.push_back(std::make_unique<FocusState::Move>(s));
    }
    EXPECT_TRUE(s.tooDeep());
    moves.pop_back();
    EXPECT_FALSE(s.tooDeep());
}

}  // namespace
}  // namespace ludrix::ui
