// The help file: the help window opens a file of any content and draws every topic in it,
// scrolled to its ends, with its links selected and followed. Every message box is
// answered at once; a run of message boxes that never ends is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "help/help_system.h"
#include "help/help_form.h"
#include "platform/ui/headless.h"

namespace {

using namespace ludrix;

// Answers every dialog with Enter, up to a budget per step of the run.
class AnsweringBackend : public ui::HeadlessBackend {
public:
    std::optional<ui::Input> nextInput(bool wait) override {
        if (!wait || budget <= 0) return std::nullopt;
        --budget;
        return ui::Input{ui::KeyInput{ui::key::Return, 13, 0}};
    }
    int budget = 0;
};

constexpr int kAnswersPerStep = 50;
constexpr int kTopicsDrawn = 40;  // a bound on the work per input

template <class F>
void step(AnsweringBackend& backend, ui::Runtime& rt, F&& f) {
    backend.budget = kAnswersPerStep;
    try {
        f();
    } catch (const ui::ModalStall&) {
        fuzz::fail("message boxes without end");
    }
    rt.refresh();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::WorkDir dir;
    dir.write("ludrix.hlp", fuzz::asText(data, size));
    AnsweringBackend backend;
    ui::Runtime rt(backend);
    HelpSystem help(rt);
    HelpForm form(rt, help);
    step(backend, rt, [&] { form.show(); });
    const int topics = std::min(help.topicCount(), kTopicsDrawn);
    for (int t = 1; t <= topics && t < static_cast<int>(help.topics().size()); ++t) {
        const std::string name = help.topics()[static_cast<std::size_t>(t)].name;
        step(backend, rt, [&] { help.HelpShowTopic(name); });
        step(backend, rt,
             [&] { help.HelpDrawView(std::max(1, static_cast<int>(help.topicLines.size())), 1); });
        step(backend, rt, [&] { help.HelpDrawView(1, std::max(1, help.longestLine)); });
        step(backend, rt, [&] { form.pctBackground_KeyUp(ui::key::End, ui::kCtrlMask); });
        step(backend, rt, [&] { form.selectLink(true); });
        step(backend, rt, [&] { form.selectLink(true); });
        step(backend, rt, [&] { form.selectLink(false); });
        step(backend, rt, [&] { form.pctBackground_KeyUp(ui::key::Return, 0); });
        step(backend, rt, [&] { form.cmdButtonBar_Click(2); });  // Back
    }
    step(backend, rt, [&] { form.CmdExit_Click(); });
    return 0;
}
