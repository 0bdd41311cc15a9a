/*
 * Runs League against real files in a temporary folder and checks both what the object reports and
 * what lies on disk afterwards. League names its file relative to the current directory, so a test
 * first makes its TempDir, or a TestLeague, and only then opens anything. The disk is judged apart
 * from League, through a second SQLite connection, a byte comparison or a sorted folder listing.
 * Many tests close the league before they look, because closing also leaves a record beside the
 * file. The upgrade tests start from a file in the older form, open it, upgrade it and compare the
 * stored records before and after.
 */
#include "database/league.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "testing/child_process.h"
#include "testing/faulty_file_system.h"
#include "testing/older_league.h"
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
    // Opened read-only, the connection cannot create a missing file, so a wrong path fails the
    // test instead of giving an empty database.
    if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        // SQLite usually hands out a handle even when the open fails, and it still has to be
        // closed; closing a null one does nothing.
        sqlite3_close(h);
        return rows;
    }
    // Stays null when the statement does not compile: the loop is then skipped, and finalizing
    // null does nothing.
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // SQLite gives the value as text whatever its type, and a null pointer for SQL NULL,
            // which is written here as the word NULL. A player's name, team and handicap thus come
            // out as "Ann Able|3|9.5", and an empty text leaves nothing between its bars. The
            // pointer holds only until the next step, so the text is copied at once.
            auto t = sqlite3_column_text(st, i);
            row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

// The names in a folder, sorted because a directory iterator promises no order. The sort goes by
// bytes, so capitals come first: "Ludrix.MDB" stands before "ludrix.mdb-closed".
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Collects the notices of an open. The function it hands out keeps a pointer to this object, so
// the object must stay in place for as long as the league may call it.
struct Notices {
    std::vector<std::string> lines;
    League::Notice notice() {
        return [this](const std::string& s) { lines.push_back(s); };
    }
};

// Checks the schema a new league must have, whether openOrCreate or createEmpty made it. It reads
// the file at path on its own connection and says nothing about records.
void expectNewLeagueSchema(const std::string& path) {
    // Tables and indexes in the order of their creation.
    EXPECT_EQ(query(path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"),
              (std::vector<std::string>{"Player", "Course", "Team", "Config", "Round"}));
    // Each row is index name, unique flag and columns in key order, so
    // "Player_TeamNameIndex|0|Team,Name" is a non-unique index on Team, then Name. The names carry
    // their table in front because index names are shared by a whole SQLite database, and several
    // tables have an IdIndex. Columns appear as the table spells them: Playerid, though the index
    // is defined on PlayerID, since SQLite ignores case in column names.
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

// With no file there, the open gives the notice once, builds the league aside, renames it into
// place and then inserts the default settings, since a newly built file has no Config record.
TEST(LeagueTest, FirstStartCreatesTheLeague) {
    TempDir dir;
    Notices n;
    League league;
    league.openOrCreate(n.notice());
    EXPECT_EQ(n.lines, std::vector<std::string>{kNotice});
    ASSERT_TRUE(league.isOpen());
    EXPECT_EQ(league.config.buf, ConfigRecord{});
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Marlowby Golf League");
    league.close();
    expectNewLeagueSchema("ludrix.mdb");
    EXPECT_EQ(query("ludrix.mdb",
                    "SELECT RcdType, Title, HolePoints, TeamPoints, Bufiles, hcapnumber, "
                    "hcappercent, HighDrop, LowDrop, HandicapCap, LabelLines, LabelColumns, "
                    "LabelLength, Lines, NoshowPenalty FROM Config"),
              std::vector<std::string>{"X|Marlowby Golf League|2|4|10|5|80|0|0|99|6|1|40|60|0"});
    // Counts cannot be negative, so a sum of 0 means that each of the four tables is empty.
    EXPECT_EQ(query("ludrix.mdb",
                    "SELECT (SELECT count(*) FROM Player) + (SELECT count(*) FROM Course) + "
                    "(SELECT count(*) FROM Team) + (SELECT count(*) FROM Round)"),
              std::vector<std::string>{"0"});
    // Beside it, what the file looked like when it was closed.
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"ludrix.mdb", "ludrix.mdb-closed"}));
}

// Only a missing file makes a new league: an empty one has lost its league (a disk fault,
// a copy cut short) and is left as it is for a backup set to replace.
TEST(LeagueTest, AnEmptyFileIsADamagedLeague) {
    TempDir dir;
    dir.write("ludrix.mdb", "");
    // A second file in the folder, to show that the refusal touches nothing around the league
    // either.
    dir.write("1.buf", "a backup set");
    Notices n;
    League league;
    try {
        league.openOrCreate(n.notice());
        ADD_FAILURE() << "opened";
    } catch (const store::DamagedFile& e) {
        EXPECT_EQ(std::string(e.what()), "The league file ludrix.mdb is damaged: it is empty");
    }
    EXPECT_FALSE(league.isOpen());
    // The length is checked before the notice, the lock and the database, so a refused empty file
    // gives no notice and gets no companion file.
    EXPECT_TRUE(n.lines.empty());
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"1.buf", "ludrix.mdb"}));
    EXPECT_EQ(fs::file_size("ludrix.mdb"), 0u);
}

// A FIFO, a device or a folder under the league's name or its journal's is refused at
// once: an open that waited for a FIFO's writer would hang the program.
TEST(LeagueTest, OnlyRegularFilesAreOpenedAsTheLeague) {
    struct Kind {
        const char* what;
        std::function<void(const char*)> make;
    };
    const Kind kinds[] = {
        {"FIFO", [](const char* name) { ASSERT_EQ(mkfifo(name, 0600), 0); }},
        {"folder", [](const char* name) { fs::create_directory(name); }},
        {"device", [](const char* name) { fs::create_symlink("/dev/zero", name); }},
    };
    for (const char* name : {"ludrix.mdb", "ludrix.mdb-journal"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(name) + " as a " + kind.what);
            TempDir dir;
            // A bad journal name matters only beside a real league, so one is made first. It
            // closes at the end of its block, before the odd file is put in place.
            const bool journal = std::string_view(name) != "ludrix.mdb";
            if (journal) {
                League made;
                made.openOrCreate();
            }
            const std::string before = journal ? dir.read("ludrix.mdb") : "";
            kind.make(name);
            // The message names the file at fault, so in the second round it speaks of the journal
            // and not of the league.
            const std::string want = std::string("Cannot read ") + name + ": not a regular file";
            // The open runs in a child process because a hang is one of the outcomes tested for;
            // it would otherwise stop the whole test run.
            const int status = testing::exitOfChild([&] {
                League league;
                try {
                    league.openOrCreate();
                } catch (const store::StoreError& e) {
                    return e.what() == want ? 0 : 2;
                }
                return 1;
            });
            EXPECT_EQ(status, 0) << "1: opened, 2: another message, -1: hung";
            if (journal) {
                EXPECT_EQ(dir.read("ludrix.mdb"), before);
            }
            // symlink_status looks at the link itself and not at /dev/zero behind it. The check
            // shows that the refused open did not put a regular file in its place.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(name)));
        }
    }
}

// An open of a sound league writes nothing to it: the file is compared byte for byte after a full
// open and close.
TEST(LeagueTest, SecondStartReadsTheSettingsAndChangesNothing) {
    TempDir dir;
    {
        League league;
        league.openOrCreate();
        // No setIndex is needed here, because the open has just looked for this record and left
        // IDIndex selected. The buffer holds the default settings from the same open, so the
        // update changes just the two fields set below.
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
    // Closed before the comparison, so that anything written by the close would show as well.
    league.close();
    EXPECT_EQ(dir.read("ludrix.mdb"), before);
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"ludrix.mdb", "ludrix.mdb-closed"}));
}

// The missing record is put back on an existing file without the notice of a new league, and the
// other tables keep their records.
TEST(LeagueTest, ALostConfigRecordIsReplacedByTheDefaults) {
    TestLeague t;
    t.addPlayer(1, "Ann Able", 3, 9.5);
    t.addTeam(3, "Eagles");
    t.league.config.setIndex("IDIndex");
    t.league.config.seekEqual({"X"});
    // Stored and then removed, this title is still in the buffer when the league closes. The
    // defaults found after the next open must therefore have been put there by that open.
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

// Takes the Config record through its whole life: updated, read back, removed, missed and inserted
// again.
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

    // Clears the buffer, so that the title checked below can only have come from the file.
    league.config.buf = ConfigRecord{};
    ASSERT_TRUE(league.loadConfig());
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Riverside Tuesday League");

    ASSERT_TRUE(league.seekConfig());
    // seekConfig has made the record current without retrieving it, which is enough for a removal.
    league.config.remove();
    EXPECT_FALSE(league.seekConfig());
    EXPECT_FALSE(league.loadConfig());
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Riverside Tuesday League");  // as it was
    settings.Lines = 66;
    league.storeConfig(settings);  // inserted again
    EXPECT_EQ(query("ludrix.mdb", "SELECT RcdType, Lines FROM Config"),
              std::vector<std::string>{"X|66"});
}

// storeConfig fills the shared buffer before it writes, so a failed write has to put the old
// settings back, or the windows would show settings that are not in the file.
TEST(LeagueTest, SettingsThatCannotBeWrittenLeaveTheBufferAsOnDisk) {
    TestLeague t;
    League& league = t.league;
    const ConfigRecord before = league.config.buf;
    // The trigger makes the next update of Config fail like a full disk. A TEMP trigger belongs to
    // one connection and is not stored in the file, so it has to be made on the league's own
    // handle.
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

// Neither a text file nor another program's SQLite database is taken for a league, and neither is
// changed or given a companion file.
TEST(LeagueTest, AForeignFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        bool sqlite;
        const char* message;
    };
    // The second case is also in capitals: the file is found all the same, and the message must
    // give its name as it stands in the folder.
    for (const Case& c : {Case{"ludrix.mdb", false, "ludrix.mdb is not a database file"},
                          Case{"LUDRIX.MDB", true, "LUDRIX.MDB is not a Ludrix league database"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.sqlite) {
            sqlite3* h = nullptr;
            sqlite3_open(c.name, &h);
            // A table called Player is not enough to make the database a league.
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
        // A failed open ends in close(), which must leave no table bound to a database that is
        // gone.
        EXPECT_FALSE(league.player.isOpen());
        EXPECT_TRUE(n.lines.empty());
        EXPECT_EQ(dir.read(c.name), before);
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{c.name});
    }
}

// The league is looked up by name whatever its case, so a file renamed in capitals is opened under
// its own spelling and not taken for missing, which would start a new league beside it.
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
    // The closing record keeps its lower-case name; a second one in the new spelling would show up
    // in this listing.
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Ludrix.MDB", "ludrix.mdb-closed"}));
}

// A first start that cannot write must end with the league closed and the folder as empty as
// before.
TEST(LeagueTest, AFolderThatCannotBeWrittenIsReportedClearly) {
    TempDir dir;
    testing::FaultyFileSystem faulty;
    UseFileSystem use(faulty);
    faulty.failAt(1, testing::Fault::Denied);
    League league;
    try {
        league.openOrCreate();
        ADD_FAILURE() << "opened";
    } catch (const store::StoreError& e) {
        // The file being built is ludrix.mdb.new, but LeagueFileAside::build puts the league's own
        // name into the message. What follows the colon is left open.
        EXPECT_NE(std::string(e.what()).find("Cannot write ludrix.mdb:"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(league.isOpen());
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{});
}

// Four tables name this index IdIndex and Config names it IDIndex. Either spelling finds it, and
// currentIndex gives the one it was created with.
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
    // Holes count from 0 here, so Hole[8] is the ninth score passed to addRound, the 6.
    EXPECT_EQ(l.round.buf.Hole[8], 6);
    // The index of Round is on the player, so the round is found under player 7 and not under 4,
    // who is the opponent in it.
    l.round.seekEqual({4LL});
    EXPECT_TRUE(l.round.eof());
}

// Names compare without regard to case or trailing blanks, both in a seek and in the check for
// duplicates.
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
    // With a new ID the record does not clash in IdIndex, so the refusal must come from NameIndex,
    // where "dee dunn" equals "Dee Dunn".
    l.player.buf.ID = 2;
    l.player.buf.Name = "dee dunn";
    EXPECT_THROW(l.player.insert(), store::DuplicateKey);
}

// Checked at compile time: a walk is a single-pass range. Its iterator's postfix increment returns
// nothing, which an input range allows and a forward range does not.
static_assert(std::ranges::input_range<TableWalk<TeamRecord, true>>);
static_assert(std::ranges::input_range<TableWalk<TeamRecord, false>>);

// The teams are added in the order 2, 1, 3, so a walk in order of insertion would give Owls first
// and fail the cases that expect Hawks.
TEST(LeagueTest, AWalkOfRecordsRetrievesEachIntoTheBuffer) {
    TestLeague t;
    t.addTeam(2, "Owls", 5);
    t.addTeam(1, "Hawks", 9);
    t.addTeam(3, "Crows", 1);
    League& l = t.league;
    struct Case {
        const char* what;
        // A function and not a ready walk, since the walks share one table and its position; each
        // is made just before its loop.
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
            // The loop variable is the shared buffer itself, overwritten at the next step, so
            // whatever must outlast a step has to be copied, as the name is below.
            EXPECT_EQ(&team, &l.team.buf);
            names.push_back(team.Name.trimmed());
        }
        EXPECT_EQ(names, c.names);
        // On reaching the end the iterator retrieves nothing, so the buffer still holds the last
        // record.
        EXPECT_EQ(l.team.buf.Name.trimmed(), c.names.back());  // the last one read stays
    }
}

// This kind of walk moves the table and retrieves nothing; the loop decides whether a record is
// read into the buffer.
TEST(LeagueTest, AWalkOfTheTableLeavesTheBufferToTheLoop) {
    TestLeague t;
    t.addTeam(1, "Hawks");
    t.addTeam(2, "Owls");
    League& l = t.league;
    l.team.buf.Name = "untouched";
    int visited = 0;
    for (TableOf<TeamRecord>& team : l.team.walk("IdIndex")) {
        EXPECT_EQ(&team, &l.team);
        // On the second record the buffer still says "Hawks", from the loop's own retrieve in the
        // first round.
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

// Unlike a first open, createEmpty stores no settings, so Config is empty too.
TEST(LeagueTest, CreateEmptyMakesTheTablesAndIndexesWithoutRecords) {
    TempDir dir;
    League::createEmpty("restore.mdb");
    expectNewLeagueSchema("restore.mdb");
    EXPECT_EQ(query("restore.mdb", "SELECT count(*) FROM Config"), std::vector<std::string>{"0"});
}

// Closing unbinds a table but leaves its buffer alone, so the last record can still be read while
// moving or asking for the database throws.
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

// ---- a league file of the older form ------------------------------------------------------

// Every record of every table as stored, in IDIndex order.
std::vector<std::vector<std::vector<uint8_t>>> storedBytes(League& league) {
    // The outer list goes by table, Player first, then come its records, and each record is a list
    // of bytes.
    return testing::leagueBytes(league);
}

// The statements of the file's schema (tables and indexes), sorted.
std::vector<std::string> schemaOf(const std::string& path) {
    // Indexes that SQLite makes by itself have no statement and are left out. Sorting by text
    // makes two files comparable whatever the order in which their parts were created.
    auto rows = query(path, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY sql");
    return rows;
}

// A league written as the program wrote it before the types and ranges of its fields were
// in the schema: its tables made from that schema, its records written through the store
// as then. Accented names, handicaps and histories, points, hole scores, the settings.
void writeOlderLeague() {
    testing::createOlderLeagueFile();
    League league;
    league.openOrCreate();
    ASSERT_TRUE(league.needsUpgrade());
    // Records go in through the shared buffer, as the program's windows write them; nothing needs
    // to be retrieved before an insert.
    auto add = [&](auto& table, const auto& record) {
        table.buf = record;
        table.insert();
    };
    add(league.team, testing::makeTeam(3, "Eagles", 20.5));
    add(league.team, testing::makeTeam(7, "Birdies", 14));
    add(league.player, testing::makePlayer(1, "Jos\x82 Ni\xA4o", 3, 12.5, 12.5));
    add(league.player, testing::makePlayer(2, "Adams, Al", 7, 8.25, 9));
    add(league.player, testing::makePlayer(3, "Cole", 0, kNoValue, kNoValue));
    add(league.course, testing::parFourCourse());
    add(league.round, testing::makeRound(1, 1, 3, 2, {5, 4, 3, 6, 5, 4, 4, 5, 3}));
    add(league.round, testing::makeRound(1, 2, 7, 1, {4, 4, 4, 4, 4, 4, 4, 4, 4}));
    league.config.setIndex("IDIndex");
    league.config.seekEqual({"X"});
    league.config.buf.Title = "Riverside Tuesday League";
    league.config.buf.HighDrop = 2;
    league.config.update();
    league.close();
}

// An older league file opens as it is; its upgrade keeps every record byte for byte and
// every index, and from then on the file refuses from any writer what does not fit, and
// opens without a check of its values.
TEST(LeagueUpgradeTest, AnOlderLeagueIsUpgradedWithEveryRecordIntact) {
    TempDir dir;
    writeOlderLeague();
    const auto olderIndexes =
        query("ludrix.mdb", "SELECT sql FROM sqlite_master WHERE type='index' ORDER BY name");
    League league;
    league.openOrCreate();
    ASSERT_TRUE(league.needsUpgrade());
    EXPECT_TRUE(league.unfitValues().empty());
    const auto before = storedBytes(league);
    // Guards the later comparison against passing on empty lists: the three players were really
    // read.
    ASSERT_EQ(before[0].size(), 3u);
    league.upgrade();
    EXPECT_FALSE(league.needsUpgrade());
    EXPECT_EQ(storedBytes(league), before);
    EXPECT_EQ(league.config.buf.Title.trimmed(), "Riverside Tuesday League");
    league.close();

    for (const auto& sql :
         query("ludrix.mdb", "SELECT sql FROM sqlite_master WHERE type='table' ORDER BY name")) {
        // STRICT makes SQLite itself refuse a value that cannot be turned into its column's type.
        EXPECT_TRUE(sql.ends_with(") STRICT")) << sql;
    }
    EXPECT_EQ(query("ludrix.mdb", "SELECT sql FROM sqlite_master WHERE type='index' ORDER BY name"),
              olderIndexes);
    // The accented bytes of the record are stored as UTF-8, \x82 as \xC3\xA9 and \xA4 as \xC3\xB1,
    // and kNoValue is stored as -999.0.
    EXPECT_EQ(query("ludrix.mdb", "SELECT Name, Team, Handicap FROM Player ORDER BY ID"),
              (std::vector<std::string>{"Jos\xC3\xA9 Ni\xC3\xB1o|3|12.5", "Adams, Al|7|8.25",
                                        "Cole|0|-999.0"}));
    // What does not fit is refused, whoever writes it.
    for (const char* edit :
         {"UPDATE Player SET Team = 'three' WHERE ID = 1",
          "UPDATE Player SET Team = 70000 WHERE ID = 1", "UPDATE Round SET Hole_1 = 4.5",
          "UPDATE Team SET TotalPoints = 'x'", "UPDATE Course SET Name = 'A course of twenty-one'",
          "UPDATE Config SET Title = NULL"}) {
        SCOPED_TRACE(edit);
        sqlite3* h = nullptr;
        // A plain SQLite connection, without the program's code, so the refusal can come only from
        // the schema in the file.
        sqlite3_open("ludrix.mdb", &h);
        EXPECT_EQ(sqlite3_exec(h, edit, nullptr, nullptr, nullptr), SQLITE_CONSTRAINT);
        sqlite3_close(h);
    }
    league.openOrCreate();
    EXPECT_FALSE(league.needsUpgrade());
    // The refused edits have changed nothing.
    EXPECT_EQ(storedBytes(league), before);
}

// A value that does not fit, in an older file, is named at the open; the upgrade keeps it
// as it was read (the nearest that fits), so the file no longer holds it.
TEST(LeagueUpgradeTest, AValueThatDoesNotFitIsKeptAsItWasRead) {
    TempDir dir;
    writeOlderLeague();
    {
        sqlite3* h = nullptr;
        sqlite3_open("ludrix.mdb", &h);
        // Written past the program's code; the older schema has no limits and accepts both values.
        ASSERT_EQ(sqlite3_exec(h,
                               "UPDATE Player SET OldHcap = 70000 WHERE ID = 2;"
                               "UPDATE Player SET Phone = '555-0100 extension 12' WHERE ID = 3",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    League league;
    league.openOrCreate();
    ASSERT_EQ(league.unfitValues().size(), 2u);
    EXPECT_EQ(league.unfitValues()[0],
              "Player 2: the field OldHcap holds 70000, which does not fit it");
    EXPECT_NE(league.unfitValues()[1].find("Player 3: the field Phone"), std::string::npos);
    // Taken after the open, so it already holds the fitted values: 32767 for 70000, and the phone
    // number cut to 16 characters.
    const auto read = storedBytes(league);
    league.upgrade();
    EXPECT_EQ(storedBytes(league), read);
    league.close();
    // Player 2 has an empty phone, hence the bar with nothing after it; player 3 keeps the first
    // 16 characters of the text, "555-0100 extensi".
    EXPECT_EQ(query("ludrix.mdb", "SELECT OldHcap, Phone FROM Player WHERE ID > 1 ORDER BY ID"),
              (std::vector<std::string>{"32767|", "0|555-0100 extensi"}));
    league.openOrCreate();
    EXPECT_TRUE(league.unfitValues().empty());
}

// An upgrade that fails (here in the work done with it) leaves the file and the tables in
// use in the older form: they go on as before, and the next open offers the upgrade again.
// One inside a transaction of the caller's is refused, as that could roll it back unseen.
TEST(LeagueUpgradeTest, AnUpgradeThatFailsLeavesTheOlderFormInUse) {
    TempDir dir;
    writeOlderLeague();
    const auto schema = schemaOf("ludrix.mdb");
    League league;
    league.openOrCreate();
    const auto before = storedBytes(league);
    // The work handed in runs in the upgrade's own transaction, so its exception undoes the
    // rewriting as well.
    EXPECT_THROW(league.upgrade([] { throw store::StoreError("the disk is full"); }),
                 store::StoreError);
    EXPECT_TRUE(league.needsUpgrade());
    EXPECT_EQ(storedBytes(league), before);
    // An insert after the failure shows that the tables are still bound and usable; the record is
    // looked for again after the reopening.
    league.team.buf = testing::makeTeam(9, "Niners", 4);
    league.team.insert();
    {
        // Never committed, this transaction is rolled back at the end of the block. The insert
        // above was made before it and stays.
        store::Transaction tx(league.database());
        EXPECT_THROW(league.upgrade(), store::StoreError);
    }
    EXPECT_TRUE(league.needsUpgrade());
    league.close();
    EXPECT_EQ(schemaOf("ludrix.mdb"), schema);
    league.openOrCreate();
    EXPECT_TRUE(league.needsUpgrade());
    league.team.setIndex("IdIndex");
    league.team.seekEqual({9LL});
    ASSERT_FALSE(league.team.eof());
    league.team.retrieve();
    EXPECT_EQ(league.team.buf.Name.trimmed(), "Niners");
}

// A league in memory only leaves nothing beside it and needs no check of its pages.
TEST(LeagueTest, ALeagueInMemoryLeavesNoFile) {
    TempDir dir;
    League league;
    // openFile does not treat the name as missing, so nothing is built aside and renamed; the
    // tables are made in the new database itself, in one transaction.
    league.openFile(":memory:");
    EXPECT_FALSE(league.database().wholeChecked());
    league.team.buf = testing::makeTeam(1, "Ones", 2);
    league.team.insert();
    league.close();
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{});
}

// The tests' older league files (testing/older_league.h) have the schema such a file has.
TEST(LeagueUpgradeTest, TheTestsOlderFormIsTheSchemaOfSuchAFile) {
    TempDir dir;
    testing::createOlderLeagueFile("made.mdb");
    // The temporary league closes at the end of the statement, leaving a file in the current form
    // for makeOlderLeague to turn into the older one.
    League().openOrCreate();
    testing::makeOlderLeague("ludrix.mdb");
    EXPECT_EQ(schemaOf("ludrix.mdb"), schemaOf("made.mdb"));
}

// An index lost from outside is made again at the next open; one of the same name over
// other fields marks the file damaged, which is left as it was.
TEST(LeagueTest, AnIndexLostOrChangedFromOutsideIsMadeAgainOrFound) {
    TempDir dir;
    League().openOrCreate();
    auto edit = [](const char* sql) {
        sqlite3* h = nullptr;
        sqlite3_open("ludrix.mdb", &h);
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(h);
    };
    // Every open goes through the whole list of indexes, so the missing one is created and the
    // count is 8 again.
    edit("DROP INDEX Player_TeamNameIndex");
    League league;
    league.openOrCreate();
    league.close();
    EXPECT_EQ(query("ludrix.mdb", "SELECT count(*) FROM sqlite_master WHERE type='index'"),
              std::vector<std::string>{"8"});
    // The replacement has the same name and is not unique either; only its column differs, Name in
    // place of TotalPoints. The name alone must not be enough to accept it.
    edit("DROP INDEX Team_PointsIndex; CREATE INDEX Team_PointsIndex ON Team (Name)");
    const std::string before = dir.read("ludrix.mdb");
    EXPECT_THROW(league.openOrCreate(), store::DamagedFile);
    EXPECT_FALSE(league.isOpen());
    EXPECT_EQ(dir.read("ludrix.mdb"), before);
}

}  // namespace
}  // namespace ludrix::db
