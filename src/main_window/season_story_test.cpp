// A season told four ways: weeks processed, the last restored and processed again with a
// score mended; the history window, History.prt, history.csv and the player's page all show
// what happened, the restored run gone and its replacement there, and the audit agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exchange/csv.h"
#include "exchange/export_files.h"
#include "history/history_report.h"
#include "history/ledger_audit.h"
#include "history/week_lines.h"
#include "platform/ui/headless.h"
#include "processing/backup_set.h"
#include "season_history/season_history_form.h"
#include "testing/season_league.h"
#include "testing/test_league.h"

namespace ludrix {
namespace {

// How often a text is in another.
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SeasonStory, TheRestoredRunIsGoneAndItsReplacementThereEverywhere) {
    testing::TestLeague t;
    testing::SeasonLeague season(t.league, 3, 4, 2);
    for (int w = 0; w < 3; ++w) ASSERT_EQ(season.playWeek(), processing::RunOutcome::Processed);
    const ledger::Run undone = ledger::runs(t.league.database()).back();
    // The week restored: its set brings its round records back; the first one's player
    // took two strokes more on the first hole than was entered.
    ASSERT_EQ(processing::restoreBackupSet(t.league, 3), processing::RestoreResult::Restored);
    t.league.round.setIndex("IDIndex");
    t.league.round.moveFirst();
    t.league.round.retrieve();
    const int player = t.league.round.buf.Playerid;
    t.league.round.buf.Hole[0] += 2;
    t.league.round.update();
    ASSERT_EQ(season.processWeek(), processing::RunOutcome::Processed);
    store::Database& db = t.league.database();  // the restore opened the league anew

    const std::vector<ledger::Run> runs = ledger::runs(db);
    ASSERT_EQ(runs.size(), 3u);
    const ledger::Run& again = runs.back();
    EXPECT_EQ(again.week, 3);
    EXPECT_NE(again.date, undone.date);
    const std::vector<ledger::PlayerWeek> weeks = ledger::playerRounds(db, player);
    ASSERT_EQ(weeks.size(), 3u);
    ASSERT_EQ(weeks.back().run.id, again.id);
    const ledger::Round& mended = weeks.back().round;
    const history::CourseNames courses(t.league);
    const std::string newLine = history::playerWeekLine(weeks.back(), courses);
    EXPECT_TRUE(history::checkLedger(t.league).agrees);

    // The window: three weeks, the replacement first.
    ui::Harness h;
    SeasonHistoryForm form(h.rt, t.league);
    form.show();
    h.runUntilIdle();
    const auto& names = form.LstNames.items();
    const std::string name = db::Text<30>(mended.name).str();
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end());
    form.LstNames.setListIndex(static_cast<int>(at - names.begin()));
    h.runUntilIdle();
    ASSERT_EQ(form.LstWeeks.listCount(), 3);
    EXPECT_EQ(form.LstWeeks.list(0), newLine);
    for (const std::string& line : form.LstWeeks.items())
        EXPECT_FALSE(line.starts_with(undone.date)) << line;

    // History.prt from the window.
    h.click(form.CmdReport);
    h.runUntilIdle();
    const std::string report = t.dir.read(history::kHistoryReport);
    EXPECT_EQ(countOf(report, "\r\n  3 "), 1) << report;
    EXPECT_NE(report.find("  3 " + newLine + "\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find(undone.date), std::string::npos) << report;

    // history.csv: week 3 is the replacement's, the mended round's gross in it.
    writeExport(t.league, "export");
    const std::string csv = t.dir.read("export/history.csv");
    const auto records = csv::parse(std::string_view(csv).substr(csv::kByteOrderMark.size()));
    int week3 = 0, mendedRows = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::vector<std::string>& f = records[i].fields;
        EXPECT_NE(f[2], undone.date);
        if (f[1] != "3") continue;
        ++week3;
        EXPECT_EQ(f[2], again.date);
        if (f[3] == std::to_string(player)) {
            ++mendedRows;
            EXPECT_EQ(f[17], std::to_string(mended.gross));
            EXPECT_EQ(f[8], std::to_string(mended.holes[0]));
        }
    }
    EXPECT_EQ(week3, static_cast<int>(ledger::runRows(db, again.id).rounds.size()));
    EXPECT_EQ(mendedRows, 1);

    // The site: his page and the index show the replacement week.
    const std::string page = t.dir.read("export/players/" + std::to_string(player) + ".html");
    EXPECT_EQ(countOf(page, "<tr><td>1</td><td>"), 3) << page;
    EXPECT_NE(page.find("<td>3</td><td>" + again.date + "</td>"), std::string::npos) << page;
    EXPECT_EQ(page.find(undone.date), std::string::npos);
    const std::string index = t.dir.read("export/index.html");
    EXPECT_NE(index.find("<p>Week 3 of season 1, " + again.date + "</p>"), std::string::npos);
    EXPECT_EQ(index.find(undone.date), std::string::npos);
}

}  // namespace
}  // namespace ludrix
