// Which help topic F1 shows for the window in front.
#pragma once
#include <string_view>

namespace ludrix {

// The topic of the window with this name (compared without case): each window of the
// program has its own ("Players" for Players, "Round Entry" for Round, "Using Help" for
// the help window ...); the main window, and a window without a topic of its own, get
// "Contents". "" for the help's own dialog, over which F1 opens nothing.
std::string_view helpTopicOfWindow(std::string_view windowName);

}  // namespace ludrix
