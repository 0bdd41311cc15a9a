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
std::string readAll(std::string_view name);  // raw bytes; throws FileError
// Writes the bytes to a new file beside the target, flushes it to disk, then renames it
// into place, keeping the permissions of the file it replaces. On failure the target is
// untouched, the temporary file removed, and FileError thrown.
void writeAtomically(std::string_view name, std::string_view bytes);

}  // namespace files
}  // namespace ludrix
