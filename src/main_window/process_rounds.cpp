/*
 * Runs the week's processing on a league and turns its outcome into what the user sees. An adapter
 * passes the processor's messages and questions to the runtime's message boxes while the run goes
 * on; afterwards the run's summary becomes one notice line. Settling a stopped run is a separate
 * entry point, which speaks only when there is a problem to show.
 */
#include "main_window/process_rounds.h"

#include <exception>
#include <string>

#include "processing/backup_set.h"
#include "processing/league_start.h"
#include "processing/round_processor.h"

namespace ludrix {
namespace {

class RuntimeDialogs : public processing::ProcessingDialogs {
public:
    explicit RuntimeDialogs(ui::Runtime& rt) : rt_(rt) {}
    void message(std::string_view text) override { rt_.msgBox(text); }
    bool confirm(std::string_view text) override {
        // No is the default button, so a bare Enter declines; an answer other than Yes counts as a
        // refusal.
        return rt_.msgBox(text, ui::kYesNo | ui::kDefaultButton2, "Round Entry Double Check") ==
               ui::kYes;
    }

private:
    ui::Runtime& rt_;
};

// "Week processed: 4 matches, 8 rounds; backup set 3.buf; Round.Prt and HandCalc.Prt
// written" (the reports only when they are in place).
std::string runNotice(const processing::RunSummary& s) {
    const auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string text = "Week processed: " + count(s.matches, "match", "matches") + ", " +
                       count(s.rounds, "round", "rounds") + "; backup set " +
                       processing::backupFileName(s.backupSet);
    if (s.reportsPlaced) {
        text += std::string("; ") + processing::kRunReports[0] + " and " +
                processing::kRunReports[1] + " written";
    }
    return text;
}

}  // namespace

void processRounds(ui::Runtime& rt, db::League& league) {
    RuntimeDialogs dialogs(rt);
    processing::RoundProcessor processor(league, dialogs);
    if (processor.run() == processing::RunOutcome::Processed) {
        rt.notify(runNotice(processor.summary()));
    }
}

void settleInterruptedRun(ui::Runtime& rt, db::League& league) {
    // An empty text means there is nothing to tell, and no box appears.
    if (const std::string problem = processing::settleLeague(league); !problem.empty()) {
        rt.msgBox(problem);
    }
}

}  // namespace ludrix
