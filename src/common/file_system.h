// The file system seam: every file operation of the program (the files:: helpers, the
// report writer, the league lock, and SQLite's own through the store's VFS) is a call on
// one FileSystem. The real one passes each call to POSIX; a test puts in one that fails
// the n-th operation, reports a full disk or cuts a write short, so that every write path
// is tested failing at each of its steps in turn.
//
// The calls are POSIX calls and keep their contracts: -1 (nullptr for none) and errno on
// failure. Descriptors are the system's own, so code above the seam may hand them to
// anything that takes one.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace ludrix {

// The kinds of operation, as a test counts and fails them. Closing and looking at a
// file's status are not among them: they change nothing and a program has no other way
// on when they fail.
enum class FileOp { Open, Read, Write, Sync, Rename, Remove, List, Lock };

const char* fileOpName(FileOp op);  // "open", "read", ...

enum class FileType { Regular, Folder, Other };

struct FolderEntry {
    std::string name;
    FileType type;  // of what the name leads to (a link is followed)
};

enum class LockKind { Unlock, Shared, Exclusive };

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int open(const char* path, int flags, mode_t mode) = 0;  // Open
    virtual int makeFolder(const char* path, mode_t mode) = 0;       // Open
    // Whether the file or folder may be opened as asked (R_OK, W_OK, X_OK): access(2).
    virtual int access(const char* path, int mode) = 0;  // Open
    virtual int close(int fd) = 0;
    // At `at` (pread / pwrite); at -1, at the file's position (read / write, which an
    // O_APPEND file needs). A write may write fewer bytes than asked.
    virtual ssize_t read(int fd, void* into, size_t n, off_t at) = 0;          // Read
    virtual ssize_t write(int fd, const void* bytes, size_t n, off_t at) = 0;  // Write
    virtual int truncate(int fd, off_t length) = 0;                            // Write
    virtual int sync(int fd) = 0;                                              // Sync
    // Every file of the file system that holds fd, flushed at once (syncfs): cheaper than
    // a sync of each when many files were written.
    virtual int syncFileSystem(int fd) = 0;  // Sync
    virtual int status(int fd, struct stat& st) = 0;
    // follow false: of a link itself (lstat).
    virtual int status(const char* path, struct stat& st, bool follow) = 0;
    virtual int setMode(int fd, mode_t mode) = 0;  // the permissions a replacement keeps
    virtual int rename(const char* from, const char* to) = 0;  // Rename
    virtual int remove(const char* path) = 0;                  // Remove (not a folder)
    // Every entry of the folder but "." and "..", in the folder's own order.
    virtual int list(const char* folder, std::vector<FolderEntry>& entries) = 0;  // List

    // The one-program lock: an exclusive lock on the whole file or folder, never waited
    // for (-1 and EWOULDBLOCK while another open file holds it), held until fd closes.
    virtual int lockWhole(int fd) = 0;  // Lock
    // Byte-range locks held by the open file (not by the process, so that two opens of
    // one file in one program exclude each other as two programs do), never waited for:
    // -1 and EAGAIN while another open file holds a conflicting lock. They conflict with
    // the classic locks of other programs (SQLite's own unix files among them).
    virtual int lockRange(int fd, LockKind kind, off_t start, off_t length) = 0;  // Lock
    // 1 when another open file holds a lock on the range that conflicts with `kind`, 0
    // when none does, -1 and errno on failure.
    virtual int testRange(int fd, LockKind kind, off_t start, off_t length) = 0;  // Lock
};

// The program's file system, over POSIX.
FileSystem& posixFileSystem();

// The file system in use: the POSIX one unless a test put in another. One process-wide
// pointer (and no more) because SQLite reaches its files through the store's VFS, which
// SQLite calls without any context of the program's: a file system handed down to each
// caller could not reach it.
FileSystem& fileSystem();

// Puts another file system in use while it lives (a test's), then the one before back.
class UseFileSystem {
public:
    explicit UseFileSystem(FileSystem& fs);
    ~UseFileSystem();
    UseFileSystem(const UseFileSystem&) = delete;
    UseFileSystem& operator=(const UseFileSystem&) = delete;

private:
    FileSystem* previous_;
};

}  // namespace ludrix
