/*
 * Turns a marked-up text file into on-screen help: one pass over the file builds an index of
 * names, byte positions and line counts, and topic text is read later by seeking back into the
 * same open file. Index entry 0 stands for the lines ahead of the first marker, so real topics
 * count from 1 throughout. Showing a topic goes from a name to its index entry, then to its
 * decoded lines, and last to the drawing code, which also brings up the window. Registration must
 * succeed before options are set or a topic is shown; if the file was closed since, showing and
 * searching register the stored path again. The text area, scroll bars and buttons are fetched by
 * name at each use, so those steps need an attached window.
 */
#include "help/help_system.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "common/ascii.h"
#include "common/cp437.h"
#include "common/file_system.h"
#include "common/files.h"

namespace ludrix {

namespace fs = std::filesystem;

namespace {

constexpr int kBarButtons = 5;
constexpr size_t kIndexStep = 50;

void dropCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

// Reads one line; `pos` advances by the bytes taken, its line feed included.
bool readLine(files::LineReader& in, std::string& line, std::int64_t& pos) {
    if (!in.readLine(line)) return false;
    // The position comes from the reader and not from the length of the line, so dropping the
    // carriage return afterwards does not shift the byte positions stored in the index.
    pos = in.position();
    dropCarriageReturn(line);
    return true;
}

// The full path of a file name: as given when it names a folder, else in the current one.
std::string fullPathOf(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return std::string(name);
    std::error_code ec;
    std::string dir = fs::current_path(ec).string();
    // The root folder already ends in a slash and must not get a second one.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + std::string(name);
}

bool isFile(const fs::path& p) {
    struct stat st;
    return fileSystem().status(p.c_str(), st, true) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// A line of blanks only is cut to nothing and is no marker. Leading blanks, or letters in lower
// case, also make the line ordinary text.
bool isTopicMarker(std::string_view line) {
    const size_t end = line.find_last_not_of(' ');
    return line.substr(0, end == std::string_view::npos ? 0 : end + 1) == ".TOPIC:";
}

std::string expandTabs(std::string_view line) {
    std::string out(line);
    size_t from = 0;
    for (;;) {
        const size_t at = out.find('\t', from);
        if (at == std::string::npos) return out;
        // For a tab at index 2, p is 3 and one blank goes in, so the text goes on at position 4.
        // At index 3, p is 4 and four blanks go in, so it goes on at position 8. The count runs
        // from 1 to 4, so a tab never vanishes.
        const int p = static_cast<int>(at) + 1;
        const int blanks = 4 - (p % 4);
        out.replace(at, 1, static_cast<size_t>(blanks), ' ');
        from = at + static_cast<size_t>(blanks);
    }
}

int larger(int a, int b) {
    return a > b ? a : b;
}

int smaller(int a, int b) {
    return a < b ? a : b;
}

fs::path installedHelpFolder(const fs::path& programFolder, std::string_view configured) {
    // An absolute path on the right of / replaces the left one.
    return (programFolder / fs::path(configured)).lexically_normal();
}

std::string locateHelpFile(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return isFile(name) ? std::string(name) : "";
    const std::string here = files::resolve(name);
    if (isFile(here)) return here;
    std::error_code ec;
    // On Linux this link names the running program's own file. If it cannot be read, the installed
    // folder is skipped and the search goes on.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed =
            installedHelpFolder(exe.parent_path(), LUDRIX_HELP_DIR) / std::string(name);
        if (isFile(installed)) return installed.string();
    }
#ifdef LUDRIX_SOURCE_DIR
    const fs::path source = fs::path(LUDRIX_SOURCE_DIR) / "data" / std::string(name);
    if (isFile(source)) return source.string();
#endif
    return "";
}

// The index starts with its entry 0, so topicCount() gives 0 and not -1 before a file is
// registered.
HelpSystem::HelpSystem(ui::Runtime& rt) : rt_(rt), index_(1) {}

void HelpSystem::message(std::string_view text) {
    rt_.msgBox(text, ui::kOkOnly, "Help");
}

// Throws when no window is attached as well as when the name is unknown, so code that can run
// without a window must test window_ first.
ui::Control& HelpSystem::windowControl(std::string_view name, int index) const {
    ui::Control* c = window_ != nullptr ? window_->control(name, index) : nullptr;
    if (c == nullptr) throw std::logic_error("The help window has no control " + std::string(name));
    return *c;
}

ui::PictureBox& HelpSystem::textArea() const {
    return dynamic_cast<ui::PictureBox&>(windowControl("PCTBACKGROUND"));
}

ui::ScrollBar& HelpSystem::scrollBar(std::string_view name) const {
    return dynamic_cast<ui::ScrollBar&>(windowControl(name));
}

int HelpSystem::textAreaHeight() const {
    return textArea().height();
}

int HelpSystem::textAreaWidth() const {
    return textArea().width();
}

void HelpSystem::closeFile() {
    // Only the reader goes. The index and the stored path stay, which lets reRegister() open the
    // same file again.
    file_.reset();
}

// Depends on utf8_, which is settled only after the whole file has been scanned; decoding any
// earlier would use the previous file's setting.
std::string HelpSystem::decode(std::string_view raw) const {
    return utf8_ ? cp437::fromUtf8(raw) : std::string(raw);
}

bool HelpSystem::HelpRegister(std::string_view fileName) {
    buttonBarHeight = 3;
    highlightColor = rt_.screenSetting(ui::setting::AccessKeyFore);
    dialogBack = 7;
    dialogFore = 0;
    closeFile();
    // The cached search texts are matched to topics by index position, so they must not outlive
    // the index they were built from.
    searchTexts_.clear();
    const std::string found = locateHelpFile(fileName);
    const std::string fullPath = fullPathOf(found.empty() ? fileName : found);
    try {
        if (!openFile(found, fullPath)) return false;
        if (!indexTopics()) {
            message(std::string(fileName) + " is not a valid Help file.");
            closeFile();
            // The scan leaves its preallocated empty entries behind when it finds no topic;
            // without this reset topicCount() would count them.
            index_.assign(1, HelpTopic{});
            return false;
        }
        startHistory();
    } catch (const std::bad_alloc&) {
        index_.assign(1, HelpTopic{});
        message("Insufficient memory to display Help.");
        HelpClose();
        return false;
    }
    // Reached only on success, so a failed call leaves the path of the last file that did
    // register.
    registeredPath_ = fullPath;
    return true;
}

bool HelpSystem::openFile(const std::string& found, const std::string& fullPath) {
    index_.assign(kIndexStep + 1, HelpTopic{});
    try {
        // A file that was located but fails to open with a FileError ends in the same "not found"
        // message as a missing one, because file_ stays null.
        if (!found.empty()) file_ = std::make_unique<files::LineReader>(found);
    } catch (const FileError&) {
    }
    if (!file_) {
        index_.assign(1, HelpTopic{});
        message("Help file " + fullPath + " not found.");
        HelpClose();
        return false;
    }
    return true;
}

// A topic's length is known only when the next marker or the end of the file comes. For the lines
// "intro", ".TOPIC:", "A", "x", "y", ".TOPIC:", "B", entry 0 gets 1 line, A gets 2 and B gets 0.
bool HelpSystem::indexTopics() {
    std::string line;
    std::int64_t pos = 0;
    int running = 0;
    size_t count = 0;
    bool firstLine = true;
    bool validUtf8 = true;
    while (readLine(*file_, line, pos)) {
        // The mark has to go before the marker test, or a ".TOPIC:" on the first line would not be
        // recognised.
        if (firstLine && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        firstLine = false;
        validUtf8 = validUtf8 && cp437::isValidUtf8(line);
        if (!isTopicMarker(line)) {
            ++running;
            continue;
        }
        std::string name;
        // A marker on the very last line names no topic; it only ends the one before.
        if (!readLine(*file_, name, pos)) break;
        validUtf8 = validUtf8 && cp437::isValidUtf8(name);
        // `count` still points at the topic that just ended, so its length must be stored before
        // the count moves on.
        index_[count].lineCount = running;
        running = 0;
        ++count;
        if (count >= index_.size()) index_.resize(index_.size() + kIndexStep);
        // After the name has been read, `pos` is the first byte of the topic's text. The name is
        // kept raw for now.
        index_[count] = HelpTopic{std::move(name), pos, 0};
    }
    if (count == 0) return false;
    // No further marker closes the last topic, so its length is filled in here.
    index_[count].lineCount = running;
    // Cuts the spare entries, since topicCount() is worked out from the size of the index.
    index_.resize(count + 1);
    utf8_ = validUtf8;
    for (auto& t : index_) t.name = decode(t.name);
    return true;
}

void HelpSystem::startHistory() {
    historyCount = 0;
    // A file may be registered before any window is attached; the buttons are then left alone.
    if (window_ != nullptr) {
        windowControl("CMDBUTTONBAR", 0).setEnabled(true);
        windowControl("CMDBUTTONBAR", 1).setEnabled(true);
    }
    historyCapacity = kHelpHistoryCapacity;
    // One element more than the capacity, because entry 0 is unused: 20 topics need 21 strings.
    history.assign(static_cast<size_t>(historyCapacity) + 1, std::string());
    blankLine_.assign(static_cast<size_t>(std::max(0, rt_.cols())), ' ');
}

void HelpSystem::HelpSetOptions(int textBack, int textFore, int dialogBackColor,
                                int dialogForeColor, int frameBack, int highlight, int flags) {
    if (!fileOpen()) {
        message(
            "You must call the HelpRegister procedure before calling HelpSetOptions.  Proposed "
            "settings ignored.");
        return;
    }
    // A value such as -1 therefore leaves that one colour as it was. The flags have no such
    // neutral value: each call sets all button and closing options anew.
    const auto isColour = [](int c) { return c >= 0 && c <= 15; };
    ui::PictureBox& area = textArea();
    if (isColour(textBack)) area.setBackColor(textBack);
    if (isColour(textFore)) area.setForeColor(textFore);
    if (isColour(dialogBackColor)) dialogBack = dialogBackColor;
    if (isColour(dialogForeColor)) dialogFore = dialogForeColor;
    if (isColour(frameBack)) {
        window_->backColor = frameBack;
        for (int i = 0; i < kBarButtons; ++i)
            windowControl("CMDBUTTONBAR", i).setBackColor(frameBack);
    }
    if (isColour(highlight)) highlightColor = highlight;

    int shown = 0;
    for (int i = 0; i < kBarButtons; ++i) {
        ui::Control& button = windowControl("CMDBUTTONBAR", i);
        if ((flags & (helpflag::HideButton0 << i)) != 0) {
            button.setVisible(false);
        } else {
            button.setVisible(true);
            // Visible buttons close up in steps of 13 columns. With flags 16, button 1 is hidden
            // and buttons 0, 2, 3 and 4 stand at columns 0, 13, 26 and 39.
            button.setLeft(13 * shown);
            ++shown;
        }
    }
    buttonBarHeight = shown == 0 ? 0 : 3;
    escCloses = (flags & helpflag::EscCloses) != 0;
    closeUnloads = (flags & helpflag::CloseUnloads) != 0;
}

bool HelpSystem::reRegister() {
    if (fileOpen()) return true;
    if (registeredPath_.empty()) return false;
    // The copy keeps the argument apart from registeredPath_, which HelpRegister overwrites. The
    // stored path always holds a "/", so the file is not searched for again and a changed current
    // directory does not matter. Registering again also empties the history.
    const std::string path = registeredPath_;
    return HelpRegister(path);
}

// Needs an open file and moves its read position. It stops early, with fewer lines than the index
// promises, if the file ends sooner.
std::vector<std::string> HelpSystem::readTopicLines(const HelpTopic& t) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(t.lineCount));
    file_->seek(t.start);
    std::string raw;
    std::int64_t pos = t.start;
    for (int k = 0; k < t.lineCount && readLine(*file_, raw, pos); ++k)
        lines.push_back(decode(raw));
    return lines;
}

void HelpSystem::loadTopic(const HelpTopic& t) {
    std::vector<std::string> lines = readTopicLines(t);
    // Tabs are expanded after decoding, when each character is one byte, so the tab stops fall on
    // screen columns.
    for (std::string& line : lines) line = expandTabs(line);
    // A topic without text shows as one empty line, so that the earlier topic is wiped.
    if (lines.empty()) lines.emplace_back();
    topicLines = std::move(lines);
    longestLine = 0;
    for (const auto& l : topicLines) longestLine = larger(longestLine, static_cast<int>(l.size()));
}

void HelpSystem::HelpShowTopic(std::string_view requested) {
    // A copy: the caller's text may live in the history, which registering again empties.
    const std::string name(requested);
    if (name.empty()) {
        message("A Help topic must be supplied");
        return;
    }
    if (!reRegister()) {
        message("You must call the HelpRegister procedure before calling HelpShowTopic.");
        return;
    }
    const std::string wanted = ascii::upper(name);
    // Zero can mean "not found" because entry 0 is never a topic. When two topics share a name,
    // the first in the file is taken.
    int found = 0;
    for (int i = 1; i <= topicCount() && found == 0; ++i)
        if (ascii::upper(index_[static_cast<size_t>(i)].name) == wanted) found = i;
    if (found == 0) {
        message("Help topic '" + name + "' not found.");
        return;
    }
    try {
        loadTopic(index_[static_cast<size_t>(found)]);
    } catch (const std::bad_alloc&) {
        message("Insufficient memory to display Help.");
        HelpClose();
        return;
    }
    // No link is selected in a new topic (cleared before the scroll bars redraw).
    linkLine = 0;
    linkColumn = 0;

    const int lineCount = static_cast<int>(topicLines.size());
    ui::ScrollBar& hsc = scrollBar("HSCHELP");
    hsc.min = 1;
    // The highest value is the leftmost column that still brings the end of the longest line into
    // view: 100 characters in an area 76 wide give 25, showing columns 25 to 100. Text that fits
    // gives 1.
    hsc.max = larger(1, longestLine - textAreaWidth() + 1);
    hsc.setValue(1);
    ui::ScrollBar& vsc = scrollBar("VSCHELP");
    vsc.min = 1;
    vsc.max = larger(1, lineCount - textAreaHeight() + 1);
    vsc.setValue(1);

    window_->setCaption("Help: " + name);
    if (window_->height() - 2 > 3) vsc.largeChange = textAreaHeight();

    ++historyCount;
    if (historyCount > historyCapacity) {
        // When the history is full, entries 2 to 20 move down to 1 to 19; the oldest is lost and
        // the new topic takes entry 20.
        std::move(history.begin() + 2, history.end(), history.begin() + 1);
        historyCount = historyCapacity;
    }
    history[static_cast<size_t>(historyCount)] = index_[static_cast<size_t>(found)].name;
    // The topic now shown is itself the newest entry, so a count of 2 means one earlier topic.
    windowControl("CMDBUTTONBAR", 2).setEnabled(historyCount >= 2);
    windowControl("CMDBUTTONBAR", 3).setEnabled(historyCount >= 3);

    if (window_->windowState == 1) window_->windowState = 0;
    HelpDrawView(1, 1);
}

void HelpSystem::HelpDrawView(int top, int left) {
    const int lineCount = static_cast<int>(topicLines.size());
    if (top > lineCount) return;
    top = larger(top, 1);
    left = larger(left, 1);
    ui::PictureBox& area = textArea();
    const int h = area.height(), w = area.width();
    // With 30 lines, 10 rows and `top` at 25, `last` is 30: six lines are printed and the loop
    // after them adds four blank rows.
    const int last = smaller(top + h - 1, lineCount);

    // Each row is padded to the full width so that it covers what was there before. A line that
    // ends left of the view gives a blank row.
    const auto rowOf = [&](const std::string& line) {
        std::string row = static_cast<size_t>(left - 1) < line.size()
                              ? line.substr(static_cast<size_t>(left - 1), static_cast<size_t>(w))
                              : std::string();
        row.resize(static_cast<size_t>(std::max(0, w)), ' ');
        return row;
    };
    area.currentX = 0;
    area.currentY = 0;
    for (int k = top; k <= last; ++k) area.print(rowOf(topicLines[static_cast<size_t>(k - 1)]));
    for (int r = last - top + 1; r < h; ++r) area.print(rowOf(std::string()));
    topLine = top;
    leftColumn = left;

    if (linkLine > 0 && linkLine >= top && linkLine <= last) {
        const int row = linkLine - top;
        const int length = static_cast<int>(linkText.size());
        if (linkColumn >= left && linkColumn <= left + w - 1) {
            area.printAt(row, linkColumn - left, linkText, highlightColor, ui::kDefaultColor);
        } else if (linkColumn < left && linkColumn + length >= left) {
            // The link began left of the view, so only its visible rest is drawn, from column 0. A
            // link at column 5 with 10 characters and `left` at 8 loses its first 3. A link that
            // ends just before the left edge leaves an empty rest.
            const std::string part = linkText.substr(static_cast<size_t>(left - linkColumn));
            if (!part.empty()) area.printAt(row, 0, part, highlightColor, ui::kDefaultColor);
        }
    }

    scrollBar("VSCHELP").setValue(top);
    scrollBar("HSCHELP").setValue(left);
    window_->show();
}

void HelpSystem::HelpSearch() {
    if (!reRegister()) {
        message("Help Search can only be used after registering a valid Help file.");
        return;
    }
    if (!makeDialog_) throw std::logic_error("The help dialog is not available");
    std::unique_ptr<ui::Form> dialog = makeDialog_();
    dialog->load();
    auto* list = dynamic_cast<ui::ListBox*>(dialog->control("LSTSEARCH"));
    if (list == nullptr) throw std::logic_error("The help dialog has no topic list");
    for (int i = 1; i <= topicCount(); ++i) list->addItem(index_[static_cast<size_t>(i)].name);
    // A registered file has at least one topic, so the first entry exists.
    list->setListIndex(0);
    dialog->showModal();
    // The dialog hands back the chosen topic's name in its tag, empty for no choice. It is copied
    // because the dialog is destroyed before the topic is shown.
    const std::string chosen = dialog->tag;
    dialog->unload();
    dialog.reset();
    if (window_ != nullptr && window_->isVisible()) textArea().setFocus();
    if (!chosen.empty()) HelpShowTopic(chosen);
}

namespace {

std::vector<std::string> wordsOf(std::string_view typed) {
    std::vector<std::string> words;
    const std::string capitals = cp437::upper(typed);
    std::size_t at = 0;
    while ((at = capitals.find_first_not_of(' ', at)) != std::string::npos) {
        // For the last word `find` gives npos, which the minimum turns into the end of the text. "
        // open file" gives OPEN and FILE.
        const std::size_t end = std::min(capitals.find(' ', at), capitals.size());
        words.push_back(capitals.substr(at, end - at));
        at = end;
    }
    return words;
}

// An empty word list is satisfied by any text, which is how an empty search lists every topic. The
// words are in capitals, so `text` must be too.
bool holdsEvery(std::string_view text, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& w) { return text.find(w) != std::string::npos; });
}

}  // namespace

std::vector<std::string> HelpSystem::topicsMatching(std::string_view typed) {
    const std::vector<std::string> words = wordsOf(typed);
    // Built at the first search that has a word, since it reads every topic from the file. If the
    // file is closed and nothing was built yet, only names are matched.
    if (searchTexts_.empty() && !words.empty() && fileOpen()) {
        searchTexts_.resize(index_.size());
        for (std::size_t i = 1; i < index_.size(); ++i) {
            std::string text = index_[i].name;
            // The line feed keeps a word from matching across the end of one line and the start of
            // the next.
            for (const std::string& line : readTopicLines(index_[i])) text += "\n" + line;
            searchTexts_[i] = cp437::upper(text);
        }
    }
    std::vector<std::string> byName, byText;
    for (std::size_t i = 1; i < index_.size(); ++i) {
        const std::string& name = index_[i].name;
        if (holdsEvery(cp437::upper(name), words)) {
            // The name is tried first and the text only if that fails, so a topic cannot appear in
            // both groups.
            byName.push_back(name);
        } else if (i < searchTexts_.size() && holdsEvery(searchTexts_[i], words)) {
            byText.push_back(name);
        }
    }
    byName.insert(byName.end(), byText.begin(), byText.end());
    return byName;
}

void HelpSystem::HelpClose() {
    // Set before the unload, so code that runs during the unload already sees it.
    helpClosing = true;
    if (window_ != nullptr) window_->unload();
    // The window's Unload closes the file; without a loaded window it is closed here.
    closeFile();
}

}  // namespace ludrix
