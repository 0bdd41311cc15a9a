#include "platform/store/vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/file_system.h"

namespace ludrix::store::detail {

namespace {

constexpr const char* kName = "ludrix";

// The bytes SQLite's own unix files lock, so that a program using those (the sqlite3
// tool) and this one keep each other out as two SQLite programs do.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

FileSystem& sys() {
    return fileSystem();
}

// One open file. SQLite gives the memory (szOsFile bytes); the object is built in it by
// xOpen and ended by xClose.
struct File {
    sqlite3_file base;  // first, as SQLite sees it
    int fd = -1;
    int lock = SQLITE_LOCK_NONE;
    std::string path;
    bool deleteOnClose = false;
    bool syncFolder = false;  // a new journal: its folder is synced with it, once
};

File& fileOf(sqlite3_file* f) {
    return *reinterpret_cast<File*>(f);
}

sqlite3_vfs& unixVfs() {
    static sqlite3_vfs* const vfs = sqlite3_vfs_find("unix");
    return *vfs;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// 0, or the error number when the folder could not be synced.
int syncFolder(const std::string& path) {
    const int dir =
        sys().open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC, 0);
    if (dir < 0) return errno;
    const int error = sys().sync(dir) == 0 ? 0 : errno;
    sys().close(dir);
    return error;
}

// A journal gets the permissions of its database, as SQLite's own files do.
mode_t modeFor(const std::string& path, int flags) {
    constexpr mode_t kDefault = 0644;
    if (!(flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL))) return kDefault;
    const auto dash = path.rfind('-');
    struct stat st;
    if (dash == std::string::npos || sys().status(path.substr(0, dash).c_str(), st, true) != 0) {
        return kDefault;
    }
    return st.st_mode & 0777;
}

// A file SQLite asks for without a name (a large sort's, a statement journal's): in the
// temporary folder, removed as soon as it is open.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/ludrix-" +
           std::to_string(getpid()) + "-" + std::to_string(++counter);
}

// ---- file methods -------------------------------------------------------------------------

int xClose(sqlite3_file* f) {
    File& file = fileOf(f);
    sys().close(file.fd);  // the file's locks go with it
    if (file.deleteOnClose) sys().remove(file.path.c_str());
    file.~File();
    return SQLITE_OK;
}

int xRead(sqlite3_file* f, void* into, int amount, sqlite3_int64 offset) {
    File& file = fileOf(f);
    auto* out = static_cast<char*>(into);
    int got = 0;
    while (got < amount) {
        const ssize_t n = sys().read(file.fd, out + got, static_cast<size_t>(amount - got),
                                     static_cast<off_t>(offset + got));
        if (n < 0) return SQLITE_IOERR_READ;
        if (n == 0) break;
        got += static_cast<int>(n);
    }
    if (got == amount) return SQLITE_OK;
    std::memset(out + got, 0, static_cast<size_t>(amount - got));  // as SQLite requires
    return SQLITE_IOERR_SHORT_READ;
}

int xWrite(sqlite3_file* f, const void* bytes, int amount, sqlite3_int64 offset) {
    File& file = fileOf(f);
    const auto* in = static_cast<const char*>(bytes);
    int put = 0;
    while (put < amount) {
        const ssize_t n = sys().write(file.fd, in + put, static_cast<size_t>(amount - put),
                                      static_cast<off_t>(offset + put));
        if (n < 0) return errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        if (n == 0) return SQLITE_FULL;
        put += static_cast<int>(n);
    }
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return sys().truncate(fileOf(f).fd, static_cast<off_t>(size)) == 0 ? SQLITE_OK
                                                                       : SQLITE_IOERR_TRUNCATE;
}

int xSync(sqlite3_file* f, int) {
    File& file = fileOf(f);
    if (sys().sync(file.fd) != 0) return errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
    if (file.syncFolder) {
        // The new journal's name must be on the disk before the database is changed.
        file.syncFolder = false;
        if (const int error = syncFolder(file.path); error != 0) {
            return error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_DIR_FSYNC;
        }
    }
    return SQLITE_OK;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    struct stat st;
    if (sys().status(fileOf(f).fd, st) != 0) return SQLITE_IOERR_FSTAT;
    *size = st.st_size;
    return SQLITE_OK;
}

// A lock refused because another holds one is SQLite's "busy"; any other failure is a
// fault of the disk.
int refused(int busy, int fault) {
    return errno == EAGAIN || errno == EACCES ? busy : fault;
}

int xLock(sqlite3_file* f, int level) {
    File& file = fileOf(f);
    if (file.lock >= level) return SQLITE_OK;
    if (level == SQLITE_LOCK_SHARED) {
        // No new reader while a writer waits for the readers to go (it holds the pending byte).
        if (sys().lockRange(file.fd, LockKind::Shared, kPendingByte, 1) != 0) {
            return refused(SQLITE_BUSY, SQLITE_IOERR_LOCK);
        }
        const int shared = sys().lockRange(file.fd, LockKind::Shared, kSharedFirst, kSharedSize);
        const int error = errno;
        sys().lockRange(file.fd, LockKind::Unlock, kPendingByte, 1);
        errno = error;
        if (shared != 0) return refused(SQLITE_BUSY, SQLITE_IOERR_LOCK);
        file.lock = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    if (level == SQLITE_LOCK_RESERVED) {
        if (sys().lockRange(file.fd, LockKind::Exclusive, kReservedByte, 1) != 0) {
            return refused(SQLITE_BUSY, SQLITE_IOERR_LOCK);
        }
        file.lock = SQLITE_LOCK_RESERVED;
        return SQLITE_OK;
    }
    // Exclusive: first the pending byte, so that no new reader comes, then every reader's
    // byte; while readers remain the lock stays pending and SQLite asks again.
    if (file.lock < SQLITE_LOCK_PENDING) {
        if (sys().lockRange(file.fd, LockKind::Exclusive, kPendingByte, 1) != 0) {
            return refused(SQLITE_BUSY, SQLITE_IOERR_LOCK);
        }
        file.lock = SQLITE_LOCK_PENDING;
    }
    if (sys().lockRange(file.fd, LockKind::Exclusive, kSharedFirst, kSharedSize) != 0) {
        return refused(SQLITE_BUSY, SQLITE_IOERR_LOCK);
    }
    file.lock = SQLITE_LOCK_EXCLUSIVE;
    return SQLITE_OK;
}

// Never fails: an unlock that the system refuses leaves a stronger lock than asked, which
// the next unlock or the close lets go. It costs another program a wait, never the data,
// whereas a failure here would report a commit already made as not made.
int xUnlock(sqlite3_file* f, int level) {
    File& file = fileOf(f);
    if (file.lock <= level) return SQLITE_OK;
    if (level == SQLITE_LOCK_SHARED) {
        if (file.lock == SQLITE_LOCK_EXCLUSIVE) {
            sys().lockRange(file.fd, LockKind::Shared, kSharedFirst, kSharedSize);
        }
        sys().lockRange(file.fd, LockKind::Unlock, kPendingByte, 2);
    } else {
        sys().lockRange(file.fd, LockKind::Unlock, kPendingByte, 2 + kSharedSize);
    }
    file.lock = level;
    return SQLITE_OK;
}

int xCheckReservedLock(sqlite3_file* f, int* held) {
    File& file = fileOf(f);
    if (file.lock >= SQLITE_LOCK_RESERVED) {
        *held = 1;
        return SQLITE_OK;
    }
    const int other = sys().testRange(file.fd, LockKind::Exclusive, kReservedByte, 1);
    if (other < 0) return SQLITE_IOERR_CHECKRESERVEDLOCK;
    *held = other;
    return SQLITE_OK;
}

// The file under the name is no longer the one open (renamed away, replaced, removed).
bool hasMoved(const File& file) {
    struct stat open, named;
    if (sys().status(file.fd, open) != 0) return false;
    if (open.st_nlink == 0) return true;
    return sys().status(file.path.c_str(), named, true) != 0 || named.st_ino != open.st_ino ||
           named.st_dev != open.st_dev;
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
    File& file = fileOf(f);
    switch (op) {
        case SQLITE_FCNTL_LOCKSTATE:
            *static_cast<int*>(arg) = file.lock;
            return SQLITE_OK;
        case SQLITE_FCNTL_HAS_MOVED:
            *static_cast<int*>(arg) = hasMoved(file);
            return SQLITE_OK;
        case SQLITE_FCNTL_VFSNAME:
            *static_cast<char**>(arg) = sqlite3_mprintf("%s", kName);
            return SQLITE_OK;
        default:
            return SQLITE_NOTFOUND;
    }
}

int xSectorSize(sqlite3_file*) {
    return 4096;
}

// A write of part of a sector leaves the rest of it as it was, as SQLite's unix files
// take it to on Linux.
int xDeviceCharacteristics(sqlite3_file*) {
    return SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

constexpr sqlite3_io_methods kMethods = {
    1,  // no shared memory, no memory mapping
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// ---- the VFS ------------------------------------------------------------------------------

int openFlags(int flags) {
    int o = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // never waits (a FIFO under the name)
    o |= (flags & SQLITE_OPEN_READWRITE) ? O_RDWR : O_RDONLY;
    if (flags & SQLITE_OPEN_CREATE) o |= O_CREAT;
    if (flags & SQLITE_OPEN_EXCLUSIVE) o |= O_EXCL;
    return o;
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File& file = *new (f) File{};
    file.base.pMethods = nullptr;  // SQLite calls no method of a file that failed to open
    file.path = name ? name : temporaryName();
    const bool create = (flags & SQLITE_OPEN_CREATE) != 0;
    file.fd = sys().open(file.path.c_str(), openFlags(flags), modeFor(file.path, flags));
    if (file.fd < 0 && (flags & SQLITE_OPEN_READWRITE) && (errno == EACCES || errno == EROFS) &&
        (flags & SQLITE_OPEN_MAIN_DB)) {
        // A database that may only be read is opened to be read, as SQLite's own files are.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        file.fd = sys().open(file.path.c_str(), openFlags(flags), 0);
    }
    struct stat st;
    if (file.fd >= 0 && (sys().status(file.fd, st) != 0 || !S_ISREG(st.st_mode))) {
        sys().close(file.fd);  // only a regular file is a database or a journal
        file.fd = -1;
    }
    if (file.fd < 0) {
        file.~File();
        return SQLITE_CANTOPEN;
    }
    if (!name) {
        sys().remove(file.path.c_str());
    } else {
        file.deleteOnClose = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
    }
    file.syncFolder =
        create && name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL));
    file.base.pMethods = &kMethods;
    if (outFlags) *outFlags = flags;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (sys().remove(name) != 0) {
        return errno == ENOENT ? SQLITE_IOERR_DELETE_NOENT : SQLITE_IOERR_DELETE;
    }
    if (const int error = syncDir ? syncFolder(name) : 0; error != 0) {
        return error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_DIR_FSYNC;
    }
    return SQLITE_OK;
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    if (flags == SQLITE_ACCESS_EXISTS) {
        // An empty file counts as none: an empty journal holds nothing to roll back.
        struct stat st;
        *result = sys().status(name, st, true) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0);
    } else {
        const int mode = flags == SQLITE_ACCESS_READWRITE ? R_OK | W_OK : R_OK;
        *result = sys().access(name, mode) == 0;
    }
    return SQLITE_OK;
}

// Names, time, randomness and sleeping are SQLite's own unix VFS's.
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return unixVfs().xFullPathname(&unixVfs(), name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return unixVfs().xDlOpen(&unixVfs(), name);
}
void xDlError(sqlite3_vfs*, int size, char* out) {
    unixVfs().xDlError(&unixVfs(), size, out);
}
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return unixVfs().xDlSym(&unixVfs(), handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) {
    unixVfs().xDlClose(&unixVfs(), handle);
}
int xRandomness(sqlite3_vfs*, int size, char* out) {
    return unixVfs().xRandomness(&unixVfs(), size, out);
}
int xSleep(sqlite3_vfs*, int microseconds) {
    return unixVfs().xSleep(&unixVfs(), microseconds);
}
int xCurrentTime(sqlite3_vfs*, double* now) {
    return unixVfs().xCurrentTime(&unixVfs(), now);
}
int xGetLastError(sqlite3_vfs*, int size, char* out) {
    return unixVfs().xGetLastError(&unixVfs(), size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return unixVfs().xCurrentTimeInt64(&unixVfs(), now);
}

sqlite3_vfs makeVfs() {
    sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    vfs.szOsFile = sizeof(File);
    vfs.mxPathname = unixVfs().mxPathname;
    vfs.zName = kName;
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    return vfs;
}

}  // namespace

const char* vfsName() {
    // Registered once for the process, as SQLite keeps its VFSes.
    static sqlite3_vfs vfs = makeVfs();
    [[maybe_unused]] static const int registered = sqlite3_vfs_register(&vfs, 0);
    return kName;
}

}  // namespace ludrix::store::detail
