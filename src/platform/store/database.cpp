#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "common/file_system.h"
#include "common/files.h"
#include "platform/store/store_impl.h"
#include "platform/store/vfs.h"

namespace ludrix::store {

namespace detail {

namespace {

// The file as the user knows it: its name, without the folder the program runs in.
std::string fileNameOf(sqlite3* db) {
    const char* path = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!path || !*path) return "the league file";
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::string damagedText(const std::string& path) {
    return "The league file " + std::filesystem::path(path).filename().string() + " is damaged";
}

void fail(sqlite3* db, std::string_view what) {
    int code = sqlite3_extended_errcode(db);
    std::string file = fileNameOf(db);
    const std::string notSaved = ". The change was not saved";
    switch (code & 0xFF) {
        case SQLITE_CONSTRAINT:
            if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
                throw DuplicateKey(std::string(what) + ": another record has the same key");
            }
            throw BadValue(std::string(what) + ": a value does not fit its field");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            throw DamagedFile(damagedText(file) + notSaved);
        case SQLITE_FULL:
            throw StoreError("The disk is full: " + file + " could not be written" + notSaved);
        case SQLITE_READONLY:
            if (code == SQLITE_READONLY_DBMOVED) {
                throw StoreError("The league file " + file +
                                 " was replaced from outside the program" + notSaved +
                                 "; please end the program and start it again");
            }
            throw StoreError("The league file " + file + " cannot be written" + notSaved);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw StoreError("The league file " + file + " is in use by another program" +
                             notSaved);
        case SQLITE_NOMEM:
            throw StoreError("There is not enough memory to work on " + file + notSaved);
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            throw StoreError("The league file " + file +
                             " could not be read or written (a fault of the disk)" + notSaved);
        default:
            throw StoreError(std::string(what) + " in " + file + notSaved);
    }
}

Statement::Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
        // Our own statements fail to prepare only on tables that are not as we made them.
        if (sqlite3_errcode(db) == SQLITE_ERROR) {
            throw DamagedFile(damagedText(fileNameOf(db)) +
                              ": its tables are not as the program made them");
        }
        fail(db, "Cannot read the tables");
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& shared(Connection& c, std::string_view sql) {
    auto it = c.shared.find(sql);
    if (it == c.shared.end())
        it = c.shared.emplace(std::string(sql), std::make_unique<Statement>(c.db, std::string(sql)))
                 .first;
    return *it->second;
}

void settleJournal(sqlite3* db) {
    sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
}

void exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(db, "Cannot work on the tables");
    }
}

}  // namespace detail

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[16] = "SQLite format 3";  // with its terminating NUL: 16 bytes
// SQLite's name for a database in memory only, with no file of its own.
constexpr std::string_view kInMemory = ":memory:";

struct Header {
    std::string bytes;  // the first 100 bytes; none when the file is empty
    bool wal = false;   // the file is in WAL mode (its format's read and write versions 2)
};

// Looks at the file's first bytes without opening it as a database, so that a foreign
// file is never written (not even by the rollback of a journal beside it).
Header checkHeader(const std::string& path) {
    std::string bytes = files::readPrefix(path, 100);
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.empty()) return {};
    if (bytes.size() < 100 || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        throw NotLeagueFile(path + " is not a database file");
    }
    int32_t id = static_cast<int32_t>((uint32_t{header[68]} << 24) | (uint32_t{header[69]} << 16) |
                                      (uint32_t{header[70]} << 8) | uint32_t{header[71]});
    if (id != Database::kApplicationId) {
        throw NotLeagueFile(path + " is not a Ludrix league database");
    }
    const bool wal = header[18] == 2 || header[19] == 2;
    return {.bytes = std::move(bytes), .wal = wal};
}

// ---- the file as this program last closed it -----------------------------------------------
//
// Closing the file records, beside it, what it then looked like: SQLite's change counter
// (header bytes 24 to 27, raised by every commit of any program), its length, time of last
// change and inode. An open that finds the file as recorded knows that no other program
// has changed it since and needs no check of its pages; any difference, a journal left
// beside it or no record at all makes the open check the whole file (quick_check).

// The record of the file's state, or an empty text when it cannot be had.
std::string fileState(const std::string& path, std::string_view header) {
    struct stat st;
    if (header.size() < 28 || fileSystem().status(path.c_str(), st, true) != 0) return {};
    const auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(header[i])); };
    const uint32_t counter = byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
    return "ludrix closed " + std::to_string(counter) + " " + std::to_string(st.st_size) + " " +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
           std::to_string(st.st_ino) + "\n";
}

bool asLastClosed(const std::string& path, std::string_view header) {
    const std::string now = fileState(path, header);
    try {
        if (now.empty() || files::exists(path + "-journal") ||
            !files::exists(Database::closedStateName(path)))
            return false;
        return files::readPrefix(Database::closedStateName(path), 200) == now;
    } catch (const FileError&) {
        return false;
    }
}

void recordClosedState(const std::string& path) {
    try {
        const std::string header = files::readPrefix(path, 100);
        const std::string state = fileState(path, header);
        if (state.empty()) return;
        // Not synced: a record lost with the machine only makes the next open check.
        files::writeUnsynced(Database::closedStateName(path), state);
    } catch (const FileError&) {
        // Without the record the next open checks the whole file: nothing is lost.
    }
}

// Every later write needs the folder (for the journal) and the file; say so now, in
// words naming the file, rather than at the first change.
void checkWritable(const std::string& path, bool exists) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (fileSystem().access(folder.c_str(), W_OK | X_OK) != 0) {
        throw StoreError("Cannot write " + path + ": the folder " +
                         fs::absolute(folder).lexically_normal().string() + " does not allow it (" +
                         std::strerror(errno) + ")");
    }
    if (exists && fileSystem().access(path.c_str(), R_OK | W_OK) != 0) {
        throw StoreError("Cannot write " + path + ": " + std::strerror(errno));
    }
}

// The integers of the query's one row.
template <std::size_t N>
std::array<long long, N> integers(sqlite3* db, const char* sql, const std::string& path) {
    detail::Statement s(db, sql);
    detail::Use u(s);
    if (sqlite3_step(*u) != SQLITE_ROW) {
        if (sqlite3_extended_errcode(db) == SQLITE_NOTADB) {
            throw NotLeagueFile(path + " is not a database file");
        }
        detail::fail(db, "Cannot read " + path);
    }
    std::array<long long, N> values{};
    for (std::size_t i = 0; i < N; ++i) values[i] = sqlite3_column_int64(*u, static_cast<int>(i));
    return values;
}

long long singleInteger(sqlite3* db, const char* sql, const std::string& path) {
    return integers<1>(db, sql, path)[0];
}

// The check tells a page the disk failed to give ("Page 2: unable to get the page. error
// code=266", an I/O error) as it tells a damaged one: that file is not damaged.
bool unreadable(const char* report) {
    const char* code = std::strstr(report, "error code=");
    return code && (std::atoi(code + std::strlen("error code=")) & 0xFF) == SQLITE_IOERR;
}

// SQLite's own check of the file's structure: a damaged file is found here rather than by
// a walk that goes wrong later.
void checkIntegrity(sqlite3* db, const std::string& path) {
    detail::Statement s(db, "PRAGMA quick_check(1)");
    detail::Use u(s);
    int rc = sqlite3_step(*u);
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(*u, 0));
        if (text && std::strcmp(text, "ok") == 0) return;
        if (text && unreadable(text)) {
            throw StoreError("The league file " + path +
                             " could not be read (a fault of the disk)");
        }
        throw DamagedFile(detail::damagedText(path) + ": its pages are not consistent");
    }
    detail::fail(db, "Cannot check " + path);
}

}  // namespace

struct Database::Impl {
    detail::Connection conn;
    bool created = false;
    bool wholeChecked = false;  // quick_check found the file sound in this open
    long long dataVersion = 0;  // PRAGMA data_version after the open's checks
    std::map<int, std::unique_ptr<Table>> tables;
    std::vector<std::string> unfit;

    sqlite3* db() const {
        if (!conn.db) throw StoreError("The database " + conn.path + " is closed");
        return conn.db;
    }
};

Database::Database(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->conn.path = path;
    struct stat st;
    const bool exists = fileSystem().status(path.c_str(), st, true) == 0;
    Header header;
    try {
        // Only regular files: SQLite's open of a FIFO would wait for ever for its writer.
        files::checkReadable(path);
        files::checkReadable(path + "-journal");
        if (exists) header = checkHeader(path);
    } catch (const FileError& e) {
        throw StoreError(e.what());
    }
    const bool wal = header.wal;
    // A file in WAL mode was last written by another program, whose commits need not show
    // in the file itself: it is checked.
    const bool asClosed = !header.bytes.empty() && !wal && asLastClosed(path, header.bytes);
    checkWritable(path, exists);

    sqlite3* db = nullptr;
    // One thread uses a connection: SQLite need not lock its mutex at every call.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (exists ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db, flags, detail::vfsName()) != SQLITE_OK) {
        int code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
        sqlite3_close(db);
        throw StoreError("Cannot open " + path +
                         (code == SQLITE_NOMEM ? ": there is not enough memory"
                                               : ": the file cannot be read or written"));
    }
    impl_->conn.db = db;
    try {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_rollback_hook(
            db, [](void* c) { ++static_cast<detail::Connection*>(c)->generation; }, &impl_->conn);
        // A file another tool left in WAL mode is read without the shared memory WAL needs
        // between programs (the program's VFS has none), under an exclusive lock, until it
        // is a rollback journal's again. Before any statement that reads the file.
        if (wal) detail::exec(db, "PRAGMA locking_mode=EXCLUSIVE");
        detail::exec(db, "PRAGMA synchronous=FULL");
        // A league at its limits (tens of thousands of records) stays in memory while a
        // report or a processing run walks it: 32 MB of page cache.
        detail::exec(db, "PRAGMA cache_size=-32768");
        // What the open needs to know of the file, in one read of it.
        const auto [tables, pages, id, version] = integers<4>(
            db,
            "SELECT (SELECT count(*) FROM sqlite_master), (SELECT * FROM pragma_page_count), "
            "(SELECT * FROM pragma_application_id), (SELECT * FROM pragma_data_version)",
            path);
        impl_->dataVersion = version;
        if (pages == 0) {
            detail::exec(db, "PRAGMA application_id=" + std::to_string(kApplicationId));
            impl_->created = true;
            impl_->dataVersion = singleInteger(db, "PRAGMA data_version", path);
        } else if (id != kApplicationId) {
            throw NotLeagueFile(path + " is not a Ludrix league database");
        } else {
            // Our file without a table: its creation never completed.
            impl_->created = tables == 0;
            if (!asClosed) checkWhole();
        }
        // A rollback journal, synced in full at every commit: a run that is killed leaves
        // the old or the new state, and the league stays one file between runs. Set only
        // now, as it may rewrite the file: a damaged file is left as it was.
        detail::exec(db, "PRAGMA journal_mode=DELETE");
        if (wal) detail::exec(db, "PRAGMA locking_mode=NORMAL");
    } catch (...) {
        sqlite3_close_v2(db);
        impl_->conn.db = nullptr;
        throw;
    }
}

Database::~Database() {
    close();
}

const std::vector<std::string>& Database::unfitValues() const {
    return impl_->unfit;
}

bool Database::created() const {
    return impl_->created;
}

void Database::checkWhole() {
    if (impl_->wholeChecked) return;
    checkIntegrity(impl_->db(), impl_->conn.path);
    impl_->wholeChecked = true;
}

std::string Database::closedStateName(const std::string& path) {
    return path + "-closed";
}

bool Database::wholeChecked() const {
    return impl_->wholeChecked;
}

bool Database::needsUpgrade() const {
    for (const auto& [number, table] : impl_->tables) {
        if (table->impl_->olderForm) return true;
    }
    return false;
}

void Database::upgrade(const std::function<void()>& withIt) {
    if (impl_->conn.transactionDepth > 0) {
        throw StoreError("The tables of " + impl_->conn.path +
                         " are brought up to date in a transaction of their own");
    }
    std::vector<Table::Impl*> older;
    for (auto& [number, table] : impl_->tables) {
        if (table->impl_->olderForm) older.push_back(table->impl_.get());
    }
    try {
        Transaction tx(*this);
        for (Table::Impl* table : older) table->upgrade();
        if (withIt) withIt();
        tx.commit();
    } catch (...) {
        for (Table::Impl* table : older) table->takeForm(true);  // as the file holds them
        throw;
    }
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
    if (impl->olderForm) impl->checkValues(impl_->unfit);
    impl->current = &impl->rowidOrder;
    impl->unsettled = true;  // on its first record, read when it is first asked for
    std::unique_ptr<Table> table(new Table(std::move(impl)));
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
    impl_->conn.shared.clear();
    if (impl_->conn.db) {
        sqlite3* db = impl_->conn.db;
        // Another program that wrote to the file while it was open leaves it to be checked
        // at the next open: its state is not recorded.
        long long version = -1;
        try {
            detail::endRead(impl_->conn);
            detail::settleJournal(db);
            version = singleInteger(db, "PRAGMA data_version", impl_->conn.path);
        } catch (const StoreError&) {
        }
        // An open transaction is rolled back by the close.
        sqlite3_close_v2(db);
        impl_->conn.db = nullptr;
        // A file in memory only leaves nothing beside it.
        if (version == impl_->dataVersion && impl_->conn.path != kInMemory) {
            recordClosedState(impl_->conn.path);
        }
    }
    impl_->conn.readOpen = false;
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
    detail::endRead(c);  // a write never becomes part of a read transaction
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
        if (sqlite3_get_autocommit(h)) {  // SQLite gave the transaction up: nothing to undo
            done_ = true;
            --c.transactionDepth;
            ++c.generation;
            // Why it gave up (the disk is full, a fault of the disk), when it says.
            if (sqlite3_errcode(h) != SQLITE_OK) detail::fail(h, "Cannot save the changes");
            throw StoreError("Cannot save the changes to " + c.path +
                             ": they were given up and nothing was changed");
        }
        detail::fail(h, "Cannot save the changes");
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
            detail::settleJournal(c.db);
        } else {
            sqlite3_exec(c.db, ("ROLLBACK TO " + savepoint_).c_str(), nullptr, nullptr, nullptr);
            sqlite3_exec(c.db, ("RELEASE " + savepoint_).c_str(), nullptr, nullptr, nullptr);
        }
    }
    ++c.generation;
    --c.transactionDepth;
}

// ---- ReadTransaction ----------------------------------------------------------------------

ReadTransaction::ReadTransaction(detail::Connection& c) : conn_(c) {
    ++conn_.readScopes;
}

ReadTransaction::ReadTransaction(Database& db) : ReadTransaction(db.impl_->conn) {}

ReadTransaction::~ReadTransaction() {
    if (--conn_.readScopes == 0) detail::endRead(conn_);
}

void Database::endRead() {
    detail::endRead(impl_->conn);
}

void Database::watchChanges(ChangeWatch watch) {
    impl_->conn.watch = std::move(watch);
}

bool Database::changesWatched() const {
    return static_cast<bool>(impl_->conn.watch);
}

// ---- Query --------------------------------------------------------------------------------

Query::Query(Database& db, const std::string& sql)
    : db_(db), statement_(std::make_unique<detail::Statement>(db.impl_->db(), sql)) {}

Query::~Query() = default;

Query& Query::bind(int parameter, long long value) {
    sqlite3_bind_int64(statement_->get(), parameter, value);
    return *this;
}

Query& Query::bind(int parameter, std::string_view utf8) {
    sqlite3_bind_text(statement_->get(), parameter, utf8.data(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Query& Query::bindReal(int parameter, double value) {
    sqlite3_bind_double(statement_->get(), parameter, value);
    return *this;
}

Query& Query::bindNull(int parameter) {
    sqlite3_bind_null(statement_->get(), parameter);
    return *this;
}

Query& Query::bindBytes(int parameter, std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        sqlite3_bind_null(statement_->get(), parameter);
    } else {
        sqlite3_bind_blob(statement_->get(), parameter, bytes.data(),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

bool Query::next() {
    sqlite3_stmt* st = statement_->get();
    detail::Connection& c = db_.impl_->conn;
    // A write never becomes part of a read transaction; a read shares the one in scope.
    if (sqlite3_stmt_readonly(st)) {
        detail::beforeRead(c);
    } else if (!sqlite3_stmt_busy(st)) {
        detail::endRead(c);
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return true;
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) detail::fail(c.db, "Cannot work on the tables");
    return false;
}

void Query::run() {
    while (next()) {
    }
}

long long Query::integer(int column) const {
    return sqlite3_column_int64(statement_->get(), column);
}

double Query::real(int column) const {
    return sqlite3_column_double(statement_->get(), column);
}

std::string Query::text(int column) const {
    const auto* p = sqlite3_column_text(statement_->get(), column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(statement_->get(), column)))
             : std::string();
}

std::vector<uint8_t> Query::bytes(int column) const {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(statement_->get(), column));
    return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(statement_->get(), column))
             : std::vector<uint8_t>();
}

bool Query::isNull(int column) const {
    return sqlite3_column_type(statement_->get(), column) == SQLITE_NULL;
}

}  // namespace ludrix::store
