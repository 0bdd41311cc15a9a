/*
 * Connects the controls of an editor form to handlers that move text between files, the editor box
 * and the printer. The name box is the state they share: a click in the file list fills it, and
 * Load, Add, Save, Print and Delete read it afresh through fileName(). Load and Add meet in
 * readFile(), which shows its own message and tells its caller only how it ended. Save and Delete
 * check the name first, then ask where a question is due, and touch the disk last. Text becomes PC
 * characters on the way in and UTF-8 on the way out.
 */
#include "report_editor/report_editor_form.h"

#include <algorithm>
#include <cctype>

#include "common/ascii.h"
#include "common/cp437.h"
#include "common/files.h"
#include "report_editor/edit_text.h"
#include "report_editor/league_files.h"
#include "report_editor/printer.h"

namespace ludrix {

namespace {

constexpr const char* kInvalidFile = "Invalid File Designation";
constexpr const char* kTooBig = "File Too Big For This Editor.  Sorry";
constexpr const char* kNotFound = "File Not Found";
constexpr const char* kNotDeleting =
    "I'm sorry, I don't want the responsibility for deleting all that!";
constexpr const char* kNotWritingOver =
    "I'm sorry, I don't want the responsibility for writing over that!";

bool hasStar(const std::string& name) {
    return name.find('*') != std::string::npos;
}

// The editor works in the current directory only.
bool inCurrentDirectory(const std::string& name) {
    return name.find('/') == std::string::npos;
}

// Patterns that would take every file, or every backup set, are never deleted. The file
// system matches without case, so neither is the check.
bool tooSweeping(const std::string& name) {
    const std::string upper = ascii::upper(name);
    // Searching anywhere in the name also catches "x*.*". An empty name is left to the caller:
    // all_of is true for an empty range, hence the extra test in the last line.
    if (upper.find("*.*") != std::string::npos || upper.find("*.BUF") != std::string::npos)
        return true;
    // "*" alone takes every name here (with or without a dot).
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c == '*'; });
}

}  // namespace

// add() returns the control it creates, and the members are references to these. The callbacks
// hold this, so the form must stay at one address. The last number of each control is its tab
// position, which is not the order here: after the name box (2) come Load, Save, Exit, Print, Add,
// Clear and, last, Delete (9).
ReportEditorForm::ReportEditorForm(ui::Runtime& rt)
    : ui::Form(rt, "FrmEdit", "Edit", 1, 0, 24, 80),
      TxtWindow(add<ui::TextBox>({"TxtWindow", 1, 0, 14, 78, {}, 0})),
      File1(add<ui::FileListBox>({"File1", 16, 1, 6, 19, {}, 1},
                                 {.onClick = [this] { File1_Click(); },
                                  .onDblClick = [this] { File1_DblClick(); },
                                  .onKeyPress = [this](int& ch) { File1_KeyPress(ch); }})),
      TxtFileSelect(add<ui::TextBox>({"TxtFileSelect", 16, 23, 3, 18, {}, 2},
                                     {.onLostFocus = [this] { TxtFileSelect_LostFocus(); }})),
      CmdPrint(add<ui::CommandButton>({"CmdPrint", 16, 44, 3, 8, "&Print", 6},
                                      {.onClick = [this] { CmdPrint_Click(); }})),
      CmdDelete(add<ui::CommandButton>({"CmdDelete", 16, 53, 3, 9, "&Delete", 9},
                                       {.onClick = [this] { CmdDelete_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 16, 65, 3, 8, "E&xit", 5},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      CmdClear(add<ui::CommandButton>({"CmdClear", 19, 23, 3, 8, "&Clear", 8},
                                      {.onClick = [this] { CmdClear_Click(); }})),
      CmdLoad(add<ui::CommandButton>({"CmdLoad", 19, 33, 3, 8, "&Load", 3},
                                     {.onClick = [this] { CmdLoad_Click(); }})),
      CmdAdd(add<ui::CommandButton>({"CmdAdd", 19, 44, 3, 8, "&Add", 7},
                                    {.onClick = [this] { CmdAdd_Click(); }})),
      CmdSave(add<ui::CommandButton>({"CmdSave", 19, 53, 3, 9, "&Save", 4},
                                     {.onClick = [this] { CmdSave_Click(); }})) {
    TxtWindow.multiLine = true;
}

void ReportEditorForm::Form_Load() {
    File1.setPattern("*.prt");
}

void ReportEditorForm::File1_Click() {
    TxtFileSelect.setText(File1.fileName());
}

void ReportEditorForm::File1_DblClick() {
    // Load reads the name box, not the list, so it depends on the click having put the name there.
    // With no row chosen the box may hold an older name, and Load would empty the editor for it.
    if (File1.listIndex() >= 0) CmdLoad_Click();
}

void ReportEditorForm::File1_KeyPress(int& ch) {
    if (ch == ui::key::Return && File1.listIndex() >= 0) CmdLoad_Click();
}

void ReportEditorForm::TxtFileSelect_LostFocus() {
    listPattern(fileName());
}

std::string ReportEditorForm::fileName() const {
    const std::string& t = TxtFileSelect.text();
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // For "  new.prt " first is 2 and the last non-blank is at 8, so 7 characters are taken. Tabs
    // are not trimmed, and blanks inside the name stay.
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

bool ReportEditorForm::listPattern(const std::string& name) {
    if (!hasStar(name)) return false;
    File1.setPattern(name);
    return true;
}

ReportEditorForm::ReadResult ReportEditorForm::readFile(const std::string& name,
                                                        std::uintmax_t byteLimit,
                                                        std::string& text) {
    if (!inCurrentDirectory(name)) {
        runtime().msgBox(kInvalidFile);
        return ReadResult::Refused;
    }
    if (hasStar(name) || files::list(name).empty()) {
        if (!listPattern(name)) runtime().msgBox(kNotFound);
        return ReadResult::Refused;
    }
    const auto bytes = files::length(name);
    // A name with "?" can get this far, since the listing treats it as a pattern; having no
    // length, it is refused here.
    if (!bytes) {
        runtime().msgBox(kInvalidFile);
        return ReadResult::Refused;
    }
    if (*bytes > byteLimit) {
        runtime().msgBox(kTooBig);
        return ReadResult::TooBig;
    }
    try {
        // text is assigned only once reading and conversion have succeeded, so a failure leaves
        // the caller's string alone.
        text = edit::editorTextOf(cp437::decodeFileText(files::readAll(name)));
    } catch (const FileError&) {
        runtime().msgBox(kInvalidFile);
        return ReadResult::Refused;
    }
    return ReadResult::Read;
}

void ReportEditorForm::CmdLoad_Click() {
    // Emptied before any check: a refused Load, too, leaves an empty editor.
    TxtWindow.setText("");
    const std::string name = fileName();
    if (name.empty()) {
        runtime().msgBox("No File Entered.");
        TxtWindow.setFocus();
        return;
    }
    std::string text;
    const ReadResult r = readFile(name, kMaxLoadBytes, text);
    if (r == ReadResult::TooBig) return;  // the focus stays where it is
    TxtWindow.setFocus();
    if (r != ReadResult::Read) return;
    TxtWindow.setText(text);
    TxtWindow.setSelStart(0);  // a report is read from its first line
}

void ReportEditorForm::CmdAdd_Click() {
    const std::string name = fileName();
    if (name.empty()) {
        runtime().msgBox("No File Entered.");
        TxtWindow.setFocus();
        return;
    }
    // Add has no limit of its own on the file, only on the text it builds. A PC
    // character takes at most three bytes of UTF-8, so a longer file cannot fit.
    const std::string& current = TxtWindow.text();
    // The sizes are unsigned, so a text already over the limit must give 0 here and not wrap round
    // to a huge number.
    const size_t room = current.size() < kMaxText ? kMaxText - current.size() : 0;
    std::string text;
    const ReadResult r = readFile(name, 3 * static_cast<std::uintmax_t>(room), text);
    if (r == ReadResult::TooBig) return;
    if (r == ReadResult::Read) {
        // The byte limit above only rules out files that cannot fit; the converted text is what
        // counts, and it may be longer or shorter than the file.
        if (text.size() > room) {
            runtime().msgBox(kTooBig);
            return;
        }
        // Nothing is put between the two: when the editor text lacks a final line end, the file's
        // first line continues its last one.
        TxtWindow.setText(current + text);
    }
    TxtWindow.setFocus();
}

void ReportEditorForm::CmdSave_Click() {
    const std::string name = fileName();
    if (name.empty()) {
        runtime().msgBox(kNotFound);
        TxtWindow.setFocus();
        return;
    }
    // A pattern is no file name: it would make a file literally called "*.prt".
    if (!inCurrentDirectory(name) || name.find_first_of("*?") != std::string::npos) {
        runtime().msgBox(kInvalidFile);
        TxtWindow.setFocus();
        return;
    }
    // Goes by the name alone and comes before the question, so such a file is refused whether or
    // not it exists.
    if (edit::isLeagueFile(name)) {
        runtime().msgBox(kNotWritingOver);
        TxtWindow.setFocus();
        return;
    }
    // The question appears only for an existing file, and the second button, No, is the default,
    // so a stray Enter replaces nothing.
    if (files::exists(name) && runtime().msgBox("Replace " + name, ui::kYesNo | ui::kDefaultButton2,
                                                "File Exists") != ui::kYes) {
        TxtWindow.setFocus();
        return;
    }
    try {
        files::writeAtomically(name, cp437::toUtf8(edit::fileTextOf(TxtWindow.text())));
    } catch (const FileError&) {
        runtime().msgBox(kInvalidFile);
        TxtWindow.setFocus();
        return;
    }
    File1.refresh();
    TxtWindow.setFocus();
}

void ReportEditorForm::CmdPrint_Click() {
    while (true) {
        const std::string name = fileName();
        if (name.empty()) {
            runtime().msgBox(kNotFound);
            break;
        }
        const printer::Outcome r = printShowingNotice(
            cp437::toUtf8(name), cp437::toUtf8(edit::printerTextOf(TxtWindow.text())));
        if (r.printed) {
            if (!r.notice.empty()) runtime().msgBox(cp437::decodeFileText(r.notice));
            break;
        }
        // Keys pressed while the printer kept us waiting must not answer the box.
        runtime().discardInput();
        // A cancelled run also counts as not printed, so it has to be sorted out before the error
        // box with its Retry.
        if (r.cancelled) {
            runtime().msgBox(r.reason);
            break;
        }
        std::string text = "     Printer Error";
        if (!r.reason.empty()) text += "\r\n" + cp437::decodeFileText(r.reason);
        if (runtime().msgBox(text, ui::kRetryCancel, "Warning") != ui::kRetry) break;
    }
    TxtWindow.setFocus();
}

printer::Outcome ReportEditorForm::printShowingNotice(const std::string& title,
                                                      const std::string& bytes) {
    // A small window, drawn before the wait, so that a slow spooler does not look like a
    // frozen screen; Esc ends the wait.
    constexpr int kHeight = 4, kWidth = 20;
    ui::Form notice(runtime(), "frmPrinting", "", (runtime().rows() - kHeight) / 2,
                    (runtime().cols() - kWidth) / 2, kHeight, kWidth);
    notice.closeBox = false;  // it closes by itself when the command has ended
    for (const auto& [row, text] : {std::pair{0, "Printing..."}, std::pair{1, "Esc cancels"}}) {
        auto& label = notice.add<ui::Label>("lblPrinting", row, 0, 1, kWidth - 2, nullptr, row);
        label.alignment = 2;
        label.setCaption(text);
    }
    notice.show();
    // This handler blocks until the command ends, so the event loop cannot draw the notice
    // meanwhile; without this call it would not show.
    runtime().refresh();
    const printer::Cancel cancelled = [this] { return runtime().escapePressed(); };
    printer::Outcome r = sendToPrinter ? sendToPrinter(title, bytes, cancelled)
                                       : printer::send(title, bytes, printTimeout, cancelled);
    notice.unload();
    return r;
}

void ReportEditorForm::CmdDelete_Click() {
    const std::string name = fileName();
    if (tooSweeping(name) || edit::touchesLeagueFiles(name)) {
        runtime().msgBox(kNotDeleting);
        return;  // the focus stays where it is
    }
    // The list is fixed before the question, so files that appear while the box is open are not
    // deleted. A path with a slash gives an empty list and is refused like a name that matches
    // nothing.
    const auto matching = inCurrentDirectory(name) ? files::list(name) : std::vector<std::string>{};
    if (matching.empty()) {
        runtime().msgBox(kInvalidFile);
        TxtWindow.setFocus();
        return;
    }
    if (runtime().msgBox("Do you Really Want To Delete " + name + "?",
                         ui::kYesNo | ui::kDefaultButton2, "Double Check") != ui::kYes) {
        TxtWindow.setFocus();
        return;
    }
    bool failed = false;
    // remove() stands on the left of || so that an earlier failure does not keep the remaining
    // files from being tried.
    for (const auto& file : matching) failed = !files::remove(file) || failed;
    // Refreshed even after a failure, since some of the files may be gone.
    File1.refresh();
    if (failed) runtime().msgBox(kInvalidFile);
    TxtWindow.setFocus();
}

void ReportEditorForm::CmdClear_Click() {
    TxtWindow.setText("");
    TxtFileSelect.setText("");
    TxtWindow.setFocus();
}

void ReportEditorForm::CmdExit_Click() {
    unload();
}

}  // namespace ludrix
