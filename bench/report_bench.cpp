// The league's report files at each league size, each against a floor written directly on
// SQLite: the four league reports, the mailing labels of every player (Label Generation's
// Generate, every player chosen) and a weekly schedule of every team with the substitutes
// (the Schedule window's This Week, Substitutes and Exit, the teams paired). Each floor reads only
// the columns its file shows, in one read transaction, formats the lines itself (its own number and
// text fields, page headers and page breaks: not the program's templates, writer or report class)
// and writes the file as the program does (aside, synced and renamed into place: the schedule
// too, which replaces the old one whole when its window closes). The floor's file must be the
// program's byte for byte; each program must stay within 1.5 times its floor.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_support.h"
#include "common/clock.h"
#include "common/files.h"
#include "labels/labels_form.h"
#include "platform/ui/headless.h"
#include "reports/league_reports.h"
#include "schedule/schedule_form.h"
#include "testing/temp_dir.h"

namespace {

using namespace ludrix;
using bench::RawStatement;

constexpr double kBar = 1.5;
// The floors print this date in their title lines; main() calls bench::fixClock() before the runs,
// and a program dated otherwise would differ from its floor in the first line.
constexpr const char* kDate = bench::kFixedDate;

// ---- the floors' own report text ----------------------------------------------------------

// A report file's bytes with the column the next character goes to (from 1).
struct Text {
    std::string bytes;
    int column = 1;
    // Counts one column per byte and knows nothing of line ends, so a line break has to go through
    // line(), or later calls of at() pad from a wrong column.
    void put(std::string_view s) {
        bytes += s;
        column += static_cast<int>(s.size());
    }
    // Moves to column `to`, which must be 1 or more. When the text is already past it, a new line
    // is started first: at(27) from column 30 ends the line and writes 26 blanks. From column 27
    // it writes nothing.
    void at(int to) {
        if (column > to) line();
        bytes.append(static_cast<std::size_t>(to - column), ' ');
        column = to;
    }
    void line(std::string_view s = {}) {
        put(s);
        bytes += "\r\n";
        column = 1;
    }
    // The form feed takes a column of its own and does not go back to column 1, so the title after
    // a page break gets one blank fewer than the title of the first page.
    void formFeed() {
        bytes += '\f';
        ++column;
    }
};

// A number field of `places` digits before the point (and `decimals` after it): rounded,
// right-aligned, a zero before the point when there is room, whole after "%" when too wide.
std::string number(double v, int places, bool point = false, int decimals = 0) {
    char buf[64];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals).ptr;
    std::string digits(static_cast<const char*>(buf), end);
    // The sign is taken before rounding: a negative zero gets none, but -0.001 with two decimals
    // shows as "-0.00".
    const std::string sign = std::signbit(v) && v != 0 ? "-" : "";
    // A point without decimals still shows, so 7 becomes "7.".
    std::string whole = sign + digits + (point && decimals == 0 ? "." : "");
    const std::size_t width = static_cast<std::size_t>(places + (point ? 1 : 0) + decimals);
    if (whole.size() <= width) return std::string(width - whole.size(), ' ') + whole;
    // Only a number that does not fit loses its leading zero; one with room keeps it.
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') {
        const std::string shorter = sign + digits.substr(1);
        return shorter.size() <= width ? shorter : "%" + shorter;
    }
    return "%" + whole;
}

// Exactly `width` bytes: longer text is cut, shorter text gets blanks on the right.
std::string field(std::string_view s, std::size_t width) {
    std::string out(s.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// A number as a list item shows it: a blank or the minus, up to 16 digits without a zero
// before the point, then one blank.
std::string listed(double v) {
    // 12.5 gives " 12.5 ", 0.25 gives " .25 " and -3 gives "-3 ". The sum 0.1 + 0.2 needs 17
    // significant digits to read back, so it is written again with 16 and gives " .3 ".
    char buf[64];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::general).ptr;
    // Counts digit characters, a leading zero included, so the length alone (with its point) does
    // not decide.
    const auto digits = std::count_if(static_cast<const char*>(buf), end,
                                      [](char c) { return c >= '0' && c <= '9'; });
    if (digits > 16)  // the shortest form that reads back needs more: 16 of them, rounded
        end =
            std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::general, 16).ptr;
    std::string s(static_cast<const char*>(buf), end);
    // Needs the point after the zero, so a plain 0 stays " 0 ".
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    return (v < 0 ? "-" : " ") + s + " ";
}

// The result keeps its full width whatever the column holds, which lets the reports join fields
// without padding them again.
std::string text(sqlite3_stmt* st, int column, int width) {
    std::string s(static_cast<std::size_t>(width), ' ');
    bench::textInto(st, column, s.data(), width);
    return s;
}

// Centred on the page: from column 35 less half the length, rounded half to even.
int centred(std::size_t length) {
    // Half to even shows with odd lengths: 21 characters give 24.5 and start at column 24, 19 give
    // 25.5 and start at column 26. This relies on the default rounding mode.
    return static_cast<int>(std::nearbyint(35.0 - static_cast<double>(length) / 2.0));
}

void centredLine(Text& out, std::string_view s) {
    out.at(centred(s.size()));
    out.line(s);
}

void titleLine(Text& out, std::string_view title, int blanks) {
    while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
    // The trailing blanks had to go first: counted in the length, they would pull the title to the
    // left and push the date to the right.
    out.at(centred(title.size()));
    out.put(title);
    out.put(std::string(static_cast<std::size_t>(blanks), ' '));
    out.line(kDate);
}

// The page rule of a league report: the header again after a form feed when the running
// count has passed the page length; a closing form feed; written aside and renamed.
struct FloorReport {
    std::string name;
    int pageLines;
    // Writes the page header and returns the count the page starts with. The reports' lambdas hold
    // their title by reference, so the title has to outlive the report.
    std::function<int(Text&)> header;
    Text out;
    // The running count the page rule looks at. The reports add to it by their own rules, so it is
    // not always the number of lines written.
    int count = 0;
    FloorReport(std::string n, int lines, std::function<int(Text&)> h)
        : name(std::move(n)), pageLines(lines), header(std::move(h)) {
        // The first header is written here, before a row is read, so a league without rows still
        // gets a headed file.
        count = header(out);
    }
    // Called before a record is written, so a record that has begun is not broken off. With 60
    // lines a page, a header counted as 5 and one count a player, the 53rd player finds the count
    // at 57, above 56, and opens the second page.
    void checkPage() {
        if (count > pageLines - 4) {
            out.formFeed();
            count = header(out);
        }
    }
    void finish() {
        if (out.bytes.size() > 20) out.formFeed();
        bench::writeDurably({{name, out.bytes}});
    }
};

// One transaction around all the reads gives the floor a single state of the database. It is
// declared before the statements, so its COMMIT runs after their destructors.
struct ReadAll {
    const bench::RawDb& db;
    explicit ReadAll(const bench::RawDb& d) : db(d) { db.exec("BEGIN"); }
    ~ReadAll() { db.exec("COMMIT"); }
};

double real(sqlite3_stmt* st, int c) {
    return sqlite3_column_double(st, c);
}

// ---- the four league reports ----------------------------------------------------------------

void floorStats(const bench::RawDb& db, const db::ConfigRecord& config) {
    const std::string title(config.Title.view());
    FloorReport report("stats.prt", config.Lines, [&](Text& out) {
        titleLine(out, title, 15);
        centredLine(out, "Team Standings Report");
        out.line(" ");
        out.line("    Player                   GROSS       HDCP    NET     POINTS     TOTAL");
        out.line("    ------                   -----       ----    ---     ------     -----");
        return 5;
    });
    ReadAll tx(db);
    // Teams with equal points come in reverse row order; without the rowid the order of ties would
    // be left to SQLite and the bytes could differ.
    RawStatement teams(db,
                       "SELECT ID, Player1, Player2, WeekPoints, TotalPoints FROM Team "
                       "ORDER BY TotalPoints DESC, rowid DESC");
    RawStatement player(db, "SELECT Name, OldGross, OldHcap FROM Player WHERE ID = ?1");
    // Looks up one player with the statement prepared once. The reset has to come before the bind,
    // as SQLite refuses to bind a statement that is still being stepped.
    auto find = [&](int id) {
        player.reset();
        sqlite3_bind_int(player.get(), 1, id);
        return player.step();
    };
    Text& out = report.out;
    const std::string deleted = field("<Player Deleted>", 25);
    // Reads the row find() stopped on, so it may be called only after find() returned true and
    // before the next lookup.
    auto scores = [&] {
        const double gross = real(player.get(), 1), hcap = real(player.get(), 2);
        return "  " + number(gross, 3) + "        " + number(hcap, 3) + "    " +
               number(gross - hcap, 3) + "     ";
    };
    while (teams.step()) {
        report.checkPage();
        const double id = real(teams.get(), 0), week = real(teams.get(), 3),
                     total = real(teams.get(), 4);
        const int first = sqlite3_column_int(teams.get(), 1);
        const int second = sqlite3_column_int(teams.get(), 2);
        // The points belong to the first player's line; a team whose first player is 0 shows none.
        const std::string points = number(week, 3, true, 2) + "    " + number(total, 3, true, 2);
        if (first != 0) {
            if (find(first)) {
                out.line(number(id, 2, true) + " " + text(player.get(), 0, 25) + scores() + points);
            } else {
                out.put(number(id, 2, true) + " " + deleted);
                // The column where the points of a found player start: 3 for the team number, 1
                // blank, 25 for the name and 28 for the scores make 57 characters before them.
                out.at(58);
                out.line(points);
            }
            ++report.count;
        }
        if (second != 0) {
            // The blanks at the end of both forms are part of the file and must stay for the bytes
            // to match.
            out.line("    " +
                     (find(second) ? text(player.get(), 0, 25) + scores() : deleted + "  "));
            ++report.count;
        }
        if (first != 0 || second != 0) out.line();
        // Counted even for a team with no players, which writes no line at all. A team with two
        // players writes three lines and counts three.
        ++report.count;
    }
    player.reset();
    teams.reset();
    report.finish();
}

void floorPlayers(const bench::RawDb& db, const db::ConfigRecord& config) {
    const std::string title(config.Title.view());
    FloorReport report("players.prt", config.Lines, [&](Text& out) {
        titleLine(out, title, 8);
        out.at(27);
        out.line("Player Listing");
        out.line(" ");
        out.line("        Player                 Phone              Team          Handicap");
        out.line("   -------------------    ----------------     ----------       --------");
        return 5;
    });
    ReadAll tx(db);
    RawStatement st(db, "SELECT Name, Phone, Team, Handicap FROM Player ORDER BY Name, rowid");
    while (st.step()) {
        report.checkPage();
        const int team = sqlite3_column_int(st.get(), 2);
        // A team of 0 or less is a substitute. Team 12 shows as "Team # 12"; the field of 11 has
        // room for four digits of team number.
        std::string teamText = "Substitute";
        if (team > 0) {
            teamText = "Team #";
            teamText += team < 0 ? "" : " ";
            bench::appendNumber(teamText, static_cast<long long>(team));
        }
        report.out.line("   " + text(st.get(), 0, 25) + "   " + text(st.get(), 1, 16) + "  " +
                        field(teamText, 11) + "     " + number(real(st.get(), 3), 4, true, 2));
        ++report.count;
    }
    st.reset();
    report.finish();
}

void floorTeams(const bench::RawDb& db, const db::ConfigRecord& config) {
    const std::string title(config.Title.view());
    FloorReport report("Teams.Prt", config.Lines, [&](Text& out) {
        titleLine(out, title, 16);
        out.line("                           Teams Report");
        out.line(" ");
        out.line("       Team #   Player                   Phone           Handicap");
        out.line("       ------   -------------------      ----------      --------");
        // Five lines are written but the count starts at 4, and the test for a page's first team
        // below compares with this same 4. Both have to change together.
        return 4;
    });
    ReadAll tx(db);
    // The pair is compared from the left: teams above 0 all pass, and so does a player of team 0
    // whose name sorts after the Zs. The loop drops the latter.
    RawStatement st(db,
                    "SELECT Team, Name, Phone, Handicap FROM Player WHERE (Team, Name) > "
                    "(0, 'ZZZZZZZZZZZZZZZZ') ORDER BY Team, Name, rowid");
    int previous = 0;
    while (st.step()) {
        const int team = sqlite3_column_int(st.get(), 0);
        if (team <= 0) continue;
        const std::string rest = text(st.get(), 1, 25) + text(st.get(), 2, 16) + "  " +
                                 number(real(st.get(), 3), 3, true, 2);
        // The page is checked only where a new team begins, so a team stays on one page even when
        // its players run past the limit.
        if (team != previous) {
            report.checkPage();
            // A blank line goes between teams, but not between the header and the first team of a
            // page.
            if (report.count != 4) {
                report.out.line(" ");
                ++report.count;
            }
            // Nine blanks, two digits and five blanks take the same 16 characters as the indent of
            // the team's other players, which keeps the names in line.
            report.out.line("         " + number(team, 2) + "     " + rest);
            previous = team;
        } else {
            report.out.line("                " + rest);
        }
        ++report.count;
    }
    st.reset();
    report.finish();
}

void floorHandicap(const bench::RawDb& db, const db::ConfigRecord& config) {
    const std::string title(config.Title.view());
    // The history columns k = 1 to 5 start at 32, 39, 46, 53 and 60; the header and the rows both
    // take them from here.
    auto column = [](int k) { return 7 * k + 25; };
    FloorReport report("Handicap.prt", config.Lines, [&](Text& out) {
        titleLine(out, title, 15);
        out.line("                    Player Handicap Report");
        out.line(" ");
        out.put("Player                 ");
        for (int k = 1; k <= 5; ++k) {
            out.at(column(k));
            out.put(" HIST");
        }
        out.line("  HCap");
        out.put("------------------ ");
        for (int k = 1; k <= 5; ++k) {
            out.at(column(k));
            out.put("------ ");
        }
        out.line(" ------");
        return 5;
    });
    // Twenty history columns at most are read; with a setting of 0 or less none is, and the query
    // still holds the name and handicap.
    const int entries = std::min<int>(config.hcapnumber, 20);
    std::string columns = "Name, Handicap";
    for (int i = 1; i <= entries; ++i) columns += ", history_" + std::to_string(i);
    ReadAll tx(db);
    RawStatement st(db, "SELECT " + columns + " FROM Player ORDER BY Name, rowid");
    while (st.step()) {
        report.checkPage();
        Text& out = report.out;
        out.put(text(st.get(), 0, 30));
        int written = 0;
        for (int i = 0; i < entries; ++i) {
            // Columns 0 and 1 are the name and the handicap, so history_1 is column 2.
            const double h = real(st.get(), 2 + i);
            // A negative entry takes no place: 10, -1, 12 puts the 12 in the second column, not
            // the third.
            if (h < 0) continue;
            // A value wider than its column makes at() start a new line: " 12.345678 " from column
            // 32 ends at 42, past 39. The count does not include that line.
            out.at(column(written % 5 + 1));
            out.put(listed(h));
            // The line ends as soon as a fifth value is written, so with exactly five the handicap
            // stands alone on the next line.
            if (++written % 5 == 0) {
                out.line();
                ++report.count;
            }
        }
        const double handicap = real(st.get(), 1);
        out.at(67);
        out.line(handicap >= 0 ? listed(handicap) : std::string(" None"));
        // With more than five entries set, a blank line follows the player, however many values
        // were shown.
        if (config.hcapnumber > 5) {
            out.line();
            ++report.count;
        }
        ++report.count;
    }
    st.reset();
    report.finish();
}

// ---- labels and the schedule --------------------------------------------------------------

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// Every player's label in name order, with the settings' lines per label and width (one
// label across).
void floorLabels(const bench::RawDb& db, const db::ConfigRecord& config) {
    // Four lines are the least that hold the name, two address lines and the city; with fewer, the
    // padding below could not bring a label to its set height.
    if (config.LabelColumns != 1 || config.LabelLines < 4)
        throw std::runtime_error("the labels' floor is for one label across of four lines or more");
    ReadAll tx(db);
    RawStatement st(db,
                    "SELECT Name, Address1, Address2, City, State, ZipCode FROM Player "
                    "ORDER BY Name, rowid");
    const std::size_t width = static_cast<std::size_t>(config.LabelLength);
    const std::string empty(width, ' ');
    Text out;
    while (st.step()) {
        std::string city = text(st.get(), 3, 20);
        // Leaves one blank between city and state. For a blank city the search finds nothing, npos
        // + 1 is 0, and the whole string is erased.
        city.erase(city.find_last_not_of(' ') + 1);
        const std::string lines[] = {upper(text(st.get(), 0, 30)), upper(text(st.get(), 1, 30)),
                                     upper(text(st.get(), 2, 30))};
        int written = 0;
        for (int i = 0; i < 3; ++i) {
            // The name line is written even when blank; a blank address line is left out and the
            // lines below move up.
            if (i > 0 && blank(lines[i])) continue;
            out.line(field(lines[i], width));
            ++written;
        }
        // The zip code is joined after upper(), so its letters stay as stored.
        out.line(
            field(upper(city + " " + text(st.get(), 4, 2)) + " " + text(st.get(), 5, 10), width));
        // The first ++written counts the city line, then blank lines fill the label so that the
        // next one starts at the same height. With 6 lines and no second address, three are
        // written and three are blank.
        for (++written; written < config.LabelLines; ++written) out.line(empty);
    }
    st.reset();
    bench::writeDurably({{"Labels.prt", out.bytes}});
}

// One side of a pairing: the team's two players of the lowest handicaps, met in ID order.
struct Side {
    // A side without players keeps these names and handicaps of 0. The text is 21 characters, just
    // what the opponent's field holds.
    std::string first = "<No Opponent Defined>", second = "<No Opponent Defined>";
    float firstHandicap = 0, secondHandicap = 0;
    bool filled = false;
    // The result depends on the order of the calls. A handicap below the first's moves the first
    // down to second; an equal or higher one goes into second, over whoever stood there. Taken as
    // 12, 9, 15, the side ends with 9 and 15.
    void take(const std::string& name, float handicap) {
        if (!filled) {
            first = name;
            firstHandicap = handicap;
            filled = true;
        } else if (handicap < firstHandicap) {
            second = first;
            secondHandicap = firstHandicap;
            first = name;
            firstHandicap = handicap;
        } else {
            second = name;
            secondHandicap = handicap;
        }
    }
};

// This week's pairings of team 2k-1 against team 2k, then the substitutes two by two.
void floorSchedule(const bench::RawDb& db, const db::ConfigRecord& config, int teams) {
    ReadAll tx(db);
    // Indexed by team number, with place 0 left empty.
    std::vector<Side> sides(static_cast<std::size_t>(teams) + 1);
    {
        RawStatement st(db, "SELECT Name, Team, Handicap FROM Player WHERE ID >= 1 ORDER BY ID");
        while (st.step()) {
            const int team = sqlite3_column_int(st.get(), 1);
            // Leaves out the substitutes of team 0 and numbers beyond the vector's end.
            if (team >= 1 && team <= teams)
                sides[static_cast<std::size_t>(team)].take(text(st.get(), 0, 30),
                                                           static_cast<float>(real(st.get(), 2)));
        }
    }
    Text out;
    int count = 0;
    auto heading = [&] {
        if (count == 0) {
            titleLine(out, config.Title.view(), 15);
            centredLine(out, "This Week");
            out.line(" ");
            out.line("Player                      HCap          Opponent                Hcap");
            out.line("------                      ----          ---------               ----");
            count = 5;
        } else {
            centredLine(out, "This Week");
            out.line(" ");
            count += 2;
        }
    };
    heading();
    auto pairing = [](const std::string& a, float ha, const char* vs, const std::string& b,
                      float hb) {
        return field(a, 25) + "  " + number(ha, 2, true, 2) + "   " + field(vs, 3) + "    " +
               field(b, 21) + "  " + number(hb, 2, true, 2);
    };
    // With an odd number of teams the last one has no opponent and is not shown: 7 teams give 1-2,
    // 3-4 and 5-6.
    for (int team = 1; team + 1 <= teams; team += 2) {
        const Side &ours = sides[static_cast<std::size_t>(team)],
                   &theirs = sides[static_cast<std::size_t>(team) + 1];
        if (count > config.Lines - 4) {
            out.formFeed();
            // A count of 0 makes heading() write the title and the column heads again, not just
            // the short heading.
            count = 0;
            heading();
        }
        // Both lines and the blank after them follow a single page check, so a pairing is not
        // split between pages.
        out.line(pairing(ours.first, ours.firstHandicap, "vs", theirs.first, theirs.firstHandicap));
        out.line(
            pairing(ours.second, ours.secondHandicap, " ", theirs.second, theirs.secondHandicap));
        out.line(" ");
        count += 3;
    }
    // From here on the count is not looked at: the substitutes run on without page breaks.
    out.line(" ");
    out.line("                             Substitutes");
    out.line(" ");
    RawStatement subs(db, "SELECT Name, Handicap FROM Player WHERE Team = 0 ORDER BY Name, rowid");
    std::string left;
    bool waiting = false;
    while (subs.step()) {
        const double h = real(subs.get(), 1);
        std::string shown = " None ";
        if (h >= 0) {
            shown = listed(h);
            shown.pop_back();  // a number as text, without the list item's blank
        }
        const std::string name = field(text(subs.get(), 0, 30), 25);
        // The first of two substitutes is held back until the second completes the line. The left
        // handicap has 6 characters and the right one 7.
        if (!waiting) {
            left = name + "  " + field(shown, 6) + "    ";
            waiting = true;
        } else {
            out.line(left + name + "  " + field(shown, 7));
            waiting = false;
        }
    }
    // An odd last substitute gets a line alone, with the left half's trailing blanks.
    if (waiting) out.line(left);
    if (out.bytes.size() > 20) out.formFeed();
    bench::writeDurably({{"Schedule.prt", out.bytes}});
}

// ---- the runs -------------------------------------------------------------------------------

void benchSize(int players, const bench::Options& o, bench::Results& results) {
    // Declared first, so the folder object is destroyed last, after the league, the raw connection
    // and the harness.
    testing::TempDir dir;
    db::League league;
    league.openOrCreate();
    bench::buildLeague(league, {players, 0});
    bench::RawDb raw(db::kDatabaseName);
    const db::ConfigRecord& config = league.config.buf;
    struct Case {
        const char* what;
        const char* file;
        std::function<void()> program, floor;
    };
    ui::Harness h;
    const int teams = bench::teamsFor(players);
    // Returns the seconds of Generate alone; opening the form and choosing the players happen
    // outside the timed part.
    auto labels = [&] {
        LabelsForm form(h.rt, league);
        form.show();
        h.runUntilIdle();
        form.TxtTestLabels.setText("0");
        h.click(form.CmdAll);  // the user's choice of every player, before the run
        h.runUntilIdle();
        return bench::secondsOf([&] {
            h.click(form.CmdGenerate);
            h.runUntilIdle();
        });
    };
    // Times the three clicks only. The pairs typed before them must be the ones floorSchedule
    // prints, so both loops run over the same teams.
    auto schedule = [&] {
        ScheduleForm form(h.rt, league);
        form.show();
        h.runUntilIdle();
        for (int team = 1; team + 1 <= teams; team += 2) {
            form.TxtTeam.setFocus();
            h.type(std::to_string(team));
            h.press(ui::key::Tab);
            h.type(std::to_string(team + 1));
            h.press(ui::key::Tab);
            h.runUntilIdle();
        }
        return bench::secondsOf([&] {
            h.click(form.CmdThisWeek);
            h.click(form.CmdSubstitutes);
            h.click(form.CmdExit);
            h.runUntilIdle();
        });
    };
    // The file given here has to be the one both sides write. If a floor wrote another name, the
    // check would read the program's file twice and prove nothing.
    const Case cases[] = {
        {"report: team standings", "stats.prt", [&] { writeStats(league); },
         [&] { floorStats(raw, config); }},
        {"report: player listing", "players.prt", [&] { writePlayers(league); },
         [&] { floorPlayers(raw, config); }},
        {"report: teams", "Teams.Prt", [&] { writeTeams(league); },
         [&] { floorTeams(raw, config); }},
        {"report: player handicaps", "Handicap.prt", [&] { writeHandicap(league); },
         [&] { floorHandicap(raw, config); }},
        {"labels: every player", "Labels.prt", [&] { labels(); },
         [&] { floorLabels(raw, config); }},
        {"schedule: every team, substitutes", "Schedule.prt", [&] { schedule(); },
         [&] { floorSchedule(raw, config, teams); }},
    };
    for (const Case& c : cases) {
        c.program();
        // Read before the floor runs, because the floor replaces the same file.
        const std::string expected = files::readAll(c.file);
        c.floor();
        if (files::readAll(c.file) != expected) {
            // Both versions are kept outside the run's own folder, so they can be compared after
            // the exception has ended the run.
            files::writeAtomically(std::string("/tmp/") + c.file + ".program", expected);
            files::writeAtomically(std::string("/tmp/") + c.file + ".floor",
                                   files::readAll(c.file));
            throw std::runtime_error(std::string(c.what) +
                                     ": the floor's file is not the program's");
        }
        // A message shown by a form stops the benchmark, so a run that ended in a message is not
        // timed.
        if (!h.messages().empty())
            throw std::runtime_error(std::string(c.what) + ": " + h.messages().back());
        bench::Timing t;
        // The labels and the schedule return their own seconds, without their preparation, so they
        // go to timeEach with the floor timed by secondsOf; the reports need no preparation and
        // are passed to timeBoth as they are.
        if (std::string(c.file) == "Labels.prt") {
            t = bench::timeEach(o.repetitions, labels, [&] { return bench::secondsOf(c.floor); });
        } else if (std::string(c.file) == "Schedule.prt") {
            t = bench::timeEach(o.repetitions, schedule, [&] { return bench::secondsOf(c.floor); });
        } else {
            t = bench::timeBoth(o.repetitions, c.program, c.floor);
        }
        results.add({c.what, players, t, bench::Bar::Ratio, kBar});
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runMain(argc, argv, [](const bench::Options& o) {
        // Has to come before the first size is run, since the floors' titles carry the fixed date.
        bench::fixClock();
        bench::Results results(o);
        for (int players : o.sizes) benchSize(players, o, results);
        return results.finish();
    });
}
