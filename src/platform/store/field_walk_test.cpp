// Walks of a few fields: the same records in the same order as the cursor gives them, with
// only the named fields copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store.h"
#include "testing/store_item.h"
#include "testing/temp_dir.h"

namespace ludrix::store {
namespace {

using test::Item;
using Bytes = std::vector<uint8_t>;

// Five records whose names mix upper and lower case and whose numbers and scores repeat, so that
// ties are walked too. Members are built in the order declared: db must stay ahead of table, which
// it opens.
class FieldWalkTest : public ::testing::Test {
protected:
    FieldWalkTest() {
        test::createItemIndexes(table);
        for (const Item& item : {Item{"dave", 1, 1.5}, Item{"Bob", 2, 1.5}, Item{"carl", 2, 0.5},
                                 Item{"alice", 1, 3.0}, Item{"Eve", 3, 0.0}})
            table.insert(test::bytesOf(item));
    }
    // The records from the key on as the cursor gives them, whole.
    std::vector<Bytes> byCursor(const std::vector<Value>& from) {
        std::vector<Bytes> out;
        // seek needs at least one key value, so an empty key, which walkFields takes as the whole
        // table, starts at the first record here.
        if (from.empty())
            table.moveFirst();
        else
            table.seek(Compare::GreaterOrEqual, from);
        for (; !table.eof(); table.moveNext()) {
            Bytes b(26);
            table.retrieve(b);
            out.push_back(b);
        }
        return out;
    }
    testing::TempDir dir;
    Database db{"w.mdb"};
    Table& table = db.openTable(1, test::itemLayout());
};

// Bytes 0-9 hold Name, 10-11 Num, 12-19 Score, 20-25 Tags.
struct WalkCase {
    const char* index;
    std::vector<Value> from;
    std::vector<std::string> fields;
    std::vector<std::pair<int, int>> copied;  // byte ranges [first, end) the fields fill
};

// Compares walkFields with the cursor record by record. The cases cover names written in another
// case, fields out of layout order, a key shorter than its index, and a key past the last name,
// which must give an empty walk.
TEST_F(FieldWalkTest, GivesTheCursorsRecordsWithOnlyTheNamedFields) {
    const WalkCase cases[] = {
        {"NameIdx", {}, {"Name"}, {{0, 10}}},
        {"NameIdx", {std::string("C")}, {"name", "NUM"}, {{0, 12}}},
        {"NumName", {2LL}, {"Score", "Name"}, {{0, 10}, {12, 20}}},
        {"NumName", {1LL, std::string("b")}, {"Tags_2"}, {{22, 24}}},
        {"ScoreIdx", {1.5}, {"Name", "Num", "Score", "Tags_1", "Tags_2", "Tags_3"}, {{0, 26}}},
        {"NameIdx", {std::string("zz")}, {"Name"}, {}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + std::to_string(c.from.size()));
        table.setIndex(c.index);
        const std::vector<Bytes> expected = byCursor(c.from);
        std::vector<Bytes> walked;
        // The filler shows which bytes were left alone: with Score and Name chosen, bytes 10-11
        // and 20-25 must still hold 0xAB.
        Bytes record(26, 0xAB);
        table.walkFields(c.from, c.fields, record, [&] {
            walked.push_back(record);
            return true;
        });
        // An ASSERT, because the loop below indexes expected by the size of walked.
        ASSERT_EQ(walked.size(), expected.size());
        for (size_t r = 0; r < walked.size(); ++r) {
            Bytes want(26, 0xAB);
            for (auto [first, end] : c.copied)
                std::copy(expected[r].begin() + first, expected[r].begin() + end,
                          want.begin() + first);
            EXPECT_EQ(walked[r], want) << "record " << r;
        }
    }
}

// The visit returns true after alice (1 < 2) and false after Bob (2 < 2), which ends the walk at
// two names. The cursor was put on carl beforehand and must still stand there, so that moveNext
// goes on to dave.
TEST_F(FieldWalkTest, StopsWhenTheVisitSaysSoAndLeavesTheCursor) {
    table.setIndex("NameIdx");
    table.seek(Compare::Equal, {std::string("carl")});
    std::vector<std::string> names;
    Bytes record(26);
    table.walkFields({}, {"Name"}, record, [&] {
        names.push_back(test::itemOf(record).name);
        return names.size() < 2;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"alice", "Bob"}));
    EXPECT_EQ(test::current(table).name, "carl");
    table.moveNext();
    EXPECT_EQ(test::current(table).name, "dave");
}

// The first call has to come before setIndex, since a newly opened table stands in rowid order
// with no index chosen. The last key has two values, more than NameIdx has columns.
TEST_F(FieldWalkTest, RefusesAnUnknownFieldAndAMissingIndex) {
    Bytes record(26);
    auto none = [] { return true; };
    EXPECT_THROW(table.walkFields({}, {"Name"}, record, none), StoreError);  // no index yet
    table.setIndex("NameIdx");
    EXPECT_THROW(table.walkFields({}, {"Nickname"}, record, none), StoreError);
    const std::vector<Value> tooLong = {std::string("a"), 1LL};
    EXPECT_THROW(table.walkFields(tooLong, {"Name"}, record, none), StoreError);
}

}  // namespace
}  // namespace ludrix::store
