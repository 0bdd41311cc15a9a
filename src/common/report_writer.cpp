#include "common/report_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/cp437.h"
#include "common/file_system.h"
#include "common/files.h"
#include "common/numbers.h"

namespace ludrix {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::string failure(const char* what, const std::string& name, int error) {
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

}  // namespace

ReportWriter::~ReportWriter() {
    if (file_.get() < 0) return;
    // What is buffered still goes to the file, as a stream's close would write it.
    try {
        drainBuffer();
    } catch (const FileError&) {
    }
}

void ReportWriter::open(std::string_view name, Mode mode) {
    if (isOpen()) close();
    text_ = nullptr;
    name_ = shown_ = files::resolve(name);
    column_ = 1;
    size_ = 0;
    file_ = files::openForWriting(name_, mode == Mode::Append);
    // A report is written in many short pieces: they gather in the writer's own buffer,
    // which goes to the file in one call when full.
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    if (mode == Mode::Append) {
        // Appending continues after the bytes already there; they count in size().
        struct stat st;
        if (fileSystem().status(file_.get(), st) != 0) {
            const int error = errno;
            file_.close();
            throw FileError(failure("Cannot open", shown_, error));
        }
        size_ = st.st_size;
    }
}

void ReportWriter::open(const files::AsideFile& aside) {
    try {
        open(aside.writingName());
    } catch (const FileError& e) {
        throw FileError(files::namingTarget(e.what(), aside.writingName(), aside.name()));
    }
    shown_ = aside.name();
}

void ReportWriter::put(std::string_view bytes) {
    if (!isOpen()) throw FileError("Cannot write " + shown_ + ": the file is not open");
    size_ += static_cast<long long>(bytes.size());
    if (text_ != nullptr) {
        text_->append(bytes);
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) drainBuffer();
}

void ReportWriter::drainBuffer() {
    std::string pending;
    pending.reserve(kBufferSize);
    std::swap(pending, buffer_);
    files::writeAll(file_.get(), pending, shown_);
}

void ReportWriter::write(std::string_view text) {
    // Most report text is plain ASCII: written as it stands, one column per byte.
    if (cp437::plainAscii(text)) {
        put(text);
        column_ += static_cast<int>(text.size());
        return;
    }
    put(cp437::toUtf8(text));
    // One column per PC character; a line end written inside the text starts a new line.
    for (char c : text) column_ = (c == '\r' || c == '\n') ? 1 : column_ + 1;
}

void ReportWriter::item(double v) {
    write(listForm(v));
}
void ReportWriter::item(float v) {
    write(listForm(v));
}
void ReportWriter::item(int v) {
    write(listForm(v));
}

void ReportWriter::writeAt(int column) {
    if (column < 1) column = 1;
    if (column_ > column) line();
    if (column_ < column) write(std::string(column - column_, ' '));
}

void ReportWriter::line(std::string_view text) {
    write(text);
    put("\r\n");
    column_ = 1;
}

void ReportWriter::formFeed() {
    write("\f");
}

void ReportWriter::close() {
    if (file_.get() < 0) return;
    // Buffered bytes reach the file only here, so a full disk often shows at this point.
    try {
        drainBuffer();
    } catch (const FileError&) {
        file_.close();
        throw;
    }
    if (const int error = file_.close()) throw FileError(failure("Cannot write", shown_, error));
}

}  // namespace ludrix
