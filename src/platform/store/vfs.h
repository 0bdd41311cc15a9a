// SQLite's own file operations on the program's file system (common/file_system.h): an
// SQLite VFS whose files are opened, read, written, synced, locked and removed through
// fileSystem(), so that a test's file system reaches the database and its journal too.
// Only what a rollback journal needs is there: no shared memory, so no WAL.
#pragma once

namespace ludrix::store::detail {

// The name to open a database with (sqlite3_open_v2's zVfs); registered on first use.
const char* vfsName();

}  // namespace ludrix::store::detail
