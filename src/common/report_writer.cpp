#include "common/report_writer.h"

#include <cerrno>
#include <cstring>

#include "common/cp437.h"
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
    if (!file_) return;
    // What is buffered still goes to the file, as a stream's close would write it.
    drainBuffer();
    std::fclose(file_);
}

void ReportWriter::open(std::string_view name, Mode mode) {
    if (file_) close();
    name_ = files::resolve(name);
    column_ = 1;
    size_ = 0;
    file_ = std::fopen(name_.c_str(), mode == Mode::Create ? "wb" : "ab");
    if (!file_) throw FileError(failure("Cannot open", name_, errno));
    // A report is written in many short pieces: they gather in the writer's own buffer,
    // which goes to the file in one call when full, so the stream needs none of its own.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    if (mode == Mode::Append) {
        // Appending continues after the bytes already there; they count in size().
        if (std::fseek(file_, 0, SEEK_END) != 0) {
            int error = errno;
            std::fclose(file_);
            file_ = nullptr;
            throw FileError(failure("Cannot open", name_, error));
        }
        long end = std::ftell(file_);
        size_ = end > 0 ? end : 0;
    }
}

void ReportWriter::put(std::string_view bytes) {
    if (!file_) throw FileError("Cannot write " + name_ + ": the file is not open");
    buffer_.append(bytes);
    size_ += static_cast<long long>(bytes.size());
    if (buffer_.size() < kBufferSize) return;
    if (const int error = drainBuffer(); error != 0) {
        throw FileError(failure("Cannot write", name_, error));
    }
}

int ReportWriter::drainBuffer() {
    errno = 0;
    const bool whole = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    const int error = whole ? 0 : errno ? errno : EIO;
    buffer_.clear();
    return error;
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
    if (!file_) return;
    // Buffered bytes reach the disk only here, so a full disk often shows at this point.
    int error = drainBuffer();
    std::FILE* f = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(f) != 0 && error == 0) error = errno ? errno : EIO;
    if (error != 0) throw FileError(failure("Cannot write", name_, error));
}

}  // namespace ludrix
