// The report editor: shows a text file of the current directory (usually one of the
// program's *.prt reports) in a large text box, where it can be read and edited, saved,
// printed on the line printer, added to from another file, or deleted. Page breaks show as
// "[New Page]" lines and become form feeds again when the text is saved or printed.
//
// File names are names in the current directory only: a name holding "/" is refused as
// "Invalid File Designation". Blanks around a typed name are ignored. Any failure of a file
// operation shows "Invalid File Designation" and leaves the editor text as it was (Load
// empties it first). Not modal; the tables are not touched.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "report_editor/printer.h"
#include "platform/ui.h"

namespace ludrix {

class ReportEditorForm : public ui::Form {
public:
    explicit ReportEditorForm(ui::Runtime& rt);

    // The largest editor text that Add builds (characters); a bigger result is refused.
    // A file that Load accepts (30000 bytes at most) always fits.
    static constexpr std::size_t kMaxText = 262144;
    static constexpr std::uintmax_t kMaxLoadBytes = 30000;

    ui::TextBox& TxtWindow;
    ui::FileListBox& File1;
    ui::TextBox& TxtFileSelect;
    ui::CommandButton& CmdPrint;
    ui::CommandButton& CmdDelete;
    ui::CommandButton& CmdExit;
    ui::CommandButton& CmdClear;
    ui::CommandButton& CmdLoad;
    ui::CommandButton& CmdAdd;
    ui::CommandButton& CmdSave;

    void Form_Load() override;  // the file list shows "*.prt"

    void File1_Click();              // the chosen file's name into the name box
    void File1_DblClick();           // a file chosen: Load
    void File1_KeyPress(int& ch);    // Enter with a file chosen: Load
    void TxtFileSelect_LostFocus();  // a name with "*" becomes the list's pattern

    // Empties the editor, then reads the named file into it. Refused: no name, no such
    // file, a file of more than 30000 bytes (the focus stays). A name with "*" only lists
    // the matching files.
    void CmdLoad_Click();
    // Appends the named file's lines to the editor text (no size limit on the file, but
    // the whole text stays within kMaxText). A name with "*" only lists the matching files.
    void CmdAdd_Click();
    // Writes the editor text to the named file (asking first when it exists), page-break
    // lines as form feeds, lines ended by CR LF, as UTF-8. The file is replaced as a whole
    // or not at all; the editor text is never changed.
    void CmdSave_Click();
    // Sends the editor text to the line printer, the file name as the job's title, showing
    // "Printing..." while the printer command runs; Esc ends the command ("Printing
    // cancelled"). A device fault (the command failed or did not end within printTimeout)
    // drops the keys typed meanwhile and offers Retry and Cancel under the command's own
    // reason. A job queued on a stopped queue is said so. A file name is required although
    // the editor text is what gets printed.
    void CmdPrint_Click();
    // Deletes the named file, or every file matching a pattern, after a Yes to the
    // question. Patterns for all files or for every backup set are refused outright.
    void CmdDelete_Click();
    void CmdClear_Click();  // empties the editor and the name box
    void CmdExit_Click();   // unloads; the text is not saved

    // How long the printer command may take before it counts as a device fault.
    std::chrono::milliseconds printTimeout = printer::kTimeout;
    // When set, takes the place of the printer command (title and bytes in UTF-8; it asks
    // `cancelled` as the command would be asked).
    std::function<printer::Outcome(std::string_view title, std::string_view bytes,
                                   const printer::Cancel& cancelled)>
        sendToPrinter;

private:
    // Runs the printer under a "Printing..." notice, drawn before the wait.
    printer::Outcome printShowingNotice(const std::string& title, const std::string& bytes);
    // The name box's text without surrounding blanks.
    std::string fileName() const;
    // The name holds "*": it becomes the list's pattern (true).
    bool listPattern(const std::string& name);
    enum class ReadResult { Read, Refused, TooBig };
    // Load and Add from their name check on: a name with "*" only becomes the list's
    // pattern; no such file, a failed read or a file of more than byteLimit bytes shows its
    // message. Read: text holds the file as editor text.
    ReadResult readFile(const std::string& name, std::uintmax_t byteLimit, std::string& text);
};

}  // namespace ludrix
