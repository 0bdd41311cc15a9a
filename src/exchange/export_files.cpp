#include "exchange/export_files.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/clock.h"
#include "common/cp437.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "exchange/csv.h"
#include "exchange/league_page.h"
#include "reports/league_walks.h"

namespace ludrix {

std::string exportHandicap(double v) {
    return v == db::kNoValue ? std::string() : fixedDecimals(v, 2);
}

std::string exportNumber(double v) {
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
    for (int i = 1; i <= 20; ++i) h.push_back("History" + std::to_string(i));
    return h;
}

std::vector<std::string> statsHeader() {
    std::vector<std::string> h = {"ID", "Name"};
    for (const char* par : {"Par3", "Par4", "Par5"}) {
        for (const char* result : {"Eagles", "Birdies", "Pars", "Bogeys", "DoubleBogeys", "Others"})
            h.push_back(std::string(par) + result);
    }
    return h;
}

// The three files of the players, filled in one walk in name order.
struct PlayerFiles {
    CsvFile players{{"ID", "Name", "Address1", "Address2", "City", "State", "ZipCode", "Phone",
                     "Team", "Handicap"}};
    CsvFile handicaps{historyHeader()};
    CsvFile stats{statsHeader()};

    void add(const db::PlayerRecord& p) {
        const std::string id = std::to_string(p.ID), name = text(p.Name);
        players.add({id, name, text(p.Address1), text(p.Address2), text(p.City), text(p.State),
                     text(p.ZipCode), text(p.Phone), std::to_string(p.Team),
                     exportHandicap(p.Handicap)});
        row_.assign({id, name, exportHandicap(p.Handicap)});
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
    CsvFile standings({"Team", "Name", "Points", "LastWeekPoints"});
    forEachTeamByStandings(league, [&](const db::TeamRecord& t) {
        standings.add({std::to_string(t.ID), text(t.Name), exportNumber(t.TotalPoints),
                       exportNumber(t.WeekPoints)});
        page.standings.push_back(t);
    });
    PlayerFiles players;
    std::size_t walked = 0;
    std::optional<ProgressCount> read;
    if (progress) read.emplace(progress, league.player.table().count());
    forEachPlayerByName(league, [&](const db::PlayerRecord& p) {
        players.add(p);
        if (read) read->add();
        ++walked;
        if (p.Team <= 0) page.substitutes.push_back(p);
    });
    page.teamPlayers.reserve(walked - page.substitutes.size());
    // The page shows a team's players by name and handicap: only those fields are read.
    forEachTeamPlayer(league, {"Handicap"},
                      [&](const db::PlayerRecord& p) { page.teamPlayers.push_back(p); });
    std::vector<ExportFile> out;
    out.push_back(standings.file("standings.csv"));
    out.push_back(players.players.file("players.csv"));
    out.push_back(players.handicaps.file("handicaps.csv"));
    out.push_back(players.stats.file("stats.csv"));
    out.push_back({"league.html", leaguePage(page)});
    return out;
}

namespace {

void makeFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw FileError("Cannot make the folder " + folder + ": " + ec.message());
}

// The file whole and synced under its finished name; a failure names the file the user
// asked for. (The folder is synced once, when all are placed.)
void writeAside(files::AsideFile& file, const std::string& bytes) {
    const std::string temporary = file.writingName();
    try {
        files::writeUnsynced(temporary, bytes);
        file.finish();
    } catch (const FileError& e) {
        std::string message = e.what();
        if (const auto at = message.find(temporary); at != std::string::npos)
            message.replace(at, temporary.size(), file.name());
        throw FileError(message);
    }
}

}  // namespace

std::vector<std::string> writeExport(db::League& league, const std::string& folder,
                                     const Progress& progress) {
    const std::vector<ExportFile> contents = exportContents(league, [&](int percent) {
        if (progress) progress(percent * 8 / 10);  // the files take the rest
    });
    makeFolder(folder);
    std::vector<std::unique_ptr<files::AsideFile>> aside;
    for (const ExportFile& f : contents) {
        const std::string target = (std::filesystem::path(folder) / f.name).string();
        files::checkReplaceable(target);
        aside.push_back(std::make_unique<files::AsideFile>(target));
        writeAside(*aside.back(), f.bytes);
    }
    std::vector<std::string> names, targets;
    for (std::size_t i = 0; i < aside.size(); ++i) {
        targets.push_back(aside[i]->name());
        names.push_back(contents[i].name);
    }
    // All five in place, then the folder synced once.
    files::placeAsides(targets);
    for (auto& file : aside) file->keep();
    if (progress) progress(100);
    return names;
}

}  // namespace ludrix
