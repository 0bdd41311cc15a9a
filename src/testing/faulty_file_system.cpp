/*
 * Decides for each file operation whether it reaches the real file system or fails with errno set.
 * The overrides that can fail ask fails(), which filters by the kind of fault, counts what is left
 * and compares the count with the planned number. open and close keep the map from descriptors to
 * paths that makes the failure text readable. A short write spans two calls, linked by cutFile_.
 * failAt starts a new plan and clears the record of the last one, but keeps the map, since files
 * may still be open.
 */
#include "testing/faulty_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ludrix::testing {

const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::Error:
            return "error";
        case Fault::Denied:
            return "denied";
        case Fault::DiskFull:
            return "disk full";
        case Fault::ShortWrite:
            return "short write";
    }
    return "";
}

void FaultyFileSystem::failAt(int n, Fault fault) {
    fault_ = fault;
    failAt_ = n;
    counted_ = 0;
    failed_ = false;
    failure_.clear();
    cutFile_ = -1;
}

// The switch returns before the count for operations the fault does not concern. With DiskFull, an
// open, a write and a sync count as two, and failAt(2) hits the sync.
bool FaultyFileSystem::fails(FileOp op, const std::string& what, bool writes) {
    switch (fault_) {
        case Fault::Error:
            break;
        case Fault::Denied:
            if (!writes || (op != FileOp::Open && op != FileOp::Rename && op != FileOp::Remove)) {
                return false;
            }
            break;
        case Fault::DiskFull:
            if (op != FileOp::Write && op != FileOp::Sync) return false;
            break;
        case Fault::ShortWrite:
            if (op != FileOp::Write) return false;
            break;
    }
    ++counted_;
    const bool persistent = fault_ == Fault::Denied;
    // With failAt_ at 3, Denied fails operations 3, 4, 5 and so on; the other faults fail the
    // third alone.
    if (failAt_ == 0 || (persistent ? counted_ < failAt_ : counted_ != failAt_)) return false;
    // Denied can fail many times; the text keeps the first.
    if (!failed_) failure_ = std::string(fileOpName(op)) + " " + what;
    failed_ = true;
    errno = fault_ == Fault::Error ? EIO : fault_ == Fault::Denied ? EACCES : ENOSPC;
    return true;
}

std::string FaultyFileSystem::nameOf(int fd) const {
    const auto it = paths_.find(fd);
    // A file opened before this file system was put in use is not in the map.
    return it == paths_.end() ? "descriptor " + std::to_string(fd) : it->second;
}

int FaultyFileSystem::open(const char* path, int flags, mode_t mode) {
    // O_CREAT counts as writing even with read-only access, as it may add a file to the folder.
    if (fails(FileOp::Open, path, (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0)) return -1;
    const int fd = real_.open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

int FaultyFileSystem::makeFolder(const char* path, mode_t mode) {
    return fails(FileOp::Open, path) ? -1 : real_.makeFolder(path, mode);
}

int FaultyFileSystem::access(const char* path, int mode) {
    return fails(FileOp::Open, path, (mode & W_OK) != 0) ? -1 : real_.access(path, mode);
}

int FaultyFileSystem::close(int fd) {
    // The system reuses descriptor numbers, so a stale path or cutFile_ would be applied to the
    // next file opened.
    paths_.erase(fd);
    if (cutFile_ == fd) cutFile_ = -1;
    return real_.close(fd);
}

ssize_t FaultyFileSystem::read(int fd, void* into, size_t n, off_t at) {
    return fails(FileOp::Read, nameOf(fd), false) ? -1 : real_.read(fd, into, n, at);
}

ssize_t FaultyFileSystem::write(int fd, const void* bytes, size_t n, off_t at) {
    // Returns before fails(), so this second failure is not counted. The mark is cleared, and a
    // third write goes through.
    if (fd == cutFile_) {  // the rest of a write cut short: the disk has filled up
        cutFile_ = -1;
        errno = ENOSPC;
        return -1;
    }
    if (!fails(FileOp::Write, nameOf(fd))) return real_.write(fd, bytes, n, at);
    // A single byte cannot be halved, so that write fails outright; with more, 9 bytes become 4
    // and the caller sees a short count, not an error.
    if (fault_ != Fault::ShortWrite || n < 2) return -1;
    cutFile_ = fd;
    return real_.write(fd, bytes, n / 2, at);
}

// Cutting a file short needs no room on the disk: only an error fails it.
int FaultyFileSystem::truncate(int fd, off_t length) {
    // fails() is not even asked for these two faults: it would count the call as a write and shift
    // n.
    const bool failing = fault_ != Fault::DiskFull && fault_ != Fault::ShortWrite &&
                         fails(FileOp::Write, nameOf(fd));
    return failing ? -1 : real_.truncate(fd, length);
}

int FaultyFileSystem::sync(int fd) {
    return fails(FileOp::Sync, nameOf(fd)) ? -1 : real_.sync(fd);
}

int FaultyFileSystem::syncFileSystem(int fd) {
    return fails(FileOp::Sync, nameOf(fd)) ? -1 : real_.syncFileSystem(fd);
}

int FaultyFileSystem::rename(const char* from, const char* to) {
    return fails(FileOp::Rename, std::string(from) + " to " + to) ? -1 : real_.rename(from, to);
}

int FaultyFileSystem::remove(const char* path) {
    return fails(FileOp::Remove, path) ? -1 : real_.remove(path);
}

int FaultyFileSystem::list(const char* folder, std::vector<FolderEntry>& entries) {
    return fails(FileOp::List, folder, false) ? -1 : real_.list(folder, entries);
}

int FaultyFileSystem::lockWhole(int fd) {
    // Under Denied, DiskFull and ShortWrite the filter passes over FileOp::Lock, so locks fail
    // with Error alone, and the real lock is then not attempted.
    return fails(FileOp::Lock, nameOf(fd)) ? -1 : real_.lockWhole(fd);
}

int FaultyFileSystem::lockRange(int fd, LockKind kind, off_t start, off_t length) {
    return fails(FileOp::Lock, nameOf(fd)) ? -1 : real_.lockRange(fd, kind, start, length);
}

int FaultyFileSystem::testRange(int fd, LockKind kind, off_t start, off_t length) {
    return fails(FileOp::Lock, nameOf(fd)) ? -1 : real_.testRange(fd, kind, start, length);
}

}  // namespace ludrix::testing
