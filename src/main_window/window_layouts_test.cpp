// Every window's layout table numbers its controls' tab order from 0 with no number twice
// and none left out, as the runtime's tab order needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "common/clock.h"
#include "config/config_form.h"
#include "control_panel/control_panel_form.h"
#include "correction_window/correction_form.h"
#include "courses/courses_form.h"
#include "help/help_form.h"
#include "help/help_tools_form.h"
#include "labels/labels_form.h"
#include "platform/ui/headless.h"
#include "players/players_form.h"
#include "report_editor/report_editor_form.h"
#include "restore/restore_form.h"
#include "round_entry/round_entry_form.h"
#include "schedule/schedule_form.h"
#include "season_history/how_form.h"
#include "season_history/season_history_form.h"
#include "substitutes/substitute_team_form.h"
#include "teams/teams_form.h"
#include "testing/test_league.h"
#include "testing/wrong_card_league.h"

namespace ludrix {
namespace {

// Owns what the windows are built from, and makes factories rather than windows, so that a window
// is constructed only when the test's loop reaches it.
class WindowLayouts : public ::testing::Test {
protected:
    using Make = std::function<std::unique_ptr<ui::Form>()>;
    template <class W, class... Args>
    Make make(Args&... args) {
        // The arguments are captured by reference, not copied: they must be named objects that
        // outlive the factory, such as the fixture's members or the test's locals.
        return [this, &args...] { return std::make_unique<W>(h.rt, args...); };
    }

    // Declared before the help system, which is initialised from this harness's runtime; members
    // are constructed in order of declaration.
    ui::Harness h;
    testing::TestLeague db;
    RoundEntryState state;
    HelpSystem help{h.rt};
};

TEST_F(WindowLayouts, TabIndexesNumberEveryControlOnce) {
    const Make windows[] = {
        make<PlayersForm>(db.league),
        make<TeamsForm>(db.league),
        make<CoursesForm>(db.league),
        make<ConfigForm>(db.league),
        make<LabelsForm>(db.league),
        make<ScheduleForm>(db.league),
        make<SubstituteTeamForm>(db.league),
        make<RoundEntryForm>(db.league, state),
        make<ReportEditorForm>(),
        make<HelpToolsForm>(help),
        make<HelpForm>(help),
        make<ControlPanelForm>(),
        make<RestoreForm>(db.league),
        make<SeasonHistoryForm>(db.league),
        [this] { return std::make_unique<HowForm>(h.rt, "text"); },
    };
    // Fills the league before pastWeeks is asked, since front() needs at least one week. The
    // factories above have built nothing yet, so their windows see the filled league too.
    testing::buildWrongCardLeague(db.league);
    clock::setFixed(std::nullopt);
    const correction::Week week = correction::pastWeeks(db.league).front();
    const std::string title = "Correction of week 2";
    const std::vector<std::string> lines = {"No changes."};
    // A second array, because these factories refer to the week, title and lines, which exist only
    // from here on.
    const Make correction[] = {
        make<CorrectWeeksForm>(db.league),
        make<CorrectionForm>(db.league, week),
        make<CorrectionPreviewForm>(title, lines, title),
    };
    std::vector<Make> all(std::begin(windows), std::end(windows));
    all.insert(all.end(), std::begin(correction), std::end(correction));
    for (const Make& m : all) {
        // The window is destroyed at the end of its pass, before the next one is made.
        const std::unique_ptr<ui::Form> w = m();
        SCOPED_TRACE(w->name());
        std::vector<int> tabs;
        for (const auto& c : w->controls()) tabs.push_back(c->tabIndex());
        // Controls may be listed in another order than their tab order, so only the set of numbers
        // counts: 0, 2, 1 passes, while 0, 1, 1 (a repeat) and 0, 2, 3 (a gap) fail against 0, 1,
        // 2.
        std::sort(tabs.begin(), tabs.end());
        std::vector<int> numbering(tabs.size());
        std::iota(numbering.begin(), numbering.end(), 0);
        EXPECT_EQ(tabs, numbering);
    }
}

}  // namespace
}  // namespace ludrix
