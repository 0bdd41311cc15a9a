// The runtime's focus moves in progress. On a focus move the old control's LostFocus runs
// while the form already reports the new control; a setFocus on that form inside it only
// changes the move's target. A move on another form inside it (a window shown from it) is
// a move of its own, and the outer move's state is kept across it.
#pragma once

namespace ludrix::ui {

class Control;
class Form;

class FocusState {
public:
    // A move on f now only changes the target of the move whose LostFocus runs.
    bool redirects(const Form& f) const { return lostFocusDepth_ > 0 && lostFocusForm_ == &f; }
    void redirectTo(Control* target) { redirect_ = target; }

    // Runs the LostFocus of a control of f (run()); returns the target a setFocus inside
    // it chose, nullptr for none.
    template <class Run>
    Control* runLostFocus(Form& f, Run&& run) {
        const Outer outer(*this);
        ++lostFocusDepth_;
        redirect_ = nullptr;
        lostFocusForm_ = &f;
        run();
        return redirect_;
    }

    // Counts a move while it runs: GotFocus handlers that bounce the focus back and forth
    // end after a few rounds.
    class Move {
    public:
        explicit Move(FocusState& s) : s_(s) { ++s_.depth_; }
        ~Move() { --s_.depth_; }
        Move(const Move&) = delete;
        Move& operator=(const Move&) = delete;

    private:
        FocusState& s_;
    };
    bool tooDeep() const { return depth_ > 8; }

    // A form or control that goes away is no longer a move's form or target.
    void forget(const Form& f) {
        if (lostFocusForm_ == &f) lostFocusForm_ = nullptr;
    }
    void forget(const Control& c) {
        if (redirect_ == &c) redirect_ = nullptr;
    }

private:
    // The state of the move around a LostFocus, given back when it ends (or throws).
    class Outer {
    public:
        explicit Outer(FocusState& s) : s_(s), redirect_(s.redirect_), form_(s.lostFocusForm_) {}
        ~Outer() {
            --s_.lostFocusDepth_;
            s_.redirect_ = redirect_;
            s_.lostFocusForm_ = form_;
        }
        Outer(const Outer&) = delete;
        Outer& operator=(const Outer&) = delete;

    private:
        FocusState& s_;
        Control* redirect_;
        Form* form_;
    };

    int lostFocusDepth_ = 0;
    Control* redirect_ = nullptr;
    Form* lostFocusForm_ = nullptr;  // the form whose LostFocus runs
    int depth_ = 0;
};

}  // namespace ludrix::ui
