// File services in the current directory, every one of them on the file system in use
// (common/file_system.h), so that a test's file system reaches each. Names are resolved
// without regard to letter case (an exact match wins, else the first case-insensitive
// one); a new file gets its name as written. Every failure is reported by FileError with
// a clear message.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ludrix {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace files {

// A descriptor of the file system in use (fileSystem()), closed when it goes unless
// given away.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    // Closes it now: 0, or the error number of a close that failed.
    int close();

private:
    int fd_;
};

std::string resolve(std::string_view name);  // existing name matched without case, else name
// While one is alive on its thread, a name not found as given is matched without case in
// a listing of its folder read once for the scope, not once a name: for a job that
// resolves many new names in one folder (the export's pages), in a league folder no other
// program changes under its lock. The job must not create two names that differ only in
// case, nor remove a name and look it up again in another case.
class OneListingEach {
public:
    OneListingEach();
    ~OneListingEach();
    OneListingEach(const OneListingEach&) = delete;
    OneListingEach& operator=(const OneListingEach&) = delete;
    // The existing name of the folder's entry `leaf` without case, or "" for none.
    std::string find(const std::string& folder, std::string_view leaf);

private:
    // Of each folder listed, its names by their lower case (the first of them in sorted order).
    std::map<std::string, std::unordered_map<std::string, std::string>> folders_;
    OneListingEach* outer_;
};
bool exists(std::string_view name);
std::optional<std::uintmax_t> length(std::string_view name);
bool remove(std::string_view name);  // true when a file was deleted
// "*" any run of characters, "?" one character, letters without case; as PC users expect, a
// pattern ending in ".*" also takes names without a dot ("*.*" takes every name).
bool matches(std::string_view pattern, std::string_view name);
// The regular files of the current directory (or of `folder`) that match, sorted without
// case; none when the folder cannot be listed.
std::vector<std::string> list(std::string_view pattern, std::string_view folder = ".");
// Only regular files are read or written: a FIFO, device or folder under the name is
// refused with FileError ("Cannot read 1.buf: not a regular file") at once, never waited on.
std::string readAll(std::string_view name);  // raw bytes; throws FileError
// The first n bytes (fewer when the file is shorter); throws FileError.
std::string readPrefix(std::string_view name, std::size_t n);
// Throws FileError ("Cannot write ...: not a regular file") when something other than a
// regular file has the name; a missing name is fine.
void checkReplaceable(std::string_view name);
// The same for a file about to be read: "Cannot read ...: not a regular file".
void checkReadable(std::string_view name);
// Opens the file for writing, created when missing, emptied (or, to append, kept) when
// there, without waiting: a FIFO, device or folder under the name is refused with
// FileError ("Cannot write Schedule.prt: not a regular file"), whether or not anything
// reads the FIFO. `name` is used as given.
Descriptor openForWriting(std::string_view name, bool append);
// Writes the bytes to a new file beside the target, flushes it to disk, then renames it
// into place, keeping the permissions of the file it replaces. On failure the target is
// untouched, the temporary file removed, and FileError thrown.
void writeAtomically(std::string_view name, std::string_view bytes);
// Writes the bytes to the file (created or emptied) and closes it, without flushing it to
// disk: for a note whose loss or a part of it costs nothing. Throws FileError.
void writeUnsynced(std::string_view name, std::string_view bytes);
// Writes all the bytes at the descriptor's position, however many calls it takes; throws
// FileError ("Cannot write NAME: ...") when one fails.
void writeAll(int fd, std::string_view bytes, const std::string& name);
// Makes the folder and any missing folder above it; throws FileError ("Cannot make the
// folder export: ...").
void makeFolders(std::string_view path);
// A failure's message on a file written under a temporary name, naming the file the user
// knows instead: every "temporary" in it becomes "target".
std::string namingTarget(std::string message, std::string_view temporary, std::string_view target);
// Renames `from` over `to` and makes the rename durable. Throws FileError ("Cannot write
// TO: ...") when it fails; both files are then as they were.
void rename(std::string_view from, std::string_view to);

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
// Several files written aside, finished, placed in their turn and each of their folders
// synced once: as placeAside each, a failure leaving the rest unplaced.
void placeAsides(const std::vector<std::string>& names);
// Many files written aside with their targets' permissions (AsideFile::writeUnfinished),
// placed as placeAsides places finished ones, after one flush of the file system for all
// of them instead of one a file: for a job of many files whose leftovers need not be told
// whole (the export's). Throws FileError naming the folder of the first when the flush
// fails (then none is placed), or as placeAsides.
void placeWrittenAsides(const std::vector<std::string>& names);
void dropAside(std::string_view name);  // removes both temporary files; never throws

// A text file read line by line from any place in it, such as the help file, which stays
// open while help is in use. Opened as readAll opens one: a regular file only, never
// waited for.
class LineReader {
public:
    explicit LineReader(std::string_view name);  // throws FileError
    // The next line without its line feed (a carriage return before it stays); false at
    // the end of the file. Throws FileError when the file cannot be read.
    bool readLine(std::string& line);
    std::int64_t position() const { return start_ + static_cast<std::int64_t>(at_); }
    void seek(std::int64_t position);

private:
    bool fill();  // the next piece of the file into the buffer; false at its end
    std::string name_;
    Descriptor fd_;
    std::string buffer_;
    std::int64_t start_ = 0;  // where the buffer's first byte is in the file
    std::size_t at_ = 0;
};

// A name of the program's own temporary files, which only a program stopped on its way
// (killed, or the machine off) leaves behind: ".Round.Prt.part" and ".Round.Prt.done"
// (a file written aside), ".3.buf.tmp1234-5" (writeAtomically's).
bool isLeftover(std::string_view name);
// Removes the regular files of the folder with such a name, but those kept; never throws.
void removeLeftovers(std::string_view folder, const std::vector<std::string>& kept = {});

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
    // Writes the bytes as the whole file under writingName() and finishes it; throws
    // FileError naming the target.
    void write(std::string_view bytes);
    // The same with the target's permissions, unfinished: placeWrittenAsides places many
    // of them at once.
    void writeUnfinished(std::string_view bytes);
    void place();                          // finished file over the target; throws FileError
    void keep() { owned_ = false; }        // leaves the temporary files as they are
    const std::string& name() const { return name_; }

private:
    std::string name_;
    bool owned_ = true;
};

}  // namespace files
}  // namespace ludrix
