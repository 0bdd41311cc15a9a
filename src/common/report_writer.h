// The report writer: a text file written line by line, as the reports need it.
// Program text (PC characters) is written as UTF-8. Lines end with CR LF; a form feed is
// written without a line end and counts as a character of its line. Every write, flush
// and close is checked: a failure throws FileError naming the file, e.g.
// "Cannot write Round.Prt: No space left on device". The name is resolved without case
// (files::resolve); a new file gets the name as written. Appending continues at column 1,
// as the program's files end with a line end.
#pragma once
#include <string>
#include <string_view>

#include "common/files.h"

namespace ludrix {

class ReportWriter {
public:
    enum class Mode { Create, Append };
    ReportWriter() = default;
    ReportWriter(std::string_view name, Mode mode = Mode::Create) { open(name, mode); }
    explicit ReportWriter(const files::AsideFile& aside) { open(aside); }
    // Writes into `text` instead of a file: the bytes the file would hold, for report
    // lines shown in a window. Nothing there can fail.
    explicit ReportWriter(std::string& text) : text_(&text) {}
    ~ReportWriter();  // closes without reporting; call close() to have errors reported
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    void open(std::string_view name, Mode mode = Mode::Create);
    // Creates the file written aside (files::AsideFile) under its temporary name; every
    // failure names the file the user knows ("Cannot write Round.Prt: ...").
    void open(const files::AsideFile& aside);
    bool isOpen() const { return file_.get() >= 0 || text_ != nullptr; }
    void write(std::string_view text);  // text, no line end
    void item(double v);                // a number in list form
    void item(float v);
    void item(int v);
    void writeAt(int column);                 // to column n (from 1); a new line first if past
    void line(std::string_view text = {});    // text, then CR LF
    void formFeed();                          // character 12 without line end
    int column() const { return column_; }    // next column to be written, from 1
    long long size() const { return size_; }  // bytes in the file so far
    void close();
    const std::string& name() const { return name_; }

private:
    void put(std::string_view bytes);
    // Writes the buffer to the file and empties it; throws FileError.
    void drainBuffer();
    files::Descriptor file_;
    std::string* text_ = nullptr;  // written into instead of a file
    std::string buffer_;
    std::string name_;
    std::string shown_;  // the name failures give: name_, or an aside file's target
    int column_ = 1;
    long long size_ = 0;
};

}  // namespace ludrix
