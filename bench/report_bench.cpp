// The four league reports at each league size, each against a floor: direct SQL that
// reads only the columns the report shows, in one read transaction, and the same
// formatting (the same templates, the same writer, written aside and put in place). The
// floor's file must be the report's byte for byte; each report must stay within 1.5
// times its floor.
#include <functional>
#include <stdexcept>
#include <string>

#include "bench/bench_support.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report_writer.h"
#include "reports/league_reports.h"
#include "reports/report_layouts.h"
#include "reports/report_page.h"
#include "testing/temp_dir.h"

namespace {

using namespace ludrix;
using bench::RawStatement;

// For each league size, the program builds a fresh league in a temporary folder, opens a second,
// raw connection to its database and runs four report cases. In each case the real report writes
// its file, the matching floor function overwrites it, and the two are timed only once their bytes
// agree. The floor functions share one shape: construct a Report with its header writer, open a
// read transaction, step through the rows while keeping the report's count up to date, then
// finish. A mismatch throws, which ends the run for that size before anything is timed for that
// case.
constexpr double kBar = 1.5;

// A read transaction around the floor's statements.
struct ReadAll {
    // Declare it before the statements that read under it: destruction runs in reverse, so they
    // are finalized before COMMIT, on an exception too.
    const bench::RawDb& db;
    explicit ReadAll(const bench::RawDb& d) : db(d) { db.exec("BEGIN"); }
    ~ReadAll() { db.exec("COMMIT"); }
};

// Columns count from 0, and SQLite turns a NULL into 0.0.
double real(sqlite3_stmt* st, int c) {
    return sqlite3_column_double(st, c);
}

// Walks the teams by total points and looks up each player with a second prepared statement. Equal
// totals come out with the higher rowid first.
void floorStats(const bench::RawDb& db, const db::ConfigRecord& config) {
    Report report("stats.prt", config,
                  [&](ReportWriter& out) { return writeStandingsHeader(out, config); });
    ReadAll tx(db);
    RawStatement teams(db,
                       "SELECT ID, Player1, Player2, WeekPoints, TotalPoints FROM Team "
                       "ORDER BY TotalPoints DESC, rowid DESC");
    RawStatement player(db, "SELECT Name, OldGross, OldHcap FROM Player WHERE ID = ?1");
    auto find = [&](int id) {
        // SQLite refuses new bindings on a statement that is still mid-result, so the reset comes
        // first. The row found stays readable until the next call of find.
        player.reset();
        sqlite3_bind_int(player.get(), 1, id);
        return player.step();
    };
    ReportWriter& out = report.out();
    while (teams.step()) {
        report.checkPage();
        const double id = real(teams.get(), 0), week = real(teams.get(), 3),
                     total = real(teams.get(), 4);
        const int first = sqlite3_column_int(teams.get(), 1);
        const int second = sqlite3_column_int(teams.get(), 2);
        // Player number 0 marks an empty slot and prints nothing; a nonzero number without a
        // Player row prints the deleted text instead.
        if (first != 0) {
            if (find(first)) {
                const double gross = real(player.get(), 1), hcap = real(player.get(), 2);
                out.line(
                    printUsing(kStandingsFirst, {id, bench::textColumn<30>(player.get(), 0).str(),
                                                 gross, hcap, gross - hcap, week, total}));
            } else {
                // Without a player there are no gross and handicap figures, so the line jumps
                // straight to the points column; the team's points still appear.
                out.write(printUsing(kStandingsName, {id, std::string(kPlayerDeleted)}));
                out.writeAt(kStandingsPointsColumn);
                out.line(printUsing(kStandingsPoints, {week, total}));
            }
            ++report.count;
        }
        if (second != 0) {
            const char* line = kStandingsSecond;
            if (find(second)) {
                const double gross = real(player.get(), 1), hcap = real(player.get(), 2);
                out.line(printUsing(line, {bench::textColumn<30>(player.get(), 0).str(), gross,
                                           hcap, gross - hcap}));
            } else {
                out.line(printUsing(line, {std::string(kPlayerDeleted)}));
            }
            ++report.count;
        }
        if (first != 0 || second != 0) out.line();
        // A team with two players adds 3 to the count, and a team with one adds 2.
        ++report.count;
    }
    // A lookup that found its player stops on that row, so its statement is still open here until
    // reset.
    player.reset();
    teams.reset();
    report.finish();
}

void floorPlayers(const bench::RawDb& db, const db::ConfigRecord& config) {
    Report report("players.prt", config,
                  [&](ReportWriter& out) { return writeListingHeader(out, config); });
    ReadAll tx(db);
    RawStatement st(db, "SELECT Name, Phone, Team, Handicap FROM Player ORDER BY Name, rowid");
    while (st.step()) {
        report.checkPage();
        const int team = sqlite3_column_int(st.get(), 2);
        // Team 12 prints as "Team #12"; zero or a negative number prints as "Substitute".
        report.out().line(printUsing(
            kListingLine,
            {bench::textColumn<30>(st.get(), 0).str(), bench::textColumn<16>(st.get(), 1).str(),
             team > 0 ? "Team #" + str(team) : std::string("Substitute"), real(st.get(), 3)}));
        ++report.count;
    }
    st.reset();
    report.finish();
}

// Groups players by team in one ordered pass, without a query per team: a change of team number
// starts a new group.
void floorTeams(const bench::RawDb& db, const db::ConfigRecord& config) {
    Report report("Teams.Prt", config,
                  [&](ReportWriter& out) { return writeTeamsHeader(out, config); });
    ReadAll tx(db);
    // The pair compares team first, then name, so all teams above 0 pass, and so do team 0 names
    // that sort after the run of Zs.
    RawStatement st(db,
                    "SELECT Team, Name, Phone, Handicap FROM Player WHERE (Team, Name) > "
                    "(0, 'ZZZZZZZZZZZZZZZZ') ORDER BY Team, Name, rowid");
    // Teams of 0 or less are skipped, so 0 can't match a real team and the first row kept starts a
    // group.
    int previous = 0;
    while (st.step()) {
        const int team = sqlite3_column_int(st.get(), 0);
        if (team <= 0) continue;
        const std::string name = bench::textColumn<30>(st.get(), 1).str();
        const std::string phone = bench::textColumn<16>(st.get(), 2).str();
        const double handicap = real(st.get(), 3);
        if (team != previous) {
            // The page is checked only where a team starts, so this loop never asks for a break
            // between two players of one team.
            report.checkPage();
            if (report.count != 4) {
                report.out().line(" ");
                ++report.count;
            }
            report.out().line(printUsing(kTeamsFirst, {double(team), name, phone, handicap}));
            previous = team;
        } else {
            report.out().line(printUsing(kTeamsFurther, {name, phone, handicap}));
        }
        ++report.count;
    }
    st.reset();
    report.finish();
}

// Prints each player's history five to a line, with the handicap after it.
void floorHandicap(const bench::RawDb& db, const db::ConfigRecord& config) {
    Report report("Handicap.prt", config,
                  [&](ReportWriter& out) { return writeHandicapHeader(out, config); });
    const int entries = std::min<int>(config.hcapnumber, 20);
    std::string columns = "Name, Handicap";
    // With 3 entries the list ends in history_1, history_2, history_3. Name and Handicap take
    // columns 0 and 1, so entry i, counted from 0, is read from column 2 + i.
    for (int i = 1; i <= entries; ++i) columns += ", history_" + std::to_string(i);
    ReadAll tx(db);
    RawStatement st(db, "SELECT " + columns + " FROM Player ORDER BY Name, rowid");
    while (st.step()) {
        report.checkPage();
        ReportWriter& out = report.out();
        out.write(bench::textColumn<30>(st.get(), 0).view());
        int written = 0;
        for (int i = 0; i < entries; ++i) {
            const double h = real(st.get(), 2 + i);
            // A negative entry takes no place: the column follows the number written, not i. With
            // 7 entries, one of them negative, five fill the first line and the sixth returns to
            // position 1.
            if (h < 0) continue;
            out.writeAt(handicapColumn(written % 5 + 1));
            out.item(h);
            if (++written % 5 == 0) {
                out.line();
                ++report.count;
            }
        }
        const double handicap = real(st.get(), 1);
        // After exactly five entries the line has already ended, so the handicap goes on the
        // following one.
        out.writeAt(67);
        out.line(handicap >= 0 ? listForm(handicap) : std::string(" None"));
        if (config.hcapnumber > 5) {
            out.line();
            ++report.count;
        }
        ++report.count;
    }
    st.reset();
    report.finish();
}

void benchSize(int players, const bench::Options& o, bench::Results& results) {
    // Declared first so that it is destroyed last, after both database connections have closed.
    testing::TempDir dir;
    db::League league;
    league.openOrCreate();
    bench::buildLeague(league, {players, 0});
    bench::RawDb raw(db::kDatabaseName);
    const db::ConfigRecord& config = league.config.buf;
    struct Case {
        const char* what;
        const char* file;
        void (*program)(db::League&);
        void (*floor)(const bench::RawDb&, const db::ConfigRecord&);
    };
    const Case cases[] = {
        {"report: team standings", "stats.prt", writeStats, floorStats},
        {"report: player listing", "players.prt", writePlayers, floorPlayers},
        {"report: teams", "Teams.Prt", writeTeams, floorTeams},
        {"report: player handicaps", "Handicap.prt", writeHandicap, floorHandicap},
    };
    for (const Case& c : cases) {
        c.program(league);
        // Both sides write to the same file name, so the report's bytes must be read before the
        // floor replaces them.
        const std::string expected = files::readAll(c.file);
        c.floor(raw, config);
        if (files::readAll(c.file) != expected) {
            throw std::runtime_error(std::string(c.what) +
                                     ": the floor's file is not the report's");
        }
        const auto t = bench::timeBoth(
            o.repetitions, [&] { c.program(league); }, [&] { c.floor(raw, config); });
        results.add({c.what, players, t, bench::Bar::Ratio, kBar});
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        bench::Results results(o);
        // Each size gets its own league, while the results gather in one object whose finish
        // supplies the return value.
        for (int players : o.sizes) benchSize(players, o, results);
        return results.finish();
    });
}
