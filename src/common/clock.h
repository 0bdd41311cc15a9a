// The one clock of the program, so that tests can fix date and time.
#pragma once
#include <ctime>
#include <optional>
#include <string>

namespace ludrix::clock {

std::tm now();                            // local time, or the fixed time when one is set
void setFixed(std::optional<std::tm> t);  // tests: fix the clock; nullopt: real time again
std::string dateText();                   // mm-dd-yyyy
std::string timeText();                   // hh:mm:ss

}  // namespace ludrix::clock
