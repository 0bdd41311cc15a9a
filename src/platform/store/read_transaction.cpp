#include <sqlite3.h>

#include "platform/store/store_impl.h"

namespace ludrix::store {

namespace detail {

void beforeRead(Connection& c) {
    if (c.readScopes == 0 || c.readOpen || !c.db || !sqlite3_get_autocommit(c.db)) return;
    // Deferred: the shared lock is taken by the first read and held until the end.
    exec(c.db, "BEGIN DEFERRED");
    c.readOpen = true;
}

void endRead(Connection& c) {
    if (!c.readOpen) return;
    c.readOpen = false;
    // Only reads happened in it, so the end cannot lose anything; should SQLite refuse
    // the commit, a rollback ends it all the same.
    if (c.db && !sqlite3_get_autocommit(c.db) &&
        sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

}  // namespace detail

ReadTransaction::ReadTransaction(Table& table) : ReadTransaction(*table.impl_->conn) {}

}  // namespace ludrix::store
