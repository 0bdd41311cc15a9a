// The help engine: registers a help file, indexes its topics in one pass, loads one topic's
// text at a time, draws the visible part into the help window, keeps the history of topics
// shown, runs the topic search and holds the display options of the help system.
//
// Help file format (text, lines end at LF, a CR before it is dropped):
//   a line that is exactly ".TOPIC:" after its trailing blanks are cut starts a topic; the
//   next line, taken whole, is the topic's name; the lines after it up to the next marker
//   are its text. Lines before the first marker are ignored. A link is a topic name between
//   the PC characters 17 (opening mark) and 16 (closing mark) on one line. Topic names are
//   compared without regard to letter case. The file is UTF-8 when it is valid UTF-8 as a
//   whole (a byte order mark is dropped), else PC text byte for byte.
//
// One HelpSystem serves the program; the main window owns it and the help window. The
// engine reaches the help window's and the help dialog's controls by name, as the runtime
// matches names without case: "PCTBACKGROUND", "VSCHELP", "HSCHELP", "CMDBUTTONBAR" (0-4) on
// the help window, "LSTSEARCH" on the dialog. Every message is a message box titled "Help".
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "platform/ui.h"

namespace ludrix {

inline constexpr int kHelpOpeningMark = 17;
inline constexpr int kHelpClosingMark = 16;
inline constexpr int kHelpHistoryCapacity = 20;
inline constexpr char kHelpContents[] = "Contents";

// Option flags of HelpSetOptions.
namespace helpflag {
inline constexpr int EscCloses = 1, CloseUnloads = 2, HideButton0 = 8;  // button k: 8 << k
}

// A marker line: ".TOPIC:" exactly, after trailing blanks are removed.
bool isTopicMarker(std::string_view line);
// Expands each tab at 1-based position p to 4 - (p mod 4) blanks, so that the text after it
// starts at the next multiple of 4; the search for the next tab resumes after the blanks.
std::string expandTabs(std::string_view line);
int larger(int a, int b);
int smaller(int a, int b);

// The installed help file's folder: `configured` (LUDRIX_HELP_DIR, set when the build is
// configured) as it stands when absolute, else taken from the program's folder.
std::filesystem::path installedHelpFolder(const std::filesystem::path& programFolder,
                                          std::string_view configured);
// Where a help file named without a folder is found: the current directory (name matched
// without case), then the installed help file's folder (by default
// <program folder>/../share/ludrix/), then the source tree's data/. A name with a "/" is
// taken as it stands. Returns "" when no such file exists.
std::string locateHelpFile(std::string_view name);

struct HelpTopic {
    std::string name;        // as written in the file (PC text)
    std::int64_t start = 0;  // byte position of its first text line
    int lineCount = 0;
};

class HelpSystem {
public:
    explicit HelpSystem(ui::Runtime& rt);
    HelpSystem(const HelpSystem&) = delete;
    HelpSystem& operator=(const HelpSystem&) = delete;

    // The help window (set by the window itself) and the maker of the help dialog, which
    // the search uses (set by the help window; the dialog is made anew for each search).
    void attachWindow(ui::Form* window) { window_ = window; }
    ui::Form* window() const { return window_; }
    void setDialogFactory(std::function<std::unique_ptr<ui::Form>()> make) {
        makeDialog_ = std::move(make);
    }

    // Opens and indexes a help file; true when registered. The file stays open; the history
    // is emptied, bar buttons 0 and 1 are enabled. A file that cannot be opened: its
    // message, then HelpClose. A file without a marker line: its message, the file closed.
    bool HelpRegister(std::string_view fileName);
    // Colours outside 0-15 are ignored. Refused with a message when no file is open.
    void HelpSetOptions(int textBack, int textFore, int dialogBack, int dialogFore, int frameBack,
                        int highlight, int flags);
    // Loads the topic found by name without case and draws it from line 1, column 1; the
    // window title is "Help: " + the name as given; the history gains the name as found.
    // An unknown topic is reported and the current topic stays. With the file closed, the
    // stored path is registered again first.
    void HelpShowTopic(std::string_view name);
    // Lets the user pick any topic in the help dialog and shows it.
    void HelpSearch();
    // The topics the search offers for the words typed (split at blanks, letter case
    // aside): every topic when there is no word; else those whose name holds every word,
    // then those whose name and text together hold them all, each group in file order. The
    // topics' text is read from the file once after each registration.
    std::vector<std::string> topicsMatching(std::string_view words);
    // Sets the help-closing flag (for good) and unloads the help window, which closes the
    // file.
    void HelpClose();
    // Draws the topic from line `top`, column `left` (both from 1) into the text area, with a
    // selected link in the highlight colour; sets the scroll bars' Values and shows the help
    // window. Nothing when `top` is past the last line.
    void HelpDrawView(int top, int left);

    // Closes the help file (the stored path stays).
    void closeFile();
    bool fileOpen() const { return file_ != nullptr; }
    const std::string& registeredPath() const { return registeredPath_; }
    // Entry 0 holds no topic (its line count is that of the lines before the first marker).
    const std::vector<HelpTopic>& topics() const { return index_; }
    int topicCount() const { return static_cast<int>(index_.size()) - 1; }

    // The text area's size in cells.
    int textAreaHeight() const;
    int textAreaWidth() const;

    // State shared with the help window and dialog.
    std::vector<std::string> topicLines;  // line k of the topic is topicLines[k - 1]
    int longestLine = 0;
    int topLine = 1, leftColumn = 1;
    std::string linkText;
    int linkLine = 0, linkColumn = 0;  // 0: no link selected; column of its first character
    std::vector<std::string> history;  // entries 1..capacity (entry 0 unused)
    int historyCount = 0;
    int historyCapacity = kHelpHistoryCapacity;
    int highlightColor = 11;
    int dialogBack = 7, dialogFore = 0;
    int buttonBarHeight = 3;
    bool escCloses = false, closeUnloads = false, helpClosing = false;

private:
    void message(std::string_view text);
    bool reRegister();  // registers the stored path again; false when none or failed
    // The steps of HelpRegister. Opens the located file; when there is none, says so,
    // closes Help and gives false.
    bool openFile(const std::string& found, const std::string& fullPath);
    // Reads the open file's topic markers into the index: each topic's name, where its text
    // starts and how many lines it has. false when the file holds no topic.
    bool indexTopics();
    // An empty history, Contents and Search enabled, a blank line as wide as the screen.
    void startHistory();
    void loadTopic(const HelpTopic& t);
    std::vector<std::string> readTopicLines(const HelpTopic& t);  // decoded, tabs kept
    std::string decode(std::string_view raw) const;
    ui::Control& windowControl(std::string_view name, int index = -1) const;
    ui::PictureBox& textArea() const;
    ui::ScrollBar& scrollBar(std::string_view name) const;

    ui::Runtime& rt_;
    ui::Form* window_ = nullptr;
    std::function<std::unique_ptr<ui::Form>()> makeDialog_;
    std::unique_ptr<files::LineReader> file_;
    bool utf8_ = false;
    std::string registeredPath_;
    std::vector<HelpTopic> index_;
    std::vector<std::string> searchTexts_;  // by index: name and text in capitals
    std::string blankLine_;
};

}  // namespace ludrix
