// The watch of a file's writes, the seek by a record's key, and the program's own queries.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/store.h"
#include "testing/store_item.h"
#include "testing/temp_dir.h"

namespace ludrix::store {
namespace {

using test::bytesOf;
using test::Item;
using Bytes = std::vector<uint8_t>;

struct Told {
    std::string table;
    Bytes before, after;
    bool operator==(const Told&) const = default;
};

class ChangeWatchTest : public ::testing::Test {
protected:
    ChangeWatchTest() {
        test::createItemIndexes(table());
        for (const Item& item : {Item{"bob", 2, 1.5}, Item{"Alice", 1, 3.0}, Item{"carl", 2, 1.5}})
            table().insert(bytesOf(item));
        db->watchChanges([this](const Layout& t, std::span<const uint8_t> before,
                                std::span<const uint8_t> after) {
            told.push_back({t.table, {before.begin(), before.end()}, {after.begin(), after.end()}});
        });
    }
    Table& table() { return db->openTable(1, test::itemLayout()); }
    // The record as the file holds it now, by name.
    Bytes stored(const std::string& name) {
        table().setIndex("NameIdx");
        table().seek(Compare::Equal, {name});
        if (table().eof()) return {};
        Bytes b(26);
        table().retrieve(b);
        return b;
    }

    testing::TempDir dir;
    std::optional<Database> db{std::in_place, "t.mdb"};
    std::vector<Told> told;
};

// Each write is told once, with the bytes a retrieve gives: also for a value the file keeps
// otherwise than it was written (-0.0 comes back as 0.0) and for text outside ASCII.
TEST_F(ChangeWatchTest, EachWriteIsToldWithTheBytesAsStored) {
    const Bytes bob = stored("bob");
    struct Case {
        const char* what;
        std::function<void(Table&)> write;
        const char* beforeOf;  // the record's name before the write (nullptr: none)
        const char* afterOf;   // and after it
    };
    const Case cases[] = {
        {"insert",
         [](Table& t) {
             t.insert(bytesOf({"dave", 4, 2.0}));
         },
         nullptr, "dave"},
        {"insert of -0.0",
         [](Table& t) {
             t.insert(bytesOf({"zero", 5, -0.0}));
         },
         nullptr, "zero"},
        {"insert of PC text",
         [](Table& t) {
             t.insert(bytesOf({"caf\x82", 6, 1.0}));
         },
         nullptr, "caf\x82"},
        {"update",
         [](Table& t) {
             t.setIndex("NameIdx");
             t.seek(Compare::Equal, {std::string("Alice")});
             t.update(bytesOf({"Alice", 1, -0.0}));
         },
         "Alice", "Alice"},
        {"update after goTo",
         [](Table& t) {
             t.setIndex("NameIdx");
             t.seek(Compare::Equal, {std::string("carl")});
             const Bookmark at = t.bookmark();
             t.moveFirst();
             t.goTo(at);
             t.update(bytesOf({"carl", 9, 9.0}));
         },
         "carl", "carl"},
        {"remove",
         [](Table& t) {
             t.setIndex("NameIdx");
             t.seek(Compare::Equal, {std::string("dave")});
             t.remove();
         },
         "dave", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        const Bytes before = c.beforeOf ? stored(c.beforeOf) : Bytes{};
        c.write(table());
        const Bytes after = c.afterOf ? stored(c.afterOf) : Bytes{};
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], (Told{"Item", before, after}));
    }
    EXPECT_NE(stored("zero"), bytesOf({"zero", 5, -0.0}));  // the case above is one in point
    EXPECT_EQ(stored("bob"), bob);
}

TEST_F(ChangeWatchTest, RemoveFromTellsEveryRecordItDeletes) {
    const Bytes bob = stored("bob"), carl = stored("carl");
    table().setIndex("NumName");
    table().removeFrom({2LL});
    EXPECT_EQ(told, (std::vector<Told>{{"Item", bob, {}}, {"Item", carl, {}}}));
    EXPECT_TRUE(table().eof());
    EXPECT_EQ(table().count(), 1);
}

// Only the fields that changed are written, but the watch is told the whole record; an
// update that changes nothing writes nothing and tells nothing. setAll tells each record it
// writes, and not one that held its values already.
TEST_F(ChangeWatchTest, ChangedFieldUpdatesAndSetAllTellWholeRecords) {
    table().setIndex("NameIdx");
    table().seek(Compare::Equal, {std::string("bob")});
    const Bytes bob = stored("bob");
    table().update(bob);
    EXPECT_TRUE(told.empty());
    Bytes changed = bob;
    changed[10] = 7;  // Num
    table().update(changed);
    EXPECT_EQ(told, (std::vector<Told>{{"Item", bob, stored("bob")}}));
    EXPECT_EQ(stored("bob"), changed);

    told.clear();
    const Bytes alice = stored("Alice"), carl = stored("carl");
    table().setAll({{"Score", 3.0}});  // Alice's is 3.0 already
    const Bytes bobNow = stored("bob");
    EXPECT_EQ(told, (std::vector<Told>{{"Item", changed, bobNow}, {"Item", carl, stored("carl")}}));
    EXPECT_EQ(stored("Alice"), alice);
    EXPECT_EQ(test::itemOf(bobNow).score, 3.0);
}

TEST_F(ChangeWatchTest, NothingIsToldOnceTheWatchEnds) {
    EXPECT_TRUE(db->changesWatched());
    db->watchChanges({});
    EXPECT_FALSE(db->changesWatched());
    table().insert(bytesOf({"dave", 4, 2.0}));
    table().setIndex("NameIdx");
    table().removeFrom({std::string("a")});
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(table().count(), 0);
}

TEST_F(ChangeWatchTest, SeekKeyOfFindsTheRecordWithTheSameKey) {
    struct Case {
        const char* index;
        Item record;        // only its key along the index counts
        const char* found;  // nullptr: none
    };
    const Case cases[] = {
        {"NameIdx", {"CARL", 7, 0.5}, "carl"},  // letter case does not count, as for seek
        {"NameIdx", {"carlos", 2, 1.5}, nullptr},
        {"NumName", {"carl", 2, 0.0}, "carl"},  // both columns
        {"NumName", {"carl", 1, 1.5}, nullptr},
        {"ScoreIdx", {"x", 0, 3.0}, "Alice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.record.name);
        table().setIndex(c.index);
        table().seekKeyOf(bytesOf(c.record));
        ASSERT_EQ(table().eof(), c.found == nullptr);
        if (c.found) {
            EXPECT_EQ(test::current(table()).name, c.found);
        }
    }
    table().setIndex("NameIdx");
    EXPECT_THROW(table().seekKeyOf(Bytes(10)), StoreError);  // shorter than a record
}

class QueryTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    Database db{"q.mdb"};
};

TEST_F(QueryTest, WritesAndReadsTheProgramsOwnTable) {
    Query(db, "CREATE TABLE Note (N INTEGER, T TEXT, B BLOB) STRICT").run();
    Query insert(db, "INSERT INTO Note VALUES (?1, ?2, ?3)");
    const Bytes blob = {0, 1, 255};
    insert.bind(1, 1).bind(2, "caf\xc3\xa9").bindBytes(3, blob).run();
    insert.bind(1, 2).bind(2, "").bindBytes(3, {}).run();  // run again with new values
    Query read(db, "SELECT N, T, B FROM Note ORDER BY N");
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.integer(0), 1);
    EXPECT_EQ(read.text(1), "caf\xc3\xa9");
    EXPECT_EQ(read.bytes(2), blob);
    ASSERT_TRUE(read.next());
    EXPECT_TRUE(read.isNull(2));
    EXPECT_TRUE(read.bytes(2).empty());
    EXPECT_FALSE(read.next());
    ASSERT_TRUE(read.next());  // read again from the start
    EXPECT_EQ(read.integer(0), 1);
}

TEST_F(QueryTest, FailuresAreStoreErrorsAndAWriteEndsTheRead) {
    EXPECT_THROW(Query(db, "SELECT * FROM Missing"), DamagedFile);
    Query(db, "CREATE TABLE Note (N INTEGER NOT NULL) STRICT").run();
    Query bad(db, "INSERT INTO Note VALUES (?1)");
    EXPECT_THROW(bad.bindBytes(1, {}).run(), BadValue);  // NULL in a NOT NULL column
    {
        ReadTransaction read(db);
        Query(db, "SELECT count(*) FROM Note").run();
        Query(db, "INSERT INTO Note VALUES (1)").run();  // commits by itself
        Database other("q.mdb");
        Query count(other, "SELECT count(*) FROM Note");
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.integer(0), 1);
    }
}

}  // namespace
}  // namespace ludrix::store
