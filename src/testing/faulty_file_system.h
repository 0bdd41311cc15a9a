// A file system for tests: every call goes on to the real one, and the n-th operation the
// fault applies to fails instead. Put in use with UseFileSystem.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace ludrix::testing {

enum class Fault {
    Error,       // the n-th operation of any kind fails with EIO
    Denied,      // from the n-th on, every operation that needs the folder to allow writing
                 // (an open for writing, access for writing, rename, remove) fails with
                 // EACCES, as in a folder the user may not write to
    DiskFull,    // the n-th write or sync fails with ENOSPC (cutting a file short needs no room)
    ShortWrite,  // the n-th write writes half its bytes, the next write to that file ENOSPC
};

const char* faultName(Fault fault);  // "error", "disk full", "short write"

class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& real = posixFileSystem()) : real_(real) {}

    // From now on, counting from 1, the n-th operation the fault applies to fails; 0 for
    // none (every operation is still counted).
    void failAt(int n, Fault fault);
    bool failed() const { return failed_; }   // the fault has happened
    int counted() const { return counted_; }  // operations the fault applies to, so far
    // What failed, for a test's message: "write ludrix.mdb-journal"; "" before the fault.
    const std::string& failure() const { return failure_; }

    int open(const char* path, int flags, mode_t mode) override;
    int makeFolder(const char* path, mode_t mode) override;
    int access(const char* path, int mode) override;
    int close(int fd) override;
    ssize_t read(int fd, void* into, size_t n, off_t at) override;
    ssize_t write(int fd, const void* bytes, size_t n, off_t at) override;
    int truncate(int fd, off_t length) override;
    int sync(int fd) override;
    int syncFileSystem(int fd) override;
    int status(int fd, struct stat& st) override { return real_.status(fd, st); }
    int status(const char* path, struct stat& st, bool follow) override {
        return real_.status(path, st, follow);
    }
    int setMode(int fd, mode_t mode) override { return real_.setMode(fd, mode); }
    int rename(const char* from, const char* to) override;
    int remove(const char* path) override;
    int list(const char* folder, std::vector<FolderEntry>& entries) override;
    int lockWhole(int fd) override;
    int lockRange(int fd, LockKind kind, off_t start, off_t length) override;
    int testRange(int fd, LockKind kind, off_t start, off_t length) override;

private:
    // True when this operation is the one to fail (errno is then set for it). `writes`:
    // the operation needs the folder or file to allow writing.
    bool fails(FileOp op, const std::string& what, bool writes = true);
    std::string nameOf(int fd) const;

    FileSystem& real_;
    Fault fault_ = Fault::Error;
    int failAt_ = 0;
    int counted_ = 0;
    bool failed_ = false;
    std::string failure_;
    std::map<int, std::string> paths_;  // open descriptors and the paths they were opened at
    int cutFile_ = -1;                  // a short write's file, whose next write finds no space
};

}  // namespace ludrix::testing
