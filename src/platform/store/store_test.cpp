#include "platform/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/older_form.h"
#include "testing/store_item.h"
#include "testing/temp_dir.h"

namespace ludrix::store {
namespace {

using test::current;
using test::Item;

// Inserted in this order, so their rowids are 1 to 5.
const std::vector<Item> kItems = {
    {"bob", 2, 1.5}, {"Alice", 1, 3.0}, {"carl", 2, 1.5}, {"dave", 1, 1.5}, {"Eve", 3, 0.0},
};

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        table().createIndex("NameIdx", true, {"Name"});
        table().createIndex("NumName", false, {"Num", "Name"});
        table().createIndex("ScoreIdx", false, {"Score"});
    }
    Table& table() { return db->openTable(1, test::itemLayout()); }
    void fill() {
        for (const auto& item : kItems) table().insert(test::bytesOf(item));
    }
    std::vector<std::string> walkForward() {
        std::vector<std::string> names;
        for (table().moveFirst(); !table().eof(); table().moveNext()) {
            names.push_back(current(table()).name);
        }
        return names;
    }
    std::vector<std::string> walkBackward() {
        std::vector<std::string> names;
        for (table().moveLast(); !table().bof(); table().movePrevious()) {
            names.push_back(current(table()).name);
        }
        return names;
    }
    long long rawCount(const std::string& where = "") {
        sqlite3_stmt* st = nullptr;
        std::string sql = "SELECT count(*) FROM Item" + (where.empty() ? "" : " WHERE " + where);
        EXPECT_EQ(sqlite3_prepare_v2(db->handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        sqlite3_step(st);
        long long n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }

    testing::TempDir dir;
    std::optional<Database> db{std::in_place, "t.mdb"};
};

// The table in the form the program gave its tables before their types and ranges were
// in the schema: SQLite takes any value into it, as an edit from outside may have left.
class OlderFormTest : public StoreTest {
protected:
    OlderFormTest() {
        db.reset();
        testing::makeOlderForm("t.mdb", test::itemLayout());
        db.emplace("t.mdb");
        table();
        EXPECT_TRUE(db->needsUpgrade());
    }
};

struct SeekCase {
    const char* index;
    Compare cmp;
    std::vector<Value> key;
    const char* found;  // nullptr: end of table
};

TEST_F(StoreTest, SeekFindsTheFirstRecordOfEachComparison) {
    fill();
    using C = Compare;
    using S = std::string;
    const std::vector<SeekCase> cases = {
        {"NameIdx", C::Equal, {S("carl")}, "carl"},
        {"NameIdx", C::Equal, {S("CARL      ")}, "carl"},  // padded, other case
        {"NameIdx", C::Equal, {S("CaRl")}, "carl"},
        {"NameIdx", C::Equal, {S("car")}, nullptr},
        {"NameIdx", C::Equal, {S(" carl")}, nullptr},  // leading blanks count
        {"NameIdx", C::GreaterOrEqual, {S("c")}, "carl"},
        {"NameIdx", C::GreaterOrEqual, {S("CARL")}, "carl"},
        {"NameIdx", C::GreaterOrEqual, {S("")}, "Alice"},
        {"NameIdx", C::GreaterOrEqual, {S("f")}, nullptr},
        {"NameIdx", C::Greater, {S("carl")}, "dave"},
        {"NameIdx", C::Greater, {S("Carl  ")}, "dave"},
        {"NameIdx", C::Greater, {S("EVE")}, nullptr},
        {"NameIdx", C::Equal, {S("carlXXXXXXXXXXX")}, nullptr},
        // Two columns, whole keys and prefixes.
        {"NumName", C::Equal, {2LL}, "bob"},
        {"NumName", C::Equal, {2LL, S("CARL")}, "carl"},
        {"NumName", C::Equal, {2LL, S("dave")}, nullptr},
        {"NumName", C::GreaterOrEqual, {1LL, S("b")}, "dave"},
        {"NumName", C::GreaterOrEqual, {1LL, S("e")}, "bob"},
        {"NumName", C::Greater, {1LL}, "bob"},
        {"NumName", C::Greater, {2LL, S("bob")}, "carl"},
        {"NumName", C::Greater, {2LL}, "Eve"},
        {"NumName", C::Greater, {3LL}, nullptr},
        {"NumName", C::GreaterOrEqual, {0LL}, "Alice"},
        // Ties: the first of equal keys is the one added first.
        {"ScoreIdx", C::Equal, {1.5}, "bob"},
        {"ScoreIdx", C::GreaterOrEqual, {0.5}, "bob"},
        {"ScoreIdx", C::Greater, {1.5}, "Alice"},
        {"ScoreIdx", C::Equal, {0LL}, "Eve"},  // an integer against a double column
        {"ScoreIdx", C::Equal, {2.0}, nullptr},
        {"ScoreIdx", C::Greater, {3.0}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " case " + std::to_string(&c - cases.data()));
        table().setIndex(c.index);
        table().seek(c.cmp, c.key);
        if (c.found) {
            ASSERT_FALSE(table().eof());
            EXPECT_EQ(current(table()).name, c.found);
        } else {
            EXPECT_TRUE(table().eof());
            EXPECT_FALSE(table().bof());
            EXPECT_THROW(current(table()), StoreError);
        }
    }
}

TEST_F(StoreTest, WalksFollowTheIndexBothWays) {
    fill();
    struct WalkCase {
        const char* index;
        std::vector<std::string> order;
    };
    const std::vector<WalkCase> cases = {
        {"NameIdx", {"Alice", "bob", "carl", "dave", "Eve"}},
        {"numname", {"Alice", "dave", "bob", "carl", "Eve"}},
        {"ScoreIdx", {"Eve", "bob", "carl", "dave", "Alice"}},  // ties by insertion
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        table().setIndex(c.index);
        EXPECT_EQ(walkForward(), c.order);
        auto back = walkBackward();
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, c.order);
    }
}

static_assert(std::ranges::input_range<Walk>);

// The names a walk gives, at most `limit` of them: a walk that came back to a record it
// had given would otherwise go on for ever.
std::vector<std::string> namesOf(Walk walk, size_t limit = 50) {
    std::vector<std::string> names;
    for (Table& at : walk) {
        names.push_back(current(at).name);
        if (names.size() > limit) break;
    }
    return names;
}

TEST_F(StoreTest, AWalkGivesTheRecordsOfItsIndexFromItsStart) {
    fill();
    using C = Compare;
    using S = std::string;
    struct WalkCase {
        const char* what;
        std::function<Walk(Table&)> walk;
        std::vector<std::string> order;
    };
    const std::vector<WalkCase> cases = {
        {"first",
         [](Table& t) { return t.walk("NameIdx"); },
         {"Alice", "bob", "carl", "dave", "Eve"}},
        {"first, two columns",
         [](Table& t) { return t.walk("numname"); },
         {"Alice", "dave", "bob", "carl", "Eve"}},
        {"backward, ties by insertion",
         [](Table& t) { return t.walkBackward("ScoreIdx"); },
         {"Alice", "dave", "carl", "bob", "Eve"}},
        {"from >=",
         [](Table& t) { return t.walk("NameIdx", C::GreaterOrEqual, {S("C")}); },
         {"carl", "dave", "Eve"}},
        {"from >",
         [](Table& t) { return t.walk("NameIdx", C::Greater, {S("carl  ")}); },
         {"dave", "Eve"}},
        // The seek finds the start; the walk goes on past the records equal to the key.
        {"from =, a prefix",
         [](Table& t) { return t.walk("NumName", C::Equal, {2LL}); },
         {"bob", "carl", "Eve"}},
        {"from = not found", [](Table& t) { return t.walk("NumName", C::Equal, {0LL}); }, {}},
        {"from beyond the last",
         [](Table& t) { return t.walk("NameIdx", C::Greater, {S("f")}); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(namesOf(c.walk(table())), c.order);
    }
}

TEST_F(StoreTest, AWalkOfAnEmptyTableGivesNothing) {
    EXPECT_EQ(namesOf(table().walk("NameIdx")), std::vector<std::string>{});
    EXPECT_EQ(namesOf(table().walkBackward("NameIdx")), std::vector<std::string>{});
    EXPECT_TRUE(table().eof() && table().bof());
}

TEST_F(StoreTest, AWalkChoosesItsIndexBeginsWithTheLoopAndLeavesABreakCurrent) {
    fill();
    Walk walk = table().walk("NumName");
    table().insert(test::bytesOf({"Ann", 1, 0.5}));  // before the loop: the walk sees it
    std::vector<std::string> names;
    for (Table& at : walk) {
        names.push_back(current(at).name);
        if (names.back() == "bob") break;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Ann", "dave", "bob"}));
    EXPECT_EQ(table().currentIndex(), "NumName");
    EXPECT_EQ(current(table()).name, "bob");
    table().moveNext();
    EXPECT_EQ(current(table()).name, "carl");
    EXPECT_THROW(namesOf(table().walk("NoSuchIdx")), StoreError);
}

TEST_F(StoreTest, MovesStopAtTheEndsAndComeBack) {
    fill();
    Table& t = table();
    t.setIndex("NameIdx");
    t.moveLast();
    EXPECT_EQ(current(t).name, "Eve");
    t.moveNext();
    EXPECT_TRUE(t.eof());
    t.moveNext();
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.bof());
    t.movePrevious();  // from the end back to the last record
    EXPECT_EQ(current(t).name, "Eve");
    t.moveFirst();
    t.movePrevious();
    EXPECT_TRUE(t.bof());
    t.movePrevious();
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    EXPECT_THROW(current(t), StoreError);
    t.moveNext();
    EXPECT_EQ(current(t).name, "Alice");

    // Within equal keys the walk goes on by insertion order, both ways.
    t.setIndex("ScoreIdx");
    t.seek(Compare::Equal, {1.5});
    t.moveNext();
    EXPECT_EQ(current(t).name, "carl");
    t.moveNext();
    EXPECT_EQ(current(t).name, "dave");
    t.movePrevious();
    EXPECT_EQ(current(t).name, "carl");
}

TEST_F(StoreTest, AnEmptyTableIsAtBothEnds) {
    Table& t = table();
    EXPECT_TRUE(t.eof() && t.bof());
    t.setIndex("NameIdx");
    for (auto move :
         {&Table::moveFirst, &Table::moveLast, &Table::moveNext, &Table::movePrevious}) {
        (t.*move)();
        EXPECT_TRUE(t.eof() && t.bof());
    }
    t.seek(Compare::GreaterOrEqual, {std::string("")});
    EXPECT_TRUE(t.eof() && t.bof());
    EXPECT_THROW(t.remove(), StoreError);
    EXPECT_THROW(t.update(test::bytesOf({"x", 1, 1})), StoreError);
    EXPECT_EQ(t.count(), 0);
}

TEST_F(StoreTest, RemoveMakesTheFollowingRecordCurrent) {
    fill();
    Table& t = table();
    t.setIndex("NumName");
    t.seek(Compare::Equal, {1LL, std::string("dave")});
    t.remove();
    EXPECT_EQ(current(t).name, "bob");
    t.setIndex("NameIdx");
    t.seek(Compare::Equal, {std::string("Eve")});
    t.remove();  // the last one
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.bof());
    // Emptying the table the way round processing does.
    t.moveFirst();
    while (!t.eof()) t.remove();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(rawCount(), 0);
    EXPECT_TRUE(t.bof());
}

TEST_F(StoreTest, UpdateKeepsTheRecordCurrentByItsNewKey) {
    fill();
    Table& t = table();
    t.setIndex("NameIdx");
    t.seek(Compare::Equal, {std::string("bob")});
    t.update(test::bytesOf({"zed", 9, 2.5}));
    EXPECT_EQ(current(t), (Item{"zed", 9, 2.5}));
    t.moveNext();
    EXPECT_TRUE(t.eof());
    t.seek(Compare::Equal, {std::string("carl")});
    t.movePrevious();
    EXPECT_EQ(current(t).name, "Alice");         // bob is gone from his old place
    t.update(test::bytesOf({"Alice", 5, 3.0}));  // same name, other number
    t.moveNext();
    EXPECT_EQ(current(t).name, "carl");
}

// After an update the record is current as written; it must be exactly what reading it
// from the file gives, whatever the text and the numbers (the store may keep the bytes it
// wrote rather than read them again).
TEST_F(StoreTest, AnUpdatedRecordIsWhatTheFileGivesBack) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Item> cases = {
        {"plain", 7, 2.5},         {"padded  ", -1, -0.0},   {"Jos\x82", 3, 0.0},
        {"tab\there", 4, inf},     {"\x01\x7F\xFF", 5, -inf}, {"ten chars!", 32767, 1e300},
        {"", -32768, 5e-324},      {"int", 2, 9007199254740993.0}, {"neg", 2, -3.0},
        {"big", 2, 1152921504606846976.0}, {"tenth", 2, 0.1}, {std::string("a\0b", 3), 6, 1.0},
        {"trail\x82   ", 8, 1.0},
    };
    fill();
    for (const Item& item : cases) {
        SCOPED_TRACE(item.name);
        Table& t = table();
        t.setIndex("NumName");
        t.seek(Compare::Equal, {2LL, std::string("carl")});
        ASSERT_FALSE(t.eof());
        std::vector<uint8_t> written(26), reread(26);
        t.update(test::bytesOf(item));
        t.retrieve(written);
        db.emplace("t.mdb");  // a fresh open reads the record from the file
        Table& again = table();
        again.setIndex("NumName");
        again.seek(Compare::Equal, {static_cast<long long>(item.num), std::string(item.name)});
        ASSERT_FALSE(again.eof());
        again.retrieve(reread);
        EXPECT_EQ(written, reread);
        // Put it back as it was for the next case, and the walk from it must still hold.
        again.update(test::bytesOf({"carl", 2, 1.5}));
        again.moveNext();
        again.movePrevious();
        EXPECT_EQ(current(again).name, "carl");
    }
}

// A table made elsewhere with other column types may store a value otherwise than it was
// bound: an updated record is still what the file holds.
TEST(StoreFileTest, AnUpdatedRecordOfAForeignTypedTableIsWhatTheFileHolds) {
    testing::TempDir dir;
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open("t.mdb", &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "PRAGMA application_id=1279545944;"
                               "CREATE TABLE Item (Name NUMERIC, Num INTEGER, Score INTEGER,"
                               " Tags_1 INTEGER, Tags_2 INTEGER, Tags_3 INTEGER);"
                               "INSERT INTO Item VALUES ('x', 1, 1.5, 0, 0, 0)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    std::vector<uint8_t> written(26), reread(26);
    Database db("t.mdb");
    Table& t = db.openTable(1, test::itemLayout());
    t.createIndex("NumIdx", false, {"Num"});
    t.setIndex("NumIdx");
    t.seek(Compare::Equal, {1LL});
    t.update(test::bytesOf({"1e2", 1, 2.0}));  // stored as the numbers 100 and 2
    t.retrieve(written);
    t.seek(Compare::Equal, {1LL});
    t.retrieve(reread);
    EXPECT_EQ(written, reread);
    EXPECT_EQ(test::itemOf(reread).name, "100");
}

TEST_F(StoreTest, AUniqueIndexRefusalWritesNothing) {
    fill();
    Table& t = table();
    EXPECT_THROW(t.insert(test::bytesOf({"ALICE   ", 7, 7})), DuplicateKey);
    EXPECT_EQ(t.count(), 5);
    EXPECT_EQ(rawCount("Num = 7"), 0);
    t.setIndex("NameIdx");
    t.seek(Compare::Equal, {std::string("bob")});
    EXPECT_THROW(t.update(test::bytesOf({"carl", 8, 8})), DuplicateKey);
    EXPECT_EQ(current(t), kItems[0]);
    EXPECT_EQ(rawCount("Num = 8"), 0);
    // Inside a transaction the refused record does not undo the rest.
    {
        Transaction tx(*db);
        t.insert(test::bytesOf({"fay", 4, 4}));
        EXPECT_THROW(t.insert(test::bytesOf({"Fay", 4, 4})), DuplicateKey);
        tx.commit();
    }
    EXPECT_EQ(t.count(), 6);
}

TEST_F(StoreTest, WalksOfTwoTablesAndWritesBetweenMovesDoNotDisturbEachOther) {
    Table& a = table();
    Table& b = db->openTable(2, test::itemLayout("Other"));
    b.createIndex("NameIdx", true, {"Name"});
    for (int i = 0; i < 100; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "n%03d", i);
        a.insert(test::bytesOf({name, i, 0}));
        b.insert(test::bytesOf({name, -i, 0}));
    }
    a.setIndex("NameIdx");
    b.setIndex("NameIdx");
    a.moveFirst();
    b.moveLast();
    std::vector<int> seenA, seenB;
    while (!a.eof() && !b.bof()) {
        seenA.push_back(current(a).num);
        seenB.push_back(current(b).num);
        if (current(a).num == 10) a.insert(test::bytesOf({"n010x", 1000, 0}));    // just ahead
        if (current(b).num == -50) b.insert(test::bytesOf({"n049x", -1000, 0}));  // just behind
        a.moveNext();
        b.movePrevious();
    }
    ASSERT_GE(seenA.size(), 12u);
    EXPECT_EQ(seenA[11], 1000);  // the record added ahead of the walk is met
    auto it = std::find(seenB.begin(), seenB.end(), -50);
    ASSERT_NE(it, seenB.end());
    EXPECT_EQ(*(it + 1), -1000);
    EXPECT_EQ(seenA.size(), 101u);
    EXPECT_EQ(seenB.size(), 101u);
    EXPECT_TRUE(a.eof());
    EXPECT_TRUE(b.bof());
}

TEST_F(StoreTest, IndexesAreFoundWithoutRegardToCaseAndSurviveReopening) {
    fill();
    table().setIndex("nameidx");
    EXPECT_EQ(table().currentIndex(), "NameIdx");
    EXPECT_THROW(table().setIndex("NoSuch"), StoreError);
    EXPECT_EQ(table().currentIndex(), "NameIdx");
    table().createIndex("NAMEIDX", true, {"Name"});  // exists: no-op
    EXPECT_THROW(table().createIndex("Bad", false, {"Nothing"}), StoreError);
    db.reset();
    db.emplace("t.mdb");
    EXPECT_FALSE(db->created());
    Table& t = db->openTable(1, test::itemLayout());
    t.setIndex("SCOREIDX");
    t.moveLast();
    EXPECT_EQ(current(t).name, "Alice");
    EXPECT_THROW(t.seek(Compare::Equal, {1.5, 2.0}), StoreError);  // more values than columns
}

TEST_F(OlderFormTest, ValuesEditedFromOutsideAreCutOrClamped) {
    fill();
    ASSERT_EQ(sqlite3_exec(db->handle(),
                           "UPDATE Item SET Num = 70000 WHERE Name = 'carl';"
                           "UPDATE Item SET Name = 'Davenport-Smythe' WHERE Name = 'dave'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Table& t = table();
    t.setIndex("NameIdx");
    t.seek(Compare::Equal, {std::string("bob")});
    EXPECT_EQ(current(t).name, "bob");
    t.moveNext();
    EXPECT_EQ(current(t).num, 32767);  // 70000 does not fit a 16-bit field: the nearest that does
    t.moveNext();
    EXPECT_EQ(current(t).name, "Davenport-");  // cut to the field's ten characters
    t.moveNext();
    EXPECT_EQ(current(t).name, "Eve");
}

TEST_F(StoreTest, TextIsStoredAsUtf8WithoutTrailingBlanks) {
    Table& t = table();
    t.insert(test::bytesOf({"Jos\x82  ", 1, 0}));  // PC e-acute
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db->handle(), "SELECT Name, Tags_2 FROM Item", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
              "Jos\xC3\xA9");
    EXPECT_EQ(sqlite3_column_int(st, 1), -1);
    sqlite3_finalize(st);
    t.setIndex("NameIdx");
    t.seek(Compare::Equal, {std::string("JOS\x82")});
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(current(t).name, "Jos\x82");
}

TEST_F(StoreTest, TransactionsRollBackUnlessCommitted) {
    fill();
    Table& t = table();
    t.setIndex("NameIdx");
    {
        Transaction tx(*db);
        t.insert(test::bytesOf({"gus", 1, 1}));
        t.seek(Compare::Equal, {std::string("bob")});
        t.remove();
        t.update(test::bytesOf({"carla", 2, 1.5}));
    }
    EXPECT_EQ(walkForward(), (std::vector<std::string>{"Alice", "bob", "carl", "dave", "Eve"}));
    {
        // Records read inside a transaction that is rolled back are not met again.
        Transaction tx(*db);
        t.insert(test::bytesOf({"Ann", 1, 1}));
        t.moveFirst();
    }
    t.moveNext();
    EXPECT_EQ(current(t).name, "bob");
    {
        Transaction outer(*db);
        t.insert(test::bytesOf({"gus", 1, 1}));
        {
            Transaction inner(*db);
            t.insert(test::bytesOf({"hal", 1, 1}));
        }
        {
            Transaction inner(*db);
            t.insert(test::bytesOf({"ida", 1, 1}));
            inner.commit();
        }
        outer.commit();
        EXPECT_THROW(outer.commit(), StoreError);
    }
    db.reset();
    db.emplace("t.mdb");
    table().setIndex("NameIdx");
    EXPECT_EQ(walkForward(),
              (std::vector<std::string>{"Alice", "bob", "carl", "dave", "Eve", "gus", "ida"}));
}

// ---- files that are not ours --------------------------------------------------------------

void sqliteFileWithoutOurId(const std::string& path) {
    sqlite3* h = nullptr;
    sqlite3_open(path.c_str(), &h);
    sqlite3_exec(h, "CREATE TABLE notes(x); INSERT INTO notes VALUES ('keep me')", nullptr, nullptr,
                 nullptr);
    sqlite3_close(h);
}

TEST(StoreFileTest, AForeignFileIsRefusedAndLeftUntouched) {
    struct Case {
        const char* what;
        std::string (*make)(const testing::TempDir&);
        const char* message;
    };
    const std::vector<Case> cases = {
        {"text file",
         [](const testing::TempDir& d) {
             d.write("f.mdb", "Just some notes\r\n");
             return std::string();
         },
         "f.mdb is not a database file"},
        {"short binary",
         [](const testing::TempDir& d) {
             d.write("f.mdb", std::string("SQLite format 3\0", 16));
             return std::string();
         },
         "f.mdb is not a database file"},
        {"other application's database",
         [](const testing::TempDir&) {
             sqliteFileWithoutOurId("f.mdb");
             return std::string();
         },
         "f.mdb is not a Ludrix league database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        c.make(dir);
        std::string before = dir.read("f.mdb");
        auto stamp = std::filesystem::last_write_time("f.mdb");
        try {
            Database db("f.mdb");
            ADD_FAILURE() << "opened";
        } catch (const NotLeagueFile& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(dir.read("f.mdb"), before);
        EXPECT_EQ(std::filesystem::last_write_time("f.mdb"), stamp);
        EXPECT_FALSE(std::filesystem::exists("f.mdb-journal"));
    }
}

TEST(StoreFileTest, ANewOrEmptyFileBecomesALeagueFile) {
    testing::TempDir dir;
    {
        Database db("new.mdb");
        EXPECT_TRUE(db.created());
    }
    dir.write("empty.mdb", "");
    {
        Database db("empty.mdb");
        EXPECT_TRUE(db.created());
    }
    for (const char* name : {"new.mdb", "empty.mdb"}) {
        std::string bytes = dir.read(name);
        ASSERT_GE(bytes.size(), 100u) << name;
        EXPECT_EQ(bytes.substr(68, 4), "LDRX") << name;
        Database again(name);
        EXPECT_TRUE(again.created()) << "still without tables";
        again.openTable(1, test::itemLayout());
        again.close();
        Database third(name);
        EXPECT_FALSE(third.created());
    }
}

TEST(StoreFileTest, AFolderThatCannotBeWrittenIsReported) {
    testing::TempDir dir;
    std::filesystem::create_directory("ro");
    testing::FaultyFileSystem faulty;
    UseFileSystem use(faulty);
    faulty.failAt(1, testing::Fault::Denied);
    try {
        Database db("ro/x.mdb");
        ADD_FAILURE() << "opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot write ro/x.mdb: the folder"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("does not allow it (Permission denied)"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists("ro/x.mdb"));
}

// A run killed in the middle of its transaction leaves the file as it was before; one
// killed after its commit leaves the new state.
TEST(StoreCrashTest, AKilledProcessLeavesTheOldOrTheNewState) {
    for (bool commitFirst : {false, true}) {
        SCOPED_TRACE(commitFirst ? "killed after commit" : "killed before commit");
        testing::TempDir dir;
        {
            Database db("c.mdb");
            Table& t = db.openTable(1, test::itemLayout());
            test::createItemIndexes(t);
            for (const auto& item : kItems) t.insert(test::bytesOf(item));
        }
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Database db("c.mdb");
            // A tiny cache makes SQLite write pages into the file before the commit.
            sqlite3_exec(db.handle(), "PRAGMA cache_size=1", nullptr, nullptr, nullptr);
            Table& t = db.openTable(1, test::itemLayout());
            t.setIndex("NameIdx");
            {
                Transaction tx(db);
                t.moveFirst();
                t.remove();
                for (int i = 0; i < 3000; ++i) {
                    t.insert(test::bytesOf({"x" + std::to_string(i), i % 100, 1}));
                }
                if (commitFirst) tx.commit();
                kill(getpid(), SIGKILL);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(std::filesystem::exists("c.mdb-journal"), !commitFirst);
        Database db("c.mdb");
        Table& t = db.openTable(1, test::itemLayout());
        EXPECT_EQ(t.count(), commitFirst ? 3004 : 5);
        t.setIndex("NameIdx");
        t.moveFirst();
        EXPECT_EQ(test::current(t).name, commitFirst ? "bob" : "Alice");
        EXPECT_FALSE(std::filesystem::exists("c.mdb-journal"));
    }
}

// ---- files changed or damaged from outside ------------------------------------------------

void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

// A walk of at most `limit` steps: a cursor that comes back to a record it has visited
// would otherwise go on for ever.
std::vector<std::string> boundedWalk(Table& t, bool forward, size_t limit = 50) {
    std::vector<std::string> names;
    for (forward ? t.moveFirst() : t.moveLast(); forward ? !t.eof() : !t.bof();
         forward ? t.moveNext() : t.movePrevious()) {
        names.push_back(current(t).name);
        if (names.size() > limit) break;
    }
    return names;
}

// A key stored as a BLOB sorts after every text. The cursor continues from the key as the
// file holds it, so each record is visited once; opening the file again finds the wrong
// type and names the record and the field.
TEST_F(OlderFormTest, AKeyOfAnotherTypeIsWalkedOnceAndMarksTheFileDamagedAtOpen) {
    fill();
    rawExec("t.mdb", "UPDATE Item SET Name = CAST(Name AS BLOB) WHERE Name = 'carl'");
    Table& t = table();
    for (const char* index : {"NameIdx", "NumName"}) {
        SCOPED_TRACE(index);
        t.setIndex(index);
        auto forward = boundedWalk(t, true);
        auto backward = boundedWalk(t, false);
        EXPECT_EQ(forward.size(), 5u);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(std::count(forward.begin(), forward.end(), "carl"), 1);
    }
    t.setIndex("NameIdx");
    t.moveFirst();
    for (int i = 0; i < 4; ++i) t.moveNext();  // onto the BLOB, read back as text
    EXPECT_EQ(current(t).name, "carl");
    t.moveNext();
    EXPECT_TRUE(t.eof());

    db.reset();
    db.emplace("t.mdb");
    try {
        db->openTable(1, test::itemLayout());
        ADD_FAILURE() << "opened";
    } catch (const DamagedFile& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("t.mdb is damaged"), std::string::npos) << m;
        EXPECT_NE(m.find("Item carl"), std::string::npos) << m;
        EXPECT_NE(m.find("Name"), std::string::npos) << m;
    }
}

// An index whose order is not the order of its key (built under another collation than
// the schema now says): a walk along it ends with DamagedFile instead of giving records out
// of order or coming back to one it has given.
TEST_F(StoreTest, AnIndexOutOfOrderEndsAWalkAsDamage) {
    for (int i = 0; i < 40; ++i) {
        std::string name =
            std::string(1, static_cast<char>((i % 2 ? 'a' : 'A') + i % 26)) + std::to_string(i);
        table().insert(test::bytesOf({name, i, 0}));
    }
    db.reset();
    rawExec("t.mdb",
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_master SET sql = replace(sql, ' COLLATE NOCASE', '') "
            "WHERE name = 'Item'");
    rawExec("t.mdb", "REINDEX Item_NameIdx");
    rawExec("t.mdb",
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_master SET sql = replace(sql, '\"Name\" TEXT NOT NULL DEFAULT ''''', "
            "'\"Name\" TEXT NOT NULL DEFAULT '''' COLLATE NOCASE') WHERE name = 'Item'");
    db.emplace("t.mdb");
    Table& t = table();
    EXPECT_FALSE(db->needsUpgrade());  // the schema is as the store wrote it
    t.setIndex("NameIdx");
    EXPECT_THROW(boundedWalk(t, true), DamagedFile);
    EXPECT_THROW(namesOf(t.walk("NameIdx")), DamagedFile);
    EXPECT_THROW(namesOf(t.walk("NameIdx", Compare::GreaterOrEqual, {std::string("a")}), 100),
                 DamagedFile);
    // Stepping record by record from a seek, as a list filter does.
    EXPECT_THROW(
        {
            t.seek(Compare::GreaterOrEqual, {std::string("a")});
            for (int i = 0; i < 100 && !t.eof(); ++i) t.moveNext();
        },
        DamagedFile);
    // Backwards the index happens to be in order as far as the walk sees it; whether it
    // throws or not, it gives no record twice and ends.
    try {
        auto names = boundedWalk(t, false);
        EXPECT_LE(names.size(), 40u);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    } catch (const DamagedFile&) {
    }
}

// A page overwritten from outside: the open finds it and says the file is damaged, in
// words of its own, and leaves it byte for byte as it was, also when another tool left it
// in WAL mode (which the open would turn back to a rollback journal, rewriting page 1).
TEST(StoreFileTest, ADamagedFileIsFoundWhenItIsOpened) {
    for (bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "in WAL mode" : "with a rollback journal");
        testing::TempDir dir;
        {
            Database db("d.mdb");
            Table& t = db.openTable(1, test::itemLayout());
            test::createItemIndexes(t);
            Transaction tx(db);
            for (int i = 0; i < 2000; ++i) {
                t.insert(test::bytesOf({"n" + std::to_string(i), i, 1}));
            }
            tx.commit();
        }
        std::string bytes = dir.read("d.mdb");
        ASSERT_GT(bytes.size(), 40000u);
        for (size_t i = 0; i < 4096; ++i) bytes[5 * 4096 + i] = static_cast<char>(i * 7);
        if (wal) bytes[18] = bytes[19] = 2;  // the file format's WAL mark
        dir.write("d.mdb", bytes);
        try {
            Database db("d.mdb");
            db.openTable(1, test::itemLayout());
            ADD_FAILURE() << "opened";
        } catch (const DamagedFile& e) {
            EXPECT_EQ(std::string(e.what()).find("The league file d.mdb is damaged"), 0u)
                << e.what();
        } catch (const StoreError& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(dir.read("d.mdb"), bytes);
    }
}

// A sound file another tool left in WAL mode is opened and goes back to a rollback journal.
TEST(StoreFileTest, AFileLeftInWalModeIsOpened) {
    testing::TempDir dir;
    {
        Database db("w.mdb");
        db.openTable(1, test::itemLayout()).insert(test::bytesOf({"ann", 1, 1.0}));
    }
    rawExec("w.mdb", "PRAGMA journal_mode=WAL; INSERT INTO Item(Name) VALUES('bob')");
    {
        Database db("w.mdb");
        Table& t = db.openTable(1, test::itemLayout());
        EXPECT_EQ(t.count(), 2);
        t.insert(test::bytesOf({"cy", 3, 3.0}));
    }
    EXPECT_EQ(dir.read("w.mdb").substr(18, 2), std::string("\1\1", 2));
    EXPECT_FALSE(std::filesystem::exists("w.mdb-wal"));
}

// A number too large for its 16-bit field is read as the nearest value that fits, so walks
// and lists go on past the record; the open names it.
TEST_F(OlderFormTest, AValueThatDoesNotFitIsReadClampedAndNamedAtOpen) {
    fill();
    rawExec("t.mdb",
            "UPDATE Item SET Num = 70000 WHERE Name = 'carl';"
            "UPDATE Item SET Tags_3 = -40000 WHERE Name = 'dave'");
    Table& t = table();
    t.setIndex("NameIdx");
    t.seek(Compare::Equal, {std::string("carl")});
    EXPECT_EQ(current(t).num, 32767);
    EXPECT_EQ(walkForward().size(), 5u);
    db.reset();
    db.emplace("t.mdb");
    EXPECT_TRUE(db->unfitValues().empty());
    db->openTable(1, test::itemLayout());
    ASSERT_EQ(db->unfitValues().size(), 2u);
    EXPECT_NE(db->unfitValues()[0].find("Item carl"), std::string::npos) << db->unfitValues()[0];
    EXPECT_NE(db->unfitValues()[0].find("Num"), std::string::npos) << db->unfitValues()[0];
    EXPECT_NE(db->unfitValues()[1].find("Tags_3"), std::string::npos) << db->unfitValues()[1];
}

// ---- the statements the work takes --------------------------------------------------------

// The statements SQLite runs for f, by their first word ("SELECT", "UPDATE", ...).
std::map<std::string, int> statementsRun(Database& db, const std::function<void()>& f) {
    std::map<std::string, int> counts;
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* c, void* st, void*) {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(st));
            std::string word(sql, std::strcspn(sql, " "));
            ++(*static_cast<std::map<std::string, int>*>(c))[word];
            return 0;
        },
        &counts);
    f();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return counts;
}

// A walk that updates each record it gives reads ahead as one that does not: updating the
// current record leaves the rows read around it in use, whether its key moves or not.
TEST_F(StoreTest, AWalkThatUpdatesEachRecordReadsTheFileOnce) {
    Table& t = table();
    {
        Transaction tx(*db);
        for (int i = 0; i < 1000; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "n%04d", i);
            t.insert(test::bytesOf({name, i % 7, double(i)}));
        }
        tx.commit();
    }
    struct Case {
        const char* what;
        const char* index;
        std::function<Item(Item)> change;
    };
    const Case cases[] = {
        {"a field outside the key", "NameIdx", [](Item i) { return i.num = (i.num + 1) % 7, i; }},
        {"the key, within the rows read", "ScoreIdx", [](Item i) { return i.score += 0.25, i; }},
        {"nothing", "NumName", [](Item i) { return i; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int given = 0;
        const auto counts = statementsRun(*db, [&] {
            Transaction tx(*db);
            for (Table& at : t.walk(c.index)) {
                at.update(test::bytesOf(c.change(current(at))));
                ++given;
            }
            tx.commit();
        });
        EXPECT_EQ(given, 1000);
        EXPECT_LE(counts.count("SELECT") ? counts.at("SELECT") : 0, 10);
        const bool writes = std::string(c.what) != "nothing";
        EXPECT_EQ(counts.count("UPDATE") ? counts.at("UPDATE") : 0, writes ? 1000 : 0);
    }
}

// A seek that finds nothing answers from what the table was last seen to hold, without a
// second statement, while nothing has changed.
TEST_F(StoreTest, ASeekThatFindsNothingTakesOneStatement) {
    Table& t = table();
    t.setIndex("NameIdx");
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty table" : "records");
        if (!empty) fill();
        t.seek(Compare::Equal, {std::string("nobody")});
        const auto counts = statementsRun(*db, [&] {
            for (int i = 0; i < 10; ++i) {
                t.seek(Compare::Equal, {std::string("nobody")});
                EXPECT_TRUE(t.eof());
                EXPECT_EQ(t.bof(), empty);
            }
        });
        EXPECT_EQ(counts.at("SELECT"), 10);
    }
}

// setAll gives every record the values in one statement, writing only the records that
// differ; a refused value or key writes nothing.
TEST_F(StoreTest, SetAllGivesEveryRecordTheValuesAndWritesOnlyThoseThatDiffer) {
    fill();
    Table& t = table();
    auto all = [&] {
        std::vector<Item> items;
        for (Table& at : t.walk("NameIdx")) items.push_back(current(at));
        return items;
    };
    t.setAll({{"score", 1.5}});
    EXPECT_EQ(sqlite3_changes(db->handle()), 2);  // bob, carl and dave held it already
    t.setAll({{"Tags", 9LL}, {"Num", 4LL}});
    for (const Item& i : all()) EXPECT_EQ(i, (Item{i.name, 4, 1.5})) << i.name;
    EXPECT_EQ(rawCount("Tags_1 = 9 AND Tags_2 = 9 AND Tags_3 = 9"), 5);
    const auto before = all();
    EXPECT_THROW(t.setAll({{"Name", std::string("same")}}), DuplicateKey);
    EXPECT_THROW(t.setAll({{"Num", 70000LL}}), BadValue);
    EXPECT_THROW(t.setAll({{"Score", 2.0}, {"Nothing", 1LL}}), StoreError);
    EXPECT_EQ(all(), before);
    t.setAll({});
    EXPECT_EQ(all(), before);
}

// ---- types and ranges in the schema ---------------------------------------------------------

// Any writer, not only the program: SQLite itself refuses a value that does not fit its
// field, and the record stays as it was.
TEST_F(StoreTest, TheFileRefusesAValueThatDoesNotFitItsFieldFromAnyWriter) {
    fill();
    struct Case {
        const char* set;
        bool refused;
    };
    const Case cases[] = {
        {"Num = 'two'", true},      {"Num = 70000", true},          {"Tags_3 = -32769", true},
        {"Num = 1.5", true},        {"Name = x'00ff'", true},       {"Name = 'eleven char'", true},
        {"Score = 'high'", true},   {"Score = NULL", true},         {"Num = 32767", false},
        {"Tags_1 = -32768", false}, {"Name = 'ten chars!'", false}, {"Name = 'JosÃ© Li'", false},
        {"Score = 2", false},
    };
    auto row = [&] {
        table().setIndex("NameIdx");
        table().moveFirst();
        std::vector<uint8_t> bytes(26);
        table().retrieve(bytes);
        return bytes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const auto before = row();
        const int rc =
            sqlite3_exec(db->handle(),
                         (std::string("UPDATE Item SET ") + c.set +
                          " WHERE rowid = (SELECT rowid FROM Item ORDER BY Name LIMIT 1)")
                             .c_str(),
                         nullptr, nullptr, nullptr);
        EXPECT_EQ(rc & 0xFF, c.refused ? SQLITE_CONSTRAINT : SQLITE_OK)
            << sqlite3_errmsg(db->handle());
        EXPECT_EQ(row() == before, c.refused);
    }
}

// An older table is rewritten in the current form: every record where it was (its rowid,
// so records of equal keys keep their order), read as before, the indexes as they were;
// from then on the file refuses what does not fit, and an open finds nothing to name.
TEST_F(OlderFormTest, AnUpgradeKeepsEveryRecordInItsPlaceAndTheIndexes) {
    fill();
    rawExec("t.mdb",
            "UPDATE Item SET Num = 70000 WHERE Name = 'carl';"
            "UPDATE Item SET Name = 'Davenport-Smythe', Tags_2 = -99999 WHERE Name = 'dave';"
            "UPDATE Item SET Name = 'JosÃ©' WHERE Name = 'Eve'");
    auto records = [&] {
        std::vector<std::pair<Item, std::vector<uint8_t>>> all;
        for (Table& at : table().walk("NumName")) {
            std::vector<uint8_t> bytes(26);
            at.retrieve(bytes);
            all.emplace_back(test::itemOf(bytes), bytes);
        }
        return all;
    };
    auto rowids = [&] {
        std::vector<long long> v;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db->handle(), "SELECT rowid FROM Item ORDER BY Num, Name, rowid", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) v.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return v;
    };
    db.reset();
    db.emplace("t.mdb");
    table();
    ASSERT_EQ(db->unfitValues().size(), 2u);  // carl's number; dave's name (the first)
    const auto before = records();
    db->upgrade();
    EXPECT_FALSE(db->needsUpgrade());
    EXPECT_EQ(records(), before);
    EXPECT_EQ(rowids(), (std::vector<long long>{2, 4, 1, 5, 3}));
    EXPECT_EQ(sqlite3_exec(db->handle(), "UPDATE Item SET Num = 70000 WHERE rowid = 1", nullptr,
                           nullptr, nullptr) &
                  0xFF,
              SQLITE_CONSTRAINT);
    table().setIndex("NameIdx");
    table().seek(Compare::Equal, {std::string("davenport-")});
    ASSERT_FALSE(table().eof());
    EXPECT_EQ(current(table()).num, 1);
    db.reset();
    db.emplace("t.mdb");
    table().setIndex("ScoreIdx");  // every index is there again
    EXPECT_FALSE(db->needsUpgrade());
    EXPECT_TRUE(db->unfitValues().empty());
    EXPECT_EQ(records(), before);
}

// Values that read the same once cut to their field (two names of the same first ten
// characters) cannot both stand under a unique index: the upgrade is refused and the table
// is left as it was, in its older form.
TEST_F(OlderFormTest, AnUpgradeThatCannotBeDoneChangesNothing) {
    fill();
    rawExec("t.mdb",
            "UPDATE Item SET Name = 'Davenport-Smythe' WHERE Name = 'dave';"
            "UPDATE Item SET Name = 'Davenport-Jones' WHERE Name = 'bob'");
    db.reset();
    db.emplace("t.mdb");
    table();
    EXPECT_THROW(db->upgrade(), DuplicateKey);
    EXPECT_TRUE(db->needsUpgrade());
    EXPECT_EQ(rawCount("Name LIKE 'Davenport-%'"), 2);
    EXPECT_EQ(rawCount(), 5);
    db.reset();
    db.emplace("t.mdb");
    table().setIndex("NameIdx");
    EXPECT_TRUE(db->needsUpgrade());
    EXPECT_EQ(walkForward().size(), 5u);
}

// An open checks the whole file only when another program may have changed it since this
// one last closed it; the state of the file at each close is recorded beside it.
TEST(StoreFileTest, TheWholeFileIsCheckedOnlyWhenAnotherProgramMayHaveChangedIt) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(testing::TempDir&)> meanwhile;
        bool checked;
    };
    const std::vector<Case> cases = {
        {"nothing", [](testing::TempDir&) {}, false},
        {"written by another program",
         [](testing::TempDir&) { rawExec("s.mdb", "INSERT INTO Item (Name) VALUES ('zed')"); },
         true},
        {"its time of change moved",
         [](testing::TempDir&) {
             fs::last_write_time("s.mdb", fs::last_write_time("s.mdb") + std::chrono::seconds(1));
         },
         true},
        {"a journal beside it", [](testing::TempDir& d) { d.write("s.mdb-journal", ""); }, true},
        {"no record", [](testing::TempDir&) { fs::remove("s.mdb-closed"); }, true},
        {"a record of something else",
         [](testing::TempDir& d) { d.write("s.mdb-closed", "ludrix closed 1 2 3.4 5\n"); }, true},
        // Another program's commits in WAL mode need not show in the file itself.
        {"marked as left in WAL mode, its time of change kept",
         [](testing::TempDir& d) {
             const auto changed = fs::last_write_time("s.mdb");
             std::string bytes = d.read("s.mdb");
             bytes[18] = bytes[19] = 2;
             d.write("s.mdb", bytes);
             fs::last_write_time("s.mdb", changed);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        {
            Database db("s.mdb");
            test::createItemIndexes(db.openTable(1, test::itemLayout()));
        }
        {
            Database db("s.mdb");
            EXPECT_FALSE(db.wholeChecked());
        }
        c.meanwhile(dir);
        {
            Database db("s.mdb");
            EXPECT_EQ(db.wholeChecked(), c.checked);
            db.openTable(1, test::itemLayout()).count();
        }
        fs::remove("s.mdb-journal");
        Database db("s.mdb");  // found sound, and recorded so at the close
        EXPECT_FALSE(db.wholeChecked());
    }
}

// Another program writing while the file is open leaves it to be checked at the next open.
TEST(StoreFileTest, AWriteFromOutsideWhileOpenIsCheckedAtTheNextOpen) {
    testing::TempDir dir;
    {
        Database db("s.mdb");
        db.openTable(1, test::itemLayout());
    }
    {
        Database db("s.mdb");
        Table& t = db.openTable(1, test::itemLayout());
        t.insert(test::bytesOf({"ours", 1, 0}));
        rawExec("s.mdb", "INSERT INTO Item (Name) VALUES ('theirs')");
        t.insert(test::bytesOf({"ours too", 1, 0}));
    }
    Database db("s.mdb");
    EXPECT_TRUE(db.wholeChecked());
    EXPECT_EQ(db.openTable(1, test::itemLayout()).count(), 3);
}

// What a user sees of a failure: the program's own words, never SQL or SQLite's text.
TEST_F(StoreTest, FailuresAreToldInPlainWords) {
    fill();
    std::vector<uint8_t> nan = test::bytesOf({"nan", 9, 0});
    double n = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(nan.data() + 12, &n, 8);
    try {
        table().insert(nan);
        ADD_FAILURE() << "a NaN was stored";
    } catch (const BadValue& e) {
        EXPECT_EQ(std::string(e.what()), "Item.Score holds a value that is not a number");
    }
    EXPECT_EQ(rawCount(), 5);
    // The file renamed away and another put in its place: writes are refused.
    std::filesystem::rename("t.mdb", "old.mdb");
    { Database other("t.mdb"); }
    try {
        table().insert(test::bytesOf({"zed", 1, 0}));
        ADD_FAILURE() << "written";
    } catch (const StoreError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("t.mdb was replaced from outside the program"), std::string::npos) << m;
        EXPECT_EQ(m.find("INSERT"), std::string::npos) << m;
        EXPECT_EQ(m.find("attempt to write"), std::string::npos) << m;
    }
}

}  // namespace
}  // namespace ludrix::store
