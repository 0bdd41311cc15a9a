/*
 * Both texts are formatted from now(), so a time set with setFixed governs them until nullopt
 * clears it.
 */
#include "common/clock.h"

#include <time.h>

namespace ludrix::clock {

namespace {

std::optional<std::tm> fixedTime;

std::string formatted(const char* pattern) {
    std::tm t = now();
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, pattern, &t);
    // strftime gives 0 when the text does not fit, which makes the result empty.
    return std::string(buf, n);
}

}  // namespace

std::tm now() {
    if (fixedTime) return *fixedTime;
    std::time_t seconds = std::time(nullptr);
    std::tm t{};
    localtime_r(&seconds, &t);
    return t;
}

void setFixed(std::optional<std::tm> t) {
    fixedTime = t;
}

std::string dateText() {
    return formatted("%m-%d-%Y");
}

std::string timeText() {
    return formatted("%H:%M:%S");
}

}  // namespace ludrix::clock
