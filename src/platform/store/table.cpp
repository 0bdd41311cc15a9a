#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "common/ascii.h"
#include "common/cp437.h"
#include "platform/store/store_impl.h"

namespace ludrix::store {

using ascii::equalNoCase;
using detail::Index;
using detail::KeyValue;
using detail::Row;
using detail::Statement;
using detail::Use;

namespace {

// First fetch sizes: a seek usually wants one record; a walk from the first or last record
// usually goes on, so the window grows as it goes.
constexpr int kSeekLimit = 1;
constexpr int kEndLimit = 16;
// The largest window a fetch asks for. growLimit stops here, so a long walk settles at one query
// for every 256 records.
constexpr int kMaxLimit = 256;

// The column type of each field type (by FieldType): with these affinities SQLite stores a
// bound value as it was bound.
constexpr const char* kDeclaredType[] = {"TEXT", "INTEGER", "REAL"};

// Table, field and index names go into the SQL text, since SQLite has no parameters for
// identifiers, so they must pass here first. A leading digit is accepted, which works because
// names are put in quotes.
bool isIdentifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        // The cast matters: isalnum is undefined for the negative values a plain char can have.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// A quote inside the name is not doubled, so this relies on names that passed isIdentifier or were
// built from such names, like Table_Index or Field_2.
std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

bool plainAscii(const unsigned char* p, size_t n) {
    return cp437::plainAscii(std::string_view(reinterpret_cast<const char*>(p), n));
}

// Stored text (UTF-8, no trailing blanks) into a blank-padded PC text field.
void toField(const unsigned char* p, size_t n, uint8_t* out, int size) {
    // Cuts to the field's width and fills the rest with blanks: "ABC" in a field of 5 becomes
    // "ABC" and two blanks, while a text of 5 or more leaves nothing to fill.
    auto put = [&](const char* s, size_t len) {
        size_t k = std::min(len, static_cast<size_t>(size));
        std::memcpy(out, s, k);
        std::memset(out + k, ' ', size - k);
    };
    // SQLite gives a null pointer for a NULL column; the field is then all blanks.
    if (!p) return put("", 0);
    if (plainAscii(p, n)) return put(reinterpret_cast<const char*>(p), n);
    // The conversion comes before the cut to size, because the width counts PC characters of one
    // byte each. Cutting the UTF-8 first could split a character of several bytes and would cut
    // accented texts too short.
    std::string pc = cp437::fromUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
    put(pc.data(), pc.size());
}

// A PC text without trailing blanks, bound as UTF-8. Plain ASCII is bound where it stands:
// every caller's text outlives the statement's use, which clears its bindings (Use).
void bindPcText(sqlite3_stmt* st, int param, const char* p, size_t n) {
    while (n > 0 && p[n - 1] == ' ') --n;
    // A field of nothing but blanks has n = 0 here and is bound as an empty text, not as NULL,
    // because p itself is not null. The NOT NULL columns depend on that.
    if (plainAscii(reinterpret_cast<const unsigned char*>(p), n)) {
        sqlite3_bind_text(st, param, p, static_cast<int>(n), SQLITE_STATIC);
    } else {
        std::string utf8 = cp437::toUtf8(std::string_view(p, n));
        // The converted text dies at the end of this block, before the statement is stepped, so
        // SQLite has to take its own copy.
        sqlite3_bind_text(st, param, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
}

// Records are little-endian; so is every machine this is built for (checked below), so a
// field is copied as it stands.
static_assert(std::endian::native == std::endian::little);

template <class T>
void storeField(uint8_t* p, T v) {
    // A field may start at any byte of the record, so it is copied bytewise; reading or writing it
    // through a T pointer could break the alignment rules.
    std::memcpy(p, &v, sizeof v);
}
template <class T>
T loadField(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Binds a key value with the storage class it was read with, so that a comparison in SQL places it
// exactly where the stored row stands.
void bindValue(sqlite3_stmt* st, int param, const KeyValue& v) {
    switch (v.type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(st, param, v.i);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(st, param, v.d);
            break;
        case SQLITE_NULL:
            sqlite3_bind_null(st, param);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(st, param, v.s.data(), static_cast<int>(v.s.size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_text(st, param, v.s.data(), static_cast<int>(v.s.size()),
                              SQLITE_TRANSIENT);
    }
}

// SQLite's order of two stored values: NULL, then numbers, then texts (NOCASE for text
// fields: ASCII letters folded), then BLOBs.
int typeClass(int type) {
    // Integers and reals share a class because SQLite orders them together by value: 2 comes
    // before 2.5, and 2.5 before 3.
    switch (type) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return 1;
        case SQLITE_TEXT:
            return 2;
        default:
            return 3;
    }
}

// Gives -1, 0 or 1. If one text is the beginning of the other, the shorter comes first: "AB" is
// before "ABC". Bytes compare as unsigned, so those above 127 come after all ASCII, as in SQLite.
int compareBytes(std::string_view a, std::string_view b, bool noCase) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(noCase ? ascii::lower(a[i]) : a[i]);
        auto y = static_cast<unsigned char>(noCase ? ascii::lower(b[i]) : b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Must agree with the order SQLite uses in an index, since fetch takes any disagreement for a
// damaged index.
int compareValues(const KeyValue& a, const KeyValue& b, bool noCase) {
    int ca = typeClass(a.type), cb = typeClass(b.type);
    if (ca != cb) return ca < cb ? -1 : 1;
    switch (ca) {
        case 0:
            return 0;
        case 1: {
            // Two integers are compared as they are; turned into doubles, large neighbours such as
            // 2^53 and 2^53 + 1 would look equal.
            if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
                return a.i == b.i ? 0 : (a.i < b.i ? -1 : 1);
            // A mixed pair meets as long double: integer 3 against real 3.5 gives -1, and 3
            // against 3.0 gives 0.
            long double x = a.type == SQLITE_INTEGER ? a.i : a.d;
            long double y = b.type == SQLITE_INTEGER ? b.i : b.d;
            return x == y ? 0 : (x < y ? -1 : 1);
        }
        case 2:
            return compareBytes(a.s, b.s, noCase);
        default:
            // BLOBs are compared byte for byte, as a collation such as NOCASE applies to texts
            // only.
            return compareBytes(a.s, b.s, false);
    }
}

}  // namespace

// ---- set-up -----------------------------------------------------------------------------

Table::Impl::Impl(detail::Connection* c, const Layout& l) : conn(c), layout(l) {
    if (!isIdentifier(layout.table)) throw StoreError("Invalid table name: " + layout.table);
    for (const Field& f : layout.fields) {
        if (!isIdentifier(f.name)) throw StoreError("Invalid field name: " + f.name);
        int element = f.type == FieldType::Text ? f.textLength : f.size() / f.count;
        // The last element must end inside the record: with a length of 20, a 2-byte number fits
        // at offset 18 (18 + 2 = 20) but not at 19. Text fields cannot be arrays.
        if (f.count < 1 || element < 1 || f.offset < 0 ||
            f.offset + element * f.count > layout.length ||
            (f.type == FieldType::Text && f.count != 1)) {
            throw StoreError("Field " + layout.table + "." + f.name + " does not fit its record");
        }
        for (int i = 0; i < f.count; ++i) {
            // An array becomes one column per element, numbered from 1. A field Qty of three
            // 2-byte elements at offset 10 gives Qty_1 at 10, Qty_2 at 12 and Qty_3 at 14.
            std::string name = f.count == 1 ? f.name : f.name + "_" + std::to_string(i + 1);
            columns.push_back({name, f.type, f.offset + i * element, element});
        }
    }
    // The rowid is result column 0, so columns[i] is result column i + 1. readRow counts on this
    // for every statement built from selectList.
    selectList = "rowid";
    for (const auto& col : columns) selectList += "," + quoted(col.name);
    rowidOrder.name = "";
}

void Table::Impl::openOrCreateTable() {
    const std::optional<std::string> stored = storedSql();
    existed = stored.has_value();
    if (!existed) {
        createTable();
    } else if (*stored == tableSql(layout.table)) {
        storesAsBound = true;  // the very columns createTable gives
    } else {
        olderForm = true;
        checkColumns();
    }
}

std::optional<std::string> Table::Impl::storedSql() {
    detail::beforeRead(*conn);
    Use u(detail::shared(
        *conn, "SELECT sql FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    sqlite3_bind_text(*u, 1, layout.table.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(*u);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) detail::fail(conn->db, "Cannot read " + conn->path);
    if (rc == SQLITE_DONE) return std::nullopt;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(*u, 0));
    return std::string(text ? text : "");
}

// Each column's type and range is the schema's, so that SQLite refuses a value that does
// not fit its field from any writer: a STRICT table (a value of another type is refused),
// a 16-bit range for every Int16 and a length in characters for every text (each PC
// character is one), NOT NULL for all.
std::string Table::Impl::tableSql(const std::string& name) const {
    std::string sql = "CREATE TABLE " + quoted(name) + " (";
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto& col = columns[i];
        const std::string c = quoted(col.name);
        if (i) sql += ", ";
        sql += c + " " + kDeclaredType[static_cast<int>(col.type)] + " NOT NULL DEFAULT ";
        switch (col.type) {
            case FieldType::Text:
                sql += "'' COLLATE NOCASE CHECK(length(" + c + ") <= " + std::to_string(col.size) +
                       ")";
                break;
            case FieldType::Int16:
                sql += "0 CHECK(" + c + " BETWEEN -32768 AND 32767)";
                break;
            case FieldType::Double:
                sql += "0";
                break;
        }
    }
    return sql + ") STRICT";
}

void Table::Impl::createTable() {
    storesAsBound = true;
    detail::endRead(*conn);  // a write never becomes part of a read transaction
    detail::exec(conn->db, tableSql(layout.table));
}

// The records copied into a table of the current form under a new name, which then takes
// the old one's place and indexes. Every value is copied as retrieve gives it (a number
// that did not fit as the nearest that does, a text cut to its field), so each fits.
void Table::Impl::upgrade() {
    const std::string temporary = layout.table + "_upgrade";
    detail::exec(conn->db, "DROP TABLE IF EXISTS " + quoted(temporary));
    detail::exec(conn->db, tableSql(temporary));
    {
        std::string names = "rowid", params = "?1";
        for (size_t i = 0; i < columns.size(); ++i) {
            names += "," + quoted(columns[i].name);
            params += ",?" + std::to_string(i + 2);
        }
        Statement in(conn->db, "INSERT INTO " + quoted(temporary) + " (" + names + ") VALUES (" +
                                   params + ")");
        Statement out(conn->db, "SELECT " + selectList + " FROM " + quoted(layout.table));
        Use from(out);
        std::vector<uint8_t> record(static_cast<size_t>(layout.length));
        int rc;
        while ((rc = sqlite3_step(*from)) == SQLITE_ROW) {
            for (size_t i = 0; i < columns.size(); ++i)
                detail::readColumn(*from, static_cast<int>(i) + 1, columns[i], record.data());
            Use to(in);
            sqlite3_bind_int64(*to, 1, sqlite3_column_int64(*from, 0));
            for (size_t i = 0; i < columns.size(); ++i)
                bindColumn(*to, static_cast<int>(i) + 2, columns[i], record.data());
            if (sqlite3_step(*to) != SQLITE_DONE) {
                detail::fail(conn->db, "Cannot bring " + layout.table + " up to date");
            }
        }
        if (rc != SQLITE_DONE) detail::fail(conn->db, "Cannot read " + layout.table);
    }
    forgetStatements();  // none may hold the table it drops
    detail::exec(conn->db, "DROP TABLE " + quoted(layout.table));
    detail::exec(conn->db,
                 "ALTER TABLE " + quoted(temporary) + " RENAME TO " + quoted(layout.table));
    for (const auto& ix : indexes) detail::exec(conn->db, indexSql(*ix));
    takeForm(false);
}

void Table::Impl::takeForm(bool older) {
    forgetStatements();
    wroteAll();
    bytesGeneration = kNoGeneration;
    olderForm = older;
    storesAsBound = !older;
    onRow = false;
    batchSize = 0;
    atEof = atBof = false;
    rekey = false;
    unsettled = true;
}

// The statements prepared on the table, made again when next needed.
void Table::Impl::forgetStatements() {
    insertStmt.reset();
    deleteStmt.reset();
    byRowid.reset();
    countStmt.reset();
    anyStmt.reset();
    updates.clear();
    fieldWalks.clear();
    for (auto* ix : allIndexes()) {
        ix->first.reset();
        ix->last.reset();
        ix->after.reset();
        ix->before.reset();
        for (auto& v : ix->seek) v.clear();
        ix->removeFrom.clear();
    }
}

std::vector<Index*> Table::Impl::allIndexes() {
    std::vector<Index*> all{&rowidOrder};
    for (auto& ix : indexes) all.push_back(ix.get());
    return all;
}

std::string Table::Impl::indexSql(const Index& ix) const {
    std::string cols;
    for (int c : ix.columns) cols += (cols.empty() ? "" : ",") + quoted(columns[c].name);
    return std::string("CREATE ") + (ix.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
           quoted(layout.table + "_" + ix.name) + " ON " + quoted(layout.table) + " (" + cols + ")";
}

// A table of the file is trusted to be ours, but a missing column is named here rather
// than as an obscure failure of the first query.
void Table::Impl::checkColumns() {
    std::vector<std::pair<std::string, std::string>> have;  // name, declared type
    Statement s(conn->db, "SELECT name, type FROM pragma_table_info(?1)");
    Use u(s);
    sqlite3_bind_text(*u, 1, layout.table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(*u) == SQLITE_ROW) {
        auto type = reinterpret_cast<const char*>(sqlite3_column_text(*u, 1));
        have.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(*u, 0)),
                          type ? type : "");
    }
    // Stays true only if every field's column is declared exactly as createTable would do it,
    // capitals aside. A column declared INT instead of INTEGER is enough to clear it, and update
    // then re-reads each record it writes. Columns of the table that the layout lacks are ignored.
    storesAsBound = true;
    for (const auto& col : columns) {
        auto it = std::find_if(have.begin(), have.end(),
                               [&](const auto& h) { return equalNoCase(h.first, col.name); });
        if (it == have.end()) {
            throw DamagedFile(detail::damagedText(conn->path) + ": the table " + layout.table +
                              " has no field " + col.name);
        }
        storesAsBound = storesAsBound && equalNoCase(it->second, kDeclaredType[int(col.type)]);
    }
}

Statement& Table::Impl::insertStatement() {
    if (!insertStmt) {
        std::string names, params;
        for (size_t i = 0; i < columns.size(); ++i) {
            names += (i ? "," : "") + quoted(columns[i].name);
            params += (i ? ",?" : "?") + std::to_string(i + 1);
        }
        insertStmt =
            std::make_unique<Statement>(conn->db, "INSERT INTO " + quoted(layout.table) + " (" +
                                                      names + ") VALUES (" + params + ")");
    }
    return *insertStmt;
}

// An update writes only the columns whose bytes changed. Parameter n is column n (from 1)
// and is left NULL (unbound) for a column that did not change, which then keeps its stored
// value; a column of an index is set only when it changed, so that an index over unchanged
// columns is left alone and the journal holds only the pages the change touches. One
// statement serves every update that changes the same indexed columns.
Statement& Table::Impl::updateStatement(const std::vector<uint8_t>& set) {
    updateKey.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) updateKey[i] = indexedColumn[i] && set[i];
    auto& slot = updates[updateKey];
    if (!slot) {
        std::string sets;
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string c = quoted(columns[i].name), p = "?" + std::to_string(i + 1);
            if (indexedColumn[i] && !set[i]) continue;
            sets += (sets.empty() ? "" : ",") + c + "=" +
                    (indexedColumn[i] ? p : "coalesce(" + p + "," + c + ")");
        }
        slot = std::make_unique<Statement>(conn->db, "UPDATE " + quoted(layout.table) + " SET " +
                                                         sets + " WHERE rowid=?" +
                                                         std::to_string(columns.size() + 1));
    }
    return *slot;
}

void Table::Impl::noteIndexedColumns() {
    indexedColumn.assign(columns.size(), 0);
    for (const auto& ix : indexes)
        for (int c : ix->columns) indexedColumn[static_cast<size_t>(c)] = 1;
}

Statement& Table::Impl::deleteStatement() {
    if (!deleteStmt) {
        deleteStmt = std::make_unique<Statement>(
            conn->db, "DELETE FROM " + quoted(layout.table) + " WHERE rowid=?1");
    }
    return *deleteStmt;
}

Statement& Table::Impl::rowidStatement() {
    if (!byRowid) {
        byRowid = std::make_unique<Statement>(
            conn->db, "SELECT " + selectList + " FROM " + quoted(layout.table) + " WHERE rowid=?1");
    }
    return *byRowid;
}

Statement& Table::Impl::countStatement() {
    if (!countStmt) {
        countStmt =
            std::make_unique<Statement>(conn->db, "SELECT count(*) FROM " + quoted(layout.table));
    }
    return *countStmt;
}

Statement& Table::Impl::anyStatement() {
    if (!anyStmt) {
        anyStmt = std::make_unique<Statement>(conn->db,
                                              "SELECT 1 FROM " + quoted(layout.table) + " LIMIT 1");
    }
    return *anyStmt;
}

void Table::Impl::loadIndexes() {
    detail::beforeRead(*conn);
    Use u(detail::shared(*conn,
                         "SELECT il.name, il.\"unique\", ii.name FROM pragma_index_list(?1) AS il, "
                         "pragma_index_info(il.name) AS ii WHERE il.origin='c' "
                         "ORDER BY il.name, ii.seqno"));
    sqlite3_bind_text(*u, 1, layout.table.c_str(), -1, SQLITE_TRANSIENT);
    std::string prefix = layout.table + "_";
    Index* ix = nullptr;
    std::string full;
    bool skip = false;
    int rc;
    while ((rc = sqlite3_step(*u)) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(*u, 0));
        const unsigned char* colText = sqlite3_column_text(*u, 2);
        if (name != full) {
            full = name;
            ix = nullptr;
            // Only indexes named <Table>_<Index> are this store's own.
            skip = name.size() <= prefix.size() ||
                   !equalNoCase(std::string_view(name).substr(0, prefix.size()), prefix);
            if (!skip) {
                indexes.push_back(std::make_unique<Index>());
                ix = indexes.back().get();
                ix->name = name.substr(prefix.size());
                ix->unique = sqlite3_column_int(*u, 1) != 0;
            }
        }
        if (skip || !ix) continue;
        auto it = colText ? std::find_if(columns.begin(), columns.end(),
                                         [&](const detail::Column& c) {
                                             return equalNoCase(
                                                 c.name, reinterpret_cast<const char*>(colText));
                                         })
                          : columns.end();
        if (it == columns.end()) {  // an expression or a column we do not know: not ours
            indexes.pop_back();
            ix = nullptr;
            skip = true;
            continue;
        }
        ix->columns.push_back(static_cast<int>(it - columns.begin()));
    }
    if (rc != SQLITE_DONE) detail::fail(conn->db, "Cannot read the indexes of " + layout.table);
    noteIndexedColumns();
}

// The field that names a record in messages: ID, else the first field of the first unique
// index; -1 for none (the rowid then).
int Table::Impl::namingColumn() const {
    // Any column called ID is taken, whatever its type and wherever it stands. The indexes count
    // only once loadIndexes has run.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (equalNoCase(columns[i].name, "ID")) return static_cast<int>(i);
    }
    for (const auto& ix : indexes) {
        if (ix->unique && !ix->columns.empty()) return ix->columns[0];
    }
    return -1;
}

void Table::Impl::checkValues(std::vector<std::string>& unfit) {
    static const char* const kTypeName[] = {"text", "integer", "real"};
    std::string wrongType = "CASE", outOfRange = "CASE";
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string c = quoted(columns[i].name), n = std::to_string(i);
        wrongType += " WHEN typeof(" + c + ")<>'" + kTypeName[static_cast<int>(columns[i].type)] +
                     "' THEN " + n;
        if (columns[i].type == FieldType::Int16) {
            outOfRange += " WHEN " + c + " NOT BETWEEN -32768 AND 32767 THEN " + n;
        } else if (columns[i].type == FieldType::Text) {
            outOfRange +=
                " WHEN length(" + c + ") > " + std::to_string(columns[i].size) + " THEN " + n;
        }
    }
    wrongType += " ELSE -1 END";
    outOfRange = outOfRange == "CASE" ? "-1" : outOfRange + " ELSE -1 END";
    int naming = namingColumn();
    std::string name = naming < 0 ? "rowid" : quoted(columns[naming].name);
    // One pass over the table; only records found wrong are sorted (wrong types first).
    Statement s(conn->db, "SELECT r, n, t, v FROM (SELECT rowid AS r, CAST(" + name +
                              " AS TEXT) AS n, " + wrongType + " AS t, " + outOfRange +
                              " AS v FROM " + quoted(layout.table) +
                              ") WHERE t >= 0 OR v >= 0 ORDER BY t < 0, r LIMIT 10");
    Use u(s);
    int rc;
    while ((rc = sqlite3_step(*u)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(*u, 1));
        std::string record = layout.table + " " + (text ? text : "");
        int t = sqlite3_column_int(*u, 2), v = sqlite3_column_int(*u, 3);
        if (t >= 0) {
            throw DamagedFile(detail::damagedText(conn->path) + ": the field " + columns[t].name +
                              " of " + record + " holds a value of another type than the field's");
        }
        unfit.push_back(record + ": the field " + columns[v].name + " holds " +
                        storedText(sqlite3_column_int64(*u, 0), v) + ", which does not fit it");
    }
    if (rc != SQLITE_DONE) detail::fail(conn->db, "Cannot read " + layout.table);
}

// Has SQLite write the value out as text, so that a message shows the 70000 that is stored and not
// the 32767 that readColumn would make of it.
std::string Table::Impl::storedText(sqlite3_int64 rowid, int column) {
    Statement s(conn->db, "SELECT CAST(" + quoted(columns[column].name) + " AS TEXT) FROM " +
                              quoted(layout.table) + " WHERE rowid=?1");
    Use u(s);
    sqlite3_bind_int64(*u, 1, rowid);
    if (sqlite3_step(*u) != SQLITE_ROW) return "?";
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(*u, 0));
    return text ? text : "";
}

// Ignores case and gives null for an unknown name. Each Index is held by its own unique_ptr, so a
// pointer given out here, like the one in current, stays good when the list grows.
Index* Table::Impl::findIndex(std::string_view name) {
    for (auto& ix : indexes) {
        if (equalNoCase(ix->name, name)) return ix.get();
    }
    return nullptr;
}

std::unique_ptr<Statement> Table::Impl::query(const Index& ix, const std::string& where,
                                              bool descending) {
    // The rowid comes last to put records with equal keys in a definite order. Descending turns
    // every part round, the rowid too, so it is the exact reverse of ascending; stepping back then
    // retraces the steps forward.
    std::string order;
    for (int c : ix.columns) {
        order += quoted(columns[c].name) + (descending ? " DESC," : ",");
    }
    order += descending ? "rowid DESC" : "rowid";
    std::string sql = "SELECT " + selectList + " FROM " + quoted(layout.table);
    if (!where.empty()) sql += " WHERE " + where;
    // An unnumbered ? gets the number after the highest so far: if the condition uses ?1 to ?3,
    // the limit is ?4. fetch relies on the limit being the last parameter.
    sql += " ORDER BY " + order + " LIMIT ?";
    return std::make_unique<Statement>(conn->db, sql);
}

// Each statement is prepared when first needed: most indexes are only sought or walked
// forwards, and preparing a statement costs more than running it.
Statement& Table::Impl::moveStatement(Index& ix, Move move) {
    const bool descending = move == Move::Last || move == Move::Before;
    // Refers to the slot itself, so the statement made below stays with the index for later moves.
    auto& slot = move == Move::First  ? ix.first
                 : move == Move::Last ? ix.last
                 : move == Move::After ? ix.after
                                       : ix.before;
    if (slot) return *slot;
    std::string where;
    // Compares whole rows, as in (A,B,rowid) > (?1,?2,?3): by A first, then B, then rowid. With
    // the rowid in it, a step from key 5, rowid 10 finds key 5, rowid 12, where the key alone
    // would skip it. The parameters must keep the order in which bindKey fills them.
    if (move == Move::After || move == Move::Before) {
        std::string keys, params;
        for (size_t i = 0; i < ix.columns.size(); ++i) {
            keys += quoted(columns[ix.columns[i]].name) + ",";
            params += "?" + std::to_string(i + 1) + ",";
        }
        keys += "rowid";
        params += "?" + std::to_string(ix.columns.size() + 1);
        where = "(" + keys + ")" + (move == Move::After ? " > " : " < ") + "(" + params + ")";
    }
    slot = query(ix, where, descending);
    return *slot;
}

// Uses the first prefix columns of the index only. For an index on A, B and C, a prefix of 2 with
// ">=" gives (A,B)>=(?1,?2).
std::string Table::Impl::keyCondition(const Index& ix, size_t prefix, const char* op) const {
    std::string keys, params;
    for (size_t i = 0; i < prefix; ++i) {
        keys += (i ? "," : "") + quoted(columns[ix.columns[i]].name);
        params += (i ? ",?" : "?") + std::to_string(i + 1);
    }
    return "(" + keys + ")" + op + "(" + params + ")";
}

// There is one statement for each comparison and key length. prefix must be at least 1, or prefix
// - 1 would wrap round; callers make sure of that with checkSeekKey.
Statement& Table::Impl::seekStatement(Index& ix, Compare cmp, size_t prefix) {
    for (auto& v : ix.seek) v.resize(ix.columns.size());
    auto& slot = ix.seek[static_cast<int>(cmp)][prefix - 1];
    if (!slot) {
        const char* op = cmp == Compare::Equal ? " = " : cmp == Compare::Greater ? " > " : " >= ";
        // Seeks read in ascending order, so the row found is the first that meets the condition.
        // With a partial key and Equal it is the first of the records sharing that beginning.
        slot = query(ix, keyCondition(ix, prefix, op), false);
    }
    return *slot;
}

// The same condition as the seek GreaterOrEqual, so it deletes the records that seek finds
// and those that follow it.
Statement& Table::Impl::removeFromStatement(Index& ix, size_t prefix) {
    ix.removeFrom.resize(ix.columns.size());
    auto& slot = ix.removeFrom[prefix - 1];
    if (!slot) {
        slot = std::make_unique<Statement>(conn->db, "DELETE FROM " + quoted(layout.table) +
                                                         " WHERE " +
                                                         keyCondition(ix, prefix, " >= "));
    }
    return *slot;
}

// A key may give fewer values than the index has columns, but at least one and not more. In rowid
// order there is no key column to compare with, so seeking is refused.
void Table::Impl::checkSeekKey(size_t size) const {
    if (current == &rowidOrder) throw StoreError("No index is chosen on " + layout.table);
    if (size == 0 || size > current->columns.size()) {
        throw StoreError("A key of " + layout.table + "." + current->name + " has 1 to " +
                         std::to_string(current->columns.size()) + " values");
    }
}

// ---- the cursor -------------------------------------------------------------------------

void Table::Impl::bindSeekKey(sqlite3_stmt* st, std::span<const Value> key) const {
    for (size_t i = 0; i < key.size(); ++i) {
        int p = static_cast<int>(i) + 1;
        const auto& col = columns[current->columns[i]];
        // The value's own type decides how it is bound, not the column's. Text also goes through
        // bindPcText, so it loses its trailing blanks just as stored text did.
        if (auto* text = std::get_if<std::string>(&key[i])) {
            // A key text is a field value: cut to the field's width like the field itself.
            size_t n = col.type == FieldType::Text
                           ? std::min(text->size(), static_cast<size_t>(col.size))
                           : text->size();
            // In a field of width 5, the key "ABCDEFG" is sought as "ABCDE", which is all that a
            // record could have stored.
            bindPcText(st, p, text->data(), n);
        } else if (auto* i64 = std::get_if<long long>(&key[i])) {
            sqlite3_bind_int64(st, p, *i64);
        } else {
            sqlite3_bind_double(st, p, std::get<double>(key[i]));
        }
    }
}

void detail::readColumn(sqlite3_stmt* st, int c, const Column& col, uint8_t* record) {
    switch (col.type) {
        case FieldType::Int16: {
            // Only an edit from outside the program stores a number that does not fit;
            // the nearest that does keeps walks and lists going (the open names it).
            sqlite3_int64 v =
                std::clamp<sqlite3_int64>(sqlite3_column_int64(st, c), INT16_MIN, INT16_MAX);
            // A stored 40000 becomes 32767 and -40000 becomes -32768; a bare cast would turn 40000
            // into -25536.
            storeField<int16_t>(record + col.offset, static_cast<int16_t>(v));
            break;
        }
        case FieldType::Double:
            storeField<double>(record + col.offset, sqlite3_column_double(st, c));
            break;
        case FieldType::Text:
            toField(sqlite3_column_text(st, c), sqlite3_column_bytes(st, c), record + col.offset,
                    col.size);
            break;
    }
}

void Table::Impl::readRow(sqlite3_stmt* st, Row& row) const {
    // The key first: sqlite3_column_type describes a value only before it is converted.
    row.key.resize(current->columns.size());
    for (size_t j = 0; j < current->columns.size(); ++j) {
        int c = current->columns[j] + 1;
        // Rows are reused from one fetch to the next, so the parts of k not set here may be left
        // from an older value. type tells which of i, d and s counts.
        KeyValue& k = row.key[j];
        k.type = sqlite3_column_type(st, c);
        if (k.type == SQLITE_INTEGER)
            k.i = sqlite3_column_int64(st, c);
        else if (k.type == SQLITE_FLOAT)
            k.d = sqlite3_column_double(st, c);
        else if (k.type == SQLITE_BLOB) {
            // Kept as a BLOB: bound as text it would sort before itself and the next
            // record after it would be one already visited.
            auto p = static_cast<const char*>(sqlite3_column_blob(st, c));
            k.s.assign(p ? p : "", sqlite3_column_bytes(st, c));
        } else if (k.type != SQLITE_NULL) {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            k.s.assign(p ? p : "", sqlite3_column_bytes(st, c));
        }
    }
    row.rowid = sqlite3_column_int64(st, 0);
    // The buffer gets its size when the row is first used; later reads overwrite it field by field
    // without a new allocation.
    if (row.bytes.size() != static_cast<size_t>(layout.length)) row.bytes.assign(layout.length, 0);
    for (size_t i = 0; i < columns.size(); ++i)
        detail::readColumn(st, static_cast<int>(i) + 1, columns[i], row.bytes.data());
}

// Both keys must have been read along the current index, as its columns decide which parts ignore
// case. The rowid settles equal keys, so the result is 0 only for the same row at the same key.
int Table::Impl::compareKeys(const Row& a, const Row& b) const {
    for (size_t j = 0; j < a.key.size() && j < b.key.size(); ++j) {
        bool noCase = columns[current->columns[j]].type == FieldType::Text;
        if (int c = compareValues(a.key[j], b.key[j], noCase)) return c;
    }
    return a.rowid == b.rowid ? 0 : (a.rowid < b.rowid ? -1 : 1);
}

size_t Table::Impl::fetch(sqlite3_stmt* st, int limit, bool descending, const Row* from) {
    detail::beforeRead(*conn);
    sqlite3_bind_int(st, sqlite3_bind_parameter_count(st), limit);
    size_t n = 0;
    int rc;
    bool ordered = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (n == batch.size()) batch.emplace_back();
        readRow(st, batch[n]);
        // Each record must lie past the one before it (past `from` for the first), or a
        // walk along a damaged index could give a record twice and never end.
        const Row* before = n > 0 ? &batch[n - 1] : from;
        if (before) {
            int c = compareKeys(batch[n], *before);
            if (descending ? c >= 0 : c <= 0) ordered = false;
        }
        ++n;
    }
    if (rc != SQLITE_DONE) detail::fail(conn->db, "Cannot read " + layout.table);
    if (!ordered) {
        onRow = false;
        batchSize = 0;
        atEof = true;
        atBof = false;
        throw DamagedFile(detail::damagedText(conn->path) + ": the index " + current->name +
                          " of " + layout.table + " gives its records out of order");
    }
    if (descending) std::reverse(batch.begin(), batch.begin() + n);
    batchSize = n;
    stamp = detail::stampOf(*conn);
    bytesGeneration = conn->generation;
    if (n > 0) seen(true);
    rekey = false;
    return n;
}

// Fills the parameters of the After and Before statements. With two key columns they take ?1 and
// ?2, the rowid takes ?3, and fetch adds the limit as ?4.
void Table::Impl::bindKey(sqlite3_stmt* st, const Row& row) const {
    for (size_t j = 0; j < row.key.size(); ++j) bindValue(st, static_cast<int>(j) + 1, row.key[j]);
    sqlite3_bind_int64(st, static_cast<int>(row.key.size()) + 1, row.rowid);
}

void Table::Impl::checkLength(std::span<const uint8_t> record) const {
    if (record.size() < static_cast<size_t>(layout.length)) {
        throw StoreError("A record of " + layout.table + " is " + std::to_string(layout.length) +
                         " bytes long");
    }
}

void Table::Impl::bindColumn(sqlite3_stmt* st, int p, const detail::Column& col,
                             const uint8_t* in) const {
    switch (col.type) {
        case FieldType::Int16:
            sqlite3_bind_int(st, p, loadField<int16_t>(in + col.offset));
            break;
        case FieldType::Double: {
            double v = loadField<double>(in + col.offset);
            // SQLite would store it as NULL, which the column refuses.
            if (std::isnan(v)) {
                throw BadValue(layout.table + "." + col.name +
                               " holds a value that is not a number");
            }
            sqlite3_bind_double(st, p, v);
            break;
        }
        case FieldType::Text:
            bindPcText(st, p, reinterpret_cast<const char*>(in + col.offset), col.size);
            break;
    }
}

void Table::Impl::bindRecord(sqlite3_stmt* st, std::span<const uint8_t> record) const {
    checkLength(record);
    for (size_t i = 0; i < columns.size(); ++i)
        bindColumn(st, static_cast<int>(i) + 1, columns[i], record.data());
}

void Table::Impl::bindColumns(sqlite3_stmt* st, std::span<const uint8_t> record,
                              const std::vector<uint8_t>& set) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (set[i]) bindColumn(st, static_cast<int>(i) + 1, columns[i], record.data());
    }
}

// Gives the size for this fetch and makes the next one four times larger. After moveFirst the
// sizes run 16, 64, 256, 256; after a seek, 1 and then 8, 32, 128, 256.
int Table::Impl::growLimit() {
    int l = nextLimit;
    nextLimit = std::min(nextLimit * 4, kMaxLimit);
    return l;
}

// False means that the neighbours in batch can't be relied on; the current row's rowid still tells
// which record is meant.
bool Table::Impl::fresh() const {
    return !rekey && stamp == detail::stampOf(*conn);
}

// Leaves the cursor on no record. An empty table sets both atEof and atBof; otherwise only the
// side reached is set, which lets step tell an end it can come back from.
void Table::Impl::setEmptyOrEnd(bool eofSide) {
    onRow = false;
    batchSize = 0;
    rekey = false;
    const bool empty = !holdsRecords();
    atEof = empty || eofSide;
    atBof = empty || !eofSide;
}

bool Table::Impl::holdsRecords() {
    if (knownAt == detail::stampOf(*conn)) return knownHolds;
    detail::beforeRead(*conn);
    Use u(anyStatement());
    int rc = sqlite3_step(*u);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        detail::fail(conn->db, "Cannot read " + layout.table);
    seen(rc == SQLITE_ROW);
    return knownHolds;
}

void Table::Impl::seen(bool holds) {
    knownAt = detail::stampOf(*conn);
    knownHolds = holds;
}

void Table::Impl::notFound(bool eofSide) {
    setEmptyOrEnd(eofSide);
}

// atStart tells which end of the window is nearest to where the search began. A forward search
// that finds nothing ends at eof, a backward one at bof.
void Table::Impl::land(size_t n, bool atStart) {
    if (n == 0) return notFound(atStart);
    onRow = true;
    atEof = atBof = false;
    pos = atStart ? 0 : n - 1;
}

bool Table::Impl::readByRowid(sqlite3_int64 rowid, Row& row) {
    detail::beforeRead(*conn);
    Use u(rowidStatement());
    sqlite3_bind_int64(*u, 1, rowid);
    int rc = sqlite3_step(*u);
    if (rc == SQLITE_ROW) {
        readRow(*u, row);
        return true;
    }
    if (rc != SQLITE_DONE) detail::fail(conn->db, "Cannot read " + layout.table);
    return false;
}

bool Table::Impl::refreshCurrent() {
    if (!readByRowid(batch[pos].rowid, batch[0])) return false;
    batchSize = 1;
    pos = 0;
    stamp = detail::stampOf(*conn);
    bytesGeneration = conn->generation;
    seen(true);
    rekey = false;
    return true;
}

// A field's bytes that a re-read gives back unchanged: text of printable ASCII (stored as
// it stands without its trailing blanks, padded again when read) and any number but -0.0
// (which SQLite stores in a REAL column as the integer 0, read back as +0.0). A 16-bit
// number comes back as it went.
bool Table::Impl::readsBackAsWritten(std::span<const uint8_t> record) const {
    if (!storesAsBound) return false;
    for (const auto& col : columns) {
        const uint8_t* p = record.data() + col.offset;
        if (col.type == FieldType::Text && !plainAscii(p, static_cast<size_t>(col.size))) {
            return false;
        }
        if (col.type == FieldType::Double) {
            const double v = loadField<double>(p);
            if (v == 0 && std::signbit(v)) return false;
        }
    }
    return true;
}

// The row's key along the current index as the file holds the record's fields (for a
// record that reads back as written).
void Table::Impl::keyFromRecord(std::span<const uint8_t> record, Row& row) const {
    row.key.resize(current->columns.size());
    for (size_t j = 0; j < current->columns.size(); ++j) {
        const auto& col = columns[current->columns[j]];
        const uint8_t* p = record.data() + col.offset;
        KeyValue& k = row.key[j];
        if (col.type == FieldType::Int16) {
            k.type = SQLITE_INTEGER;
            k.i = loadField<int16_t>(p);
        } else if (col.type == FieldType::Double) {
            k.type = SQLITE_FLOAT;
            k.d = loadField<double>(p);
        } else {
            size_t n = static_cast<size_t>(col.size);
            while (n > 0 && p[n - 1] == ' ') --n;
            k.type = SQLITE_TEXT;
            k.s.assign(reinterpret_cast<const char*>(p), n);
        }
    }
}

const std::vector<uint8_t>* Table::Impl::knownBytes() const {
    if (!onRow || bytesGeneration != conn->generation) return nullptr;
    const auto& bytes = batch[pos].bytes;
    return bytes.size() == static_cast<size_t>(layout.length) ? &bytes : nullptr;
}

bool Table::Impl::markChanged(std::span<const uint8_t> record, const std::vector<uint8_t>* known) {
    changed.assign(columns.size(), known == nullptr);
    if (!known) return true;
    bool any = false;
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto& col = columns[i];
        changed[i] = std::memcmp(record.data() + col.offset, known->data() + col.offset,
                                 static_cast<size_t>(col.size)) != 0;
        any = any || changed[i];
    }
    return any;
}

void Table::Impl::placeUpdated(sqlite3_int64 rowid, std::span<const uint8_t> record,
                               bool onlyThisRow, bool windowHeld) {
    Row written;
    if (onlyThisRow && readsBackAsWritten(record)) {
        written.rowid = rowid;
        written.bytes.assign(record.begin(), record.begin() + layout.length);
        keyFromRecord(record, written);
    } else if (!readByRowid(rowid, written)) {
        throw StoreError("The current record of " + layout.table + " no longer exists");
    }
    // The window holds every row of the file from its first key to its last: the row stays
    // in it where its new key falls between those two, and the rows around it stay true.
    const bool within = windowHeld && onlyThisRow && compareKeys(written, batch[0]) >= 0 &&
                        compareKeys(written, batch[batchSize - 1]) <= 0;
    if (within) {
        batch.erase(batch.begin() + static_cast<std::ptrdiff_t>(pos));
        --batchSize;
        size_t at = 0;
        while (at < batchSize && compareKeys(batch[at], written) < 0) ++at;
        batch.insert(batch.begin() + static_cast<std::ptrdiff_t>(at), std::move(written));
        ++batchSize;
        pos = at;
    } else {
        batch[0] = std::move(written);
        batchSize = 1;
        pos = 0;
    }
    stamp = detail::stampOf(*conn);
    bytesGeneration = conn->generation;
    seen(true);
    rekey = false;
}

void Table::Impl::first() {
    Use u(moveStatement(*current, Move::First));
    nextLimit = kEndLimit;
    land(fetch(*u, growLimit(), false), true);
}

// The first record in the order the records were added, as opening the table left it,
// along whatever index is current now.
void Table::Impl::settle() {
    if (!unsettled) return;
    unsettled = false;
    Index* along = current;
    current = &rowidOrder;
    first();
    current = along;
    if (onRow && along != &rowidOrder) rekey = true;
}

void Table::Impl::requireRow(std::string_view what) {
    settle();
    if (!onRow) {
        throw StoreError("No current record of " + layout.table + " to " + std::string(what));
    }
}

// After a change in the database, a new index or goTo, the record is read only here, when somebody
// asks for it. The reference points into batch and holds only until the next move or read.
const Row& Table::Impl::currentRow() {
    if (!fresh() && !refreshCurrent()) {
        throw StoreError("The current record of " + layout.table + " no longer exists");
    }
    return batch[pos];
}

// ---- Table ------------------------------------------------------------------------------

Table::Table(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete type of Impl to delete it.
Table::~Table() = default;

const Layout& Table::layout() const {
    return impl_->layout;
}

const std::string& Table::currentIndex() const {
    return impl_->current->name;
}

void Table::createIndex(std::string_view name, bool unique,
                        const std::vector<std::string>& columnNames) {
    Impl& m = *impl_;
    if (!isIdentifier(name)) throw StoreError("Invalid index name: " + std::string(name));
    if (columnNames.empty()) throw StoreError("The index " + std::string(name) + " has no column");
    auto ix = std::make_unique<Index>();
    ix->name = std::string(name);
    ix->unique = unique;
    for (const auto& c : columnNames) {
        auto it = std::find_if(m.columns.begin(), m.columns.end(),
                               [&](const detail::Column& col) { return equalNoCase(col.name, c); });
        if (it == m.columns.end()) {
            throw StoreError("The table " + m.layout.table + " has no column " + c);
        }
        ix->columns.push_back(static_cast<int>(it - m.columns.begin()));
    }
    if (const Index* have = m.findIndex(name)) {
        if (have->unique == ix->unique && have->columns == ix->columns) return;
        throw DamagedFile(detail::damagedText(m.conn->path) + ": the index " + have->name + " of " +
                          m.layout.table + " is not as the program made it");
    }
    detail::endRead(*m.conn);
    detail::exec(m.conn->db, m.indexSql(*ix));
    m.indexes.push_back(std::move(ix));
    m.noteIndexedColumns();
    m.updates.clear();
}

void Table::setIndex(std::string_view name) {
    Impl& m = *impl_;
    Index* ix = m.findIndex(name);
    if (!ix) {
        throw StoreError("The table " + m.layout.table + " has no index " + std::string(name));
    }
    // Returning early keeps the window; setting rekey for the same index would cost a needless
    // read.
    if (ix == m.current) return;
    m.current = ix;
    // The current record stays current; its key along the new index is read when needed.
    if (m.onRow) m.rekey = true;
}

void Table::seek(Compare cmp, std::span<const Value> key) {
    Impl& m = *impl_;
    m.checkSeekKey(key.size());
    m.unsettled = false;
    Statement& s = m.seekStatement(*m.current, cmp, key.size());
    Use u(s);
    m.bindSeekKey(*u, key);
    size_t n = m.fetch(*u, kSeekLimit, false);
    m.nextLimit = 8;
    m.land(n, true);
}

void Table::seekKeyOf(std::span<const uint8_t> record) {
    Impl& m = *impl_;
    if (record.size() < static_cast<size_t>(m.layout.length)) {
        throw StoreError("A record of " + m.layout.table + " is " +
                         std::to_string(m.layout.length) + " bytes long");
    }
    std::vector<Value> key;
    for (int c : m.current->columns) {
        const auto& col = m.columns[static_cast<size_t>(c)];
        const uint8_t* p = record.data() + col.offset;
        if (col.type == FieldType::Int16) {
            key.emplace_back(static_cast<long long>(loadField<int16_t>(p)));
        } else if (col.type == FieldType::Double) {
            key.emplace_back(loadField<double>(p));
        } else {
            key.emplace_back(std::string(reinterpret_cast<const char*>(p), col.size));
        }
    }
    seek(Compare::Equal, key);
}

void Table::moveFirst() {
    impl_->unsettled = false;
    impl_->first();
}

void Table::moveLast() {
    Impl& m = *impl_;
    m.unsettled = false;
    Use u(m.moveStatement(*m.current, Impl::Move::Last));
    m.nextLimit = kEndLimit;
    m.land(m.fetch(*u, m.growLimit(), true), false);
}

// One step along the index, forward (moveNext) or backward (movePrevious): within the
// batch already read while nothing has changed, else by a keyset query from the current key.
// Off the records, a step from the far end comes back onto them: a step forward from bof()
// lands on the first record, a step backward from eof() on the last.
void Table::step(bool forward) {
    Impl& m = *impl_;
    m.settle();
    if (!m.onRow) {
        if (forward && m.atBof && !m.atEof) moveFirst();
        if (!forward && m.atEof && !m.atBof) moveLast();
        return;
    }
    if (m.rekey && !m.refreshCurrent()) return m.notFound(forward);
    if (m.fresh() && (forward ? m.pos + 1 < m.batchSize : m.pos > 0)) {
        if (forward) {
            ++m.pos;
        } else {
            --m.pos;
        }
        return;
    }
    Row from;
    from.rowid = m.batch[m.pos].rowid;
    from.key = m.batch[m.pos].key;
    Use u(m.moveStatement(*m.current, forward ? Impl::Move::After : Impl::Move::Before));
    m.bindKey(*u, from);
    m.land(m.fetch(*u, m.growLimit(), !forward, &from), forward);
}

void Table::moveNext() {
    step(true);
}

void Table::movePrevious() {
    step(false);
}

bool Table::eof() const {
    impl_->settle();
    return impl_->atEof;
}
bool Table::bof() const {
    impl_->settle();
    return impl_->atBof;
}

namespace {

// A sum of the bytes eight at a time, each word mixed in: enough to tell a caller's copy of
// a record from another record.
uint64_t checkSum(std::span<const uint8_t> bytes) {
    uint64_t h = bytes.size();
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

Bookmark Table::bookmark() const {
    Impl& m = *impl_;
    m.settle();
    if (!m.onRow) throw StoreError("No current record of " + m.layout.table + " to mark");
    Bookmark b(m.batch[m.pos].rowid);
    if (const std::vector<uint8_t>* bytes = m.knownBytes()) {
        b.known_ = true;
        b.writes_ = m.writes;
        b.generation_ = m.conn->generation;
        b.sum_ = checkSum(*bytes);
    }
    return b;
}

void Table::goTo(Bookmark place, std::span<const uint8_t> asTaken) {
    goTo(place);
    Impl& m = *impl_;
    const auto last = m.lastWritten.find(place.place_);
    const bool untouched = place.writes_ >= m.allWritten &&
                           (last == m.lastWritten.end() || last->second <= place.writes_);
    if (place.known_ && untouched && place.generation_ == m.conn->generation &&
        asTaken.size() == static_cast<size_t>(m.layout.length) && checkSum(asTaken) == place.sum_) {
        m.batch[0].bytes.assign(asTaken.begin(), asTaken.end());
        m.bytesGeneration = m.conn->generation;
    }
}

void Table::goTo(Bookmark place) {
    Impl& m = *impl_;
    m.unsettled = false;
    if (m.batch.empty()) m.batch.resize(1);
    m.batch[0].rowid = place.place_;
    m.batch[0].bytes.clear();  // not known: an update writes every field
    m.batchSize = 1;
    m.pos = 0;
    m.onRow = true;
    m.atEof = m.atBof = false;
    m.rekey = true;  // neither its bytes nor its key are read yet
}

void Table::retrieve(std::span<uint8_t> record) {
    Impl& m = *impl_;
    m.requireRow("retrieve");
    if (record.size() < static_cast<size_t>(m.layout.length)) {
        throw StoreError("A record of " + m.layout.table + " is " +
                         std::to_string(m.layout.length) + " bytes long");
    }
    const Row& row = m.currentRow();
    std::memcpy(record.data(), row.bytes.data(), row.bytes.size());
}

void Table::update(std::span<const uint8_t> record) {
    Impl& m = *impl_;
    m.requireRow("update");
    m.checkLength(record);
    const std::vector<uint8_t>* known = m.knownBytes();
    // A watch is told of the whole record as the file held it: read it when not known.
    std::vector<uint8_t> before;
    if (m.conn->watch) {
        before = known ? *known : m.currentRow().bytes;
        known = m.knownBytes();
    }
    const bool windowHeld = m.fresh();
    // Nothing to write when no field changed: the record stays current as it is.
    if (!m.markChanged(record, known)) return;
    sqlite3_int64 rowid = m.batch[m.pos].rowid;
    detail::endRead(*m.conn);
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(m.conn->db);
    {
        Use u(m.updateStatement(m.changed));
        m.bindColumns(*u, record, m.changed);
        sqlite3_bind_int64(*u, static_cast<int>(m.columns.size()) + 1, rowid);
        if (sqlite3_step(*u) != SQLITE_DONE) {
            detail::fail(m.conn->db, "Cannot update the record of " + m.layout.table);
        }
    }
    if (sqlite3_changes(m.conn->db) == 0) {
        throw StoreError("The current record of " + m.layout.table + " no longer exists");
    }
    m.wrote(rowid);
    // Only this row changed (no trigger touched another): it holds what was bound.
    const bool onlyThisRow = changesBefore + 1 == sqlite3_total_changes64(m.conn->db);
    m.placeUpdated(rowid, record, onlyThisRow, windowHeld);
    if (m.conn->watch) m.conn->watch(m.layout, before, m.batch[m.pos].bytes);
}

void Table::insert(std::span<const uint8_t> record) {
    Impl& m = *impl_;
    m.settle();  // where the open left it, as the table was then
    detail::endRead(*m.conn);
    Use u(m.insertStatement());
    m.bindRecord(*u, record);
    if (sqlite3_step(*u) != SQLITE_DONE) {
        detail::fail(m.conn->db, "Cannot add the record to " + m.layout.table);
    }
    m.seen(true);
    if (m.conn->watch) m.conn->watch(m.layout, {}, m.insertedBytes(record));
}

std::vector<uint8_t> Table::Impl::insertedBytes(std::span<const uint8_t> record) {
    if (readsBackAsWritten(record)) return {record.begin(), record.begin() + layout.length};
    Row row;
    if (!readByRowid(sqlite3_last_insert_rowid(conn->db), row)) {
        throw StoreError("Cannot read " + layout.table + ": the record just added is gone");
    }
    return std::move(row.bytes);
}

void Table::remove() {
    Impl& m = *impl_;
    m.requireRow("delete");
    std::vector<uint8_t> before;
    if (m.conn->watch) before = m.currentRow().bytes;
    bool wasFresh = m.fresh();
    if (m.rekey && !m.refreshCurrent()) {
        throw StoreError("The current record of " + m.layout.table + " no longer exists");
    }
    Row gone;
    gone.rowid = m.batch[m.pos].rowid;
    gone.key = m.batch[m.pos].key;
    detail::endRead(*m.conn);
    {
        Use u(m.deleteStatement());
        sqlite3_bind_int64(*u, 1, gone.rowid);
        if (sqlite3_step(*u) != SQLITE_DONE) {
            detail::fail(m.conn->db, "Cannot delete the record of " + m.layout.table);
        }
    }
    if (sqlite3_changes(m.conn->db) == 0) {
        throw StoreError("The current record of " + m.layout.table + " no longer exists");
    }
    m.wrote(gone.rowid);
    if (m.conn->watch) m.conn->watch(m.layout, before, {});
    if (wasFresh) {
        // Only this row changed: the rest of the window still holds.
        std::rotate(m.batch.begin() + m.pos, m.batch.begin() + m.pos + 1,
                    m.batch.begin() + m.batchSize);
        --m.batchSize;
        m.stamp = detail::stampOf(*m.conn);
        if (m.pos < m.batchSize) return;
    }
    Use u(m.moveStatement(*m.current, Impl::Move::After));
    m.bindKey(*u, gone);
    m.land(m.fetch(*u, m.growLimit(), false, &gone), true);
}

void Table::removeFrom(std::span<const Value> from) {
    Impl& m = *impl_;
    if (m.conn->watch) {  // one record at a time, each told to the watch
        seek(Compare::GreaterOrEqual, from);
        while (!eof()) remove();
        return;
    }
    m.checkSeekKey(from.size());
    m.unsettled = false;
    m.bytesGeneration = Impl::kNoGeneration;
    m.wroteAll();
    Statement& s = m.removeFromStatement(*m.current, from.size());
    detail::endRead(*m.conn);
    {
        Use u(s);
        m.bindSeekKey(*u, from);
        if (sqlite3_step(*u) != SQLITE_DONE) {
            detail::fail(m.conn->db, "Cannot delete the records of " + m.layout.table);
        }
    }
    m.setEmptyOrEnd(true);
}

void Table::setAll(std::span<const Assignment> values) {
    Impl& m = *impl_;
    std::string sets, differs;
    std::vector<std::pair<const detail::Column*, const Value*>> bound;
    for (const Assignment& a : values) {
        const auto field =
            std::find_if(m.layout.fields.begin(), m.layout.fields.end(),
                         [&](const Field& f) { return equalNoCase(f.name, a.field); });
        if (field == m.layout.fields.end())
            throw StoreError("The table " + m.layout.table + " has no field " + a.field);
        for (const auto& col : m.columns) {
            if (col.offset < field->offset || col.offset >= field->offset + field->size()) continue;
            const std::string c = quoted(col.name), p = "?" + std::to_string(bound.size() + 1);
            sets += (sets.empty() ? "" : ",") + c + "=" + p;
            differs += (differs.empty() ? "" : " OR ") + c + " IS NOT " + p +
                       (col.type == FieldType::Text ? " COLLATE BINARY" : "");
            bound.emplace_back(&col, &a.value);
        }
    }
    if (bound.empty()) return;
    const auto bindValues = [&](sqlite3_stmt* st) {
        for (std::size_t i = 0; i < bound.size(); ++i) {
            const int p = static_cast<int>(i) + 1;
            const auto& [col, v] = bound[i];
            if (auto* text = std::get_if<std::string>(v)) {
                bindPcText(st, p, text->data(),
                           std::min(text->size(), static_cast<size_t>(col->size)));
            } else if (auto* i64 = std::get_if<long long>(v)) {
                sqlite3_bind_int64(st, p, *i64);
            } else {
                sqlite3_bind_double(st, p, std::get<double>(*v));
            }
        }
    };
    Statement st(m.conn->db,
                 "UPDATE " + quoted(m.layout.table) + " SET " + sets + " WHERE " + differs);
    bindValues(st.get());
    m.settle();  // where the open left it, as the table was then
    // A watch is told of each record written: the records the update is to change, as
    // they are before it, are read first.
    std::vector<Row> before;
    if (m.conn->watch) {
        Statement changing(m.conn->db, "SELECT " + m.selectList + " FROM " +
                                           quoted(m.layout.table) + " WHERE " + differs);
        bindValues(changing.get());
        detail::beforeRead(*m.conn);
        Use u(changing);
        int rc;
        while ((rc = sqlite3_step(*u)) == SQLITE_ROW) m.readRow(*u, before.emplace_back());
        if (rc != SQLITE_DONE) detail::fail(m.conn->db, "Cannot read " + m.layout.table);
    }
    m.bytesGeneration = Impl::kNoGeneration;  // the rows read may no longer be what the file holds
    m.wroteAll();
    detail::endRead(*m.conn);
    {
        Use u(st);
        if (sqlite3_step(*u) != SQLITE_DONE) {
            detail::fail(m.conn->db, "Cannot update the records of " + m.layout.table);
        }
    }
    for (const Row& was : before) {
        Row now;
        if (!m.readByRowid(was.rowid, now)) {
            throw StoreError("Cannot read " + m.layout.table + ": a record just updated is gone");
        }
        m.conn->watch(m.layout, was.bytes, now.bytes);
    }
}

long long Table::count() {
    Impl& m = *impl_;
    detail::beforeRead(*m.conn);
    Use u(m.countStatement());
    if (sqlite3_step(*u) != SQLITE_ROW) detail::fail(m.conn->db, "Cannot count " + m.layout.table);
    return sqlite3_column_int64(*u, 0);
}

}  // namespace ludrix::store
