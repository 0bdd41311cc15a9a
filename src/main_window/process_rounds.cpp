#include "main_window/process_rounds.h"

#include <exception>
#include <string>

#include "processing/league_start.h"
#include "processing/round_processor.h"

namespace ludrix {
namespace {

class RuntimeDialogs : public processing::ProcessingDialogs {
public:
    explicit RuntimeDialogs(ui::Runtime& rt) : rt_(rt) {}
    void message(std::string_view text) override { rt_.msgBox(text); }
    bool confirm(std::string_view text) override {
        return rt_.msgBox(text, ui::kYesNo | ui::kDefaultButton2, "Round Entry Double Check") ==
               ui::kYes;
    }

private:
    ui::Runtime& rt_;
};

}  // namespace

void processRounds(ui::Runtime& rt, db::League& league) {
    RuntimeDialogs dialogs(rt);
    processing::RoundProcessor(league, dialogs).run();
}

void settleInterruptedRun(ui::Runtime& rt, db::League& league) {
    if (const std::string problem = processing::settleLeague(league); !problem.empty()) {
        rt.msgBox(problem);
    }
}

}  // namespace ludrix
