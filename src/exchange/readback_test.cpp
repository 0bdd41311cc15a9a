// The export read back by the tools its readers use: Python's csv module for the CSV files
// and an HTML5 parser (html5lib, refusing any parse error) for the page. The script prints
// each record it reads as a JSON list; the names with commas, quotes, accents and a line
// break must come back as they are in the league.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testing/exchange_league.h"
#include "exchange/export_files.h"

namespace ludrix {
namespace {

// Builds the text the script's output is compared with, so separator and escapes must match it
// byte for byte: {"a", "b"} gives ["a", "b"] with a space after the comma. Quote, backslash, line
// feed and carriage return are escaped. Other bytes pass unchanged, so accented letters are
// expected as plain UTF-8, and a test name with another control character would need a case of its
// own.
std::string json(const std::vector<std::string>& fields) {
    std::string out = "[";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"';
        for (char c : fields[i]) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                default: out += c;
            }
        }
        out += '"';
    }
    return out + "]";
}

// The records of one file, as the script prints them.
std::vector<std::string> lines(const std::string& file, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> out;
    // The file name and a tab come before the list, so equal records of two files stay distinct
    // and a page's lines can be picked out by prefix.
    for (const auto& row : rows) out.push_back(file + "\t" + json(row));
    return out;
}

// Runs the script on the folder through the shell, with its output going to readback.txt in the
// current directory, and returns that output line by line. A failed run is reported but does not
// stop the function: it then returns whatever was printed, and the comparisons in the caller fail
// as well.
std::vector<std::string> readBack(const std::string& folder) {
    const std::string script = std::string(LUDRIX_SOURCE_DIR) + "/src/exchange/readback_test.py";
    const std::string command = "/usr/bin/python3 '" + script + "' '" + folder + "' > readback.txt";
    // An ASSERT would not compile here, since it returns without a value and this function has one
    // to return.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::FILE* f = std::fopen("readback.txt", "rb");
    std::string text;
    char buf[4096];
    // The test of f comes first in the condition, so a file that did not open leaves text empty
    // and fread is not called.
    for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    if (f) std::fclose(f);
    std::vector<std::string> out;
    std::istringstream in(text);
    // Splitting at line feeds is sound because a line break inside a field arrives escaped, so one
    // record is one line.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class ReadBack : public ::testing::Test, public testing::ExchangeFixture {};

TEST_F(ReadBack, ASpreadsheetAndABrowserReadTheLeagueAsItIs) {
    writeExport(league, "export");
    const std::vector<std::string> got = readBack("export");
    // The literal is split after \xA9 because a hex escape takes every hex digit that follows, and
    // the next letter, e, is one.
    const std::string renee = "Ren\xC3\xA9" "e Dupr\xC3\xA9", obrien = "O'Brien \"Bud\"";
    // Teams 3 and 2 both have 14 points and are expected in the order of the standings, which is
    // not number order here.
    std::vector<std::string> want = lines(
        "standings.csv", {{"Team", "Name", "Points", "LastWeekPoints"},
                          {"1", "Eagles", "20.5", "6"},
                          {"3", "The \"Pars\"", "14", "0"},
                          {"2", "Birdies, Inc.", "14", "2.5"},
                          {"4", "Bogeys", "0.5", "0"}});
    // The players come by name. The CSV keeps the handicap in full (12.345, -2.005) and leaves it
    // empty for a player without one; team 0 is a substitute.
    const std::vector<std::string> players =
        lines("players.csv", {{"ID", "Name", "Address1", "Address2", "City", "State", "ZipCode",
                               "Phone", "Team", "Handicap"},
                              {"1", "Adams, Al", "12 Main St", "", "Springfield", "IL", "62701",
                               "555-0101", "1", "12.345"},
                              {"2", obrien, "", "", "", "", "", "", "1", ""},
                              {"3", renee, "", "", "", "", "", "", "2", "8"},
                              {"4", "Two\r\nLines", "", "", "", "", "", "", "0", "0.5"},
                              {"5", "zed", "", "", "", "", "", "", "2", "-2.005"}});
    want.insert(want.end(), players.begin(), players.end());
    // This has to stop the test when it fails, because the next line takes an iterator want.size()
    // records into got.
    ASSERT_GE(got.size(), want.size());
    // The script prints standings.csv and players.csv first, so only the front of its output is
    // compared here; the later files are searched for single records.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + want.size()), want);

    // Of the other two files, Adams' records (the second of each) with every value.
    std::vector<std::string> adams = {"1", "Adams, Al", "12.345", "12.345", "0.125"};
    // The five values are followed by 18 empty fields to fill the 23 columns, as std::find needs
    // the whole line to be equal.
    adams.resize(23);
    EXPECT_NE(std::find(got.begin(), got.end(), lines("handicaps.csv", {adams})[0]), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(),
                        lines("stats.csv", {{"1", "Adams, Al", "1", "2", "5", "3", "0", "0", "0", "3",
                                             "10", "4", "1", "0", "0", "0", "2", "1", "0", "1"}})[0]),
              got.end());
    // The teams in number order; the courses' header (the league has no course).
    EXPECT_NE(std::find(got.begin(), got.end(),
                        lines("teams.csv", {{"2", "Birdies, Inc.", "14", "2.5"}})[0]),
              got.end());
    // Two names and nine holes each of Par and Rank make 20 columns, Par1 to Par9 before Rank1 to
    // Rank9.
    std::vector<std::string> courseHeader = {"Course", "Name"};
    for (const char* what : {"Par", "Rank"})
        for (int hole = 1; hole <= 9; ++hole) courseHeader.push_back(what + std::to_string(hole));
    EXPECT_NE(std::find(got.begin(), got.end(), lines("courses.csv", {courseHeader})[0]),
              got.end());

    // Headings and paragraphs are expected as tag and text, table rows as the texts of their
    // cells. The title is back with its plain & and <, so the page must have escaped them. The
    // line break in the substitute's name is a lone \n here, since HTML parsing turns \r\n into
    // \n. Handicaps have two decimals: the nearest doubles lie just above 12.345 and just short of
    // 2.005 in size, hence 12.35 and -2.00.
    const std::vector<std::string> page = lines(
        "league.html", {{"title", "Caf\xC3\xA9 & <Co> League"},
                        {"h1", "Caf\xC3\xA9 & <Co> League"},
                        {"p", "03-15-2026"},
                        {"h2", "Standings"},
                        {"No.", "Team", "Points", "Last week"},
                        {"1", "Eagles", "20.5", "6"},
                        {"3", "The \"Pars\"", "14", "0"},
                        {"2", "Birdies, Inc.", "14", "2.5"},
                        {"4", "Bogeys", "0.5", "0"},
                        {"h2", "Teams"},
                        {"h3", "Team 1: Eagles"},
                        {"Player", "Handicap"},
                        {"Adams, Al", "12.35"},
                        {obrien, "None"},
                        {"h3", "Team 2: Birdies, Inc."},
                        {"Player", "Handicap"},
                        {renee, "8.00"},
                        {"zed", "-2.00"},
                        {"h3", "Substitutes"},
                        {"Player", "Handicap"},
                        {"Two\nLines", "0.50"},
                        {"p", "The season week by week"}});
    // All lines of this page are collected and compared as a whole, so an extra, missing or
    // misplaced element fails the test, unlike the searches above.
    std::vector<std::string> gotPage;
    for (const std::string& line : got)
        if (line.starts_with("league.html\t")) gotPage.push_back(line);
    EXPECT_EQ(gotPage, page);
}

}  // namespace
}  // namespace ludrix
