// Text(n): a fixed field of n bytes of PC characters, blank-padded on the right; a longer
// value is cut. Comparisons in the program's own code count the padded text exactly.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ludrix::db {

template <std::size_t N>
class Text {
public:
    Text() { bytes_.fill(' '); }
    Text(std::string_view s) { assign(s); }  // NOLINT: fields are assigned from text freely
    Text& operator=(std::string_view s) {
        assign(s);
        return *this;
    }

    void assign(std::string_view s) {
        bytes_.fill(' ');
        std::copy_n(s.begin(), std::min(s.size(), N), bytes_.begin());
    }
    std::string str() const { return std::string(bytes_.begin(), bytes_.end()); }  // all N bytes
    std::string trimmed() const {  // no trailing blanks
        std::size_t n = N;
        while (n > 0 && bytes_[n - 1] == ' ') --n;
        return std::string(bytes_.begin(), bytes_.begin() + n);
    }
    std::string_view view() const { return {bytes_.data(), N}; }
    static constexpr std::size_t size() { return N; }
    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }
    bool operator==(const Text&) const = default;
    bool operator==(std::string_view s) const { return *this == Text(s); }

private:
    std::array<char, N> bytes_;
};

}  // namespace ludrix::db
