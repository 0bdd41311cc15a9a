// Read transactions: lookups in one scope share one read of the file, and every write
// ends it first, so that the write commits at once as it would without it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/store.h"
#include "testing/store_item.h"
#include "testing/temp_dir.h"

namespace ludrix::store {
namespace {

using test::Item;

// A second connection to the same file, as another program would have it.
class Other {
public:
    explicit Other(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_busy_timeout(db_, 0);
    }
    ~Other() { sqlite3_close(db_); }
    long long count() {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM Item", -1, &st, nullptr);
        sqlite3_step(st);
        const long long n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
    // True when it could write (no read lock of the store's is held).
    bool canWrite() {
        return sqlite3_exec(db_, "UPDATE Item SET Num = Num", nullptr, nullptr, nullptr) ==
               SQLITE_OK;
    }

private:
    sqlite3* db_ = nullptr;
};

class ReadTransactionTest : public ::testing::Test {
protected:
    ReadTransactionTest() {
        test::createItemIndexes(table);
        for (const Item& item : {Item{"ann", 1, 1}, Item{"bob", 2, 2}, Item{"cy", 3, 3}})
            table.insert(test::bytesOf(item));
        table.setIndex("NameIdx");
    }
    bool inRead() { return sqlite3_get_autocommit(db.handle()) == 0; }
    void seek(const std::string& name) { table.seek(Compare::Equal, {name}); }

    testing::TempDir dir;
    Database db{"r.mdb"};
    Table& table = db.openTable(1, test::itemLayout());
    Other other{"r.mdb"};
};

TEST_F(ReadTransactionTest, TheFirstLookupBeginsTheReadAndTheScopeEndsIt) {
    {
        ReadTransaction read(db);
        EXPECT_FALSE(inRead());  // nothing is locked before a lookup needs it
        seek("bob");
        EXPECT_TRUE(inRead());
        EXPECT_FALSE(other.canWrite());  // the read holds the file as one state
        seek("cy");
        EXPECT_EQ(test::current(table).name, "cy");
    }
    EXPECT_FALSE(inRead());
    EXPECT_TRUE(other.canWrite());
}

TEST_F(ReadTransactionTest, NestedScopesShareTheOutermostRead) {
    ReadTransaction outer(db);
    {
        ReadTransaction inner(db);
        seek("ann");
    }
    EXPECT_TRUE(inRead());
    seek("bob");
    EXPECT_EQ(test::current(table).name, "bob");
}

TEST_F(ReadTransactionTest, EndReadLetsOthersWriteAndTheNextLookupReadsAgain) {
    ReadTransaction read(db);
    seek("ann");
    db.endRead();  // as before a message box waits for the user
    EXPECT_FALSE(inRead());
    EXPECT_TRUE(other.canWrite());
    seek("bob");
    EXPECT_TRUE(inRead());
}

// A walk is one run of lookups: it reads the file once from its beginning to its end, and
// a write in its body still ends that read and commits at once.
TEST_F(ReadTransactionTest, AWalkIsOneReadEndedWithTheWalk) {
    std::vector<std::string> names;
    for (Table& at : table.walk("NameIdx")) {
        names.push_back(test::current(at).name);
        EXPECT_TRUE(inRead()) << names.back();
        EXPECT_FALSE(other.canWrite());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ann", "bob", "cy"}));
    EXPECT_FALSE(inRead());
    EXPECT_TRUE(other.canWrite());

    for (Table& at : table.walk("NameIdx")) {
        Item item = test::current(at);
        ++item.num;
        at.update(test::bytesOf(item));
        EXPECT_FALSE(inRead()) << "the update ended the walk's read";
        EXPECT_TRUE(other.canWrite()) << "and was committed at once";
    }
    EXPECT_FALSE(inRead());
    table.seek(Compare::Equal, {std::string("cy")});
    EXPECT_EQ(test::current(table).num, 4);
}

// Each way of writing, inside a read scope: it is committed (seen by another connection)
// before the scope ends, and the lookups after it see it too.
TEST_F(ReadTransactionTest, EveryWriteEndsTheReadAndCommitsAtOnce) {
    struct Case {
        const char* what;
        void (*write)(Database&, Table&);
        long long count;
    };
    const Case cases[] = {
        {"insert", [](Database&, Table& t) { t.insert(test::bytesOf({"dee", 4, 4})); }, 4},
        {"remove", [](Database&, Table& t) { t.remove(); }, 2},
        {"update", [](Database&, Table& t) { t.update(test::bytesOf({"abe", 1, 1})); }, 3},
        {"transaction",
         [](Database& d, Table& t) {
             Transaction tx(d);
             t.insert(test::bytesOf({"dee", 4, 4}));
             t.insert(test::bytesOf({"eve", 5, 5}));
             tx.commit();
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir fresh;
        Database d("r.mdb");
        Table& t = d.openTable(1, test::itemLayout());
        test::createItemIndexes(t);
        for (const Item& item : {Item{"ann", 1, 1}, Item{"bob", 2, 2}, Item{"cy", 3, 3}})
            t.insert(test::bytesOf(item));
        Other o("r.mdb");
        ReadTransaction read(d);
        t.setIndex("NameIdx");
        t.seek(Compare::Equal, {std::string("ann")});
        c.write(d, t);
        EXPECT_EQ(o.count(), c.count);
        EXPECT_EQ(t.count(), c.count);
        EXPECT_TRUE(sqlite3_get_autocommit(d.handle()) == 0) << "the lookup reads again";
    }
}

TEST_F(ReadTransactionTest, ATransactionThatIsNotCommittedWritesNothing) {
    ReadTransaction read(db);
    seek("ann");
    {
        Transaction tx(db);
        table.insert(test::bytesOf({"dee", 4, 4}));
    }
    EXPECT_EQ(other.count(), 3);
    EXPECT_EQ(table.count(), 3);
}

TEST_F(ReadTransactionTest, InsideATransactionTheScopeChangesNothing) {
    Transaction tx(db);
    {
        ReadTransaction read(db);
        table.insert(test::bytesOf({"dee", 4, 4}));
        seek("dee");
        EXPECT_FALSE(table.eof());
    }
    EXPECT_TRUE(inRead()) << "the write transaction is still open";
    EXPECT_EQ(other.count(), 3);
    tx.commit();
    EXPECT_EQ(other.count(), 4);
}

// Counts the statements the store runs.
int statementsOf(Database& db, const std::function<void()>& f) {
    int n = 0;
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* c, void*, void*) {
            ++*static_cast<int*>(c);
            return 0;
        },
        &n);
    f();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return n;
}

TEST_F(ReadTransactionTest, ASeekThatFindsNothingRunsOneStatementOnceTheTableIsKnown) {
    seek("bob");
    EXPECT_EQ(statementsOf(db, [&] { seek("nobody"); }), 1);
    EXPECT_TRUE(table.eof());
    EXPECT_FALSE(table.bof());
}

TEST_F(ReadTransactionTest, ASeekThatFindsNothingStillTellsAnEmptiedTable) {
    seek("bob");
    for (table.moveFirst(); !table.eof();) table.remove();
    seek("nobody");
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    table.insert(test::bytesOf({"dee", 4, 4}));
    seek("nobody");
    EXPECT_TRUE(table.eof());
    EXPECT_FALSE(table.bof());
}

}  // namespace
}  // namespace ludrix::store
