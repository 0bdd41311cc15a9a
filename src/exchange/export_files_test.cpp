/*
 * Checks the league export against a small fixture league: the bytes of the CSV files and the
 * page, the number forms, the way back through the player import, the order shared with the text
 * reports, and the files on disk. Several tests get the files from contents(), which runs
 * exportContents and keys the results by name, and compare them with literals written out in full.
 * A change to the fixture's players or teams, or to a column, therefore has to be carried into
 * those literals. The writeExport tests use relative paths, which must lead to the folder that dir
 * reads and writes.
 */
#include "exchange/export_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/files.h"
#include "exchange/csv.h"
#include "exchange/import_players.h"
#include "reports/league_reports.h"
#include "testing/exchange_league.h"
#include "testing/test_league.h"

namespace ludrix {
namespace {

namespace fs = std::filesystem;

const std::string kBom = "\xEF\xBB\xBF";

// Each comma after a value opens one more empty field, so commas(18) behind a second history entry
// stands for History3 to History20.
std::string commas(int n) {
    return std::string(static_cast<std::size_t>(n), ',');
}

class Export : public ::testing::Test, public testing::ExchangeFixture {
protected:
    // Runs the export anew at each call. The map sorts by file name, so the order in which
    // exportContents lists the files is lost here; the names returned by writeExport are checked
    // for that order instead.
    std::map<std::string, std::string> contents() {
        std::map<std::string, std::string> files;
        for (const ExportFile& f : exportContents(league)) files[f.name] = f.bytes;
        return files;
    }
};

// Every number in its shortest form, as the Players window shows it, so that what is read
// back is what was written; a handicap of -999 (none) is empty.
TEST(ExportNumbers, EveryNumberInItsShortestFormAndNoHandicapEmpty) {
    // The two expected texts differ in the first row alone, where -999 means no handicap but is an
    // ordinary number to exportNumber. The row 1.0 / 3 needs its 16 digits to read back as the
    // same double, and 1e20 shows where the exponent form is used.
    struct Case {
        double v;
        const char* handicap;
        const char* number;
    } cases[] = {
        {-999, "", "-999"},
        {12.345, "12.345", "12.345"},
        {0.125, "0.125", "0.125"},
        {0.5, "0.5", "0.5"},
        {-0.5, "-0.5", "-0.5"},
        {20, "20", "20"},
        {0, "0", "0"},
        {-2.005, "-2.005", "-2.005"},
        {1e20, "1E+20", "1E+20"},
        {1.0 / 3, "0.3333333333333333", "0.3333333333333333"},
        {11.499, "11.499", "11.499"},
    };
    for (const Case& c : cases) {
        // The value is added to the message because a failure in a loop would not otherwise tell
        // which row it came from.
        EXPECT_EQ(exportHandicap(c.v), c.handicap) << c.v;
        EXPECT_EQ(exportNumber(c.v), c.number) << c.v;
    }
}

TEST_F(Export, TheCsvFilesHoldTheLeagueExactly) {
    // A name with a semicolon is quoted, for a spreadsheet that splits at semicolons.
    for (const auto& [id, name] : {std::pair{2, "Oak Hills"}, std::pair{1, "Pine; Hills"}}) {
        // Course 2 goes in before course 1, so the expected lines come out only if the export
        // orders the courses by number and not by insertion.
        league.course.buf.ID = static_cast<int16_t>(id);
        league.course.buf.Name = name;
        // The last par depends on the number, 4 for course 1 and 5 for course 2, so that a mix-up
        // of the two rows shows in more than the name.
        league.course.buf.Par = {4, 3, 5, 4, 4, 3, 5, 4, static_cast<int16_t>(3 + id)};
        league.course.buf.Handicap = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        league.course.insert();
    }
    const std::string courseLines =
        "1,\"Pine; Hills\",4,3,5,4,4,3,5,4,4,1,2,3,4,5,6,7,8,9\r\n"
        "2,Oak Hills,4,3,5,4,4,3,5,4,5,1,2,3,4,5,6,7,8,9\r\n";
    const auto files = contents();
    // Teams 3 and 2 tie at 14 points and 3 comes first, so equal points are not ordered by the
    // lower number. Compare teams.csv below, which has the same rows with these two exchanged.
    EXPECT_EQ(files.at("standings.csv"), kBom +
                                             "Team,Name,Points,LastWeekPoints\r\n"
                                             "1,Eagles,20.5,6\r\n"
                                             "3,\"The \"\"Pars\"\"\",14,0\r\n"
                                             "2,\"Birdies, Inc.\",14,2.5\r\n"
                                             "4,Bogeys,0.5,0\r\n");
    // The names cover the cases of quoting: a comma, quotes that are doubled, and a line break
    // kept inside the field. The literal is split after \xA9 because the following letter e is a
    // hexadecimal digit and would be taken into the escape.
    EXPECT_EQ(files.at("players.csv"),
              kBom +
                  "ID,Name,Address1,Address2,City,State,ZipCode,Phone,Team,Handicap\r\n"
                  "1,\"Adams, Al\",12 Main St,,Springfield,IL,62701,555-0101,1,12.345\r\n"
                  "2,\"O'Brien \"\"Bud\"\"\",,,,,,,1,\r\n"
                  "3,Ren\xC3\xA9"
                  "e Dupr\xC3\xA9,,,,,,,2,8\r\n"
                  "4,\"Two\r\nLines\",,,,,,,0,0.5\r\n"
                  "5,zed,,,,,,,2,-2.005\r\n");
    std::string history = "ID,Name,Handicap";
    for (int i = 1; i <= 20; ++i) history += ",History" + std::to_string(i);
    // A row has 21 values after the name, the handicap and 20 history entries. Player 3 has six
    // eights, his handicap and five entries, so 15 commas fill the rest; player 2 has none, and
    // the comma ending his name plus 20 more make the 21 empty fields.
    EXPECT_EQ(files.at("handicaps.csv"),
              kBom + history + "\r\n" +                                          //
                  "1,\"Adams, Al\",12.345,12.345,0.125" + commas(18) + "\r\n" +  //
                  "2,\"O'Brien \"\"Bud\"\"\"," + commas(20) + "\r\n" +           //
                  "3,Ren\xC3\xA9"
                  "e Dupr\xC3\xA9,8,8,8,8,8,8" +
                  commas(15) + "\r\n" + "4,\"Two\r\nLines\",0.5" + commas(20) + "\r\n" +
                  "5,zed,-2.005,-2.005" + commas(19) + "\r\n");
    // Eighteen counters, six results for each of par 3, 4 and 5, are written as 0 and not left
    // empty for a player who has none.
    const std::string zeros = ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    EXPECT_EQ(files.at("stats.csv"),
              kBom +
                  "ID,Name,Par3Eagles,Par3Birdies,Par3Pars,Par3Bogeys,Par3DoubleBogeys,"
                  "Par3Others,Par4Eagles,Par4Birdies,Par4Pars,Par4Bogeys,Par4DoubleBogeys,"
                  "Par4Others,Par5Eagles,Par5Birdies,Par5Pars,Par5Bogeys,Par5DoubleBogeys,"
                  "Par5Others\r\n"
                  "1,\"Adams, Al\",1,2,5,3,0,0,0,3,10,4,1,0,0,0,2,1,0,1\r\n"
                  "2,\"O'Brien \"\"Bud\"\"\"" + zeros + "\r\n" +
                  "3,Ren\xC3\xA9" "e Dupr\xC3\xA9" + zeros + "\r\n" +
                  "4,\"Two\r\nLines\"" + zeros + "\r\n" + "5,zed" + zeros + "\r\n");
    EXPECT_EQ(files.at("teams.csv"), kBom +
                                         "Team,Name,Points,LastWeekPoints\r\n"
                                         "1,Eagles,20.5,6\r\n"
                                         "2,\"Birdies, Inc.\",14,2.5\r\n"
                                         "3,\"The \"\"Pars\"\"\",14,0\r\n"
                                         "4,Bogeys,0.5,0\r\n")
        << "in number order";
    EXPECT_EQ(files.at("courses.csv"),
              kBom +
                  "Course,Name,Par1,Par2,Par3,Par4,Par5,Par6,Par7,Par8,Par9,Rank1,Rank2,Rank3,"
                  "Rank4,Rank5,Rank6,Rank7,Rank8,Rank9\r\n" +
                  courseLines);
}

// players.csv imported into an empty league gives every player his handicap and history
// exactly, whatever its decimals.
TEST_F(Export, PlayersCsvImportedAgainGivesTheSameHandicaps) {
    league.player.setIndex("IdIndex");  // a name with a line break cannot come back
    // Player 4 is the one whose name holds CR LF, which the import refuses as a control character;
    // left in, he would make it refuse the whole file.
    league.player.seekEqual({4LL});
    league.player.remove();
    // The new record starts from what the table's buffer holds, and the fields this test depends
    // on are set over it.
    db::PlayerRecord odd = league.player.buf;
    odd.ID = 6;
    odd.Name = "Odd Decimals";
    odd.Team = 0;
    // Three decimals tell the shortest form from a rounded one: with two decimals 11.499 would
    // come back as 11.5.
    odd.Handicap = 11.499;
    odd.history.fill(11.499);
    putPlayer(odd);
    // Both lists are read by name, so entry i is the same player before and after, although the
    // import ignores the ID column and gives numbers of its own.
    const auto before = testing::storedRecords(league.player, "NameIndex");
    // The file has to be taken before the players are deleted below.
    const std::string players = contents().at("players.csv");
    std::vector<int16_t> ids;
    for (const auto& p : before) ids.push_back(p.ID);
    // With the players gone no name is refused as already there. The teams stay, so the team
    // numbers in the file are still found.
    for (const int16_t id : ids) {
        league.player.setIndex("IdIndex");
        league.player.seekEqual({static_cast<long long>(id)});
        league.player.remove();
    }
    const ImportResult r = importPlayers(league, players);
    // Stops here on a refusal, since nothing is added then and the comparisons below would only
    // hide the reason.
    ASSERT_TRUE(r.refusals.empty()) << refusalText(r.refusals, 10);
    const auto after = testing::storedRecords(league.player, "NameIndex");
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(before[i].Name.trimmed());
        // Compared exactly, with no tolerance, because the shortest form must give back the same
        // double. An empty field must likewise come back as the value for no handicap.
        EXPECT_EQ(after[i].Handicap, before[i].Handicap);
        // The import seeds the history from the handicap, as the window's Add does.
        EXPECT_EQ(after[i].history[19], before[i].Handicap);
    }
}

TEST_F(Export, ThePageHoldsTitleDateStandingsTeamsAndSubstitutes) {
    const std::string page = contents().at("league.html");
    ASSERT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
    EXPECT_NE(page.find("<title>Caf\xC3\xA9 &amp; &lt;Co&gt; League</title>"), std::string::npos);
    // The page has to work as a single file, so none of the usual ways of loading a script, style,
    // font or picture may appear in it.
    for (const char* outside : {"<script", "<link", "src=", "url(", "@import"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    // Cutting at the body leaves the style in the head free to change without touching the literal
    // below.
    const std::string body = page.substr(page.find("<body>"));
    // Handicaps here have two decimals, unlike the CSV files: 12.345 gives 12.35, but -2.005 gives
    // -2.00 because its double lies just short of the half. Points keep the shortest form. Teams 3
    // and 4 have no players and get no section, the player of team 0 is listed as a substitute,
    // and his line break becomes a br tag.
    EXPECT_EQ(body,
              "<body>\n<h1>Caf\xC3\xA9 &amp; &lt;Co&gt; League</h1>\n<p>03-15-2026</p>\n"
              "<h2>Standings</h2>\n<table>\n<thead><tr><th class=\"n\">No.</th><th>Team</th>"
              "<th class=\"n\">Points</th><th class=\"n\">Last week</th></tr></thead>\n<tbody>\n"
              "<tr><td class=\"n\">1</td><td>Eagles</td><td class=\"n\">20.5</td><td class=\"n\">6</td></tr>\n"
              "<tr><td class=\"n\">3</td><td>The &quot;Pars&quot;</td><td class=\"n\">14</td><td class=\"n\">0</td></tr>\n"
              "<tr><td class=\"n\">2</td><td>Birdies, Inc.</td><td class=\"n\">14</td><td class=\"n\">2.5</td></tr>\n"
              "<tr><td class=\"n\">4</td><td>Bogeys</td><td class=\"n\">0.5</td><td class=\"n\">0</td></tr>\n"
              "</tbody>\n</table>\n<h2>Teams</h2>\n"
              "<section>\n<h3>Team 1: Eagles</h3>\n<table>\n<thead><tr><th>Player</th>"
              "<th class=\"n\">Handicap</th></tr></thead>\n<tbody>\n"
              "<tr><td>Adams, Al</td><td class=\"n\">12.35</td></tr>\n"
              "<tr><td>O'Brien &quot;Bud&quot;</td><td class=\"n\">None</td></tr>\n"
              "</tbody>\n</table>\n</section>\n"
              "<section>\n<h3>Team 2: Birdies, Inc.</h3>\n<table>\n<thead><tr><th>Player</th>"
              "<th class=\"n\">Handicap</th></tr></thead>\n<tbody>\n"
              "<tr><td>Ren\xC3\xA9" "e Dupr\xC3\xA9</td><td class=\"n\">8.00</td></tr>\n"
              "<tr><td>zed</td><td class=\"n\">-2.00</td></tr>\n"
              "</tbody>\n</table>\n</section>\n"
              "<section>\n<h3>Substitutes</h3>\n<table>\n<thead><tr><th>Player</th>"
              "<th class=\"n\">Handicap</th></tr></thead>\n<tbody>\n"
              "<tr><td>Two<br>Lines</td><td class=\"n\">0.50</td></tr>\n"
              "</tbody>\n</table>\n</section>\n"
              "<p><a href=\"index.html\">The season week by week</a></p>\n</body>\n</html>\n");
}

// The column of a CSV file from the export, record by record after the header.
std::vector<std::string> column(const std::string& file, std::size_t field) {
    std::vector<std::string> values;
    const auto records = csv::parse(std::string_view(file).substr(kBom.size()));
    // Starts at 1 to pass over the header. at() throws on a record too short for the field, so a
    // malformed row fails the test.
    for (std::size_t i = 1; i < records.size(); ++i) values.push_back(records[i].fields.at(field));
    return values;
}

// Where each text is found in the report, each after the one before it; npos when not.
std::size_t inOrder(const std::string& report, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& t : texts) {
        // The search goes on from the previous find, so a text that stands only before it counts
        // as missing. An empty list gives 0, which a caller would take as found.
        at = report.find(t, at);
        if (at == std::string::npos) return at;
    }
    return at;
}

// The export and the reports walk the same records: players.csv lists the players of
// players.prt in its order, standings.csv the teams of stats.prt in theirs.
TEST_F(Export, TheFilesListWhatTheReportsListInTheSameOrder) {
    const auto files = contents();
    writePlayers(league);
    const std::vector<std::string> names = column(files.at("players.csv"), 1);
    // The count is fixed first because an empty list of names would pass the search below without
    // testing anything.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_NE(inOrder(dir.read("players.prt"), names), std::string::npos);
    writeStats(league);
    std::vector<std::string> teams;
    // The number is given the point and blank that follow it in the report, and the literal below
    // keeps 3 ahead of 2 in the tie.
    for (const std::string& id : column(files.at("standings.csv"), 0)) teams.push_back(id + ". ");
    EXPECT_EQ(teams, (std::vector<std::string>{"1. ", "3. ", "2. ", "4. "}));
    // Teams 3 and 4 did not play: the report has lines for 1 and 2 only, in that order.
    EXPECT_NE(inOrder(dir.read("stats.prt"), {" 1. Adams, Al", " 2. Ren"}), std::string::npos);
}

TEST_F(Export, TheFilesAreWrittenIntoTheFolderWhichIsMadeWhenMissing) {
    // Neither out nor out/season has been made by the test, so the parent has to be created as
    // well.
    const std::vector<std::string> names = writeExport(league, "out/season");
    EXPECT_EQ(names,
              (std::vector<std::string>{"standings.csv", "players.csv", "handicaps.csv",
                                        "stats.csv", "teams.csv", "courses.csv", "league.html",
                                        "history.csv", "index.html", "players/1.html",
                                        "players/2.html", "players/3.html", "players/4.html",
                                        "players/5.html"}));
    const auto files = contents();
    // The bytes on disk must equal a fresh export, the players' pages included, whose keys contain
    // the folder name.
    for (const std::string& name : names) EXPECT_EQ(dir.read("out/season/" + name), files.at(name));
    std::set<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator("out/season"))
        left.insert(fs::relative(e.path(), "out/season").string());
    // The walk also yields the folder players itself, which writeExport does not return as a name,
    // so it is added here. Anything beyond this set would be a leftover.
    std::set<std::string> expected(names.begin(), names.end());
    expected.insert("players");
    EXPECT_EQ(left, expected) << "temporary files left";
    // A page of a player who is gone goes with the next export; other files stay.
    dir.write("out/season/players/9.html", "a player deleted since");
    // This name is not a player's number, which is what sets it apart from 9.html, the page the
    // next export removes.
    dir.write("out/season/players/notes.html", "the league's own");
    writeExport(league, "out/season");
    EXPECT_FALSE(fs::exists("out/season/players/9.html"));
    EXPECT_TRUE(fs::exists("out/season/players/notes.html"));
    EXPECT_EQ(exportListing(names),
              (std::vector<std::string>{"standings.csv", "players.csv", "handicaps.csv",
                                        "stats.csv", "teams.csv", "courses.csv", "league.html",
                                        "history.csv", "index.html",
                                        "players/ID.html for 5 players"}));
}

// A folder that cannot be written: a clear message, the old files as they were, and no
// file half written or left aside.
TEST_F(Export, AFailedExportLeavesTheOldFilesAndNoPartialOne) {
    // A plain file stands where the parent folder is needed, so the folder cannot be made whatever
    // rights the test runs with.
    dir.write("notafolder", "a file where the folder should be");
    try {
        writeExport(league, "notafolder/export");
        // Reached only when nothing was thrown; without it the test would pass on an export that
        // wrongly succeeded.
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("notafolder/export"), std::string::npos) << e.what();
    }
    // The fourth file's place is taken by a folder: the first three are not put in place.
    fs::create_directories("export/stats.csv");
    // standings.csv comes first in the order of the files, before the blocked stats.csv, so its
    // old text shows whether anything was replaced or not put back.
    dir.write("export/standings.csv", "old standings");
    try {
        writeExport(league, "export");
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("export/stats.csv"), std::string::npos) << e.what();
    }
    EXPECT_EQ(dir.read("export/standings.csv"), "old standings");
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator("export")) left.insert(e.path().filename());
    // Neither players.csv, which also comes before the blocked file, nor the folder for the
    // players' pages may be left behind.
    EXPECT_EQ(left, (std::set<std::string>{"standings.csv", "stats.csv"}));
}

}  // namespace
}  // namespace ludrix
