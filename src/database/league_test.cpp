#include "database/league.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "testing/test_league.h"

namespace ludrix::db {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestLeague;

const char* const kNotice = "Creating Ludrix DataBase...One Moment Please.";

// The rows of a query on its own read-only connection, each row's columns joined by "|".
std::vector<std::string> query(const std::string& path, const std::string& sql) {
    sqlite3* h = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(h);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            auto t = sqlite3_column_text(st, i);
            row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct Notices {
    std::vector<std::string> lines;
    League::Notice notice() {
        return [this](const std::string& s) { lines.push_back(s); };
    }
};

void expectNewLeagueSchema(const std::string& path) {
    // Tables and indexes in the order of their creation.
    EXPECT_EQ(query(path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"),
              (std::vector<std::string>{"Player", "Course", "Team", "Config", "Round"}));
    EXPECT_EQ(
        query(path,
              "SELECT m.name, il.\"unique\", group_concat(ii.name) FROM sqlite_master m, "
              "pragma_index_list(m.tbl_name) il, pragma_index_info(il.name) ii "
              "WHERE m.type='index' AND il.name=m.name GROUP BY m.name ORDER BY m.rowid"),
        (std::vector<std::string>{"Player_NameIndex|1|Name", "Player_TeamNameIndex|0|Team,Name",
                                  "Player_IdIndex|1|ID", "Course_IdIndex|1|ID", "Team_IdIndex|1|ID",
                                  "Team_PointsIndex|0|TotalPoints", "Round_IdIndex|1|Playerid",
                                  "Config_IDIndex|1|RcdType"}));
    EXPECT_EQ(query(path, "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(store::Database::kApplicationId)});
}

TEST(LeagueTest, FirstStartCreatesTheLeague) {
    for (bool emptyFileThere : {false, true}) {
        SCOPED_TRACE(emptyFileThere ? "empty file" : "no file");
        TempDir dir;
        if (emptyFileThere) dir.write("ludrix.mdb", "");
        Notices n;
        League league;
        league.openOrCreate(n.notice());
        EXPECT_EQ(n.lines, std::vector<std::string>{kNotice});
        ASSERT_TRUE(league.isOpen());
        EXPECT_EQ(league.config.buf, ConfigRecord{});
        EXPECT_EQ(league.config.buf.Title.trimmed(), "Marlowby Golf League");
        league.close();
        expectNewLeagueSchema("ludrix.mdb");
        EXPECT_EQ(
            query("ludrix.mdb",
                  "SELECT RcdType, Title, HolePoints, TeamPoints, Bufiles, hcapnumber, "
                  "hcappercent, HighDrop, LowDrop, HandicapCap, LabelLines, LabelColumns, "
                  "LabelLength, Lines, NoshowPenalty FROM Config"),
            std::vector<std::string>{"X|Marlowby Golf League|2|4|10|5|80|0|0|99|6|1|40|60|0"});
        EXPECT_EQ(query("ludrix.mdb",
                        "SELECT (SELECT count(*) FROM Player) + (SELECT count(*) FROM Course) + "
                        "(SELECT count(*) FROM Team) + (SELECT count(*) FROM Round)"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"ludrix.mdb"});
    }
}

TEST(LeagueTest, SecondStartReadsTheSettingsAndChangesNothing) {
    TempDir dir;
    {
        League league;
        league.openOrCreate();
        league.config.seekEqual({"X"});
        league.config.buf.Title = "Riverside Tuesday League";
        league.config.buf.Lines = 66;
        league.config.update();
    }
    std::string before = dir.read("ludrix.mdb");
    Notices n;
    League league;
    league.openOrCreate(n.notice());
    EXPECT_TRUE(n.lines.empty());
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Riverside Tuesday League");
    EXPECT_EQ(league.config.buf.Lines, 66);
    league.close();
    EXPECT_EQ(dir.read("ludrix.mdb"), before);
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"ludrix.mdb"});
}

TEST(LeagueTest, ALostConfigRecordIsReplacedByTheDefaults) {
    TestLeague t;
    t.addPlayer(1, "Ann Able", 3, 9.5);
    t.addTeam(3, "Eagles");
    t.league.config.setIndex("IDIndex");
    t.league.config.seekEqual({"X"});
    t.league.config.buf.Title = "Changed";
    t.league.config.update();
    t.league.config.remove();
    t.league.close();
    Notices n;
    t.league.openOrCreate(n.notice());
    EXPECT_TRUE(n.lines.empty());
    EXPECT_EQ(t.league.config.buf, ConfigRecord{});
    EXPECT_EQ(query("ludrix.mdb", "SELECT count(*) FROM Config"), std::vector<std::string>{"1"});
    EXPECT_EQ(query("ludrix.mdb", "SELECT Name, Team, Handicap FROM Player"),
              std::vector<std::string>{"Ann Able|3|9.5"});
    EXPECT_EQ(query("ludrix.mdb", "SELECT ID, Name FROM Team"),
              std::vector<std::string>{"3|Eagles"});
}

TEST(LeagueTest, TheSettingsAreReadAndWrittenAsTheOneRecordOfKeyX) {
    TestLeague t;
    League& league = t.league;
    ConfigRecord settings;
    settings.RcdType = "Q";  // the record is found by its key, whatever the buffer held
    settings.Title = "Riverside Tuesday League";
    league.storeConfig(settings);
    EXPECT_EQ(league.config.buf.RcdType, "X");
    EXPECT_EQ(query("ludrix.mdb", "SELECT RcdType, Title FROM Config"),
              std::vector<std::string>{"X|Riverside Tuesday League"});

    league.config.buf = ConfigRecord{};
    ASSERT_TRUE(league.loadConfig());
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Riverside Tuesday League");

    ASSERT_TRUE(league.seekConfig());
    league.config.remove();
    EXPECT_FALSE(league.seekConfig());
    EXPECT_FALSE(league.loadConfig());
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Riverside Tuesday League");  // as it was
    settings.Lines = 66;
    league.storeConfig(settings);  // inserted again
    EXPECT_EQ(query("ludrix.mdb", "SELECT RcdType, Lines FROM Config"),
              std::vector<std::string>{"X|66"});
}

TEST(LeagueTest, SettingsThatCannotBeWrittenLeaveTheBufferAsOnDisk) {
    TestLeague t;
    League& league = t.league;
    const ConfigRecord before = league.config.buf;
    ASSERT_EQ(sqlite3_exec(league.database().handle(),
                           "CREATE TEMP TRIGGER full BEFORE UPDATE ON Config"
                           " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ConfigRecord settings = before;
    settings.Title = "Not Stored";
    EXPECT_ANY_THROW(league.storeConfig(settings));
    EXPECT_EQ(league.config.buf, before);
    EXPECT_EQ(query("ludrix.mdb", "SELECT Title FROM Config"),
              std::vector<std::string>{"Marlowby Golf League"});
}

TEST(LeagueTest, AForeignFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        bool sqlite;
        const char* message;
    };
    for (const Case& c : {Case{"ludrix.mdb", false, "ludrix.mdb is not a database file"},
                          Case{"LUDRIX.MDB", true, "LUDRIX.MDB is not a Ludrix league database"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.sqlite) {
            sqlite3* h = nullptr;
            sqlite3_open(c.name, &h);
            sqlite3_exec(h, "CREATE TABLE Player(Name); INSERT INTO Player VALUES('x')", nullptr,
                         nullptr, nullptr);
            sqlite3_close(h);
        } else {
            dir.write(c.name, "Dear scorekeeper,\r\nthis is a letter.\r\n");
        }
        std::string before = dir.read(c.name);
        Notices n;
        League league;
        try {
            league.openOrCreate(n.notice());
            ADD_FAILURE() << "opened";
        } catch (const store::NotLeagueFile& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_FALSE(league.isOpen());
        EXPECT_FALSE(league.player.isOpen());
        EXPECT_TRUE(n.lines.empty());
        EXPECT_EQ(dir.read(c.name), before);
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{c.name});
    }
}

TEST(LeagueTest, TheFileNameIsFoundWithoutRegardToCase) {
    TempDir dir;
    League league;
    league.openOrCreate();
    league.close();
    fs::rename("ludrix.mdb", "Ludrix.MDB");
    Notices n;
    league.openOrCreate(n.notice());
    EXPECT_TRUE(n.lines.empty());
    EXPECT_EQ(league.database().path(), "Ludrix.MDB");
    league.close();
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"Ludrix.MDB"});
}

TEST(LeagueTest, AFolderThatCannotBeWrittenIsReportedClearly) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    League league;
    try {
        league.openOrCreate();
        ADD_FAILURE() << "opened";
    } catch (const store::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot write ludrix.mdb"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(league.isOpen());
    EXPECT_FALSE(fs::exists("ludrix.mdb"));
}

TEST(LeagueTest, IdIndexIsFoundAsIDIndexOnEveryTable) {
    TestLeague t;
    t.addPlayer(4, "Bea Bond");
    t.addPlayer(7, "Cal Carr");
    t.addCourse(2, "Hillside");
    t.addTeam(9, "Hawks");
    t.addRound(7, 2, 9, 4, {4, 5, 3, 4, 4, 5, 3, 4, 6});
    League& l = t.league;
    l.player.setIndex("IDIndex");
    EXPECT_EQ(l.player.table().currentIndex(), "IdIndex");
    l.player.seekEqual({7LL});
    ASSERT_FALSE(l.player.eof());
    l.player.retrieve();
    EXPECT_EQ(l.player.buf.Name.trimmed(), "Cal Carr");
    l.course.setIndex("IDIndex");
    l.course.seekEqual({2LL});
    ASSERT_FALSE(l.course.eof());
    l.team.setIndex("IDIndex");
    l.team.seekEqual({9LL});
    ASSERT_FALSE(l.team.eof());
    l.round.setIndex("IDIndex");
    l.round.seekEqual({7LL});
    ASSERT_FALSE(l.round.eof());
    l.round.retrieve();
    EXPECT_EQ(l.round.buf.Opponentid, 4);
    EXPECT_EQ(l.round.buf.Hole[8], 6);
    l.round.seekEqual({4LL});
    EXPECT_TRUE(l.round.eof());
}

TEST(LeagueTest, APaddedNameEqualsTheNameWithoutBlanks) {
    TestLeague t;
    t.addPlayer(1, "Dee Dunn");
    League& l = t.league;
    l.player.setIndex("NameIndex");
    for (const std::string& key :
         {Text<30>("Dee Dunn").str(), std::string("Dee Dunn"), std::string("DEE DUNN  ")}) {
        l.player.seekEqual({key});
        ASSERT_FALSE(l.player.eof()) << "[" << key << "]";
        l.player.retrieve();
        EXPECT_EQ(l.player.buf.Name, Text<30>("Dee Dunn"));
    }
    l.player.buf.ID = 2;
    l.player.buf.Name = "dee dunn";
    EXPECT_THROW(l.player.insert(), store::DuplicateKey);
}

static_assert(std::ranges::input_range<TableWalk<TeamRecord, true>>);
static_assert(std::ranges::input_range<TableWalk<TeamRecord, false>>);

TEST(LeagueTest, AWalkOfRecordsRetrievesEachIntoTheBuffer) {
    TestLeague t;
    t.addTeam(2, "Owls", 5);
    t.addTeam(1, "Hawks", 9);
    t.addTeam(3, "Crows", 1);
    League& l = t.league;
    struct Case {
        const char* what;
        std::function<TableWalk<TeamRecord, true>()> walk;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"by number", [&] { return l.team.records("IdIndex"); }, {"Hawks", "Owls", "Crows"}},
        {"from a number",
         [&] { return l.team.records("IdIndex", store::Compare::Greater, {1LL}); },
         {"Owls", "Crows"}},
        {"most points first",
         [&] { return l.team.recordsBackward("PointsIndex"); },
         {"Hawks", "Owls", "Crows"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (const TeamRecord& team : c.walk()) {
            EXPECT_EQ(&team, &l.team.buf);
            names.push_back(team.Name.trimmed());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(l.team.buf.Name.trimmed(), c.names.back());  // the last one read stays
    }
}

TEST(LeagueTest, AWalkOfTheTableLeavesTheBufferToTheLoop) {
    TestLeague t;
    t.addTeam(1, "Hawks");
    t.addTeam(2, "Owls");
    League& l = t.league;
    l.team.buf.Name = "untouched";
    int visited = 0;
    for (TableOf<TeamRecord>& team : l.team.walk("IdIndex")) {
        EXPECT_EQ(&team, &l.team);
        EXPECT_EQ(l.team.buf.Name.trimmed(), visited == 0 ? "untouched" : "Hawks");
        team.retrieve();
        EXPECT_EQ(team.buf.Name.trimmed(), ++visited == 1 ? "Hawks" : "Owls");
    }
    EXPECT_EQ(visited, 2);
    visited = 0;
    for (auto& team : l.team.walk("IdIndex", store::Compare::GreaterOrEqual, {2LL})) {
        team.retrieve();
        EXPECT_EQ(team.buf.ID, 2);
        ++visited;
    }
    EXPECT_EQ(visited, 1);
}

TEST(LeagueTest, CreateEmptyMakesTheTablesAndIndexesWithoutRecords) {
    TempDir dir;
    League::createEmpty("restore.mdb");
    expectNewLeagueSchema("restore.mdb");
    EXPECT_EQ(query("restore.mdb", "SELECT count(*) FROM Config"), std::vector<std::string>{"0"});
}

TEST(LeagueTest, TheTablesAreClosedAndTheBuffersStay) {
    TestLeague t;
    t.addTeam(1, "Owls");
    League& l = t.league;
    l.close();
    EXPECT_FALSE(l.isOpen());
    EXPECT_FALSE(l.team.isOpen());
    EXPECT_EQ(l.team.buf.Name.trimmed(), "Owls");
    EXPECT_THROW(l.team.moveFirst(), store::StoreError);
    EXPECT_THROW(l.database(), store::StoreError);
    l.close();  // twice is harmless
}

}  // namespace
}  // namespace ludrix::db
