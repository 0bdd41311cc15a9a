// One program per league folder: an exclusive lock on the folder itself (flock on a
// descriptor of the directory). A lock on the folder, unlike one on a file in it, holds
// whatever is deleted or renamed inside (a restore renames a new ludrix.mdb into place),
// and the kernel drops it when the holder ends, however it ends. The holder's process is
// found in /proc/locks, so nothing is written to the folder.
#pragma once
#include <sys/types.h>

#include <stdexcept>
#include <string>

namespace ludrix {

// Another program holds the league folder. what(): "the league in DIR is open in another
// program (process N)", DIR the folder's absolute path; "(process unknown)" when the
// system does not say.
class LeagueBusy : public std::runtime_error {
public:
    LeagueBusy(const std::string& folder, pid_t holder);
    pid_t holder() const { return holder_; }

private:
    pid_t holder_;
};

// RAII: takes the lock on construction and holds it until destroyed (or moved from).
// Throws LeagueBusy when another holder has it, std::runtime_error when the folder cannot
// be opened. On a file system without flock (some network ones) the lock is not taken and
// the program goes on, as it did before there was a lock.
class LeagueLock {
public:
    explicit LeagueLock(const std::string& folder);
    ~LeagueLock();
    LeagueLock(LeagueLock&& other) noexcept;
    LeagueLock& operator=(LeagueLock&& other) noexcept;
    LeagueLock(const LeagueLock&) = delete;
    LeagueLock& operator=(const LeagueLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The process holding a flock on the file or folder with this device and inode, from
// /proc/locks; 0 when none is listed.
pid_t flockHolder(dev_t device, ino_t inode);

}  // namespace ludrix
