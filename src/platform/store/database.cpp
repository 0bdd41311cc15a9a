#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/store/store_impl.h"

namespace ludrix::store {

namespace detail {

void fail(sqlite3* db, std::string_view what) {
    int code = sqlite3_extended_errcode(db);
    std::string message = std::string(what) + ": " + sqlite3_errmsg(db);
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        throw DuplicateKey(message);
    }
    throw StoreError(message);
}

Statement::Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
        fail(db, "Cannot prepare \"" + sql + "\"");
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(db, "\"" + sql + "\" failed");
    }
}

}  // namespace detail

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[16] = "SQLite format 3";  // with its terminating NUL: 16 bytes

// Looks at the file's first bytes without opening it as a database, so that a foreign
// file is never written (not even by the rollback of a journal beside it).
// Returns true when the file is empty.
bool checkHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw StoreError("Cannot read " + path + ": " + std::strerror(errno));
    unsigned char header[100];
    in.read(reinterpret_cast<char*>(header), sizeof header);
    std::streamsize n = in.gcount();
    if (n == 0) return true;
    if (n < static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        throw NotLeagueFile(path + " is not a database file");
    }
    int32_t id = static_cast<int32_t>((uint32_t{header[68]} << 24) | (uint32_t{header[69]} << 16) |
                                      (uint32_t{header[70]} << 8) | uint32_t{header[71]});
    if (id != Database::kApplicationId) {
        throw NotLeagueFile(path + " is not a Ludrix league database");
    }
    return false;
}

// Every later write needs the folder (for the journal) and the file; say so now, in
// words naming the file, rather than at the first change.
void checkWritable(const std::string& path, bool exists) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        throw StoreError("Cannot write " + path + ": the folder " +
                         fs::absolute(folder).lexically_normal().string() + " does not allow it (" +
                         std::strerror(errno) + ")");
    }
    if (exists && access(path.c_str(), R_OK | W_OK) != 0) {
        throw StoreError("Cannot write " + path + ": " + std::strerror(errno));
    }
}

long long singleInteger(sqlite3* db, const char* sql, const std::string& path) {
    detail::Statement s(db, sql);
    detail::Use u(s);
    if (sqlite3_step(*u) != SQLITE_ROW) {
        if (sqlite3_extended_errcode(db) == SQLITE_NOTADB) {
            throw NotLeagueFile(path + " is not a database file");
        }
        detail::fail(db, "Cannot read " + path);
    }
    return sqlite3_column_int64(*u, 0);
}

}  // namespace

struct Database::Impl {
    detail::Connection conn;
    bool created = false;
    std::map<int, std::unique_ptr<Table>> tables;

    sqlite3* db() const {
        if (!conn.db) throw StoreError("The database " + conn.path + " is closed");
        return conn.db;
    }
};

Database::Database(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->conn.path = path;
    std::error_code ec;
    auto status = fs::status(path, ec);
    bool exists = fs::exists(status);
    if (exists && fs::is_directory(status)) {
        throw StoreError(path + " is a folder, not a database file");
    }
    if (exists) checkHeader(path);
    checkWritable(path, exists);

    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("Cannot open " + path + ": " + message);
    }
    impl_->conn.db = db;
    try {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_rollback_hook(
            db, [](void* c) { ++static_cast<detail::Connection*>(c)->generation; }, &impl_->conn);
        // A rollback journal, synced in full at every commit: a run that is killed leaves
        // the old or the new state, and the league stays one file between runs.
        detail::exec(db, "PRAGMA synchronous=FULL");
        detail::exec(db, "PRAGMA journal_mode=DELETE");
        // A league at its limits (tens of thousands of records) stays in memory while a
        // report or a processing run walks it: 32 MB of page cache.
        detail::exec(db, "PRAGMA cache_size=-32768");
        long long tables = singleInteger(db, "SELECT count(*) FROM sqlite_master", path);
        if (singleInteger(db, "PRAGMA page_count", path) == 0) {
            detail::exec(db, "PRAGMA application_id=" + std::to_string(kApplicationId));
            impl_->created = true;
        } else if (singleInteger(db, "PRAGMA application_id", path) != kApplicationId) {
            throw NotLeagueFile(path + " is not a Ludrix league database");
        } else {
            // Our file without a table: its creation never completed.
            impl_->created = tables == 0;
        }
    } catch (...) {
        sqlite3_close_v2(db);
        impl_->conn.db = nullptr;
        throw;
    }
}

Database::~Database() {
    close();
}

bool Database::created() const {
    return impl_->created;
}

Table& Database::openTable(int fileNumber, const Layout& layout) {
    auto& tables = impl_->tables;
    impl_->db();
    if (auto it = tables.find(fileNumber); it != tables.end()) {
        if (it->second->layout().table == layout.table) return *it->second;
        throw StoreError("File number " + std::to_string(fileNumber) + " is already open on " +
                         it->second->layout().table);
    }
    auto impl = std::make_unique<Table::Impl>(&impl_->conn, layout);
    impl->openOrCreateTable();
    impl->loadIndexes();
    impl->current = &impl->rowidOrder;
    std::unique_ptr<Table> table(new Table(std::move(impl)));
    table->moveFirst();
    return *(tables[fileNumber] = std::move(table));
}

Table& Database::table(int fileNumber) {
    auto it = impl_->tables.find(fileNumber);
    if (it == impl_->tables.end()) {
        throw StoreError("No table is open on file number " + std::to_string(fileNumber));
    }
    return *it->second;
}

bool Database::isOpen(int fileNumber) const {
    return impl_->tables.count(fileNumber) != 0;
}

void Database::closeTable(int fileNumber) {
    impl_->tables.erase(fileNumber);
}

void Database::close() {
    impl_->tables.clear();
    if (impl_->conn.db) {
        // An open transaction is rolled back by the close.
        sqlite3_close_v2(impl_->conn.db);
        impl_->conn.db = nullptr;
    }
}

sqlite3* Database::handle() {
    return impl_->conn.db;
}

const std::string& Database::path() const {
    return impl_->conn.path;
}

// ---- Transaction --------------------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db) {
    detail::Connection& c = db_.impl_->conn;
    sqlite3* h = db_.impl_->db();
    if (sqlite3_get_autocommit(h)) {
        detail::exec(h, "BEGIN IMMEDIATE");
    } else {
        savepoint_ = "ludrix_" + std::to_string(c.transactionDepth + 1);
        detail::exec(h, "SAVEPOINT " + savepoint_);
    }
    ++c.transactionDepth;
}

void Transaction::commit() {
    if (done_) throw StoreError("The transaction has already ended");
    detail::Connection& c = db_.impl_->conn;
    sqlite3* h = db_.impl_->db();
    if (!savepoint_.empty()) {
        detail::exec(h, "RELEASE " + savepoint_);
    } else if (sqlite3_get_autocommit(h) ||
               sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string message =
            sqlite3_get_autocommit(h) ? "the changes were rolled back" : sqlite3_errmsg(h);
        if (sqlite3_get_autocommit(h)) {  // SQLite gave the transaction up: nothing to undo
            done_ = true;
            --c.transactionDepth;
            ++c.generation;
        }
        throw StoreError("Cannot save the changes to " + c.path + ": " + message);
    }
    done_ = true;
    --c.transactionDepth;
}

Transaction::~Transaction() {
    if (done_) return;
    detail::Connection& c = db_.impl_->conn;
    if (c.db) {
        if (savepoint_.empty()) {
            if (!sqlite3_get_autocommit(c.db)) {
                sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        } else {
            sqlite3_exec(c.db, ("ROLLBACK TO " + savepoint_).c_str(), nullptr, nullptr, nullptr);
            sqlite3_exec(c.db, ("RELEASE " + savepoint_).c_str(), nullptr, nullptr, nullptr);
        }
    }
    ++c.generation;
    --c.transactionDepth;
}

}  // namespace ludrix::store
