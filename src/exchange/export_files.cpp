#include "exchange/export_files.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "common/clock.h"
#include "common/cp437.h"
#include "common/files.h"
#include "common/numbers.h"
#include "exchange/csv.h"
#include "exchange/league_page.h"
#include "exchange/season_files.h"
#include "reports/league_walks.h"

namespace ludrix {

std::string exportHandicap(double v) {
    return v == db::kNoValue ? std::string() : exportNumber(v);
}

std::string exportNumber(double v) {
    // str leaves out the zero before the point and may put a blank in front: " .5" becomes "0.5"
    // and "-.5" becomes "-0.5".
    std::string s = str(v);
    if (s[0] == ' ') s.erase(0, 1);
    if (s[0] == '.') s.insert(0, "0");
    if (s.starts_with("-.")) s.insert(1, "0");
    return s;
}

namespace {

// A CSV file being built: the byte-order mark, then the header record.
class CsvFile {
public:
    explicit CsvFile(std::vector<std::string> header) {
        bytes_ = csv::kByteOrderMark;
        add(header);
    }
    void add(const std::vector<std::string>& fields) { csv::appendRecord(bytes_, fields); }
    ExportFile file(std::string name) { return {std::move(name), std::move(bytes_)}; }

private:
    std::string bytes_;
};

template <std::size_t N>
std::string text(const db::Text<N>& t) {
    return cp437::toUtf8(t.trimmed());
}

std::vector<std::string> historyHeader() {
    std::vector<std::string> h = {"ID", "Name", "Handicap"};
    // One column for each entry of the player's history; PlayerFiles::add writes the values in the
    // same order.
    for (int i = 1; i <= 20; ++i) h.push_back("History" + std::to_string(i));
    return h;
}

std::vector<std::string> courseHeader() {
    std::vector<std::string> h = {"Course", "Name"};
    for (const char* what : {"Par", "Rank"}) {
        for (int hole = 1; hole <= 9; ++hole) h.push_back(what + std::to_string(hole));
    }
    return h;
}

const std::vector<std::string> kTeamHeader = {"Team", "Name", "Points", "LastWeekPoints"};

std::vector<std::string> teamFields(const db::TeamRecord& t) {
    return {std::to_string(t.ID), text(t.Name), exportNumber(t.TotalPoints),
            exportNumber(t.WeekPoints)};
}

std::vector<std::string> courseFields(const db::CourseRecord& c) {
    std::vector<std::string> f = {std::to_string(c.ID), text(c.Name)};
    for (const auto* values : {&c.Par, &c.Handicap}) {
        for (const int16_t v : *values) f.push_back(std::to_string(v));
    }
    return f;
}

std::vector<std::string> statsHeader() {
    std::vector<std::string> h = {"ID", "Name"};
    // Eighteen columns, six results for each par in turn. The loops in PlayerFiles::add must keep
    // this order, because nothing ties a count to its heading but its place.
    for (const char* par : {"Par3", "Par4", "Par5"}) {
        for (const char* result : {"Eagles", "Birdies", "Pars", "Bogeys", "DoubleBogeys", "Others"})
            h.push_back(std::string(par) + result);
    }
    return h;
}

// The three files of the players, filled in one walk in name order.
struct PlayerFiles {
    // The order here must match the list in add.
    CsvFile players{{"ID", "Name", "Address1", "Address2", "City", "State", "ZipCode", "Phone",
                     "Team", "Handicap"}};
    CsvFile handicaps{historyHeader()};
    CsvFile stats{statsHeader()};

    void add(const db::PlayerRecord& p) {
        const std::string id = std::to_string(p.ID), name = text(p.Name),
                          handicap = exportHandicap(p.Handicap);
        players.add({id, name, text(p.Address1), text(p.Address2), text(p.City), text(p.State),
                     text(p.ZipCode), text(p.Phone), std::to_string(p.Team), handicap});
        row_.assign({id, name, handicap});
        for (double h : p.history) row_.push_back(exportHandicap(h));
        handicaps.add(row_);
        row_.assign({id, name});
        for (int par = 0; par < 3; ++par) {
            for (const auto* counter : {&p.Eagle, &p.Birdie, &p.Par, &p.Bogie, &p.DblBogie, &p.Other})
                row_.push_back(std::to_string((*counter)[par]));
        }
        stats.add(row_);
    }

private:
    std::vector<std::string> row_;  // one record's fields, its room kept from one to the next
};

}  // namespace

std::vector<ExportFile> exportContents(db::League& league, const Progress& progress) {
    LeaguePageData page;
    page.title = league.config.buf.Title.trimmed();
    page.date = clock::dateText();
    CsvFile teams(kTeamHeader), courses(courseHeader());
    for (const db::TeamRecord& t : league.team.records("IDIndex")) teams.add(teamFields(t));
    for (const db::CourseRecord& c : league.course.records("IDIndex")) courses.add(courseFields(c));
    CsvFile standings(kTeamHeader);
    forEachTeamByStandings(league, [&](const db::TeamRecord& t) {
        standings.add(teamFields(t));
        page.standings.push_back(t);
    });
    PlayerFiles players;
    std::vector<db::PlayerRecord> byName;  // for their pages
    std::optional<ProgressCount> read;
    if (progress) read.emplace(progress, league.player.table().count());
    forEachPlayerByName(league, [&](const db::PlayerRecord& p) {
        players.add(p);
        if (read) read->add();
        if (p.Team <= 0) page.substitutes.push_back(p);
        byName.push_back(p);
    });
    page.teamPlayers.reserve(byName.size() - page.substitutes.size());
    // The page shows a team's players by name and handicap: only those fields are read.
    forEachTeamPlayer(league, {"Handicap"},
                      [&](const db::PlayerRecord& p) { page.teamPlayers.push_back(p); });
    std::vector<ExportFile> out;
    out.push_back(standings.file("standings.csv"));
    out.push_back(players.players.file("players.csv"));
    out.push_back(players.handicaps.file("handicaps.csv"));
    out.push_back(players.stats.file("stats.csv"));
    out.push_back(teams.file("teams.csv"));
    out.push_back(courses.file("courses.csv"));
    out.push_back({"league.html", leaguePage(page)});
    addSeasonFiles(league, page, byName, out);
    return out;
}

namespace {

// The files the export replaces, as they were: put back should a later file fail to take
// its place, so that the export is all new or all old.
class Replaced {
public:
    // Before the target is replaced.
    void remember(const std::string& target) {
        old_.emplace_back(
            target, files::exists(target) ? std::optional(files::readAll(target)) : std::nullopt);
    }
    // Every target replaced so far back as it was; a failure here leaves the rest new. A
    // target whose finished file is still aside was not replaced.
    void putBack() {
        for (const auto& [target, bytes] : old_) {
            if (files::exists(files::asideFinished(target))) continue;
            try {
                if (bytes) {
                    files::writeAtomically(target, *bytes);
                } else {
                    files::remove(target);
                }
            } catch (const FileError&) {
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> old_;
};

// A player's page of an earlier export whose player is gone: "12.html" in the pages' folder.
bool isStalePage(const std::string& name, const std::set<std::string>& written) {
    const auto dot = name.find('.');
    return dot > 0 && name.substr(dot) == ".html" &&
           name.find_first_not_of("0123456789") == dot && !written.contains(name);
}

}  // namespace

std::vector<std::string> writeExport(db::League& league, const std::string& folder,
                                     const Progress& progress) {
    // The files take the rest.
    const std::vector<ExportFile> contents = exportContents(league, progressPart(progress, 0, 80));
    // A page a player: the pages' folder is listed once for all their names, not once a page.
    files::OneListingEach listings;
    files::makeFolders(folder);
    const std::filesystem::path pages = std::filesystem::path(folder) / kPlayerPages;
    std::vector<std::unique_ptr<files::AsideFile>> aside;
    std::set<std::string> written;  // of the pages' folder
    for (const ExportFile& f : contents) {
        const std::filesystem::path target = std::filesystem::path(folder) / f.name;
        if (target.parent_path() == pages) {
            if (written.empty()) files::makeFolders(pages.string());
            written.insert(target.filename().string());
        }
        files::checkReplaceable(target.string());
        aside.push_back(std::make_unique<files::AsideFile>(target.string()));
        aside.back()->writeUnfinished(f.bytes);
    }
    Replaced replaced;
    std::vector<std::string> names, targets;
    for (std::size_t i = 0; i < aside.size(); ++i) {
        replaced.remember(aside[i]->name());
        targets.push_back(aside[i]->name());
        names.push_back(contents[i].name);
    }
    try {
        // All in place after one flush of the disk for all (a page a player), each folder
        // synced once; then the pages of players who are gone go, so that the site is this
        // export's alone.
        files::placeWrittenAsides(targets);
        for (const std::string& page : files::list("*.html", pages.string())) {
            if (!isStalePage(page, written)) continue;
            const std::string stale = (pages / page).string();
            replaced.remember(stale);
            if (!files::remove(stale) && files::exists(stale))
                throw FileError("Cannot remove " + stale);
        }
    } catch (const FileError&) {
        replaced.putBack();
        throw;
    }
    for (auto& file : aside) file->keep();
    if (progress) progress(100);
    return names;
}

std::vector<std::string> exportListing(const std::vector<std::string>& names) {
    std::vector<std::string> listed;
    std::size_t pages = 0;
    for (const std::string& name : names) {
        if (name.starts_with(std::string(kPlayerPages) + "/")) {
            ++pages;
        } else {
            listed.push_back(name);
        }
    }
    if (pages > 0) {
        listed.push_back(std::string(kPlayerPages) + "/ID.html for " + std::to_string(pages) +
                         (pages == 1 ? " player" : " players"));
    }
    return listed;
}

}  // namespace ludrix
