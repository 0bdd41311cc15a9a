#include "reports/league_reports.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report_writer.h"
#include "reports/league_walks.h"
#include "reports/report_layouts.h"
#include "reports/report_page.h"

namespace ludrix {
namespace {

// Each line's template read once for the whole report.
const PrintTemplate kStandingsFirstLine{kStandingsFirst}, kStandingsSecondLine{kStandingsSecond},
    kStandingsNameLine{kStandingsName}, kStandingsPointsLine{kStandingsPoints},
    kListingLineTemplate{kListingLine}, kTeamsFirstLine{kTeamsFirst},
    kTeamsFurtherLine{kTeamsFurther};

// The standings' fields of the player with the number (the Player buffer and cursor are
// left as they are); false when there is none.
class StandingsPlayers {
public:
    explicit StandingsPlayers(db::League& league) : table_(league.player.table()) {
        // Both ways of looking up search by ID, so this index must stay in force as long as find
        // is used.
        table_.setIndex("IDIndex");
    }
    // The record is left in player and replaced by the next call. After false, player must not be
    // used, as it may hold an earlier or a different record.
    bool find(int16_t id) {
        const store::Value key[] = {static_cast<long long>(id)};
        if (db::mayStandForAnother(id)) return findWhole(key);
        bool found = false;
        table_.walkFields(key, kFields, bytes_, [&] {
            fields_.unpack(bytes_, player);
            // The number is compared because the entry handed over need not be the one sought. If
            // there is no entry, the callback does not run and found stays false.
            found = player.ID == id;
            return false;
        });
        return found;
    }
    // Filled from the table for the names in kFields alone; a report that needs another field must
    // add it there.
    db::PlayerRecord player;

private:
    // Only a seek tells whether a number that may stand for another is itself stored.
    bool findWhole(std::span<const store::Value> key) {
        // A seek that finds no equal key leaves the table at its end, which is how a missing
        // player is told.
        table_.seek(store::Compare::Equal, key);
        if (table_.eof()) return false;
        table_.retrieve(bytes_);
        fields_.unpack(bytes_, player);
        return true;
    }

    inline static const std::vector<std::string> kFields = {"ID", "Name", "OldGross", "OldHcap"};
    store::Table& table_;
    const db::FieldSubset<db::PlayerRecord> fields_{kFields};
    std::array<uint8_t, db::PlayerRecord::kLength> bytes_{};
};

// One team of the standings: its players' lines and the empty line after them.
void writeStandingsTeam(db::League& league, StandingsPlayers& players, Report& report) {
    ReportWriter& out = report.out();
    const db::TeamRecord& team = league.team.buf;
    const double week = team.WeekPoints, total = team.TotalPoints;
    const double id = team.ID;
    const int16_t first = team.Player1, second = team.Player2;
    const db::PlayerRecord& p = players.player;
    if (first != 0) {
        if (players.find(first)) {
            out.line(kStandingsFirstLine({id, p.Name.str(), p.OldGross, double(p.OldHcap),
                                          p.OldGross - p.OldHcap, week, total}));
        } else {
            // The player was deleted since the round: say so, and keep the team's points.
            out.write(kStandingsNameLine({id, std::string(kPlayerDeleted)}));
            out.writeAt(kStandingsPointsColumn);
            out.line(kStandingsPointsLine({week, total}));
        }
        ++report.count;
    }
    if (second != 0) {
        if (players.find(second)) {
            out.line(kStandingsSecondLine(
                {p.Name.str(), p.OldGross, double(p.OldHcap), p.OldGross - p.OldHcap}));
        } else {
            out.line(kStandingsSecondLine({std::string(kPlayerDeleted)}));
        }
        ++report.count;
    }
    if (first != 0 || second != 0) out.line();
    ++report.count;
}

}  // namespace

void writeStats(db::League& league) {
    const auto read = league.reading();  // every lookup of the report in one read
    const db::ConfigRecord& config = league.config.buf;
    Report report("stats.prt", config,
                  [&](ReportWriter& out) { return writeStandingsHeader(out, config); });
    StandingsPlayers players(league);
    // The record passed in is ignored because writeStandingsTeam reads the same team from
    // league.team.buf.
    forEachTeamByStandings(league, [&](const db::TeamRecord&) {
        // Checked once per team, so a page does not break between a team's two players.
        report.checkPage();
        writeStandingsTeam(league, players, report);
    });
    report.finish();
}

void writePlayers(db::League& league) {
    const auto read = league.reading();  // every lookup of the report in one read
    const db::ConfigRecord& config = league.config.buf;
    Report report("players.prt", config,
                  [&](ReportWriter& out) { return writeListingHeader(out, config); });
    forEachPlayerByName(league, {"Phone", "Team", "Handicap"}, [&](const db::PlayerRecord& p) {
        report.checkPage();
        std::string team = p.Team > 0 ? "Team #" + str(int(p.Team)) : std::string("Substitute");
        report.out().line(kListingLineTemplate({p.Name.str(), p.Phone.str(), team, p.Handicap}));
        ++report.count;
    });
    report.finish();
}

void writeTeams(db::League& league) {
    const auto read = league.reading();  // every lookup of the report in one read
    const db::ConfigRecord& config = league.config.buf;
    Report report("Teams.Prt", config,
                  [&](ReportWriter& out) { return writeTeamsHeader(out, config); });
    int previous = 0;
    forEachTeamPlayer(league, {"Phone", "Handicap"}, [&](const db::PlayerRecord& p) {
        if (p.Team != previous) {
            report.checkPage();
            if (report.count != 4) {
                report.out().line(" ");
                ++report.count;
            }
            report.out().line(
                kTeamsFirstLine({double(p.Team), p.Name.str(), p.Phone.str(), p.Handicap}));
            previous = p.Team;
        } else {
            report.out().line(kTeamsFurtherLine({p.Name.str(), p.Phone.str(), p.Handicap}));
        }
        ++report.count;
    });
    report.finish();
}

void writeHandicap(db::League& league) {
    const auto read = league.reading();  // every lookup of the report in one read
    const db::ConfigRecord& config = league.config.buf;
    Report report("Handicap.prt", config,
                  [&](ReportWriter& out) { return writeHandicapHeader(out, config); });
    const int entries =
        std::min<int>(config.hcapnumber, static_cast<int>(db::PlayerRecord().history.size()));
    std::vector<std::string> fields{"Handicap"};
    // Field names count from 1 and the array from 0: history_1 is history[0].
    for (int i = 1; i <= entries; ++i) fields.push_back("history_" + std::to_string(i));
    forEachPlayerByName(league, fields, [&](const db::PlayerRecord& p) {
        report.checkPage();
        ReportWriter& out = report.out();
        out.write(p.Name.view());
        int written = 0;
        for (int i = 0; i < entries; ++i) {
            if (p.history[i] < 0) continue;  // an empty entry (-999)
            // The column follows the values written, not their place in the history, so an empty
            // entry leaves no gap: 40, empty, 42 fill columns 1 and 2.
            out.writeAt(handicapColumn(written % 5 + 1));
            out.item(p.history[i]);
            // With seven values the line ends after the fifth, the other two start the next line
            // in columns 1 and 2, and the handicap stands beside them.
            if (++written % 5 == 0) {
                // Five values fill a line: the handicap or further values go on the next.
                out.line();
                ++report.count;
            }
        }
        out.writeAt(67);
        out.line(p.Handicap >= 0 ? listForm(p.Handicap) : std::string(" None"));
        // A setting above 5 can spread a player over several lines, so an empty line is put
        // between players, even after a short history.
        if (config.hcapnumber > 5) {
            out.line();
            ++report.count;
        }
        ++report.count;
    });
    report.finish();
}

}  // namespace ludrix
