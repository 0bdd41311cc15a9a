/*
 * Turns the ledger into history.csv, the site's index page and one page per player, all as text in
 * memory that is appended to the caller's list. readSeason goes through the runs in the ledger's
 * order, and addRun folds each into a Season: CSV text, weeks by player, points by team, and the
 * latest run in full. A run's position in Season::runs is the key that ties a player's week or a
 * team's points back to its season, week number and date. Site then renders the pages from that
 * Season together with the current standings and player records, which it refers to and does not
 * copy.
 */
#include "exchange/season_files.h"

#include <array>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "common/cp437.h"
#include "common/print_using.h"
#include "exchange/csv.h"
#include "exchange/league_page.h"
#include "exchange/svg_chart.h"
#include "history/week_lines.h"
#include "ledger/ledger.h"

namespace ludrix {
namespace {

// One scored round as a player's page shows it.
struct PageWeek {
    // addRun fills this struct by position from a braced list, so a member added or moved here
    // must be added or moved there too.
    std::size_t run = 0;  // in Season::runs
    int course = 0;
    int opponent = 0;  // 0: the course
    std::string opponentName;
    int gross = 0, strokes = 0, net = 0;
    history::Outcome outcome = history::Outcome::Halved;
    float points = 0;
    double handicapAfter = 0;
};

// One team's points from one run, also filled by position; run has the same meaning as in
// PageWeek.
struct TeamWeekPoints {
    std::size_t run = 0;
    double week = 0, total = 0;
};

// What the ledger holds, read one run at a time: history.csv's rows as they come, each
// player's weeks, each team's points by week, and the newest run whole.
struct Season {
    // Runs are only ever appended, so the positions stored in weeks and teams stay valid.
    std::vector<ledger::Run> runs;
    std::string historyCsv;
    std::unordered_map<int, std::vector<PageWeek>> weeks;  // by player
    std::map<int, std::vector<TeamWeekPoints>> teams;      // by team
    // Holds only defaults until a run has been added, so check that runs is not empty before
    // showing it.
    ledger::RunRows last;
};

// The 23 column names, 8 before the holes, 9 holes and 6 after, in the order in which addRun
// pushes the fields. Nothing ties the two lists together, so change both at once.
std::vector<std::string> historyHeader() {
    std::vector<std::string> h = {"Season", "Week", "Date",       "ID",
                                  "Name",   "Team", "OpponentID", "Course"};
    for (int hole = 1; hole <= 9; ++hole) h.push_back("Hole" + std::to_string(hole));
    for (const char* f : {"Gross", "Strokes", "Net", "HandicapBefore", "HandicapAfter", "Points"})
        h.push_back(f);
    return h;
}

// Folds one run into the season. The rows are taken by value because they are moved into s.last at
// the end, replacing the run kept before; after the final call that is the newest one.
void addRun(Season& s, ledger::RunRows rows) {
    // Taken before the push_back, so it is the index the run is about to get: 0 for the first.
    const std::size_t run = s.runs.size();
    s.runs.push_back(rows.run);
    // Collected in a pass of its own, because an opponent's round may come later in the list than
    // the round being written. The pointers lead into rows.rounds and are good only until rows is
    // moved.
    std::unordered_map<int, const std::string*> names;
    for (const ledger::Round& r : rows.rounds) names[r.player] = &r.name;
    const ledger::Run& at = rows.run;
    for (const ledger::Round& r : rows.rounds) {
        // A round names its match by index into the run's matches; at() throws if the index is out
        // of range, so a wrong one cannot yield someone else's points.
        const ledger::Match& match = rows.matches.at(static_cast<std::size_t>(r.match));
        const history::MatchView side = history::sideOf(match, r.player);
        // The name is converted to UTF-8 for the CSV here, while the names kept for the pages stay
        // as the ledger has them and go through htmlText when a page is written.
        std::vector<std::string> f = {std::to_string(at.season),
                                      std::to_string(at.week),
                                      at.date,
                                      std::to_string(r.player),
                                      cp437::toUtf8(r.name),
                                      std::to_string(r.team),
                                      r.opponent > 0 ? std::to_string(r.opponent) : "",
                                      std::to_string(r.course)};
        for (int h : r.holes) f.push_back(std::to_string(h));
        for (int v : {r.gross, r.strokes, history::netOf(r)}) f.push_back(std::to_string(v));
        f.push_back(exportHandicap(r.handicapBefore));
        f.push_back(exportHandicap(r.handicapAfter));
        f.push_back(exportNumber(side.own.points));
        s.historyCsv += csv::record(f);

        // The opponent's name has three sources: player 0 is the course, an opponent with a round
        // in this run has the name from that round, and one without becomes, say, "Player 12".
        const auto other = names.find(side.other.player);
        s.weeks[r.player].push_back(
            {run, r.course, side.other.player,
             side.other.player == 0 ? "the course"
             : other != names.end() ? *other->second
                                    : "Player " + std::to_string(side.other.player),
             r.gross, r.strokes, history::netOf(r), history::outcomeOf(match, r.player),
             side.own.points, r.handicapAfter});
    }
    for (const ledger::TeamWeek& t : rows.teams)
        s.teams[t.team].push_back({run, t.weekPoints, t.totalPoints});
    // This must stay the last step: at, names and both loops refer to rows, which is empty or
    // unspecified after the move.
    s.last = std::move(rows);
}

Season readSeason(store::Database& db) {
    Season s;
    // The byte order mark and the header are written once, before any run, so an empty ledger
    // still gives a file with its column names.
    s.historyCsv = std::string(csv::kByteOrderMark) + csv::record(historyHeader());
    for (const ledger::Run& run : ledger::runs(db)) addRun(s, ledger::runRows(db, run.id));
    return s;
}

// Week 3 of season 2 is "W3", or "S2W3" when seasons is set. The empty std::string gives both
// branches of the conditional the same type.
std::string weekLabel(const ledger::Run& run, bool seasons) {
    return (seasons ? "S" + std::to_string(run.season) : std::string()) + "W" +
           std::to_string(run.week);
}

// Columns from index numbersFrom on get the number class. With 3, the standings' first three
// headings are plain and "Points" and "Last week" are marked; a value past the last column marks
// none.
std::string headRow(std::initializer_list<const char*> columns, std::size_t numbersFrom) {
    std::string out = "<thead><tr>";
    std::size_t i = 0;
    for (const char* c : columns) {
        out += (i++ >= numbersFrom ? "<th class=\"n\">" : "<th>") + std::string(c) + "</th>";
    }
    return out + "</tr></thead>\n";
}

// The stored marker for a missing handicap is tested first, so it does not reach the page as a
// figure.
std::string twoDecimals(double v) {
    return v == db::kNoValue ? "None" : fixedDecimals(v, 2);
}

// folder is the path from the linking page to the players' pages: "players/" from index.html,
// empty between two player pages. Only the name is escaped.
std::string pageLink(int player, const std::string& name, const std::string& folder) {
    return "<a href=\"" + folder + std::to_string(player) + ".html\">" + htmlText(name) + "</a>";
}

// The pages of the site, over what they share: the season, which players have a page, the
// teams' and the courses' names.
class Site {
public:
    // The page data, the players and the season are kept as references, so they must outlive the
    // Site and stay unchanged while it is used. The size given to pages_ only sets its number of
    // buckets; the IDs are added in the body.
    Site(const LeaguePageData& site, const std::vector<db::PlayerRecord>& players,
         const Season& season, history::CourseNames courses)
        : site_(site),
          players_(players),
          season_(season),
          courses_(std::move(courses)),
          pages_(players.size()) {
        // Only the players being exported get a page. The ledger may hold others, and their names
        // must be shown without a link.
        for (const db::PlayerRecord& p : players) pages_.emplace(p.ID);
        for (const db::TeamRecord& t : site.standings) teamNames_[t.ID] = t.Name.trimmed();
    }

    // ---- index.html ----

    std::string index() const {
        return pageStart(site_.title) + "<h1>" + htmlText(site_.title) + "</h1>\n<p>" + site_.date +
               "</p>\n<nav><a href=\"league.html\">The teams and their players on " +
               "one page</a></nav>\n" + standings() + matches() + teamCharts() + players() +
               "</body>\n</html>\n";
    }

private:
    // Links the name if the player has a page and otherwise gives it as escaped text. The path
    // fits index.html only; weekTable makes its own links, as the player pages lie one folder
    // deeper.
    std::string name(int player, const std::string& fallback) const {
        return pages_.contains(player) ? pageLink(player, fallback, "players/")
                                       : htmlText(fallback);
    }

    std::string standings() const {
        std::string out = "<h2>Standings</h2>\n<table>\n" +
                          headRow({"Place", "No.", "Team", "Points", "Last week"}, 3) + "<tbody>\n";
        int place = 0;
        for (std::size_t i = 0; i < site_.standings.size(); ++i) {
            const db::TeamRecord& t = site_.standings[i];
            // Teams of equal points share a place.
            if (i == 0 || t.TotalPoints != site_.standings[i - 1].TotalPoints) place = i + 1;
            out += "<tr>" + cell(std::to_string(place)) + cell(std::to_string(t.ID)) +
                   cell(htmlText(t.Name.trimmed())) + cell(exportNumber(t.TotalPoints), true) +
                   cell(exportNumber(t.WeekPoints), true) + "</tr>\n";
        }
        return out + "</tbody>\n</table>\n";
    }

    // A side of a match: the player (or the course), his team, gross, net and points.
    std::string side(const ledger::MatchSide& side, const ledger::RunRows& rows) const {
        // The course has no round in the ledger, so its net stands in the gross column as well.
        // Both branches must produce five cells, or the row no longer fits the ten headings.
        if (side.player == 0) {
            return cell("the course") + cell("") + cell(std::to_string(side.net), true) +
                   cell(std::to_string(side.net), true) + cell(exportNumber(side.points), true);
        }
        // These hold if the run has no round for the player: a name made from his number and an
        // empty gross cell.
        std::string name = "Player " + std::to_string(side.player), gross;
        for (const ledger::Round& r : rows.rounds) {
            if (r.player != side.player) continue;
            name = r.name;
            gross = std::to_string(r.gross);
        }
        // this-> is needed because the local variable name hides the method.
        return cell(this->name(side.player, name)) + cell(std::to_string(side.team), true) +
               cell(gross, true) + cell(std::to_string(side.net), true) +
               cell(exportNumber(side.points), true);
    }

    std::string matches() const {
        std::string out = "<h2>This week's matches</h2>\n";
        if (season_.runs.empty()) return out + "<p>No week has been processed yet.</p>\n";
        const ledger::Run& run = season_.last.run;
        // The 99 passed to headRow is beyond the ten columns, so no heading is marked as a number,
        // although the cells below with figures are.
        out += "<p>Week " + std::to_string(run.week) + " of season " + std::to_string(run.season) +
               ", " + run.date + "</p>\n<div class=\"wide\">\n<table>\n" +
               headRow({"Player", "Team", "Gross", "Net", "Points", "Opponent", "Team", "Gross",
                        "Net", "Points"},
                       99) +
               "<tbody>\n";
        for (const ledger::Match& m : season_.last.matches)
            out += "<tr>" + side(m.a, season_.last) + side(m.b, season_.last) + "</tr>\n";
        return out + "</tbody>\n</table>\n</div>\n";
    }

    // The runs of the newest season, which the standings count.
    std::vector<std::size_t> seasonRuns() const {
        // With runs of seasons 1, 1 and 2 the result is {2}. Without any run the loop does not
        // start, so the default values in last are not used.
        std::vector<std::size_t> runs;
        for (std::size_t i = 0; i < season_.runs.size(); ++i) {
            if (season_.runs[i].season == season_.last.run.season) runs.push_back(i);
        }
        return runs;
    }

    std::string teamCharts() const {
        std::string out = "<h2>Points by week</h2>\n";
        const std::vector<std::size_t> runs = seasonRuns();
        if (runs.empty()) return out + "<p>No week has been processed yet.</p>\n";
        // The table is built in the same pass over the teams as the charts, but in a string of its
        // own, because it follows after all of them.
        std::string table = "<div class=\"wide\">\n<table>\n<thead><tr><th>Team</th>";
        for (std::size_t r : runs)
            table += "<th class=\"n\">" + weekLabel(season_.runs[r], false) + "</th>";
        table += "<th class=\"n\">Total</th></tr></thead>\n<tbody>\n";
        for (const db::TeamRecord& t : site_.standings) {
            Chart chart;
            // The team number keeps the ids apart, as the charts of all teams share one page and
            // an id must be unique in an HTML document.
            chart.id = "team" + std::to_string(t.ID);
            chart.kind = Chart::Kind::Bars;
            chart.title = "Team " + std::to_string(t.ID) + ": points by week";
            const std::string heading = "Team " + std::to_string(t.ID) + ": " + t.Name.trimmed();
            table += "<tr>" + cell(htmlText(heading));
            // Puts the team's points in reach by run. Runs of earlier seasons get in too, but the
            // loop below asks only for those in runs.
            std::map<std::size_t, TeamWeekPoints> byRun;
            if (const auto it = season_.teams.find(t.ID); it != season_.teams.end()) {
                for (const TeamWeekPoints& w : it->second) byRun[w.run] = w;
            }
            // Goes by run and not by the team's own rows, so every team has as many bars and cells
            // as there are week headings. A week without a row for the team is a bar of 0 but an
            // empty cell, which tells it from a week of 0 points.
            for (std::size_t r : runs) {
                const auto w = byRun.find(r);
                chart.labels.push_back(weekLabel(season_.runs[r], false));
                chart.values.push_back(w == byRun.end() ? 0 : w->second.week);
                table += cell(w == byRun.end() ? "" : exportNumber(w->second.week), true);
            }
            // The total is the one in the team's record, the same as in the standings, and not a
            // sum of the cells to its left.
            table += cell(exportNumber(t.TotalPoints), true) + "</tr>\n";
            chart.desc = heading + ": the points of each week of the season, " +
                         exportNumber(t.TotalPoints) + " in all; the table below gives them.";
            out += "<section>\n<h3>" + htmlText(heading) + "</h3>\n" + svgChart(chart) +
                   "</section>\n";
        }
        return out + table + "</tbody>\n</table>\n</div>\n";
    }

    std::string players() const {
        std::string out = "<h2>Players</h2>\n<table>\n" +
                          headRow({"Player", "Team", "Handicap"}, 1) + "<tbody>\n";
        // Takes players in the order the caller passed them. A team number of 0 is shown as
        // "Substitute".
        for (const db::PlayerRecord& p : players_) {
            out += "<tr>" + cell(pageLink(p.ID, p.Name.trimmed(), "players/")) +
                   cell(p.Team > 0 ? std::to_string(p.Team) : "Substitute", true) +
                   cell(twoDecimals(p.Handicap), true) + "</tr>\n";
        }
        return out + "</tbody>\n</table>\n";
    }

public:
    // ---- players/ID.html ----

    std::string player(const db::PlayerRecord& p) const {
        // A player without a week needs an empty list that weeks can refer to; being static, it
        // outlives the call, and neither branch below copies a vector.
        static const std::vector<PageWeek> none;
        const auto found = season_.weeks.find(p.ID);
        const std::vector<PageWeek>& weeks = found == season_.weeks.end() ? none : found->second;
        const std::string name = p.Name.trimmed();
        std::string team = "Substitute";
        // Gives "Team 3: " and the name, or just "Team 3" when the team is not in the standings or
        // has an empty name.
        if (p.Team > 0) {
            team = "Team " + std::to_string(p.Team);
            if (const auto t = teamNames_.find(p.Team); t != teamNames_.end() && !t->second.empty())
                team += ": " + t->second;
        }
        // Player pages lie in players/, so the link back has to go up one folder.
        return pageStart(name + " - " + site_.title) + "<h1>" + htmlText(name) + "</h1>\n<p>" +
               htmlText(team) + ", handicap " + twoDecimals(p.Handicap) + ", " + site_.date +
               "</p>\n<nav><a href=\"../index.html\">" + htmlText(site_.title) +
               ": standings and every player</a></nav>\n" + charts(name, weeks) + weekTable(weeks) +
               byPar(p) + "</body>\n</html>\n";
    }

private:
    std::string charts(const std::string& name, const std::vector<PageWeek>& weeks) const {
        // The early return also protects front() and back() below, which need at least one week.
        if (weeks.empty()) return "<p>No week of his in the season's ledger yet.</p>\n";
        // Set as soon as one week belongs to another season than the first. The labels then carry
        // the season, since W1 would otherwise stand for several weeks on the same axis.
        bool seasons = false;
        for (const PageWeek& w : weeks)
            seasons |= season_.runs[w.run].season != season_.runs[weeks.front().run].season;
        // Both charts are filled by position; the empty third value is desc, set after the loop.
        // Their ids differ because they share a page.
        Chart handicap{"handicap", "Handicap by week", "", {}, {}, Chart::Kind::Line};
        Chart gross{"gross", "Gross by week", "", {}, {}, Chart::Kind::Bars};
        for (const PageWeek& w : weeks) {
            const std::string label = weekLabel(season_.runs[w.run], seasons);
            handicap.labels.push_back(label);
            handicap.values.push_back(w.handicapAfter);
            gross.labels.push_back(label);
            gross.values.push_back(w.gross);
        }
        const std::string count = std::to_string(weeks.size()) + " weeks";
        handicap.desc = name + "'s handicap after each of his " + count + ", from " +
                        twoDecimals(weeks.front().handicapAfter) + " to " +
                        twoDecimals(weeks.back().handicapAfter) +
                        "; the table of his weeks gives each figure.";
        gross.desc = name + "'s gross score in each of his " + count +
                     "; the table of his weeks gives each figure.";
        return "<h2>Handicap by week</h2>\n" + svgChart(handicap) + "<h2>Gross by week</h2>\n" +
               svgChart(gross);
    }

    std::string weekTable(const std::vector<PageWeek>& weeks) const {
        // No note is needed here, since charts() has already said that there is no week.
        if (weeks.empty()) return "";
        // Counting from 0, column 5 is "Gross", the first heading marked as a number.
        std::string out = "<h2>Week by week</h2>\n<div class=\"wide\">\n<table>\n" +
                          headRow({"Season", "Week", "Date", "Course", "Opponent", "Gross",
                                   "Strokes", "Net", "Result", "Points", "Handicap"},
                                  5) +
                          "<tbody>\n";
        for (const PageWeek& w : weeks) {
            const ledger::Run& run = season_.runs[w.run];
            // The course is tested first, so its number 0 is not looked up among the pages. The
            // folder is empty because the opponent's page lies next to this one.
            const std::string opponent = w.opponent == 0 ? htmlText(w.opponentName)
                                         : pages_.contains(w.opponent)
                                             ? pageLink(w.opponent, w.opponentName, "")
                                             : htmlText(w.opponentName);
            out += "<tr>" + cell(std::to_string(run.season)) + cell(std::to_string(run.week)) +
                   cell(run.date) + cell(htmlText(courses_(w.course))) + cell(opponent) +
                   cell(std::to_string(w.gross), true) + cell(std::to_string(w.strokes), true) +
                   cell(std::to_string(w.net), true) + cell(history::outcomeText(w.outcome), true) +
                   cell(exportNumber(w.points), true) + cell(twoDecimals(w.handicapAfter), true) +
                   "</tr>\n";
        }
        return out + "</tbody>\n</table>\n</div>\n";
    }

    // The results by par of the player record, as stats.csv has them.
    static std::string byPar(const db::PlayerRecord& p) {
        std::string out =
            "<h2>Results by par</h2>\n<div class=\"wide\">\n<table>\n" +
            headRow({"Holes", "Eagles", "Birdies", "Pars", "Bogeys", "Double bogeys", "Others"},
                    1) +
            "<tbody>\n";
        // Index 0, 1 and 2 of each counter stand for holes of par 3, 4 and 5, so an Eagle of {1,
        // 2, 3} puts 1 in the "Par 3" row.
        for (int par = 0; par < 3; ++par) {
            out += "<tr>" + cell("Par " + std::to_string(par + 3));
            // The order must follow the headings above. All six counters need the same type, or
            // the braced list of pointers does not compile.
            for (const auto* counter :
                 {&p.Eagle, &p.Birdie, &p.Par, &p.Bogie, &p.DblBogie, &p.Other})
                out += cell(std::to_string((*counter)[par]), true);
            out += "</tr>\n";
        }
        return out + "</tbody>\n</table>\n</div>\n";
    }

    const LeaguePageData& site_;
    const std::vector<db::PlayerRecord>& players_;
    const Season& season_;
    history::CourseNames courses_;
    // The IDs for which a players/ID.html is made; look here before writing a link, or it may lead
    // nowhere.
    std::unordered_set<int> pages_;
    std::map<int, std::string> teamNames_;
};

}  // namespace

void addSeasonFiles(db::League& league, const LeaguePageData& page,
                    const std::vector<db::PlayerRecord>& players, std::vector<ExportFile>& out) {
    // The whole ledger is read before the first push_back, so an error while reading it leaves out
    // as it was.
    Season season = readSeason(league.database());
    // Only the CSV text is moved away. Site does not read it, and the weeks, teams and runs it
    // does read stay in season.
    out.push_back({"history.csv", std::move(season.historyCsv)});
    // Built once for all pages. It refers to season, which therefore has to be a local that lives
    // until the last page is done.
    const Site pages(page, players, season, history::CourseNames(league));
    out.push_back({"index.html", pages.index()});
    // The file name must match what pageLink writes, the plain ID with .html, or the links on the
    // pages break.
    for (const db::PlayerRecord& p : players)
        out.push_back({"players/" + std::to_string(p.ID) + ".html", pages.player(p)});
}

}  // namespace ludrix
