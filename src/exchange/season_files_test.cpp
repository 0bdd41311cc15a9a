// history.csv and the site, from a season played week by week: the CSV holds every round of
// the ledger as it stands; the pages pass an HTML5 parser and a link check, and a real
// browser draws their charts.
#include "exchange/season_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/files.h"
#include "exchange/csv.h"
#include "exchange/export_files.h"
#include "exchange/svg_chart.h"
#include "history/week_lines.h"
#include "testing/season_league.h"
#include "testing/test_league.h"

namespace ludrix {
namespace {

// Runs a script of this folder with the system's Python; its output, one line a string.
std::vector<std::string> script(const std::string& name, const std::string& arguments,
                                int* status = nullptr) {
    const std::string command = "/usr/bin/python3 '" + std::string(LUDRIX_SOURCE_DIR) +
                                "/src/exchange/" + name + "' " + arguments + " > script.txt";
    const int code = std::system(command.c_str());
    if (status) {
        *status = code;
    } else {
        EXPECT_EQ(code, 0) << command << "\n" << files::readAll("script.txt");
    }
    std::vector<std::string> out;
    std::istringstream in(files::readAll("script.txt"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Six teams of three, five weeks played: rounds against each other and the course.
class SeasonFiles : public ::testing::Test {
protected:
    SeasonFiles() : season(t.league, 5) {
        for (int w = 0; w < 5; ++w) EXPECT_EQ(season.playWeek(), processing::RunOutcome::Processed);
        t.league.loadConfig();
    }
    std::map<std::string, std::string> exported() {
        std::map<std::string, std::string> files;
        for (ExportFile& f : exportContents(t.league)) files[f.name] = std::move(f.bytes);
        return files;
    }
    testing::TestLeague t;
    testing::SeasonLeague season;
};

// Each round of the ledger a row, oldest first, the handicaps reading back as stored.
TEST_F(SeasonFiles, HistoryCsvHoldsEveryRoundOfTheLedgerOldestFirst) {
    const std::string text = exported().at("history.csv");
    ASSERT_TRUE(text.starts_with(csv::kByteOrderMark));
    const auto records = csv::parse(std::string_view(text).substr(csv::kByteOrderMark.size()));
    std::string header;
    for (const std::string& f : records.at(0).fields) header += (header.empty() ? "" : ",") + f;
    EXPECT_EQ(header,
              "Season,Week,Date,ID,Name,Team,OpponentID,Course,Hole1,Hole2,Hole3,Hole4,Hole5,"
              "Hole6,Hole7,Hole8,Hole9,Gross,Strokes,Net,HandicapBefore,HandicapAfter,Points");
    std::size_t row = 1;
    int againstCourse = 0, newGolfers = 0;
    for (const ledger::Run& run : ledger::runs(t.league.database())) {
        const ledger::RunRows rows = ledger::runRows(t.league.database(), run.id);
        for (const ledger::Round& r : rows.rounds) {
            SCOPED_TRACE("week " + std::to_string(run.week) + ", " + r.name);
            ASSERT_LT(row, records.size());
            const std::vector<std::string>& f = records[row++].fields;
            ASSERT_EQ(f.size(), 23u);
            std::vector<std::string> want = {std::to_string(run.season),
                                             std::to_string(run.week),
                                             run.date,
                                             std::to_string(r.player),
                                             cp437::toUtf8(r.name),
                                             std::to_string(r.team),
                                             r.opponent ? std::to_string(r.opponent) : "",
                                             std::to_string(r.course)};
            for (int h : r.holes) want.push_back(std::to_string(h));
            want.push_back(std::to_string(r.gross));
            want.push_back(std::to_string(r.strokes));
            want.push_back(std::to_string(r.gross - r.strokes));
            EXPECT_EQ(std::vector<std::string>(f.begin(), f.begin() + 20), want);
            // No handicap (a new golfer's before his first round) is empty, as in players.csv.
            const auto handicap = [](const std::string& v) {
                return v.empty() ? db::kNoValue : std::strtod(v.c_str(), nullptr);
            };
            EXPECT_EQ(handicap(f[20]), r.handicapBefore) << f[20];
            EXPECT_EQ(handicap(f[21]), r.handicapAfter) << f[21];
            newGolfers += r.handicapBefore == db::kNoValue;
            const ledger::Match& m = rows.matches.at(r.match);
            EXPECT_EQ(std::strtof(f[22].c_str(), nullptr), history::sideOf(m, r.player).own.points);
            againstCourse += r.opponent == 0;
        }
    }
    EXPECT_EQ(row, records.size()) << "rows the ledger does not hold";
    EXPECT_GT(againstCourse, 0) << "the season has no round against the course to show";
    EXPECT_GT(newGolfers, 0) << "the season has no new golfer to show";
}

// Every page parses as HTML5 without an error, with no script and no outside file, each
// link naming a file of the export, each chart with its text alternatives; the index links
// to every player's page and each page back.
TEST_F(SeasonFiles, ThePagesPassAnHtml5ParserAndALinkCheck) {
    writeExport(t.league, "site");
    const std::vector<std::string> pages = script("site_check_test.py", "site");
    const std::size_t players = t.league.player.table().count();
    ASSERT_EQ(pages.size(), 2 + players);  // index.html, league.html and the players'
    EXPECT_TRUE(pages[0].starts_with("index.html\t")) << pages[0];
    // The index: a link to league.html and to each player (some more in the matches);
    // a chart for each of the six teams.
    const std::size_t links = std::stoul(pages[0].substr(pages[0].find('\t') + 1));
    EXPECT_GE(links, 1 + players) << pages[0];
    EXPECT_TRUE(pages[0].ends_with("\t6 charts")) << pages[0];
    // A player's page: his handicap and gross charts once he has played.
    int played = 0;
    for (std::size_t i = 2; i < pages.size(); ++i) {
        ASSERT_TRUE(pages[i].starts_with("players/")) << pages[i];
        const int id = std::stoi(pages[i].substr(8));
        const bool weeks = !ledger::playerRounds(t.league.database(), id).empty();
        played += weeks;
        EXPECT_TRUE(pages[i].ends_with(weeks ? "\t2 charts" : "\t0 charts")) << pages[i];
    }
    EXPECT_GT(played, 0);
    // The check finds a fault: a link to a page that is not there.
    std::string page = files::readAll("site/players/1.html");
    page.insert(page.find("</body>"), "<a href=\"99.html\">x</a>");
    files::writeAtomically("site/players/1.html", page);
    int status = 0;
    script("site_check_test.py", "site 2>script.err", &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(files::readAll("script.err").find("href=99.html names no file"), std::string::npos)
        << files::readAll("script.err");
}

// A player's page: his weeks one row each with the window's figures, the charts' figures in
// order; the index has the newest week's matches.
TEST_F(SeasonFiles, APlayersPageAndTheIndexShowTheLedger) {
    const auto files = exported();
    const std::vector<ledger::PlayerWeek> weeks = ledger::playerRounds(t.league.database(), 4);
    ASSERT_GE(weeks.size(), 3u);
    const std::string page = files.at("players/4.html");
    std::size_t at = page.find("<h2>Week by week</h2>");
    ASSERT_NE(at, std::string::npos);
    for (const ledger::PlayerWeek& w : weeks) {
        const std::string row =
            "<tr><td>1</td><td>" + std::to_string(w.run.week) + "</td><td>" + w.run.date + "</td>";
        at = page.find(row, at);
        ASSERT_NE(at, std::string::npos) << row;
        const std::string rest = page.substr(at, page.find("</tr>", at) - at);
        EXPECT_NE(rest.find("<td class=\"n\">" + std::to_string(w.round.gross) + "</td>"),
                  std::string::npos)
            << rest;
        EXPECT_NE(rest.find(history::outcomeText(history::outcomeOf(w.match, 4))),
                  std::string::npos)
            << rest;
    }
    EXPECT_NE(page.find("<a href=\"../index.html\">"), std::string::npos);
    const std::string index = files.at("index.html");
    const ledger::RunRows last =
        ledger::runRows(t.league.database(), ledger::runs(t.league.database()).back().id);
    EXPECT_NE(index.find("<p>Week 5 of season 1, " + last.run.date + "</p>"), std::string::npos);
    const std::string matches =
        index.substr(index.find("This week's matches"),
                     index.find("Points by week") - index.find("This week's matches"));
    std::size_t rows = 0;
    for (std::size_t p = matches.find("<tr><td>"); p != std::string::npos;
         p = matches.find("<tr><td>", p + 1))
        ++rows;
    EXPECT_EQ(rows, last.matches.size());
}

// Headless Chromium draws a player's page at a phone's width: the handicap line and the
// gross bars are in the picture, inside its width.
TEST_F(SeasonFiles, ARealBrowserDrawsThePlayersCharts) {
    writeExport(t.league, "site");
    constexpr int kPhone = 412;
    const std::vector<std::string> seen = script(
        "page_shot_test.py", std::string("site/players/4.html shot.png ") + std::to_string(kPhone) +
                                 " '" + kLineColour + "' '" + kBarColour + "'");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].starts_with("picture " + std::to_string(kPhone) + " ")) << seen[0];
    for (std::size_t i = 1; i < 3; ++i) {
        std::istringstream in(seen[i]);
        std::string colour;
        long count = 0;
        int left = 0, top = 0, right = 0, bottom = 0;
        in >> colour >> count >> left >> top >> right >> bottom;
        SCOPED_TRACE(seen[i]);
        EXPECT_GT(count, 200) << "the chart's colour is hardly drawn";
        EXPECT_LT(right, kPhone) << "the chart is wider than the phone";
        EXPECT_GT(right - left, kPhone / 2) << "the chart does not take the page's width";
        EXPECT_GT(bottom - top, 20);
    }
}

}  // namespace
}  // namespace ludrix
