/*
 * Carries out the program's file operations as POSIX and Linux calls and hands back their results
 * unchanged, with the reason for a failure left in errno. Callers reach it through fileSystem(),
 * which gives the object the latest UseFileSystem put in, or else the one PosixFileSystem. That
 * choice rests on a single process-wide pointer without a lock, so it is to be switched only while
 * no other thread is using files.
 */
#include "common/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ludrix {

namespace {

// A call interrupted by a signal before it did anything is made again.
template <class Call>
auto retry(Call call) {
    for (;;) {
        auto result = call();
        // errno says something only after a negative result; a call that succeeds may leave an old
        // value in it.
        if (result >= 0 || errno != EINTR) return result;
    }
}

class PosixFileSystem final : public FileSystem {
public:
    int open(const char* path, int flags, mode_t mode) override {
        return retry([&] { return ::open(path, flags, mode); });
    }
    int makeFolder(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
    int access(const char* path, int mode) override { return ::access(path, mode); }
    // Not made again on EINTR: Linux has freed the descriptor by then, and a second close could
    // hit a file another thread has just opened under the same number.
    int close(int fd) override { return ::close(fd); }
    ssize_t read(int fd, void* into, size_t n, off_t at) override {
        // pread leaves the file's position where it was, while read moves it on. One call may
        // bring fewer than n bytes, so callers loop until they get 0, the end of the file.
        return retry([&] { return at < 0 ? ::read(fd, into, n) : ::pread(fd, into, n, at); });
    }
    ssize_t write(int fd, const void* bytes, size_t n, off_t at) override {
        return retry([&] { return at < 0 ? ::write(fd, bytes, n) : ::pwrite(fd, bytes, n, at); });
    }
    int truncate(int fd, off_t length) override {
        return retry([&] { return ::ftruncate(fd, length); });
    }
    // The data and what is needed to read them back (the size); not the file's times.
    int sync(int fd) override {
        return retry([&] { return ::fdatasync(fd); });
    }
    int syncFileSystem(int fd) override {
        return retry([&] { return ::syncfs(fd); });
    }
    int status(int fd, struct stat& st) override { return ::fstat(fd, &st); }
    int status(const char* path, struct stat& st, bool follow) override {
        return follow ? ::stat(path, &st) : ::lstat(path, &st);
    }
    int setMode(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int rename(const char* from, const char* to) override { return ::rename(from, to); }
    int remove(const char* path) override { return ::unlink(path); }

    int list(const char* folder, std::vector<FolderEntry>& entries) override {
        DIR* dir = ::opendir(folder);
        if (!dir) return -1;
        // readdir returns null both at the end and on failure, and only errno tells the two apart.
        // It is cleared again after each entry because typeOf may set it, for instance on a dead
        // link.
        errno = 0;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            entries.push_back({name, typeOf(::dirfd(dir), *e)});
            errno = 0;
        }
        // Kept across closedir, which may change errno. On failure the entries read so far stay in
        // the vector, and the caller has to discard them.
        const int error = errno;
        ::closedir(dir);
        errno = error;
        return error == 0 ? 0 : -1;
    }

    int lockWhole(int fd) override { return ::flock(fd, LOCK_EX | LOCK_NB); }

    int lockRange(int fd, LockKind kind, off_t start, off_t length) override {
        struct flock lock = rangeOf(kind, start, length);
        return ::fcntl(fd, F_OFD_SETLK, &lock);
    }

    int testRange(int fd, LockKind kind, off_t start, off_t length) override {
        struct flock lock = rangeOf(kind, start, length);
        if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return -1;
        // The kernel overwrites the struct with a lock that is in the way, or sets just its type
        // to F_UNLCK when there is none.
        return lock.l_type == F_UNLCK ? 0 : 1;
    }

private:
    static FileType typeOf(int folder, const dirent& e) {
        if (e.d_type == DT_REG) return FileType::Regular;
        if (e.d_type == DT_DIR) return FileType::Folder;
        // The type in the entry spares a stat call, except for links and for file systems that do
        // not fill it in.
        if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return FileType::Other;
        struct stat st;
        if (::fstatat(folder, e.d_name, &st, 0) != 0) return FileType::Other;  // a dead link
        return S_ISREG(st.st_mode)   ? FileType::Regular
               : S_ISDIR(st.st_mode) ? FileType::Folder
                                     : FileType::Other;
    }

    static struct flock rangeOf(LockKind kind, off_t start, off_t length) {
        struct flock lock;
        // The F_OFD commands demand that l_pid is 0 and fail with EINVAL otherwise.
        std::memset(&lock, 0, sizeof lock);
        lock.l_type = kind == LockKind::Unlock   ? F_UNLCK
                      : kind == LockKind::Shared ? F_RDLCK
                                                 : F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        // By fcntl's rule a length of 0 reaches to the end of the file, however far it grows.
        lock.l_len = length;
        return lock;
    }
};

FileSystem* current = nullptr;

}  // namespace

const char* fileOpName(FileOp op) {
    // Indexed by the value of FileOp, so the names must stay in the order of the enum.
    constexpr const char* kNames[] = {"open",   "read",   "write", "sync",
                                      "rename", "remove", "list",  "lock"};
    return kNames[static_cast<int>(op)];
}

FileSystem& posixFileSystem() {
    static PosixFileSystem fs;
    return fs;
}

FileSystem& fileSystem() {
    return current ? *current : posixFileSystem();
}

UseFileSystem::UseFileSystem(FileSystem& fs) : previous_(current) {
    current = &fs;
}

UseFileSystem::~UseFileSystem() {
    // Nested objects must end in the reverse order of their making; otherwise a pointer to a file
    // system already gone could come back into use.
    current = previous_;
}

}  // namespace ludrix
