/*
 * Lets one program at a time hold a league folder, by an flock on the folder itself, so no lock
 * file is made or left behind. The constructor takes the lock without waiting; if another holder
 * has it, flockHolder looks up that process for the LeagueBusy message. The lock lives as long as
 * the open descriptor, which moves hand on and the destructor closes.
 */
#include "common/league_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ludrix {

namespace {

std::string absoluteFolder(const std::string& folder) {
    std::error_code ec;
    auto path = std::filesystem::canonical(folder, ec);
    // A folder that cannot be resolved on disk still gets a full path for the message, worked out
    // from its text alone.
    return ec ? std::filesystem::absolute(folder).lexically_normal().string() : path.string();
}

std::string busyText(const std::string& folder, pid_t holder) {
    return "the league in " + absoluteFolder(folder) + " is open in another program (process " +
           (holder > 0 ? std::to_string(holder) : std::string("unknown")) + ")";
}

}  // namespace

LeagueBusy::LeagueBusy(const std::string& folder, pid_t holder)
    : std::runtime_error(busyText(folder, holder)), holder_(holder) {}

// A line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF", the device as
// hexadecimal major:minor, the inode in decimal.
pid_t flockHolder(dev_t device, ino_t inode) {
    std::ifstream in("/proc/locks");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, id;
        long pid = 0;
        if (!(fields >> number >> kind)) continue;
        if (kind == "->") fields >> kind;  // a waiter, listed under the holder
        if (kind != "FLOCK" || !(fields >> mode >> access >> pid >> id)) continue;
        unsigned major = 0, minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(id.c_str(), "%x:%x:%llu", &major, &minor, &node) != 3) continue;
        // With "08:01:5678" the device is major 8, minor 1 and the inode 5678; both must agree, as
        // inode numbers repeat between devices.
        if (makedev(major, minor) == device && node == inode && pid > 0) {
            return static_cast<pid_t>(pid);
        }
    }
    // Also the result when /proc/locks cannot be read or the holder has let go meanwhile; the
    // message then says "unknown".
    return 0;
}

LeagueLock::LeagueLock(const std::string& folder) {
    // O_CLOEXEC matters for the lock: a program started from this one would otherwise inherit the
    // descriptor and keep the folder locked after this object is gone.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open the league folder " + folder + ": " +
                                 std::strerror(errno));
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return;
    }
    int error = errno;
    if (error != EWOULDBLOCK) {  // no flock on this file system: go on without the lock
        close(fd);
        return;
    }
    struct stat st {};
    // Needs the descriptor still open, so it comes before the close.
    pid_t holder = fstat(fd, &st) == 0 ? flockHolder(st.st_dev, st.st_ino) : 0;
    close(fd);
    throw LeagueBusy(folder, holder);
}

LeagueLock::~LeagueLock() {
    if (fd_ >= 0) close(fd_);  // closing the descriptor releases the lock
}

LeagueLock::LeagueLock(LeagueLock&& other) noexcept : fd_(other.fd_) {
    // Leaves a single owner; otherwise both destructors would close the same descriptor number.
    other.fd_ = -1;
}

LeagueLock& LeagueLock::operator=(LeagueLock&& other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor and lose the
    // lock.
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

}  // namespace ludrix
