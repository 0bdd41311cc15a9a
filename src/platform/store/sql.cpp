/*
 * Wraps one prepared statement on a database's open connection: values are bound, step() moves row
 * by row, and the column readers apply to the row step() has just reached. Before stepping, it
 * consults the read state that the connection shares with the record tables, so reads can join an
 * open read transaction and writes end it.
 */
#include "platform/store/sql.h"

#include "platform/store/store_impl.h"

namespace ludrix::store {

namespace {

sqlite3* openHandle(Database& db) {
    sqlite3* h = detail::connectionOf(db).db;
    if (!h) throw StoreError("The database " + db.path() + " is closed");
    return h;
}

}  // namespace

Sql::Sql(Database& db, std::string_view sql) : db_(db) {
    sqlite3* h = openHandle(db);
    if (sqlite3_prepare_v2(h, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        stmt_ = nullptr;
        // SQLITE_ERROR is SQLite's generic code, given for a missing table or column, so it is
        // told apart from failures such as a locked file.
        if (sqlite3_errcode(h) == SQLITE_ERROR) {
            throw DamagedFile(detail::damagedText(db.path()) +
                              ": its tables are not as the program made them");
        }
        detail::fail(h, "Cannot read the tables");
    }
}

Sql::~Sql() {
    sqlite3_finalize(stmt_);
}

Sql& Sql::bind(int param, long long value) {
    sqlite3_bind_int64(stmt_, param, value);
    return *this;
}

Sql& Sql::bind(int param, double value) {
    sqlite3_bind_double(stmt_, param, value);
    return *this;
}

Sql& Sql::bind(int param, std::string_view utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before the
    // statement runs.
    sqlite3_bind_text(stmt_, param, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

Sql& Sql::bindNull(int param) {
    sqlite3_bind_null(stmt_, param);
    return *this;
}

bool Sql::step() {
    detail::Connection& c = detail::connectionOf(db_);
    if (sqlite3_stmt_readonly(stmt_)) {
        detail::beforeRead(c);
    } else {
        detail::endRead(c);
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // Reset even on failure, since a statement left active would hold its transaction open.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE) detail::fail(c.db, "Cannot work on the tables");
    return false;
}

void Sql::run() {
    while (step()) {
    }
}

void Sql::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Sql::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

long long Sql::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Sql::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string Sql::text(int column) const {
    // Text is fetched before its byte count, so the count is that of the UTF-8 form; NULL gives an
    // empty string, which only isNull() tells apart.
    const auto* p = sqlite3_column_text(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

void Sql::execute(Database& db, std::string_view sql) {
    sqlite3* h = openHandle(db);
    detail::endRead(detail::connectionOf(db));
    detail::exec(h, std::string(sql));
}

}  // namespace ludrix::store
