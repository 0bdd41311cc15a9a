#include "common/league_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "common/file_system.h"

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
    std::string text;
    try {
        text = files::readAll("/proc/locks");
    } catch (const FileError&) {
        return 0;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, id;
        long pid = 0;
        if (!(fields >> number >> kind)) continue;
        if (kind == "->") fields >> kind;  // a waiter, listed under the holder
        if (kind != "FLOCK" || !(fields >> mode >> access >> pid >> id)) continue;
        unsigned major = 0, minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(id.c_str(), "%x:%x:%llu", &major, &minor, &node) != 3) continue;
        if (makedev(major, minor) == device && node == inode && pid > 0) {
            return static_cast<pid_t>(pid);
        }
    }
    return 0;
}

LeagueLock::LeagueLock(const std::string& folder)
    : fd_(fileSystem().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)) {
    if (fd_.get() < 0) {
        const int error = errno;
        throw std::runtime_error("cannot open the league folder " + absoluteFolder(folder) + ": " +
                                 std::strerror(error));
    }
    if (fileSystem().lockWhole(fd_.get()) == 0) return;
    const int error = errno;
    if (error != EWOULDBLOCK) {  // no flock on this file system: go on without the lock
        fd_.close();
        return;
    }
    struct stat st {};
    pid_t holder = fileSystem().status(fd_.get(), st) == 0 ? flockHolder(st.st_dev, st.st_ino) : 0;
    throw LeagueBusy(folder, holder);
}

namespace {

// Past the bytes SQLite locks (from 1 GiB on, 512 of them), on a page it never writes.
constexpr off_t kLeagueFileByte = 0x40000000 + 512;

// The process holding the folder the file really is in (a link leads there), the one a
// program on that league locked; 0 when that is not known (a hard link has no way back).
pid_t folderHolder(const std::string& path, const std::string& folder) {
    std::error_code ec;
    const auto real = std::filesystem::canonical(path, ec).parent_path();
    struct stat st {};
    if (ec || real == std::filesystem::canonical(folder, ec) ||
        fileSystem().status(real.c_str(), st, true) != 0) {
        return 0;
    }
    return flockHolder(st.st_dev, st.st_ino);
}

}  // namespace

LeagueFileLock::LeagueFileLock(const std::string& path)
    : fd_(fileSystem().open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0)) {
    if (fd_.get() < 0) return;
    if (fileSystem().lockRange(fd_.get(), LockKind::Exclusive, kLeagueFileByte, 1) == 0) return;
    const int error = errno;
    fd_.close();
    if (error != EAGAIN && error != EACCES) return;  // no such locks here: go on without
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    throw LeagueBusy(folder, folderHolder(path, folder));
}

}  // namespace ludrix
