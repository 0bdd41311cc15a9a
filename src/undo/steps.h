// Steps: the changes made through a window or a command, kept in ludrix.mdb so that each
// can be taken back (Undo) and made again (Redo), newest first.
//
// A step holds the caption the user knows it by ("Delete player Adams Bob") and, for every
// record the change wrote, the record's bytes before and after (none before an insert,
// none after a delete). The steps live in tables of their own beside the record tables
// (Step and StepRecord, never part of a backup set), written in the change's own
// transaction, so a step is kept exactly when its change is, through a restart or a kill.
//
// Undo puts back the records of the newest step not undone, Redo makes the oldest undone
// step again; each is one transaction that first finds every record as the step left it
// (else it is refused, changing nothing: the records were changed since by something that
// is not a step, such as another program). A new step drops the undone ones, which could
// have been redone, and the oldest beyond kStepsKept. A processing run, a restore, a new
// season and the correction of a past week start afresh with clearSteps.
#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "database/league.h"
#include "platform/store.h"

namespace ludrix::undo {

inline constexpr int kStepsKept = 200;

// One step being taken: from its beginning every record the league's tables write is noted;
// commit() keeps the change and the step together. Leaving the scope without commit()
// rolls the change back (as a store::Transaction does) and keeps no step. Steps do not
// nest: a second one while one is open throws std::logic_error.
class Step {
public:
    // The caption is PC text, as the windows show it.
    Step(db::League& league, std::string caption);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    // Writes the step, when the change wrote a record, in the change's transaction and
    // commits both. store::StoreError when that fails: then neither is kept.
    void commit();

private:
    struct Image;
    db::League& league_;
    std::string caption_;
    store::Transaction tx_;
    std::vector<Image> images_;
};

// A step's caption: what is done and to what ("Delete player", "Adams Bob     "), the name
// without its trailing blanks.
std::string caption(std::string_view action, std::string_view name);

// Runs the change as one step and commits it; gives back what the change returns. What the
// change throws rolls it back and keeps no step.
template <class Change>
auto asStep(db::League& league, std::string caption, Change&& change) {
    Step step(league, std::move(caption));
    if constexpr (std::is_void_v<decltype(change())>) {
        change();
        step.commit();
    } else {
        auto result = change();
        step.commit();
        return result;
    }
}

struct StepInfo {
    std::string caption;  // PC text
    bool undone = false;  // Redo can make it again
    bool operator==(const StepInfo&) const = default;
    // For test failures.
    friend std::ostream& operator<<(std::ostream& out, const StepInfo& s) {
        return out << s.caption << (s.undone ? " (undone)" : "");
    }
};
// Every kept step, newest first (the undone ones come first, being the newest).
std::vector<StepInfo> listSteps(db::League& league);
// The caption of the step Undo would take back / Redo would make again; nullopt for none.
std::optional<std::string> nextUndo(db::League& league);
std::optional<std::string> nextRedo(db::League& league);

// What an undo or redo did: done, and the line that says so ("Undone: Delete player Adams
// Bob"), or not done and why, in a sentence for the user (nothing to undo, refused).
struct Outcome {
    bool done = false;
    std::string message;  // PC text
};
// Failures of the file throw store::StoreError; the league is then as before.
Outcome undoStep(db::League& league);
Outcome redoStep(db::League& league);

// Forgets every step: called by the work after which no step may be taken back, inside its
// own transaction where it has one.
void clearSteps(db::League& league);

}  // namespace ludrix::undo
