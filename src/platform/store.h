// The table store: ISAM tables of fixed-layout records on one SQLite file.
//
// Each table is an SQL table of its own name with one column per field element (arrays as
// Hole_1 ... Hole_9); text is stored as UTF-8 without trailing blanks, and text key columns
// compare NOCASE, so text keys are compared blank-padded and without regard to case. Each
// index is an SQL index named <Table>_<Index>. A table has a cursor: its current index and
// the current row's key and rowid. Seek and move are keyset queries on prepared statements
// kept per table and index; every value is bound.
//
// Errors throw StoreError (a failed statement, an unknown index, no current record) with a
// message in plain words (the disk is full, the file is damaged, ...), never SQL or
// SQLite's own text; a unique index refusing a record throws DuplicateKey and writes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace ludrix::store {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class DuplicateKey : public StoreError {
public:
    using StoreError::StoreError;
};
// The file exists but is not a league database (not SQLite, or another application's).
// Nothing has been written to it.
class NotLeagueFile : public StoreError {
public:
    using StoreError::StoreError;
};

// The file is a league file but damaged: SQLite finds it inconsistent, a record holds a
// value of another type than its field (an edit from outside), or an index gives its
// records out of order. The message names what was found; nothing has been written.
class DamagedFile : public StoreError {
public:
    using StoreError::StoreError;
};
// A record holds a value that no field of its type can be stored with (a Double that is
// not a number). Nothing has been written.
class BadValue : public StoreError {
public:
    using StoreError::StoreError;
};

enum class FieldType { Text, Int16, Double };

// One field of a packed record: name, byte offset, type, number of elements (1 for a
// scalar), and for text the length in bytes.
struct Field {
    std::string name;
    int offset;
    FieldType type;
    int count = 1;
    int textLength = 0;
    int size() const {
        return type == FieldType::Text ? textLength : (type == FieldType::Int16 ? 2 : 8) * count;
    }
};

// The byte layout of one record type. Columns are the fields, arrays spread over
// <name>_1 ... <name>_<count>.
struct Layout {
    std::string table;
    int length;
    std::vector<Field> fields;
};

// A key value for a seek: an integer, a floating-point number or a text (blank padding
// and letter case do not count).
using Value = std::variant<long long, double, std::string>;

enum class Compare { Equal, GreaterOrEqual, Greater };

// A field and the value every record is to hold in it (Table::setAll).
struct Assignment {
    std::string field;
    Value value;
};

class Database;
class Table;
class ReadTransaction;
class Query;
namespace detail {
struct Connection;
class Statement;
}  // namespace detail

// Told of each record a table writes while it is set (Database::watchChanges): the table's
// layout, the record as the file held it before (empty for an insert) and as it holds it
// after (empty for a delete), each byte for byte as retrieve gives it. Told once the write
// is done; what it throws goes to the writer's caller, the write done.
using ChangeWatch = std::function<void(const Layout& table, std::span<const uint8_t> before,
                                       std::span<const uint8_t> after)>;

// A record's place in its table, taken while the record is current (Table::bookmark), to
// make it current again later without a seek (Table::goTo). It stays the record's place
// through updates of it, other records' changes and changes of index, until it is deleted.
// It also knows the record as it was when it was taken, so that a caller who kept those
// bytes can give them to goTo (see there). Two bookmarks are equal when their places are.
class Bookmark {
public:
    bool operator==(const Bookmark& other) const { return place_ == other.place_; }

private:
    friend class Table;
    explicit Bookmark(long long place) : place_(place) {}
    long long place_;
    // Of the record when the bookmark was taken, if its bytes were known then (`known`):
    // the table's write count and the file's rollbacks, and a check sum of the bytes.
    bool known_ = false;
    uint64_t writes_ = 0, generation_ = 0, sum_ = 0;
};

// A walk along an index as a range: `for (Table& at : table.walk("IdIndex")) ...` visits
// the records one by one in index order, each current (not retrieved) while the body runs.
// The walk begins when the loop does: setIndex, then moveFirst, the seek, or (backward)
// moveLast; it steps with moveNext (movePrevious), so every check of the moves holds: a
// record whose key is not past the current one throws DamagedFile, and no walk comes back
// to a record it has given. A forward walk ends at eof(), a backward one at bof() or
// eof(). After a break the record of that pass stays current. A body that moves the
// cursor, removes the current record or updates it to another key changes where the walk
// goes on from; an update keeps the rows the walk has read ahead. A walk is begun once. Its moves
// share one read of the file (a ReadTransaction from its beginning to its end), as a run of lookups
// does.
class Walk {
public:
    enum class Start { First, Seek, Last };

    class Iterator {
    public:
        using value_type = Table;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Table& operator*() const { return *table_; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const;

    private:
        friend class Walk;
        Iterator(Table* table, bool backward) : table_(table), backward_(backward) {}
        Table* table_ = nullptr;
        bool backward_ = false;
    };

    Iterator begin();
    std::default_sentinel_t end() const { return {}; }

private:
    friend class Table;
    Walk(Table& table, std::string_view index, Start start, Compare cmp = Compare::Equal,
         std::vector<Value> key = {});
    Table* table_;
    std::string index_;
    Start start_;
    Compare cmp_;
    std::vector<Value> key_;
    std::unique_ptr<ReadTransaction> read_;  // the walk's lookups share one read
};

class Table {
public:
    // Index: a unique index refuses a second record with an equal key. Columns are field
    // names (matched without regard to case). Creating an index that exists is a no-op.
    void createIndex(std::string_view name, bool unique, const std::vector<std::string>& columns);
    // The index name is matched without regard to case; "IDIndex" finds "IdIndex". An
    // unknown name throws StoreError and leaves the current index. The current record (or
    // eof/bof) stays as it is; later moves follow the new index from it. Until the first
    // setIndex a table is in the order in which its records were added.
    void setIndex(std::string_view name);
    const std::string& currentIndex() const;

    // Seek along the current index: the first record whose key equals / is not less than /
    // is greater than the given key. Afterwards a record is current, or eof() holds (and
    // bof() too when the table is empty). Among records with equal keys the first is the
    // one added first. The key may give fewer values than the index has columns (a prefix:
    // only those columns are compared). A text value is taken like a field value: cut to
    // the field's width, trailing blanks and letter case do not count.
    // StoreError when no index was chosen, or for an empty key or one with too many values.
    void seek(Compare cmp, std::span<const Value> key);
    void seek(Compare cmp, std::initializer_list<Value> key) {
        seek(cmp, std::span<const Value>(key.begin(), key.size()));
    }
    // The seek Equal for the key that the given record (layout.length bytes) has along the
    // current index: of a unique index, the record stored under that key, if any.
    // StoreError as for seek.
    void seekKeyOf(std::span<const uint8_t> record);

    // Moves follow the key as the file holds it (of whatever type), so each record is
    // visited once. A record whose key is not past the current one in the direction of the
    // move (an index out of order: a damaged file) throws DamagedFile and leaves eof().
    void moveFirst();  // on an empty table: eof() and bof()
    void moveLast();
    void moveNext();      // past the last record: eof(); from eof(): stays eof();
                          // from bof(): the first record
    void movePrevious();  // before the first record: bof(); from bof(): stays bof();
                          // from eof(): the last record
    bool eof() const;     // no record current after a seek, or moved past the last
    bool bof() const;     // moved before the first, or the table is empty

    // Walks (see Walk) along the named index: from the first record; from the seek
    // (cmp, key); backward from the last record. StoreError for an unknown index, when
    // the walk begins.
    Walk walk(std::string_view index);
    Walk walk(std::string_view index, Compare cmp, std::span<const Value> key);
    Walk walk(std::string_view index, Compare cmp, std::initializer_list<Value> key) {
        return walk(index, cmp, std::span<const Value>(key.begin(), key.size()));
    }
    Walk walkBackward(std::string_view index);

    // The current record's place. StoreError when no record is current.
    Bookmark bookmark() const;
    // Makes the bookmarked record current, as a seek to it would, without reading it: a
    // retrieve or a move reads it when it comes, and an update overwrites it by its place
    // alone (so a run that comes back to many records it walked earlier pays no seek). A
    // bookmark of a record deleted since is not to be used: its place may have been given
    // to a record added later.
    void goTo(Bookmark place);
    // The same, with the record's bytes as the caller kept them when the bookmark was
    // taken: when they are those bytes, and the record has not been written through this
    // table since, nor any change rolled back, an update writes only the fields that
    // differ from them; otherwise (as after goTo(place)) every field.
    void goTo(Bookmark place, std::span<const uint8_t> asTaken);

    // Copies the current record into the buffer (layout.length bytes). StoreError when no
    // record is current (or it was deleted behind the cursor's back). A number too large
    // for its 16-bit field (edited from outside) is read as the nearest value that fits,
    // so walks go on past the record; Database::unfitValues names such records.
    void retrieve(std::span<uint8_t> record);
    // Overwrites the current record; it stays current (by its new key). Only the fields
    // whose bytes differ from the record as it was read or last written through this table
    // are written (every field of a record made current by goTo and not read since, or
    // after a rollback); when none differs, nothing is written. The rows read ahead around it stay
    // in use, so a walk that updates each record it visits reads the file once. StoreError when no
    // record is current; DuplicateKey if a unique index refuses the new key, and the record is left
    // as it was. A watch (Database::watchChanges) is told the whole record before and after.
    void update(std::span<const uint8_t> record);
    // Update and insert: BadValue for a Double that is not a number; nothing is written.
    // Adds a record. DuplicateKey if a unique index refuses it; nothing is written then.
    // The current position afterwards is not to be relied on.
    void insert(std::span<const uint8_t> record);
    // Deletes the current record; the record that followed it becomes current (eof() when
    // it was the last, and bof() too when the table is now empty). StoreError when no
    // record is current.
    void remove();
    // Deletes, in one statement, every record along the current index from the first whose
    // key is not less than `from` (a key or a prefix, as for seek) to the last: the records
    // a seek GreaterOrEqual and removes until eof() would delete. Afterwards eof() holds
    // (and bof() too when the table is now empty). StoreError as for seek. While changes are
    // watched it does just that, so that the watch is told of each record.
    void removeFrom(std::span<const Value> from);
    void removeFrom(std::initializer_list<Value> from) {
        removeFrom(std::span<const Value>(from.begin(), from.size()));
    }

    // Gives every record the values, in one statement: afterwards each named field (matched
    // without regard to case; every element of an array) holds its value in every record. A
    // record that held them all already is not written. A text is taken as for seek; a
    // number must fit its field. The current position afterwards is not to be relied on.
    // StoreError for a field the table lacks, BadValue for a value that does not fit,
    // DuplicateKey when a unique index refuses the change; nothing is written then. While
    // changes are watched each record it writes is told to the watch (read before and after).
    void setAll(std::span<const Assignment> values);
    void setAll(std::initializer_list<Assignment> values) {
        setAll(std::span<const Assignment>(values.begin(), values.size()));
    }

    const Layout& layout() const;
    long long count();  // number of records

    // A walk of a few fields, for a list that needs the name and number of many records
    // rather than whole records: along the current index from the first record whose key
    // is not less than `from` (a key or a prefix, as for seek; empty: from the first
    // record), the named fields of each record (matched without regard to case) are copied
    // into `record`, whose other bytes are left as they are, and `visit` is called, until it
    // returns false or the records end. The cursor does not move; `visit` must not write.
    // StoreError when no index is chosen or the table has no such field.
    void walkFields(std::span<const Value> from, const std::vector<std::string>& fields,
                    std::span<uint8_t> record, const std::function<bool()>& visit);

    ~Table();
    struct Impl;

private:
    friend class Database;
    friend class ReadTransaction;
    explicit Table(std::unique_ptr<Impl> impl);
    void step(bool forward);  // moveNext (true) or movePrevious (false)
    std::unique_ptr<Impl> impl_;
};

class Database {
public:
    // The application id that marks a league file.
    static constexpr int32_t kApplicationId = 0x4C445258;  // "LDRX"

    // Opens the database file, creating it when it does not exist. A file that is not a
    // league database throws NotLeagueFile and is left untouched; a folder that cannot be
    // written throws StoreError with a clear message naming the file. The file keeps a
    // rollback journal synced in full at each commit: a process killed at any moment
    // leaves the last committed state. A write outside a Transaction commits by itself.
    // An existing file that may have been changed by another program since this program
    // last closed it (see close) is checked whole (checkWhole) and throws DamagedFile,
    // untouched, when SQLite finds it inconsistent; one found as it was closed is not:
    // the open then does no work that grows with the records.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // True when this open created the file, or found it empty (0 bytes, or a league file
    // without any table: a creation that was cut short).
    bool created() const;

    // Opens the table on the file number, creating it empty when it does not exist. The
    // table's indexes named <Table>_<Index> are known from then on. Opening the same table
    // on its number again returns it; another table on a number in use is a StoreError.
    // A table is created with its types and ranges in its schema (a STRICT table, each
    // 16-bit field CHECKed to its range and each text to its length), so SQLite refuses
    // a value that does not fit from any writer, and opening it checks only its schema.
    // A table of an older form (made before, or by another program: the schema holds no
    // ranges) is checked value by value once per open: a value whose type is not its
    // field's (a key stored as a BLOB, a text in a number) throws DamagedFile naming the
    // table, the record (by its ID field, else its first unique key) and the field; a
    // number or a text too large for its field is added to unfitValues().
    Table& openTable(int fileNumber, const Layout& layout);
    // The records found by openTable with a value that does not fit its field, one message
    // each ("Player 4: the field Team holds 70000, which does not fit it").
    const std::vector<std::string>& unfitValues() const;
    // True when an open table is of an older form (see openTable).
    bool needsUpgrade() const;
    // Rewrites every open table of an older form into the current one, in one transaction:
    // every record keeps its place (rowid) and the table its indexes; each value is stored
    // as retrieve gives it (so a number that did not fit becomes the nearest that does, a
    // text is cut to its field), and `withIt` runs in the same transaction before its
    // commit. A failure rolls all of it back, and the tables are of the older form again.
    // Afterwards each table rewritten is where an open leaves it (nothing is read after the
    // commit, so that a fault then cannot hide that it was made). StoreError inside a
    // Transaction, which could roll it back unseen.
    void upgrade(const std::function<void()>& withIt = {});
    // SQLite's check of the whole file (PRAGMA quick_check), once per open: DamagedFile
    // when it finds the file inconsistent. An open that checked already does nothing.
    void checkWhole();
    bool wholeChecked() const;     // this open has checked the whole file
    Table& table(int fileNumber);  // StoreError when not open
    bool isOpen(int fileNumber) const;
    void closeTable(int fileNumber);
    // Closes every table and the file, and records beside it (closedStateName) what the
    // file then looks like, so that the next open knows whether another program has
    // changed it since. Nothing is recorded when another program wrote to it while it was
    // open, nor for a file in memory only.
    void close();
    // The name of that record: "<path>-closed". A file renamed into another's place leaves
    // its record behind (it no longer describes a file of its name): remove it.
    static std::string closedStateName(const std::string& path);

    sqlite3* handle();
    const std::string& path() const;

    // Ends the read transaction of a ReadTransaction now, if one is open (see there): the
    // caller is about to wait for the user. Later lookups in its scope begin a new one.
    void endRead();

    // From now on every record written by a table of the file is told to the watch (see
    // ChangeWatch); an empty one ends the watching. A write not watched costs nothing more.
    void watchChanges(ChangeWatch watch);
    bool changesWatched() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    friend class Transaction;
    friend class ReadTransaction;
    friend class Query;
};

// Makes multi-record work atomic: commit() keeps it; leaving the scope without commit()
// rolls it back. Transactions nest (an inner one is a savepoint).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    std::string savepoint_;
    bool done_ = false;
};

// Makes the lookups of one piece of work (an event, a list fill, a report) share one read
// of the file, so that SQLite takes its locks and checks for a journal once rather than
// at every seek and move. While one is in scope, the first lookup begins a read
// transaction, which lasts until the scope ends, Database::endRead, or a write: before
// any write (a Transaction, or an insert, update or remove outside one) the store ends
// it, so the write is never part of it and commits as it would without it; a lookup
// after the write begins a new one. Inside a Transaction the lookups are already one read
// and nothing more happens. Scopes nest: the outermost one ends the read. The lookups'
// results are the same with or without it. The database must outlive the scope.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    explicit ReadTransaction(Table& table);  // of the table's database
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    explicit ReadTransaction(detail::Connection& c);
    detail::Connection& conn_;
};

// A statement of the program's own on the file, for a table it keeps beside the record
// tables (never on a record table, whose cursors would not know of it). The SQL is the
// program's own text; every value is bound to a parameter (?1, ?2, ...). A statement that
// writes ends a ReadTransaction's read first, as the tables' writes do; one that reads
// shares it. Errors throw StoreError in plain words, as the tables' do (DamagedFile when
// the SQL does not fit the tables the file holds).
class Query {
public:
    Query(Database& db, const std::string& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int parameter, long long value);
    Query& bind(int parameter, std::string_view utf8);
    Query& bindReal(int parameter, double value);
    Query& bindNull(int parameter);
    // Empty bytes bind NULL.
    Query& bindBytes(int parameter, std::span<const uint8_t> bytes);

    // The next row of the result: true while there is one, to be read with the column
    // accessors; false at the end, and the statement may then be run again (its values
    // stay bound until bound anew).
    bool next();
    // Runs the statement to its end (a write); it may then be run again.
    void run();

    long long integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;            // UTF-8; NULL gives ""
    std::vector<uint8_t> bytes(int column) const;  // NULL gives none
    bool isNull(int column) const;

private:
    Database& db_;
    std::unique_ptr<detail::Statement> statement_;
};

}  // namespace ludrix::store
