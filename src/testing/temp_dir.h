// A fresh folder for one test, made the current directory while the test runs (the
// program works in the current directory). Removed with its files afterwards.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace ludrix::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Reads a whole file of the folder as bytes ("" when missing).
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    // Every file of the folder (not its sub-folders) by name, with its bytes.
    std::map<std::string, std::string> files() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The source tree's folder of checked-in test data: tests/data/<relative>.
std::filesystem::path sourceData(const std::string& relative);

}  // namespace ludrix::testing
