/*
 * Carries out three menu entries. Each calls the exchange functions inside a try block, turns the
 * result or the exception into a text, and shows that text in one closing message box. Import and
 * new season ask first and return early when the file name is empty or the answer is No. Progress
 * runs the other way, from the work through progressLine to the caller's notice.
 */
#include "main_window/exchange_menu.h"

#include <exception>
#include <string>

#include "exchange/export_files.h"
#include "exchange/import_players.h"
#include "exchange/new_season.h"

namespace ludrix {

namespace {

// As many refusals as a message box shows on a screen of 25 rows.
constexpr std::size_t kRefusalsShown = 12;

bool yes(ui::Runtime& rt, const char* question) {
    // Enter lands on the second button, No, so a stray key press agrees to nothing.
    return rt.msgBox(question, ui::kYesNo | ui::kDefaultButton2, "Double Check") == ui::kYes;
}

}  // namespace

void exportLeague(ui::Runtime& rt, db::League& league, const NoticeLine& notice) {
    std::string text;
    try {
        // Should a later step throw, the catch replaces this text whole, so no partial list is
        // shown.
        text = std::string("Written to ") + kExportFolder + "/:";
        for (const std::string& name :
             exportListing(writeExport(league, kExportFolder, progressLine(notice, "Export"))))
            text += "\r\n  " + name;
    } catch (const std::exception& e) {
        text = std::string(e.what()) + "\r\nNothing was exported.";
    }
    rt.msgBox(text, ui::kOkOnly, "Export");
}

void importPlayersFromFile(ui::Runtime& rt, db::League& league, const NoticeLine& notice) {
    const std::string name =
        rt.inputBox("Players from which CSV file?", "Import Players", "players.csv");
    if (name.empty()) return;
    std::string text;
    // Called back from within importPlayersFile when the file names teams the league lacks. Enter
    // means Yes here, unlike in yes().
    const auto createTeams = [&rt](const std::vector<int>& missing) {
        return rt.msgBox(createTeamsQuestion(missing), ui::kYesNo | ui::kDefaultButton1,
                         "Import Players") == ui::kYes;
    };
    try {
        const ImportResult r =
            importPlayersFile(league, name, createTeams, progressLine(notice, "Import Players"));
        if (r.refusals.empty()) {
            text = importSummary(r) + ".";
        } else {
            // Refusals arrive in the result, not as an exception, so they need their own branch.
            text = "No player added. Refused:\r\n" + refusalText(r.refusals, kRefusalsShown);
        }
        // Said in either case: a file read in a form the user did not expect explains a lot.
        if (!r.readAs.empty()) text += "\r\n(" + r.readAs + ".)";
    } catch (const std::exception& e) {
        text = std::string(e.what()) + "\r\nNo player added.";
    }
    rt.msgBox(text, ui::kOkOnly, "Import Players");
}

void startNewSeasonFromMenu(ui::Runtime& rt, db::League& league, const NoticeLine& notice) {
    if (roundsEntered(league)) {
        rt.msgBox(kRoundsEntered);
        return;
    }
    if (!yes(rt, kNewSeasonQuestion)) return;
    const bool clearStats = yes(rt, kClearStatsQuestion);
    std::string text;
    try {
        const int set = startNewSeason(league, clearStats, progressLine(notice, "New Season"));
        text = "A new season has begun. Backup set " + std::to_string(set) +
               " holds the old one: Restore Files brings it back.";
    } catch (const SetNotInPlace& e) {
        // Must stay ahead of the general handler, whose added line would say that the old season
        // goes on.
        text = e.what();
    } catch (const std::exception& e) {
        text = std::string(e.what()) + "\r\nThe season goes on as it was.";
    }
    rt.msgBox(text, ui::kOkOnly, "New Season");
}

}  // namespace ludrix
