#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/ascii.h"

namespace ludrix::files {

namespace fs = std::filesystem;

namespace {

using ascii::equalNoCase;
using ascii::lower;

bool lessNoCase(const std::string& a, const std::string& b) {
    std::string la = lower(a), lb = lower(b);
    // Names that differ only in case still get a fixed order.
    return la != lb ? la < lb : a < b;
}

bool globMatch(std::string_view p, std::string_view n) {
    // Iterative matching with one backtrack point for the latest "*".
    size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || lower(p[pi]) == lower(n[ni]))) {
            ++pi, ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string failure(const char* what, const std::string& name, int error) {
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

}  // namespace

std::string resolve(std::string_view name) {
    std::string given(name);
    if (given.empty() || present(given)) return given;
    fs::path path(given);
    fs::path folder = path.parent_path();
    std::string leaf = path.filename().string();
    std::error_code ec;
    std::vector<std::string> candidates;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalNoCase(entry, leaf)) candidates.push_back(entry);
    }
    if (candidates.empty()) return given;
    // Directory order is arbitrary; the first in sorted order keeps the choice stable.
    std::sort(candidates.begin(), candidates.end());
    return (folder / candidates.front()).string();
}

bool exists(std::string_view name) {
    return present(resolve(name));
}

std::optional<std::uintmax_t> length(std::string_view name) {
    std::error_code ec;
    fs::path p = resolve(name);
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    auto size = fs::file_size(p, ec);
    if (ec) return std::nullopt;
    return size;
}

bool remove(std::string_view name) {
    std::error_code ec;
    fs::path p = resolve(name);
    if (fs::is_directory(fs::symlink_status(p, ec))) return false;
    return fs::remove(p, ec);
}

bool matches(std::string_view pattern, std::string_view name) {
    if (globMatch(pattern, name)) return true;
    // As PC users expect, "NAME.*" also takes a name without any extension ("*.*" takes all).
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

std::vector<std::string> list(std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        std::error_code typeError;
        if (it->is_regular_file(typeError) && matches(pattern, entry)) names.push_back(entry);
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}

namespace {

std::string notRegular(const char* what, const std::string& name) {
    return std::string(what) + " " + name + ": not a regular file";
}

// Opens an existing regular file for reading. The open does not wait (a FIFO without a
// writer would block it for ever); anything but a regular file is refused.
int openRegular(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw FileError(failure("Cannot read", path, errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int error = errno;
        ::close(fd);
        throw FileError(failure("Cannot read", path, error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(notRegular("Cannot read", path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Up to `limit` bytes from the start of the file.
std::string readUpTo(std::string_view name, std::size_t limit) {
    std::string path = resolve(name);
    int fd = openRegular(path);
    std::string bytes;
    char buf[65536];
    while (bytes.size() < limit) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            throw FileError(failure("Cannot read", path, error));
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool isOtherThanRegular(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

void syncFolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string besideTarget(std::string_view name, const char* suffix) {
    fs::path path{std::string(name)};
    return (path.parent_path() / ("." + path.filename().string() + suffix)).string();
}

}  // namespace

std::string readAll(std::string_view name) {
    return readUpTo(name, std::string::npos);
}

std::string readPrefix(std::string_view name, std::size_t n) {
    return readUpTo(name, n);
}

void checkReplaceable(std::string_view name) {
    std::string target = resolve(name);
    if (isOtherThanRegular(target)) throw FileError(notRegular("Cannot write", target));
}

void writeAtomically(std::string_view name, std::string_view bytes) {
    std::string target = resolve(name);
    checkReplaceable(target);
    fs::path folder = fs::path(target).parent_path();
    static unsigned counter = 0;
    std::string temp = (folder / ("." + fs::path(target).filename().string() + ".tmp" +
                                  std::to_string(getpid()) + "-" + std::to_string(++counter)))
                           .string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError(failure("Cannot write", target, errno));
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw FileError(failure("Cannot write", target, error));
    };
    // The replacement keeps the permissions of the file it replaces.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        throw FileError(failure("Cannot write", target, error));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        throw FileError(failure("Cannot write", target, error));
    }
    // Makes the rename itself durable; a failure here loses nothing already renamed.
    syncFolderOf(target);
}

void writeUnsynced(std::string_view name, std::string_view bytes) {
    std::string target = resolve(name);
    checkReplaceable(target);
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError(failure("Cannot write", target, errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            throw FileError(failure("Cannot write", target, error));
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) throw FileError(failure("Cannot write", target, errno));
}

std::string asideWriting(std::string_view name) {
    return besideTarget(name, ".part");
}

std::string asideFinished(std::string_view name) {
    return besideTarget(name, ".done");
}

void finishAside(std::string_view name) {
    const std::string writing = asideWriting(name), finished = asideFinished(name);
    int fd = ::open(writing.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError(failure("Cannot write", std::string(name), errno));
    // A full disk may show only when the data reach it.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        throw FileError(failure("Cannot write", std::string(name), error));
    }
    ::close(fd);
    if (::rename(writing.c_str(), finished.c_str()) != 0) {
        throw FileError(failure("Cannot write", std::string(name), errno));
    }
}

namespace {

// The finished file over its target, keeping the target's permissions; the folder is not
// synced yet.
std::string renameAside(std::string_view name) {
    const std::string target = resolve(name), finished = asideFinished(name);
    checkReplaceable(target);
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) ::chmod(finished.c_str(), old.st_mode & 07777);
    if (::rename(finished.c_str(), target.c_str()) != 0) {
        throw FileError(failure("Cannot write", target, errno));
    }
    return target;
}

}  // namespace

void placeAside(std::string_view name) {
    syncFolderOf(renameAside(name));
}

void placeAsides(const std::vector<std::string>& names) {
    std::string last;
    for (const std::string& name : names) last = renameAside(name);
    if (!last.empty()) syncFolderOf(last);
}

void dropAside(std::string_view name) {
    ::unlink(asideWriting(name).c_str());
    ::unlink(asideFinished(name).c_str());
}

AsideFile::AsideFile(std::string name) : name_(std::move(name)) {
    dropAside(name_);
}

AsideFile::~AsideFile() {
    if (owned_) dropAside(name_);
}

void AsideFile::place() {
    placeAside(name_);
    owned_ = false;
}

}  // namespace ludrix::files
