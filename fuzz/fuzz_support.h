// Shared pieces of the fuzz targets: a fresh working folder per input, and a hard stop
// that libFuzzer reports as a crash with the input that caused it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ludrix::fuzz {

// Stops the run: the property `what` does not hold for this input.
[[noreturn]] void fail(std::string_view what);

// A new empty folder (in memory when /dev/shm exists, so that the database's syncs cost
// nothing), made the current directory; removed, and the old directory restored, on exit.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

inline std::string_view asText(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace ludrix::fuzz
