#include "replay/line_output.h"

#include "process/standard_streams.h"
#include "text/system_error_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zembra::replay {

namespace {

#ifdef _WIN32

HANDLE handleOf(LineOutput::Stream stream) {
    return GetStdHandle(stream == LineOutput::Stream::output ? STD_OUTPUT_HANDLE
                                                             : STD_ERROR_HANDLE);
}

std::string reasonOf(DWORD error) {
    const std::string found = text::systemErrorText(error);
    return (found.empty() ? "error " + std::to_string(error) : found) + " (error " +
           std::to_string(error) + ")";
}

bool isTerminal(LineOutput::Stream stream) {
    DWORD mode = 0;
    // GetConsoleMode fails for files and pipes, which is what tells them from a console.
    return GetConsoleMode(handleOf(stream), &mode) != 0;
}

std::string writeAll(LineOutput::Stream stream, const char* data, std::size_t size) {
    // A program started without the stream (closed, as on POSIX) writes nowhere, as POSIX
    // writes to /dev/null then.
    const HANDLE handle = handleOf(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return std::string();
    while (size > 0) {
        // WriteFile takes a 32-bit count, so a larger size goes out in pieces of at most 1 GiB.
        const DWORD chunk = size > 1u << 30 ? DWORD(1u << 30) : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr))
            return reasonOf(GetLastError());
        if (written == 0)
            return "nothing could be written";
        data += written;
        size -= written;
    }
    return std::string();
}

#else

int descriptorOf(LineOutput::Stream stream) {
    return stream == LineOutput::Stream::output ? STDOUT_FILENO : STDERR_FILENO;
}

bool isTerminal(LineOutput::Stream stream) {
    return isatty(descriptorOf(stream)) == 1;
}

std::string writeAll(LineOutput::Stream stream, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptorOf(stream), data, size);
        // A signal came before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return std::strerror(errno);
        // Counted as a failure, since a write that makes no progress would keep this loop going
        // for ever.
        if (written == 0)
            return "nothing could be written";
        data += written;
        size -= std::size_t(written);
    }
    return std::string();
}

#endif

} // namespace

LineOutput::LineOutput(Stream stream)
    : stream_(stream), eachLine_(stream == Stream::errors || isTerminal(stream)) {}

LineOutput::LineOutput(std::string& text)
    : stream_(Stream::output), text_(&text), eachLine_(true) {}

const char* LineOutput::name() const {
    return stream_ == Stream::output ? "standard output" : "standard error";
}

// Splits text that doesn't fit: with 65530 bytes used, a text of 10 adds 6, the full buffer is
// written, and the other 4 start the next one.
LineOutput& LineOutput::appendInParts(std::string_view text) {
    while (!text.empty()) {
        if (used_ == bufferSize)
            writeBuffer();
        const std::size_t part = std::min(text.size(), bufferSize - used_);
        std::memcpy(buffer_ + used_, text.data(), part);
        used_ += part;
        text.remove_prefix(part);
    }
    return *this;
}

LineOutput& LineOutput::operator<<(std::int64_t number) {
    // The longest value, the lowest 64-bit number, takes 20 characters, so to_chars always has
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << std::string_view(digits, std::size_t(end - digits));
}

void LineOutput::endLine() {
    *this << '\n';
    // Set only after the line end is in the buffer, so a handler that interrupts never sees half a
    // line as whole.
    wholeLines_ = used_;
    // Past 61440 bytes the buffer is emptied at the line end, which leaves room for a next line of
    // up to 4096 bytes unsplit.
    if (eachLine_ || !anyWritten_ || used_ > bufferSize - 4096)
        writeBuffer();
}

bool LineOutput::flush() {
    writeBuffer();
    return !failed();
}

void LineOutput::writeBuffer() {
    const std::size_t size = used_;
    // Cleared before the write: a handler that interrupts it finds no whole lines and can't write
    // them a second time.
    wholeLines_ = 0;
    used_ = 0;
    if (size == 0 || failed())
        return;
    anyWritten_ = true;
    if (text_) {
        text_->append(buffer_, size);
        return;
    }
    problem_ = writeAll(stream_, buffer_, size);
}

void LineOutput::writeWholeLinesFromHandler() {
    if (text_ || failed() || wholeLines_ == 0)
        return;
#ifdef _WIN32
    // Windows runs a console's interrupt handler on a thread of its own, where any call may be
    // made; one write, as on POSIX.
    DWORD written = 0;
    WriteFile(handleOf(stream_), buffer_, DWORD(wholeLines_), &written, nullptr);
#else
    [[maybe_unused]] const ssize_t written = write(descriptorOf(stream_), buffer_, wholeLines_);
#endif
}

void prepareStandardStreams() {
    process::ensureStandardStreamsOpen();
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#else
    signal(SIGPIPE, SIG_IGN);
#endif
}

} // namespace zembra::replay
