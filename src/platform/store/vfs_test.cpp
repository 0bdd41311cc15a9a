// SQLite's own file operations go through the program's file system: a test's file system
// fails them, and the locks keep other SQLite programs out as SQLite's own do.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "platform/store.h"
#include "testing/faulty_file_system.h"
#include "testing/store_item.h"
#include "testing/temp_dir.h"

namespace ludrix::store {
namespace {

namespace fs = std::filesystem;
using testing::Fault;

// The names come back in the order of NameIdx, not of insertion, so expected lists compared with
// them must be written in name order.
std::vector<std::string> names(Database& db) {
    std::vector<std::string> out;
    Table& t = db.openTable(1, test::itemLayout());
    for (Table& at : t.walk("NameIdx")) out.push_back(test::current(at).name);
    return out;
}

// Three records added and one changed, in one transaction.
void change(Database& db) {
    Table& t = db.openTable(1, test::itemLayout());
    Transaction tx(db);
    for (const char* name : {"fay", "gus", "hal"}) t.insert(test::bytesOf({name, 4, 2.5}));
    // The index has to be chosen before the seek, and the seek has to land on bob before the
    // update, which changes the record found. Bob keeps his name, so a list of names shows only
    // the three inserts.
    t.setIndex("NameIdx");
    t.seek(Compare::Equal, {std::string("bob")});
    t.update(test::bytesOf({"bob", 9, 9.5}));
    tx.commit();
}

TEST(StoreFaults, ACommitFailingAtAnyStepLeavesTheOldRecordsOrTheNew) {
    testing::TempDir dir;
    {
        // The inner block closes the database before its file is copied as the starting point of
        // every round.
        Database db("f.mdb");
        Table& t = db.openTable(1, test::itemLayout());
        t.createIndex("NameIdx", true, {"Name"});
        for (const char* name : {"ann", "bob", "cy", "dot", "ed"}) {
            t.insert(test::bytesOf({name, 1, 1.0}));
        }
    }
    fs::copy_file("f.mdb", "pristine");
    const std::vector<std::string> before = {"ann", "bob", "cy", "dot", "ed"};
    const std::vector<std::string> after = {"ann", "bob", "cy", "dot", "ed", "fay", "gus", "hal"};
    testing::FaultyFileSystem faulty;
    std::set<std::string> failedFiles;
    for (Fault fault : {Fault::Error, Fault::DiskFull, Fault::ShortWrite}) {
        // No upper bound is needed: n rises by one until a round ends without its fault having
        // been reached, and the break there moves on to the next kind of fault.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(testing::faultName(fault)) + " at " + std::to_string(n));
            // Each round starts from the same five records, whatever the round before left in the
            // file.
            fs::copy_file("pristine", "f.mdb", fs::copy_options::overwrite_existing);
            faulty.failAt(n, fault);
            std::string message;
            {
                // Declared before the database, so the faulty file system is still in use while
                // the database closes, and gone before the check below reopens the file.
                UseFileSystem use(faulty);
                try {
                    Database db("f.mdb");
                    change(db);
                } catch (const StoreError& e) {
                    message = e.what();
                }
            }
            Database db("f.mdb");
            // This first read after reopening lets SQLite roll back a journal left by the failed
            // round, so the check that no journal remains has to come after it.
            const std::vector<std::string> now = names(db);
            db.close();
            EXPECT_FALSE(fs::exists("f.mdb-journal"));
            if (!faulty.failed()) {
                EXPECT_EQ(message, "");
                EXPECT_EQ(now, after);
                break;
            }
            failedFiles.insert(fs::path(faulty.failure()).filename());
            // A fault that raised no error may leave either list, but never a mix such as fay
            // without gus. Once an error was reported, only the old list will do.
            EXPECT_TRUE(now == before || now == after) << faulty.failure();
            if (!message.empty()) {
                EXPECT_EQ(now, before) << faulty.failure();
                EXPECT_NE(message.find("f.mdb"), std::string::npos) << message;
                EXPECT_EQ(message.find("SQL"), std::string::npos) << message;
                EXPECT_EQ(message.find("sqlite"), std::string::npos) << message;
            }
        }
    }
    // The database and its journal both went through the test's file system.
    EXPECT_EQ(failedFiles.count("f.mdb"), 1u);
    EXPECT_EQ(failedFiles.count("f.mdb-journal"), 1u);
}

// SQLite's own files (the sqlite3 tool's) and the program's exclude each other's writers.
TEST(StoreLocks, AnotherSqliteProgramAndTheStoreKeepEachOtherOut) {
    testing::TempDir dir;
    Database db("l.mdb");
    Table& t = db.openTable(1, test::itemLayout());
    t.insert(test::bytesOf({"ann", 1, 1.0}));
    // Milliseconds: the store's refused transaction below gives up soon instead of holding up the
    // test.
    sqlite3_busy_timeout(db.handle(), 50);
    sqlite3* other = nullptr;
    // "unix" names SQLite's standard file layer, so this connection takes its locks without the
    // store's own.
    ASSERT_EQ(sqlite3_open_v2("l.mdb", &other, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
    auto otherExec = [&](const char* sql) {
        return sqlite3_exec(other, sql, nullptr, nullptr, nullptr);
    };

    // IMMEDIATE takes the write lock at once, before anything is written.
    ASSERT_EQ(otherExec("BEGIN IMMEDIATE"), SQLITE_OK);
    try {
        Transaction tx(db);
        ADD_FAILURE() << "a second writer began";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("in use by another program"), std::string::npos)
            << e.what();
    }
    ASSERT_EQ(otherExec("COMMIT"), SQLITE_OK);
    {
        Transaction tx(db);
        t.insert(test::bytesOf({"bob", 2, 2.0}));
        // This connection has no busy timeout, so it is refused at once. The failed BEGIN opens no
        // transaction, which lets the next one start afresh.
        EXPECT_EQ(otherExec("BEGIN IMMEDIATE"), SQLITE_BUSY);
        tx.commit();
    }
    EXPECT_EQ(otherExec("BEGIN IMMEDIATE; INSERT INTO Item(Name) VALUES('cy'); COMMIT"), SQLITE_OK);
    sqlite3_close(other);
    // Ann and bob came from the store and cy from the other connection, so the store must see a
    // row it did not write.
    EXPECT_EQ(t.count(), 3);
}

}  // namespace
}  // namespace ludrix::store
