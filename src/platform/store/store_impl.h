// Inside the table store: prepared statements, the connection state shared by the tables
// of one file, and the cursor of a table.
#pragma once
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store.h"

namespace ludrix::store::detail {

// Throws StoreError (DuplicateKey for a unique index refusal) with the connection's message.
// Throws the error of the connection's last failure in plain words: DuplicateKey for a
// unique index refusal, DamagedFile for a damaged file, else StoreError saying what
// happened (the disk is full, the file was replaced from outside, ...). `what` says what
// was being done, in the program's words ("Cannot read Player").
[[noreturn]] void fail(sqlite3* db, std::string_view what);
// "The league file <name> is damaged"
std::string damagedText(const std::string& path);

// A prepared statement, finalized with its owner.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement and clears its bindings when a use of it ends, so that no statement
// stays active between calls: an active read would hold the file's transaction open and
// keep later writes from being committed.
class Use {
public:
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

void exec(sqlite3* db, const std::string& sql);
// After a write that failed SQLite may leave the journal of the change it could not make,
// for the next read to roll back: a read now rolls it back, so that no journal is left
// beside the file. Never fails (a read that fails leaves the journal to the next one).
void settleJournal(sqlite3* db);

// What the tables of one file share. `generation` counts the changes that
// sqlite3_total_changes64 does not see (rollbacks), so a cursor knows when its fetched
// rows may no longer be what the file holds.
struct Connection {
    sqlite3* db = nullptr;
    std::string path;
    uint64_t generation = 0;
    int transactionDepth = 0;
    int readScopes = 0;    // ReadTransactions in scope
    bool readOpen = false;  // a read transaction of theirs is open
    ChangeWatch watch;      // told of every record written (Database::watchChanges)
    // Statements every table of the file runs when it opens, prepared once (shared()).
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> shared;
};

// The connection's statement of that text, prepared when first asked for.
Statement& shared(Connection& c, std::string_view sql);

// The read transaction of the ReadTransactions in scope (read_transaction.cpp):
// beforeRead begins it when one is wanted and none is open (outside a Transaction);
// endRead ends it, if open, before a write or a wait.
void beforeRead(Connection& c);
void endRead(Connection& c);

struct Stamp {
    uint64_t generation = 0;
    int64_t changes = -1;
    bool operator==(const Stamp&) const = default;
};

inline Stamp stampOf(const Connection& c) {
    return {c.generation, static_cast<int64_t>(sqlite3_total_changes64(c.db))};
}

// One column of the SQL table: a field element at a byte offset of the record.
struct Column {
    std::string name;
    FieldType type;
    int offset;
    int size;  // bytes of one element (text: its length)
};

// The column's value in the current row of the statement (column c) into its place in the
// packed record, converted as the store converts every field.
void readColumn(sqlite3_stmt* st, int c, const Column& col, uint8_t* record);

// A stored key value, exactly as the file holds it (so that a keyset query continues
// from the very row it left).
struct KeyValue {
    int type = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0;
    std::string s;
};

struct Row {
    sqlite3_int64 rowid = 0;
    std::vector<uint8_t> bytes;
    std::vector<KeyValue> key;
};

// The queries of one index, prepared on first use and kept.
struct Index {
    std::string name;  // as created, without the "<Table>_" prefix
    bool unique = false;
    std::vector<int> columns;  // positions in Table::Impl::columns
    std::unique_ptr<Statement> first, last, after, before;
    // seek[compare][prefix length - 1]
    std::array<std::vector<std::unique_ptr<Statement>>, 3> seek;
    std::vector<std::unique_ptr<Statement>> removeFrom;  // [prefix length - 1]
};

}  // namespace ludrix::store::detail

namespace ludrix::store {

struct Table::Impl {
    detail::Connection* conn;
    Layout layout;
    std::vector<detail::Column> columns;
    std::string selectList;  // rowid, then every column in layout order
    // Prepared when first used (statement()): an open prepares nothing it may not need.
    std::unique_ptr<detail::Statement> insertStmt, deleteStmt, byRowid, countStmt, anyStmt;
    // The updates of changed columns, by the indexed columns they set (updateStatement).
    // Keyed by bits: GCC 12's optimizer warns, wrongly, of the comparison of byte vectors.
    std::map<std::vector<bool>, std::unique_ptr<detail::Statement>> updates;
    std::vector<uint8_t> changed;        // the columns of the update at hand (1: set)
    std::vector<bool> updateKey;         // of `updates`: the indexed columns among them
    std::vector<uint8_t> indexedColumn;  // 1 for a column of some index
    void noteIndexedColumns();
    std::vector<std::unique_ptr<detail::Index>> indexes;
    detail::Index rowidOrder;  // the order before any index is chosen
    detail::Index* current = nullptr;
    bool existed = false;  // the table was in the file before this open
    // The table is of an older form than tableSql: its schema holds no types and ranges,
    // so the open checks its values (checkValues) and an upgrade rewrites it.
    bool olderForm = false;
    // Every column has the type createTable gives it, so a value is stored as it is bound.
    bool storesAsBound = false;

    // The cursor: a window of rows in index order fetched by the last keyset query, and
    // the current one among them. The window is trusted only while `stamp` matches.
    std::vector<detail::Row> batch;
    size_t batchSize = 0;
    size_t pos = 0;
    bool onRow = false, atEof = false, atBof = false;
    bool rekey = false;  // the index changed: the current row's key must be read again
    // Just opened: the first record in the order the records were added is current, and
    // is read when first asked for (settle), as most first uses seek elsewhere.
    bool unsettled = false;
    detail::Stamp stamp;
    // The rows' bytes are those the file held for them when they were read, or written
    // through this table, unless a rollback (or setAll, removeFrom) has passed since: the
    // generation then. A write to other rows or tables leaves them as they were, so an
    // update compares with them to write only the fields that changed (knownBytes).
    uint64_t bytesGeneration = kNoGeneration;
    static constexpr uint64_t kNoGeneration = UINT64_MAX;
    // Writes through this table, counted, so that a bookmark knows whether its record has
    // been written since it was taken: the count at each row's last write, and at the last
    // write of every row (setAll, removeFrom).
    uint64_t writes = 0, allWritten = 0;
    std::unordered_map<sqlite3_int64, uint64_t> lastWritten;
    void wrote(sqlite3_int64 rowid) { lastWritten[rowid] = ++writes; }
    void wroteAll() {
        allWritten = ++writes;
        lastWritten.clear();
    }
    int nextLimit = 1;
    // Whether the table holds a record, as last seen (at `knownAt`): a seek that finds
    // nothing knows without a query whether the table is empty, while nothing has changed.
    detail::Stamp knownAt;
    bool knownHolds = false;
    // The statements of walkFields (field_walk.cpp), by their SQL.
    std::map<std::string, std::unique_ptr<detail::Statement>> fieldWalks;

    Impl(detail::Connection* c, const Layout& l);
    // Opens the SQL table, creating it when the file has none of the name.
    void openOrCreateTable();
    std::optional<std::string> storedSql();  // the table's CREATE statement in the file
    // The CREATE statement of the table in its current form, under the name.
    std::string tableSql(const std::string& name) const;
    std::string indexSql(const detail::Index& ix) const;
    void createTable();
    // Rewrites a table of an older form into the current one (Database::upgrade).
    void upgrade();
    // The table as the file now holds it, of the older form or the current one: its
    // statements made again when next needed, on its first record (as an open leaves it).
    void takeForm(bool older);
    void forgetStatements();
    std::vector<detail::Index*> allIndexes();
    // DamagedFile naming the first field the stored table lacks.
    void checkColumns();
    detail::Statement& insertStatement();
    detail::Statement& deleteStatement();
    detail::Statement& rowidStatement();
    detail::Statement& countStatement();
    detail::Statement& anyStatement();
    detail::Statement& updateStatement(const std::vector<uint8_t>& set);
    void loadIndexes();
    // One pass over an existing table: DamagedFile for a value of another type than its
    // field; a message in `unfit` for each number too large for its field.
    void checkValues(std::vector<std::string>& unfit);
    int namingColumn() const;
    std::string storedText(sqlite3_int64 rowid, int column);
    detail::Index* findIndex(std::string_view name);
    enum class Move { First, Last, After, Before };
    detail::Statement& moveStatement(detail::Index& ix, Move move);
    std::unique_ptr<detail::Statement> query(const detail::Index& ix, const std::string& where,
                                             bool descending);
    detail::Statement& seekStatement(detail::Index& ix, Compare cmp, size_t prefix);
    detail::Statement& removeFromStatement(detail::Index& ix, size_t prefix);
    // The columns of the index's first `prefix` columns compared (op) with the parameters.
    std::string keyCondition(const detail::Index& ix, size_t prefix, const char* op) const;
    // StoreError unless an index is chosen and the key has 1 to its number of columns.
    void checkSeekKey(size_t size) const;

    // Runs a prepared keyset query whose parameters are bound except the last (LIMIT) and
    // makes its rows the window (ascending order). Returns the number of rows.
    // A query that continues from a record gives it as `from`: every row must lie past it,
    // and each past the one before, else DamagedFile.
    size_t fetch(sqlite3_stmt* st, int limit, bool descending, const detail::Row* from = nullptr);
    int compareKeys(const detail::Row& a, const detail::Row& b) const;  // along `current`
    void readRow(sqlite3_stmt* st, detail::Row& row) const;
    void bindSeekKey(sqlite3_stmt* st, std::span<const Value> key) const;  // along `current`
    void bindKey(sqlite3_stmt* st, const detail::Row& row) const;
    void bindRecord(sqlite3_stmt* st, std::span<const uint8_t> record) const;
    // Only the columns marked in `set`, as parameters 1, 2, ... in column order.
    void bindColumns(sqlite3_stmt* st, std::span<const uint8_t> record,
                     const std::vector<uint8_t>& set) const;
    void bindColumn(sqlite3_stmt* st, int param, const detail::Column& col,
                    const uint8_t* record) const;
    void checkLength(std::span<const uint8_t> record) const;
    int growLimit();
    bool fresh() const;
    void land(size_t n, bool atStart);  // after a fetch: current row or eof/bof
    void notFound(bool eofSide);
    bool refreshCurrent();  // re-read the current row by rowid
    bool readByRowid(sqlite3_int64 rowid, detail::Row& row);  // false: no such row
    // The current row's bytes as the file holds them, when they are known (read, or
    // written through this table, with no rollback since); null when not.
    const std::vector<uint8_t>* knownBytes() const;
    // Marks in `changed` the columns whose bytes differ between the record and `known`
    // (every column when nothing is known); false when none does.
    bool markChanged(std::span<const uint8_t> record, const std::vector<uint8_t>* known);
    // After an update of the current row (by rowid): the row as the file now holds it,
    // from the record written when only that row changed and its bytes read back as they
    // are (readsBackAsWritten), else read again. Made current in the window, which keeps
    // the rows around it when it was in force before the update (`windowHeld`), only
    // this row changed and the row's key stays within the window; else the window is
    // the row alone.
    void placeUpdated(sqlite3_int64 rowid, std::span<const uint8_t> record, bool onlyThisRow,
                      bool windowHeld);
    void keyFromRecord(std::span<const uint8_t> record, detail::Row& row) const;
    // The bytes of the row just inserted, as a retrieve of it would give them.
    std::vector<uint8_t> insertedBytes(std::span<const uint8_t> record);
    bool readsBackAsWritten(std::span<const uint8_t> record) const;
    const detail::Row& currentRow();
    void first();   // moveFirst along the current index
    void settle();  // the position the open left, read now if it was not
    void requireRow(std::string_view what);
    void setEmptyOrEnd(bool eofSide);
    bool holdsRecords();  // the table has a record (known since the last change, or asked)
    void seen(bool holds);  // what holdsRecords answers until the next change
};

}  // namespace ludrix::store
