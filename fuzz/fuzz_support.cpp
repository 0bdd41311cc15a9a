/*
 * Ends a run whose check failed, and gives a run a folder of its own. The current directory
 * belongs to the whole process, so nested WorkDir objects must end in reverse order.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace ludrix::fuzz {

void fail(std::string_view what) {
    std::fprintf(stderr, "FUZZ CHECK FAILED: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

namespace {
std::filesystem::path tempRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}
}  // namespace

WorkDir::WorkDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (tempRoot() / "ludrix-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) fail("cannot make a working folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

WorkDir::~WorkDir() {
    std::error_code ec;
    // Leaves the folder before deleting it; the error codes keep file errors from throwing out of
    // the destructor.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void WorkDir::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write a file of the working folder");
}

}  // namespace ludrix::fuzz
