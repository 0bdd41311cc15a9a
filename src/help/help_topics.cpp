/*
 * Maps a window's name to the help topic for it by searching a fixed table, and falls back to the
 * contents topic when no row fits.
 */
#include "help/help_topics.h"

#include "common/ascii.h"
#include "help/help_system.h"

namespace ludrix {

namespace {

struct WindowTopic {
    std::string_view window, topic;
};

// The first matching row wins. The row for frmHelpUtils has to stay, or that dialog would get the
// fallback. The views point at literals, so a returned topic stays valid.
constexpr WindowTopic kTopics[] = {
    {"Players", "Players"},
    {"Teams", "Teams"},
    {"Courses", "Courses"},
    {"Config", "Configuration"},
    {"Round", "Round Entry"},
    {"Subteams", "Substitutes"},
    {"FrmRestore", "Backups and Restore"},
    {"FrmCorrectWeeks", "Correct a Past Week"},
    {"FrmCorrectionPreview", "Correct a Past Week"},
    {"FrmHistory", "Season History"},
    {"FrmHow", "Season History"},
    {"Labels", "Labels"},
    {"Schedule", "Schedule"},
    {"FrmEdit", "Report Editor"},
    {"frmControlPanel", "Control Panel"},
    {"frmHelpMain", "Using Help"},
    {"frmHelpUtils", ""},
};

}  // namespace

std::string_view helpTopicOfWindow(std::string_view windowName) {
    for (const WindowTopic& t : kTopics) {
        if (ascii::equalNoCase(t.window, windowName)) return t.topic;
    }
    return kHelpContents;
}

}  // namespace ludrix
