// One program per league: an exclusive lock on the league folder itself (flock on a
// descriptor of the directory) for the program's whole run, and one on the league file
// while it is open. A lock on the folder, unlike one on a file in it, holds whatever is
// deleted or renamed inside (a restore renames a new ludrix.mdb into place), and the
// kernel drops both when the holder ends, however it ends. The holder's process is found
// in /proc/locks, so nothing is written to the folder.
#pragma once
#include <sys/types.h>

#include <stdexcept>
#include <string>

#include "common/files.h"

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

    bool held() const { return fd_.get() >= 0; }

private:
    files::Descriptor fd_;
};

// The lock on the league file itself, for as long as the file is open: a second program
// that reaches the same file under another name (a link in another folder, whose own
// folder it may lock) is refused too. A lock on one byte of the file that SQLite never
// locks, held by this open of it: it keeps out another open in this program as well as
// one in another. Throws LeagueBusy (the process named when it holds the folder the file
// is in); when the file cannot be opened for writing, or its file system has no such
// locks, none is taken and the open of the league says what is wrong.
class LeagueFileLock {
public:
    explicit LeagueFileLock(const std::string& path);

    bool held() const { return fd_.get() >= 0; }

private:
    files::Descriptor fd_;
};

// The process holding a flock on the file or folder with this device and inode, from
// /proc/locks; 0 when none is listed.
pid_t flockHolder(dev_t device, ino_t inode);

}  // namespace ludrix
