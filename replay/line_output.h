#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zembra::replay {

// Lines written to standard output or standard error through the operating system's calls, in
// one buffer: a line is written at once when the stream is a terminal, on standard error, and
// for the first line of standard output (so that a file or pipe that can't be written at all is
// found before the second call); otherwise the buffer is written when it is nearly full and on
// flush(). A failed write (a full disk, a reader gone) is kept: from then on nothing more is
// written, and failed() tells, with the system's reason in problem().
class LineOutput {
public:
    enum class Stream { output, errors };

    // The process's own standard output or error.
    explicit LineOutput(Stream stream);
    // Into text, in-process; each line is "written" at once.
    explicit LineOutput(std::string& text);

    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    LineOutput& operator<<(std::string_view text) {
        if (text.size() > bufferSize - used_)
            return appendInParts(text);
        std::memcpy(buffer_ + used_, text.data(), text.size());
        used_ += text.size();
        return *this;
    }
    LineOutput& operator<<(char c) {
        if (used_ == bufferSize)
            writeBuffer();
        buffer_[used_++] = c;
        return *this;
    }
    LineOutput& operator<<(std::int64_t number);
    LineOutput& operator<<(std::int32_t number) { return *this << std::int64_t(number); }
    // Ends the line that is being written.
    void endLine();
    // Writes what the buffer holds. False when this or an earlier write failed.
    bool flush();

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // "standard output" or "standard error".
    const char* name() const;
    // True once after a write failed, so that the failure is reported once.
    bool failureToReport() {
        const bool report = failed() && !reported_;
        reported_ = reported_ || report;
        return report;
    }

    // What a signal handler may write of the buffer: the lines it holds in full, written with
    // one call that is safe in a handler. Does nothing for text.
    void writeWholeLinesFromHandler();

private:
    LineOutput& appendInParts(std::string_view text);
    void writeBuffer();

    static constexpr std::size_t bufferSize = 1 << 16;
    Stream stream_;
    std::string* text_ = nullptr;
    bool eachLine_;
    bool anyWritten_ = false;
    bool reported_ = false;
    std::string problem_;
    std::size_t used_ = 0;
    volatile std::size_t wholeLines_ = 0; // bytes of the buffer that end a line
    char buffer_[bufferSize];
};

// Before anything else: descriptors 0 to 2 made sure to be open, a reader that goes away made a
// failed write instead of a signal that ends the process (SIGPIPE), and standard input read as
// bytes.
void prepareStandardStreams();

} // namespace zembra::replay
