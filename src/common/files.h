// File services in the current directory. Names are resolved without regard to letter
// case (an exact match wins, else the first case-insensitive one); a new file gets its
// name as written. Every failure is reported by FileError with a clear message.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ludrix {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace files {

std::string resolve(std::string_view name);  // existing name matched without case, else name
bool exists(std::string_view name);
std::optional<std::uintmax_t> length(std::string_view name);
bool remove(std::string_view name);  // true when a file was deleted
// "*" any run of characters, "?" one character, letters without case; as PC users expect, a
// pattern ending in ".*" also takes names without a dot ("*.*" takes every name).
bool matches(std::string_view pattern, std::string_view name);
// The regular files of the current directory that match, sorted without case.
std::vector<std::string> list(std::string_view pattern);
// Only regular files are read or written: a FIFO, device or folder under the name is
// refused with FileError ("Cannot read 1.buf: not a regular file") at once, never waited on.
std::string readAll(std::string_view name);  // raw bytes; throws FileError
// The first n bytes (fewer when the file is shorter); throws FileError.
std::string readPrefix(std::string_view name, std::size_t n);
// Throws FileError ("Cannot write ...: not a regular file") when something other than a
// regular file has the name; a missing name is fine.
void checkReplaceable(std::string_view name);
// Writes the bytes to a new file beside the target, flushes it to disk, then renames it
// into place, keeping the permissions of the file it replaces. On failure the target is
// untouched, the temporary file removed, and FileError thrown.
void writeAtomically(std::string_view name, std::string_view bytes);
// Writes the bytes to the file (created or emptied) and closes it, without flushing it to
// disk: for a note whose loss or a part of it costs nothing. Throws FileError.
void writeUnsynced(std::string_view name, std::string_view bytes);

// A file written aside, for text that is written piece by piece and must replace the old
// file whole or not at all: it is written under asideWriting(name), then finishAside
// flushes it to disk and renames it to asideFinished(name), and placeAside renames that
// over the target (the existing name of any letter case, keeping its permissions). Until
// then the old file is untouched; a file under either temporary name is never the real
// one. Both names are hidden files beside the target.
std::string asideWriting(std::string_view name);   // ".Round.Prt.part"
std::string asideFinished(std::string_view name);  // ".Round.Prt.done"
void finishAside(std::string_view name);           // throws FileError
// Throws FileError when the target is not a regular file or the rename fails; the
// finished file is then left as it is.
void placeAside(std::string_view name);
// Several files written aside, finished, placed in their turn and their folder synced once:
// as placeAside each, a failure leaving the rest unplaced. (All in one folder.)
void placeAsides(const std::vector<std::string>& names);
void dropAside(std::string_view name);  // removes both temporary files; never throws

// One file written aside, from its start (any temporary files left from before are
// removed) to its place. Unless placed or kept, its temporary files are removed when it
// goes, so a failure anywhere leaves the old file as the only one.
class AsideFile {
public:
    explicit AsideFile(std::string name);
    ~AsideFile();
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;
    std::string writingName() const { return asideWriting(name_); }
    void finish() { finishAside(name_); }  // the file written under writingName() is whole
    void place();                          // finished file over the target; throws FileError
    void keep() { owned_ = false; }        // leaves the temporary files as they are
    const std::string& name() const { return name_; }

private:
    std::string name_;
    bool owned_ = true;
};

}  // namespace files
}  // namespace ludrix
