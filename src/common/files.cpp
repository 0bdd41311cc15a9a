/*
 * Finds, reads, lists, writes and replaces files through fileSystem(), taking a name of other
 * letter case when the exact one does not exist. A replacement is written to a hidden file in the
 * target's folder and then renamed over the target, so a reader meets either the old contents or
 * the new. writeAtomically does this in one call; the aside functions split it into writing
 * (".part"), finishing (".done") and placing, so that many files can be ready before the first is
 * replaced. Failures to read or write are thrown as FileError, while lookups answer with an empty
 * or false result.
 */
#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "common/ascii.h"
#include "common/file_system.h"

namespace ludrix::files {

namespace fs = std::filesystem;

namespace {

using ascii::equalNoCase;
using ascii::lower;

// Asked anew at each call, so that a file system put in by a test takes effect at once.
FileSystem& sys() {
    return fileSystem();
}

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
            // The latest star takes one more character and matching resumes right behind it. With
            // "a*bc" and "abbc" the star first takes nothing, b fits, and c fails on the second b;
            // then the star takes the first b and "bc" fits the rest.
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // The name is used up here, so the pattern matches only if nothing but stars was left of it.
    return pi == p.size();
}

bool present(const std::string& path) {
    struct stat st;
    // Looks at a link itself, so a link that leads nowhere still counts as present.
    return sys().status(path.c_str(), st, false) == 0;
}

std::string failure(const char* what, const std::string& name, int error) {
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

std::string notRegular(const char* what, const std::string& name) {
    return std::string(what) + " " + name + ": not a regular file";
}

std::string folderOf(const std::string& path) {
    // A path ending in "/." gives the folder before it ("a/b/." gives "a/b"), which placeEach
    // relies on.
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The entries of a folder; none when it cannot be listed (nothing matches in it).
std::vector<FolderEntry> entriesOf(const std::string& folder) {
    std::vector<FolderEntry> entries;
    if (sys().list(folder.c_str(), entries) != 0) entries.clear();
    return entries;
}

bool isOtherThanRegular(const std::string& path) {
    struct stat st;
    // False as well when nothing is there or it cannot be looked at; the operation that follows
    // then reports the reason.
    return sys().status(path.c_str(), st, true) == 0 && !S_ISREG(st.st_mode);
}

// Opens an existing regular file for reading. The open does not wait (a FIFO without a
// writer would block it for ever); anything but a regular file is refused.
Descriptor openRegular(const std::string& path) {
    Descriptor fd(sys().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (fd.get() < 0) throw FileError(failure("Cannot read", path, errno));
    struct stat st;
    if (sys().status(fd.get(), st) != 0) throw FileError(failure("Cannot read", path, errno));
    // Checked on the open descriptor and not on the path, so that the file checked is the very one
    // that will be read, even if the name is replaced meanwhile.
    if (!S_ISREG(st.st_mode)) throw FileError(notRegular("Cannot read", path));
    return Descriptor(fd.release());
}

// Up to `limit` bytes from the start of the file.
std::string readUpTo(std::string_view name, std::size_t limit) {
    std::string path = resolve(name);
    Descriptor fd = openRegular(path);
    std::string bytes;
    char buf[65536];
    while (bytes.size() < limit) {
        // The bytes gathered so far are also the next offset, so a short read simply goes on where
        // it ended. With a limit of 100000 and full reads, the first asks for 65536 bytes and the
        // second for 34464.
        const ssize_t n = sys().read(fd.get(), buf, std::min(sizeof buf, limit - bytes.size()),
                                     static_cast<off_t>(bytes.size()));
        if (n < 0) throw FileError(failure("Cannot read", path, errno));
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    return bytes;
}

// Makes a rename in the folder durable; a failure loses nothing already renamed.
void syncFolderOf(const std::string& path) {
    Descriptor dir(
        sys().open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC, 0));
    if (dir.get() >= 0) sys().sync(dir.get());
}

// A rename not yet made durable (see syncFolderOf).
void renameUnsynced(std::string_view from, std::string_view to) {
    const std::string source(from), target(to);
    if (sys().rename(source.c_str(), target.c_str()) != 0) {
        throw FileError(failure("Cannot write", target, errno));
    }
}

std::string besideTarget(std::string_view name, const char* suffix) {
    fs::path path{std::string(name)};
    // In the target's own folder, because a rename cannot cross file systems. "out/list.txt" with
    // ".part" gives "out/.list.txt.part"; isLeftover knows such files by the leading dot and the
    // suffix.
    return (path.parent_path() / ("." + path.filename().string() + suffix)).string();
}

// The permissions of the file a replacement takes the place of.
std::optional<mode_t> modeOf(const std::string& target) {
    struct stat st;
    // Without a target there is nothing to take over, and the new file keeps the permissions it
    // was created with.
    if (sys().status(target.c_str(), st, true) != 0) return std::nullopt;
    return st.st_mode & 07777;
}

}  // namespace

Descriptor::~Descriptor() {
    // An error from this close is lost, so code that has written data calls close() itself and
    // looks at the result.
    if (fd_ >= 0) sys().close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Assigning an object to itself must not close the descriptor it is to keep.
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

int Descriptor::close() {
    if (fd_ < 0) return 0;
    // The descriptor is given up before the system closes it, so a failed close is not tried again
    // by the destructor, and a second close() returns 0. The result is the errno value itself, not
    // -1.
    return sys().close(release()) == 0 ? 0 : errno;
}

namespace {

// One pointer for each thread: an object made on one thread does not serve resolve() on another.
thread_local OneListingEach* listings = nullptr;  // the innermost alive

// Of the names that match without case, the first in sorted order: directory order is
// arbitrary, and this keeps the choice stable.
void keepFirst(std::string& first, const std::string& name) {
    // The comparison is by bytes, where capitals come first: of "data.txt" and "Data.txt" the
    // second is kept.
    if (first.empty() || name < first) first = name;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

}  // namespace

OneListingEach::OneListingEach() : outer_(listings) {
    // Hides the outer object until this one ends, so nested objects must end in reverse order and
    // on the thread that made them.
    listings = this;
}

OneListingEach::~OneListingEach() {
    listings = outer_;
}

// Lists a folder at the first question about it and answers later ones from the map. A file made,
// renamed or removed after that is not noticed here, so the object should live only as long as the
// folders may be taken as unchanged.
std::string OneListingEach::find(const std::string& folder, std::string_view leaf) {
    auto at = folders_.find(folder);
    if (at == folders_.end()) {
        // Entered before the listing, so a folder that cannot be listed is remembered as empty and
        // not tried again.
        at = folders_.emplace(folder, std::unordered_map<std::string, std::string>()).first;
        for (const FolderEntry& e : entriesOf(folder))
            keepFirst(at->second[lowered(e.name)], e.name);
    }
    const auto name = at->second.find(lowered(leaf));
    return name == at->second.end() ? std::string() : name->second;
}

// An exact name wins and costs no listing. Otherwise only the last part is matched without case:
// "out/LIST.TXT" finds "out/list.txt", but "out" must be spelled as it is on disk. A name found
// nowhere comes back as given, so that the caller can create it or name it in a failure.
std::string resolve(std::string_view name) {
    std::string given(name);
    if (given.empty() || present(given)) return given;
    fs::path path(given);
    fs::path folder = path.parent_path();
    const std::string in = folder.empty() ? "." : folder.string();
    std::string leaf = path.filename().string();
    std::string found;
    if (listings) {
        found = listings->find(in, leaf);
    } else {
        for (const FolderEntry& e : entriesOf(in)) {
            if (equalNoCase(e.name, leaf)) keepFirst(found, e.name);
        }
    }
    // Joined to the folder as given and not to `in`, so a bare name stays bare instead of gaining
    // "./".
    return found.empty() ? given : (folder / found).string();
}

bool exists(std::string_view name) {
    return present(resolve(name));
}

std::optional<std::uintmax_t> length(std::string_view name) {
    struct stat st;
    // Follows links; a missing file and a folder both give nullopt, while an empty file gives 0.
    if (sys().status(resolve(name).c_str(), st, true) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uintmax_t>(st.st_size);
}

bool remove(std::string_view name) {
    const std::string path = resolve(name);
    struct stat st;
    // The status is that of a link itself, so a link to a folder is not taken for a folder and can
    // be removed.
    if (sys().status(path.c_str(), st, false) != 0 || S_ISDIR(st.st_mode)) return false;
    return sys().remove(path.c_str()) == 0;
}

bool matches(std::string_view pattern, std::string_view name) {
    if (globMatch(pattern, name)) return true;
    // As PC users expect, "NAME.*" also takes a name without any extension ("*.*" takes all).
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        // "LIST.*" fails on "LIST" at first for want of a dot; without its last two characters the
        // pattern is "LIST" and fits.
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

std::vector<std::string> list(std::string_view pattern, std::string_view folder) {
    std::vector<std::string> names;
    for (const FolderEntry& e : entriesOf(std::string(folder))) {
        // The names come without their folder. A folder that cannot be listed gives an empty
        // result, not a failure.
        if (e.type == FileType::Regular && matches(pattern, e.name)) names.push_back(e.name);
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}

std::string readAll(std::string_view name) {
    return readUpTo(name, std::string::npos);
}

std::string readPrefix(std::string_view name, std::size_t n) {
    return readUpTo(name, n);
}

void checkReplaceable(std::string_view name) {
    std::string target = resolve(name);
    // A rename would put a plain file in the place of a FIFO or a device without any error, so
    // this has to be asked first. A target that does not exist yet passes.
    if (isOtherThanRegular(target)) throw FileError(notRegular("Cannot write", target));
}

void checkReadable(std::string_view name) {
    std::string target = resolve(name);
    if (isOtherThanRegular(target)) throw FileError(notRegular("Cannot read", target));
}

// Takes the name as it stands, without resolve(): a caller that means an existing file of other
// letter case must resolve the name first, as writeUnsynced does.
Descriptor openForWriting(std::string_view name, bool append) {
    const std::string path(name);
    // Not emptied before it is known to be a regular file; without O_NONBLOCK a FIFO
    // would hold the open until something reads it.
    Descriptor fd(sys().open(
        path.c_str(),
        O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0666));
    if (fd.get() < 0) {
        // Saved first, because isOtherThanRegular makes a call that may change errno. A FIFO
        // without a reader fails this open with ENXIO and a folder with EISDIR, and both get the
        // clearer message.
        const int error = errno;
        if (isOtherThanRegular(path)) throw FileError(notRegular("Cannot write", path));
        throw FileError(failure("Cannot open", path, error));
    }
    struct stat st;
    if (sys().status(fd.get(), st) != 0 || !S_ISREG(st.st_mode)) {
        throw FileError(notRegular("Cannot write", path));
    }
    if (!append && st.st_size > 0 && sys().truncate(fd.get(), 0) != 0) {
        throw FileError(failure("Cannot open", path, errno));
    }
    return fd;
}

void writeAll(int fd, std::string_view bytes, const std::string& name) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Written at the file's position, which each write moves on, so the rest of a short write
        // follows directly. This also suits files opened with O_APPEND.
        const ssize_t n = sys().write(fd, bytes.data() + done, bytes.size() - done, -1);
        if (n < 0) throw FileError(failure("Cannot write", name, errno));
        done += static_cast<size_t>(n);
    }
}

void writeAtomically(std::string_view name, std::string_view bytes) {
    std::string target = resolve(name);
    checkReplaceable(target);
    // Process id and count keep the name apart from those of other processes and of earlier calls,
    // as in ".list.txt.tmp1234-5".
    static unsigned counter = 0;
    std::string temp = besideTarget(
        target, (".tmp" + std::to_string(getpid()) + "-" + std::to_string(++counter)).c_str());
    // O_EXCL makes the open fail if the name is taken, instead of writing into a file that is
    // already there.
    Descriptor fd(sys().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw FileError(failure("Cannot write", target, errno));
    try {
        // The replacement keeps the permissions of the file it replaces.
        if (const auto mode = modeOf(target)) sys().setMode(fd.get(), *mode);
        writeAll(fd.get(), bytes, target);
        // The data must be on disk before the rename; otherwise a crash could leave the target's
        // name on an empty or partly written file.
        if (sys().sync(fd.get()) != 0) throw FileError(failure("Cannot write", target, errno));
        // Some file systems report a failed write only at the close, so it has to be checked
        // before the old file is given up.
        if (const int error = fd.close()) throw FileError(failure("Cannot write", target, error));
        rename(temp, target);
    } catch (const FileError&) {
        // The target is still the old file at this point, and only the temporary one has to go.
        // Closing does nothing if it was done above.
        fd.close();
        sys().remove(temp.c_str());
        throw;
    }
}

std::string namingTarget(std::string message, std::string_view temporary, std::string_view target) {
    // An empty text is found at every position, and the loop below would not end.
    if (temporary.empty()) return message;
    // The search goes on behind the inserted target, so a target that itself contains the
    // temporary name is not replaced again.
    for (auto at = message.find(temporary); at != std::string::npos;
         at = message.find(temporary, at + target.size())) {
        message.replace(at, temporary.size(), target);
    }
    return message;
}

void rename(std::string_view from, std::string_view to) {
    renameUnsynced(from, to);
    syncFolderOf(std::string(to));
}

void makeFolders(std::string_view path) {
    std::string made;
    for (const auto& part : fs::path(std::string(path))) {
        // "a/b/c" is tried as "a", "a/b" and "a/b/c" in turn, each made before the one inside it.
        made = (fs::path(made) / part).string();
        struct stat st;
        if (sys().status(made.c_str(), st, true) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                throw FileError("Cannot make the folder " + std::string(path) + ": " + made +
                                " is not a folder");
            }
            continue;
        }
        // EEXIST is accepted because another program may have made the folder since the look
        // above. The umask narrows the 0777.
        if (sys().makeFolder(made.c_str(), 0777) != 0 && errno != EEXIST) {
            throw FileError(failure("Cannot make the folder", std::string(path), errno));
        }
    }
}

namespace {

// The bytes as the whole file at the path, not flushed to disk.
// `keepModeOf`: the file it is to replace, whose permissions it takes.
void writeWhole(const std::string& path, std::string_view bytes,
                const std::string* keepModeOf = nullptr) {
    Descriptor fd = openForWriting(path, false);
    if (keepModeOf) {
        // Set after the open and before the bytes: the open descriptor stays writable even if the
        // mode taken over allows no writing, and the contents do not stand there under the wider
        // permissions of a new file.
        if (const auto mode = modeOf(resolve(*keepModeOf))) sys().setMode(fd.get(), *mode);
    }
    writeAll(fd.get(), bytes, path);
    if (const int error = fd.close()) throw FileError(failure("Cannot write", path, error));
}

}  // namespace

void writeUnsynced(std::string_view name, std::string_view bytes) {
    // Overwrites the file in place, so unlike writeAtomically a failure midway leaves it cut short
    // with the old contents gone.
    writeWhole(resolve(name), bytes);
}

std::string asideWriting(std::string_view name) {
    // Built from the name as given, not as resolved, so writing, finishing and placing must all
    // use the same spelling to meet the same hidden file.
    return besideTarget(name, ".part");
}

std::string asideFinished(std::string_view name) {
    return besideTarget(name, ".done");
}

// Turns ".part" into ".done" once the data are on disk. A ".done" file is therefore a whole one,
// while a ".part" file may have been cut short.
void finishAside(std::string_view name) {
    const std::string target(name), writing = asideWriting(name);
    Descriptor fd(sys().open(writing.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
    if (fd.get() < 0) throw FileError(failure("Cannot write", target, errno));
    // The replacement keeps the permissions of the file it replaces.
    if (const auto mode = modeOf(resolve(name))) sys().setMode(fd.get(), *mode);
    // A full disk may show only when the data reach it.
    if (sys().sync(fd.get()) != 0) throw FileError(failure("Cannot write", target, errno));
    // Nothing was written through this descriptor and the sync has succeeded, so the result of the
    // close does not matter.
    fd.close();
    // The folder is not synced here; that comes with the placing, which renames in the same folder
    // again.
    if (sys().rename(writing.c_str(), asideFinished(name).c_str()) != 0) {
        throw FileError(failure("Cannot write", target, errno));
    }
}

namespace {

// The file under `from` over the target (the existing name, of any letter case); the
// folder is not synced yet.
std::string renameOver(std::string_view name, const std::string& from) {
    // Resolved at the moment of placing, so that "LIST.TXT" replaces an existing "list.txt"
    // instead of standing beside it.
    const std::string target = resolve(name);
    checkReplaceable(target);
    renameUnsynced(from, target);
    return target;
}

// Each file over its target, then each of their folders synced once.
void placeEach(const std::vector<std::string>& names, std::string (*from)(std::string_view name)) {
    std::set<std::string> folders;
    // When one of these fails, the files before it are already in place and stay there, with their
    // folders not yet synced. The set holds a folder once, however many of the files lie in it.
    for (const std::string& name : names) folders.insert(folderOf(renameOver(name, from(name))));
    // syncFolderOf takes the parent of its path, so "/." is added to make that the folder itself;
    // for "a/b" it would otherwise sync "a".
    for (const std::string& folder : folders) syncFolderOf(folder + "/.");
}

}  // namespace

void placeAside(std::string_view name) {
    syncFolderOf(renameOver(name, asideFinished(name)));
}

void placeAsides(const std::vector<std::string>& names) {
    placeEach(names, asideFinished);
}

// Places ".part" files directly, with one sync of the whole file system in place of finishAside
// for each. The names must therefore all lie on the file system of the first, and the files must
// already have their permissions, as writeUnfinished gives them.
void placeWrittenAsides(const std::vector<std::string>& names) {
    if (names.empty()) return;
    const std::string folder = folderOf(names.front());
    {
        Descriptor fd(sys().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
        // A full disk may show only when the data reach it.
        if (fd.get() < 0 || sys().syncFileSystem(fd.get()) != 0)
            throw FileError(failure("Cannot write", folder, errno));
    }
    placeEach(names, asideWriting);
}

void dropAside(std::string_view name) {
    // Which of the two exists depends on how far the writing came, so a failure to remove either
    // is ignored.
    sys().remove(asideWriting(name).c_str());
    sys().remove(asideFinished(name).c_str());
}

// fd_ is opened with name_, so name_ must be declared before fd_ in the class: members are
// initialised in that order.
LineReader::LineReader(std::string_view name) : name_(resolve(name)), fd_(openRegular(name_)) {}

bool LineReader::fill() {
    constexpr std::size_t kPiece = 64 * 1024;
    // start_ is the offset in the file of the buffer's first byte, so adding the used piece's
    // length gives the start of the next. readLine calls this only when the buffer is used up.
    start_ += static_cast<std::int64_t>(buffer_.size());
    buffer_.resize(kPiece);
    at_ = 0;
    const ssize_t n = sys().read(fd_.get(), buffer_.data(), kPiece, static_cast<off_t>(start_));
    if (n < 0) {
        // Otherwise the buffer would keep the zero bytes from the resize, and a later readLine
        // would take them for text.
        buffer_.clear();
        throw FileError(failure("Cannot read", name_, errno));
    }
    // At the end of the file the buffer is empty and start_ stays there, so a later call reads
    // again and sees what was appended since.
    buffer_.resize(static_cast<std::size_t>(n));
    return n > 0;
}

// Gives the line without its "\n"; a "\r" before it stays. A last line without "\n" still counts:
// "a\nb" gives "a", "b" and then false, while "a\n" gives only "a" before false.
bool LineReader::readLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (at_ == buffer_.size() && !fill()) return any;
        const auto end = buffer_.find('\n', at_);
        if (end == std::string::npos) {
            // The line goes on in the next piece, so this part is kept and the loop reads further.
            line.append(buffer_, at_, std::string::npos);
            at_ = buffer_.size();
            any = true;
            continue;
        }
        line.append(buffer_, at_, end - at_);
        at_ = end + 1;
        return true;
    }
}

void LineReader::seek(std::int64_t position) {
    // Nothing is read yet: with the buffer empty, the next fill() adds 0 to start_ and reads from
    // there. A position inside a line makes the next readLine return the rest of that line.
    start_ = position;
    buffer_.clear();
    at_ = 0;
}

namespace {

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "tmp1234-5": writeAtomically's process and counter.
bool isTemporaryStamp(std::string_view suffix) {
    if (!suffix.starts_with("tmp")) return false;
    suffix.remove_prefix(3);
    const auto dash = suffix.find('-');
    // allDigits refuses an empty text, so neither "tmp-5" nor "tmp12-" is a stamp; "tmp1-2-3"
    // fails on its second dash.
    return dash != std::string_view::npos && allDigits(suffix.substr(0, dash)) &&
           allDigits(suffix.substr(dash + 1));
}

}  // namespace

bool isLeftover(std::string_view name) {
    if (name.size() < 3 || name[0] != '.') return false;
    // In ".list.txt.part" the last dot is at 9 and the suffix is "part". The form of the name
    // alone decides, so a user's own ".list.done" counts as a leftover too.
    const auto dot = name.rfind('.');
    if (dot <= 1) return false;  // a hidden name of the user's own, ".notes"
    const std::string_view suffix = name.substr(dot + 1);
    return suffix == "part" || suffix == "done" || isTemporaryStamp(suffix);
}

// `kept` holds bare names such as ".list.txt.done", compared exactly. A file that is still being
// written looks the same as one left behind, so its name must be in `kept` or no writer may be at
// work in the folder.
void removeLeftovers(std::string_view folder, const std::vector<std::string>& kept) {
    const std::string path(folder);
    for (const FolderEntry& e : entriesOf(path)) {
        if (e.type == FileType::Regular && isLeftover(e.name) &&
            std::find(kept.begin(), kept.end(), e.name) == kept.end()) {
            sys().remove((fs::path(path) / e.name).c_str());
        }
    }
}

AsideFile::AsideFile(std::string name) : name_(std::move(name)) {
    // What an earlier run left under the same name goes first, so two objects for one name must
    // not be at work together.
    dropAside(name_);
}

AsideFile::~AsideFile() {
    // An object that ends before place(), as when an exception passes through, takes its hidden
    // files with it.
    if (owned_) dropAside(name_);
}

namespace {

// The whole file under asideWriting(name); with the target's permissions when they are
// not given to it as it is finished.
void writeAside(const std::string& name, std::string_view bytes, bool keepMode) {
    const std::string writing = asideWriting(name);
    try {
        writeWhole(writing, bytes, keepMode ? &name : nullptr);
    } catch (const FileError& e) {
        // The functions below name the hidden file in their messages; the caller knows only the
        // target, so its name is put in.
        throw FileError(namingTarget(e.what(), writing, name));
    }
}

}  // namespace

void AsideFile::writeUnfinished(std::string_view bytes) {
    // The permissions are taken over here because placeWrittenAsides does not go through
    // finishAside, which would set them.
    writeAside(name_, bytes, true);
}

void AsideFile::write(std::string_view bytes) {
    writeAside(name_, bytes, false);
    finish();
}

void AsideFile::place() {
    placeAside(name_);
    // Reached only when the placing succeeded; if it throws, the destructor still drops the files.
    owned_ = false;
}

}  // namespace ludrix::files
