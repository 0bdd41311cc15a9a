/*
 * Gives a test its own folder, makes that the process's current directory, and on destruction goes
 * back and deletes it. Since the current directory belongs to the whole process, nested folders
 * must end in reverse order of their making.
 */
#include "testing/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ludrix::testing {

TempDir::TempDir() : previous_(std::filesystem::current_path()) {
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "ludrix-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    // Errors go into ec because an exception leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    // A test may have taken rights off the folder; removal needs them back.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
}

std::map<std::string, std::string> TempDir::files() const {
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        all[name] = read(name);
    }
    return all;
}

std::filesystem::path sourceData(const std::string& relative) {
    return std::filesystem::path(LUDRIX_SOURCE_DIR) / "tests" / "data" / relative;
}

}  // namespace ludrix::testing
