// The store against a model: the same random scripts of seeks, moves, inserts, updates and
// deletes run on a table and on a sorted vector, and every step must agree.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/store.h"
#include "testing/store_item.h"
#include "testing/temp_dir.h"

namespace ludrix::store {
namespace {

using test::Item;

const char* const kIndexNames[] = {"NameIdx", "NumName", "ScoreIdx"};
const std::vector<int> kIndexColumns[] = {{0}, {1, 0}, {2}};  // 0 name, 1 num, 2 score

std::string folded(std::string s) {
    if (s.size() > 10) s.resize(10);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Compares a row's column with a key value the way the store's index does.
int compareColumn(const Item& item, int column, const Value& v) {
    if (column == 0) {
        std::string a = folded(item.name), b = folded(std::get<std::string>(v));
        return a < b ? -1 : a > b ? 1 : 0;
    }
    double a = column == 1 ? item.num : item.score;
    double b = std::holds_alternative<long long>(v) ? static_cast<double>(std::get<long long>(v))
                                                    : std::get<double>(v);
    return a < b ? -1 : a > b ? 1 : 0;
}

struct ModelRow {
    long long rowid;
    Item item;
};

class Model {
public:
    std::vector<ModelRow> rows;  // by rowid
    int index = -1;              // -1: rowid order
    bool onRow = false, eof = false, bof = false;
    long long current = 0;

    std::vector<ModelRow> ordered() const {
        std::vector<ModelRow> v = rows;
        std::stable_sort(v.begin(), v.end(), [&](const ModelRow& a, const ModelRow& b) {
            if (index >= 0) {
                for (int c : kIndexColumns[index]) {
                    Value bv = c == 0   ? Value(b.item.name)
                               : c == 1 ? Value(static_cast<long long>(b.item.num))
                                        : Value(b.item.score);
                    int r = compareColumn(a.item, c, bv);
                    if (r != 0) return r < 0;
                }
            }
            return a.rowid < b.rowid;
        });
        return v;
    }
    size_t positionOfCurrent(const std::vector<ModelRow>& v) const {
        return std::find_if(v.begin(), v.end(), [&](auto& r) { return r.rowid == current; }) -
               v.begin();
    }
    void land(const std::vector<ModelRow>& v, size_t i, bool eofSide) {
        if (i < v.size()) {
            onRow = true;
            eof = bof = false;
            current = v[i].rowid;
        } else {
            onRow = false;
            eof = rows.empty() || eofSide;
            bof = rows.empty() || !eofSide;
        }
    }
    void moveFirst() { land(ordered(), 0, true); }
    void moveLast() {
        auto v = ordered();
        land(v, v.empty() ? 0 : v.size() - 1, false);
    }
    void moveNext() {
        if (!onRow) {
            if (bof && !eof) moveFirst();
            return;
        }
        auto v = ordered();
        land(v, positionOfCurrent(v) + 1, true);
    }
    void movePrevious() {
        if (!onRow) {
            if (eof && !bof) moveLast();
            return;
        }
        auto v = ordered();
        size_t i = positionOfCurrent(v);
        land(v, i == 0 ? v.size() : i - 1, false);
    }
    void seek(Compare cmp, const std::vector<Value>& key) {
        auto v = ordered();
        size_t i = 0;
        for (; i < v.size(); ++i) {
            int r = 0;
            for (size_t k = 0; k < key.size() && r == 0; ++k) {
                r = compareColumn(v[i].item, kIndexColumns[index][k], key[k]);
            }
            if (cmp == Compare::Equal ? r == 0 : cmp == Compare::Greater ? r > 0 : r >= 0) break;
        }
        land(v, i, true);
    }
    void removeFrom(const std::vector<Value>& key) {
        std::erase_if(rows, [&](const ModelRow& row) {
            int r = 0;
            for (size_t k = 0; k < key.size() && r == 0; ++k) {
                r = compareColumn(row.item, kIndexColumns[index][k], key[k]);
            }
            return r >= 0;
        });
        land({}, 0, true);
    }
    bool clashes(const Item& item, long long except) const {
        return std::any_of(rows.begin(), rows.end(), [&](const ModelRow& r) {
            return r.rowid != except && folded(r.item.name) == folded(item.name);
        });
    }
    bool insert(const Item& item) {
        if (clashes(item, 0)) return false;
        long long rowid = rows.empty() ? 1 : rows.back().rowid + 1;  // as SQLite gives them
        rows.push_back({rowid, item});
        return true;
    }
    bool update(const Item& item) {
        if (clashes(item, current)) return false;
        find(current).item = item;
        return true;
    }
    bool holds(long long rowid) const {
        return std::any_of(rows.begin(), rows.end(), [&](auto& r) { return r.rowid == rowid; });
    }
    void goTo(long long rowid) {
        onRow = true;
        eof = bof = false;
        current = rowid;
    }
    void remove() {
        auto v = ordered();
        size_t i = positionOfCurrent(v);
        rows.erase(
            std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.rowid == current; }));
        land(v, i + 1, true);
    }
    // A walk as the store's range gives it: the start, then a step after each record
    // given, until the end or `limit` records.
    std::vector<Item> walk(int along, Walk::Start start, Compare cmp, const std::vector<Value>& key,
                           size_t limit) {
        index = along;
        if (start == Walk::Start::First) moveFirst();
        if (start == Walk::Start::Seek) seek(cmp, key);
        if (start == Walk::Start::Last) moveLast();
        const bool backward = start == Walk::Start::Last;
        std::vector<Item> given;
        while (backward ? !bof && !eof : !eof) {
            given.push_back(find(current).item);
            if (given.size() == limit) break;
            backward ? movePrevious() : moveNext();
        }
        return given;
    }
    ModelRow& find(long long rowid) {
        return *std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.rowid == rowid; });
    }
};

class Script {
public:
    explicit Script(unsigned seed) : rng_(seed) {}
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string name() {
        static const char letters[] = "aAbBcC ";
        std::string s;
        int n = pick(6);
        for (int i = 0; i < n; ++i) s += letters[pick(7)];
        return s;
    }
    Item item() {
        std::string n = name();
        while (!n.empty() && n.back() == ' ') n.pop_back();  // the store keeps no trailing blanks
        return {n, pick(4), pick(4) * 0.5};
    }
    // The record changed as an update changes it: one field (so only its column is
    // written), none (nothing is), or all three.
    Item changed(const Item& was) {
        Item item = was;
        switch (pick(5)) {
            case 0:
                item.score = pick(4) * 0.5;
                break;
            case 1:
                item.num = pick(4);
                break;
            case 2:
                item.name = this->item().name;
                break;
            case 3:
                break;
            default:
                item = this->item();
        }
        return item;
    }
    Value keyValue(int column) {
        if (column == 0) return name() + std::string(pick(3), ' ');
        if (column == 1) return static_cast<long long>(pick(5) - 1);
        return pick(2) ? Value(pick(5) * 0.5) : Value(static_cast<long long>(pick(3)));
    }

private:
    std::mt19937 rng_;
};

std::vector<Value> randomKey(Script& s, int index) {
    size_t n = 1 + s.pick(static_cast<int>(kIndexColumns[index].size()));
    std::vector<Value> key;
    for (size_t k = 0; k < n; ++k) key.push_back(s.keyValue(kIndexColumns[index][k]));
    return key;
}

std::vector<Item> walkTable(Walk walk, size_t limit) {
    std::vector<Item> given;
    for (Table& at : walk) {
        given.push_back(test::current(at));
        if (given.size() == limit) break;
    }
    return given;
}

// A walk from a random start along a random index, cut short at a random length or not.
std::string randomWalk(Script& s, Table& t, Model& m) {
    const int index = s.pick(3);
    const auto start = static_cast<Walk::Start>(s.pick(3));
    const auto cmp = static_cast<Compare>(s.pick(3));
    const std::vector<Value> key = randomKey(s, index);
    const size_t limit = s.pick(2) ? 1 + s.pick(4) : SIZE_MAX;
    const char* name = kIndexNames[index];
    Walk walk = start == Walk::Start::First  ? t.walk(name)
                : start == Walk::Start::Last ? t.walkBackward(name)
                                             : t.walk(name, cmp, key);
    EXPECT_EQ(walkTable(std::move(walk), limit), m.walk(index, start, cmp, key, limit));
    return std::string("walk ") + name + " from " + std::to_string(static_cast<int>(start));
}

// Updates the current record, as the model does, to a change of it; a name that another
// record has is refused by both.
void updateCurrent(Script& s, Table& t, Model& m) {
    const Item item = s.changed(m.find(m.current).item);
    if (m.update(item)) {
        t.update(test::bytesOf(item));
    } else {
        EXPECT_THROW(t.update(test::bytesOf(item)), DuplicateKey) << "update to " << item.name;
    }
}

// A walk whose body updates some of the records it gives (a field, the key, or nothing),
// step by step beside the model: the walk goes on from each record's new key, as a move
// from it would, and gives what the model gives.
std::string walkUpdating(Script& s, Table& t, Model& m) {
    const int index = s.pick(3);
    const bool backward = s.pick(3) == 0;
    const char* name = kIndexNames[index];
    m.index = index;
    Walk walk = backward ? t.walkBackward(name) : t.walk(name);
    auto at = walk.begin();
    backward ? m.moveLast() : m.moveFirst();
    for (int given = 0; given < 200; ++given) {
        const bool end = backward ? m.bof || m.eof : m.eof;
        EXPECT_EQ(at == std::default_sentinel, end) << "after " << given << " records";
        if (end || at == std::default_sentinel) break;
        EXPECT_EQ(test::current(*at), m.find(m.current).item) << "record " << given;
        if (s.pick(2)) updateCurrent(s, t, m);
        ++at;
        backward ? m.movePrevious() : m.moveNext();
    }
    return std::string("walk ") + name + " updating";
}

// Every row of the file, read with SQL, as the model holds it: an update that wrote only
// the changed columns left the others as they were.
void expectFileAsModel(Database& db, const Model& m) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(),
                                 "SELECT rowid, Name, Num, Score, Tags_1, Tags_2, Tags_3 FROM Item "
                                 "ORDER BY rowid",
                                 -1, &st, nullptr),
              SQLITE_OK);
    size_t i = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ASSERT_LT(i, m.rows.size());
        const ModelRow& r = m.rows[i++];
        const Item& want = r.item;
        EXPECT_EQ(sqlite3_column_int64(st, 0), r.rowid);
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), want.name);
        EXPECT_EQ(sqlite3_column_int(st, 2), want.num);
        EXPECT_EQ(sqlite3_column_double(st, 3), want.score);
        // bytesOf fills the three tags from the number.
        EXPECT_EQ(sqlite3_column_int(st, 4), want.num);
        EXPECT_EQ(sqlite3_column_int(st, 5), -want.num);
        EXPECT_EQ(sqlite3_column_int(st, 6), 7);
    }
    sqlite3_finalize(st);
    EXPECT_EQ(i, m.rows.size());
}

// Bookmarks taken during a script, with the model's place of each and the record as it
// was when it was taken.
struct Mark {
    long long rowid;
    Bookmark place;
    std::vector<uint8_t> asTaken;
};
using Marks = std::vector<Mark>;

// Takes the current record's bookmark, or goes to one taken earlier: the record is current
// as the model's is, for the steps that follow to read, move from, update or remove.
std::string bookmarkStep(Script& s, Table& t, Model& m, Marks& marks) {
    if (marks.empty() || s.pick(2)) {
        if (!m.onRow) {
            EXPECT_THROW(t.bookmark(), StoreError);
            return "bookmark without a current record";
        }
        marks.push_back({m.current, t.bookmark(), test::bytesOf(m.find(m.current).item)});
        return "bookmark";
    }
    const Mark& mark = marks[s.pick(static_cast<int>(marks.size()))];
    m.goTo(mark.rowid);
    // With the record as it was at the bookmark, or as another one is: an update must
    // write what differs from the record the file holds either way.
    const int given = s.pick(3);
    if (given == 0) t.goTo(mark.place);
    if (given == 1) t.goTo(mark.place, mark.asTaken);
    if (given == 2) t.goTo(mark.place, marks[s.pick(static_cast<int>(marks.size()))].asTaken);
    if (s.pick(2)) return "go to a bookmark";
    // Updated by its place alone, before anything reads it.
    updateCurrent(s, t, m);
    return "go to a bookmark and update";
}

// What a script does besides its inserts, updates, removes, seeks and moves: `walks` adds
// walks between the other steps; `removeRanges` deletes the records from a key on; with `readScopes`, a second random sequence opens and
// closes read transactions between the steps (and ends one early now and then), so the
// same scripts also run with their lookups sharing reads and their writes ending them.
struct Extras {
    bool walks = false;
    bool readScopes = false;
    bool removeRanges = false;  // now and then removeFrom a random key
    bool bookmarks = false;     // now and then take a bookmark or go to one
    bool updatingWalks = false;  // now and then a walk that updates records as it goes
    bool otherTable = false;     // now and then a write to another table of the file
};

void runScript(unsigned seed, int steps, Extras extras = {}) {
    testing::TempDir dir;
    Database db("m.mdb");
    sqlite3_exec(db.handle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);  // speed only
    Table& t = db.openTable(1, test::itemLayout());
    test::createItemIndexes(t);
    Table& other = db.openTable(2, test::itemLayout("Other"));
    Model m;
    m.land({}, 0, true);
    Script s(seed);
    std::mt19937 scopes(seed * 7919u);
    std::optional<ReadTransaction> read;
    Marks marks;
    for (int step = 0; step < steps; ++step) {
        if (extras.readScopes) {
            const unsigned r = scopes() % 20;
            if (r == 0) read.reset();
            if (r == 1) read.emplace(db);
            if (r == 2) db.endRead();
        }
        // Writes elsewhere in the file, between the reads and writes of the table: they
        // change neither its records nor what it knows of them.
        if (extras.otherTable && scopes() % 3 == 0) other.insert(test::bytesOf({"x", 1, 1}));
        int op = s.pick(100);
        std::string what;
        if (extras.bookmarks && s.pick(8) == 0) {
            what = bookmarkStep(s, t, m, marks);
        } else if (extras.updatingWalks && s.pick(12) == 0) {
            what = walkUpdating(s, t, m);
        } else if (extras.walks && s.pick(10) == 0) {
            what = randomWalk(s, t, m);
        } else if (extras.removeRanges && m.index >= 0 && s.pick(60) == 0) {
            std::vector<Value> key = randomKey(s, m.index);
            what = "remove from a key";
            m.removeFrom(key);
            t.removeFrom(key);
        } else if (op < 28) {
            Item item = s.item();
            what = "insert " + item.name;
            bool ok = m.insert(item);
            if (ok) {
                t.insert(test::bytesOf(item));
            } else {
                EXPECT_THROW(t.insert(test::bytesOf(item)), DuplicateKey) << what;
            }
        } else if (op < 38) {
            what = "remove";
            if (m.onRow) {
                m.remove();
                t.remove();
            } else {
                EXPECT_THROW(t.remove(), StoreError);
            }
        } else if (op < 48) {
            what = "update";
            if (!m.onRow) {
                EXPECT_THROW(t.update(test::bytesOf(s.item())), StoreError);
            } else {
                updateCurrent(s, t, m);
            }
        } else if (op < 66 && m.index >= 0) {
            auto cmp = static_cast<Compare>(s.pick(3));
            std::vector<Value> key = randomKey(s, m.index);
            what = "seek " + std::to_string(static_cast<int>(cmp));
            m.seek(cmp, key);
            t.seek(cmp, key);
        } else if (op < 80) {
            what = "next";
            m.moveNext();
            t.moveNext();
        } else if (op < 90) {
            what = "previous";
            m.movePrevious();
            t.movePrevious();
        } else if (op < 93) {
            what = "first";
            m.moveFirst();
            t.moveFirst();
        } else if (op < 96) {
            what = "last";
            m.moveLast();
            t.moveLast();
        } else {
            m.index = s.pick(3);
            what = std::string("index ") + kIndexNames[m.index];
            t.setIndex(kIndexNames[m.index]);
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " +
                     what);
        ASSERT_EQ(t.eof(), m.eof);
        ASSERT_EQ(t.bof(), m.bof);
        if (m.onRow) {
            ASSERT_EQ(test::current(t), m.find(m.current).item);
        } else {
            ASSERT_THROW(test::current(t), StoreError);
        }
        if (step % 100 == 0) {
            ASSERT_EQ(t.count(), static_cast<long long>(m.rows.size()));
            expectFileAsModel(db, m);
            if (::testing::Test::HasFailure()) return;
        }
        std::erase_if(marks, [&](const Mark& mark) { return !m.holds(mark.rowid); });
    }
}

TEST(StoreModelTest, RandomScriptsAgreeWithTheModel) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        runScript(seed, 4000);
        if (HasFatalFailure()) return;
    }
}

// Walks between the other steps: each gives what the model's moves give, and leaves the
// cursor where they leave it.
TEST(StoreModelTest, RandomScriptsWithWalksAgreeWithTheModel) {
    for (unsigned seed : {5u, 6u}) {
        runScript(seed, 4000, {.walks = true});
        if (HasFatalFailure()) return;
    }
}

// Ranges removed at once between the other steps, inside and outside read transactions.
TEST(StoreModelTest, RandomScriptsRemovingRangesAgreeWithTheModel) {
    for (unsigned seed : {9u, 10u}) {
        runScript(seed, 4000, {.walks = true, .readScopes = seed == 10u, .removeRanges = true});
        if (HasFatalFailure()) return;
    }
}

TEST(StoreModelTest, RandomScriptsAgreeWithTheModelInsideReadTransactions) {
    for (unsigned seed : {5u, 6u}) {
        runScript(seed, 4000, {.readScopes = true});
        if (HasFatalFailure()) return;
    }
}

// Walks inside read transactions, as a list fill walks inside its event's read.
TEST(StoreModelTest, RandomScriptsWithWalksAgreeWithTheModelInsideReadTransactions) {
    for (unsigned seed : {7u, 8u}) {
        runScript(seed, 4000, {.walks = true, .readScopes = true});
        if (HasFatalFailure()) return;
    }
}

// Bookmarks taken and gone to between the other steps, walks and read transactions among
// them: the record gone to reads, moves, updates and deletes as the model's does.
TEST(StoreModelTest, RandomScriptsWithBookmarksAgreeWithTheModel) {
    for (unsigned seed : {11u, 12u}) {
        runScript(seed, 4000, {.walks = true, .readScopes = seed == 12u, .bookmarks = true});
        if (HasFatalFailure()) return;
    }
}

// Walks that update the records they give, between the other steps, inside and outside
// read transactions and with bookmarks gone to: the walk goes on as the model's moves do,
// and the file holds every field as the model does.
TEST(StoreModelTest, RandomScriptsWithUpdatingWalksAgreeWithTheModel) {
    for (unsigned seed : {13u, 14u, 15u}) {
        runScript(seed, 3000,
                  {.walks = true,
                   .readScopes = seed != 13u,
                   .bookmarks = seed == 15u,
                   .updatingWalks = true,
                   .otherTable = seed != 14u});
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace ludrix::store
