/*
 * Appends lines to a descriptor and gives up at the first failure. Both ways of making a trace end
 * in the same state: a descriptor, whether it is owned, and whether its writes are guarded. Lines
 * go from writeLine to writeLocked under one mutex, so threads sharing a trace take turns. A
 * failed write is reported, then the descriptor is cleared, which makes later writes return at
 * once and isTracing answer false.
 */
#include "trace_file/trace_file.h"

#include "text/one_line_text.h"
#include "trace_line/call_origin.h"
#include "trace_line/session_line.h"

#include <utility>

namespace zembra::trace_file {

TraceFile::TraceFile(const char* path, std::string owner, std::string_view unopened,
                     Descriptor problems)
    : owner_(std::move(owner)), problems_(problems) {
    if (!path || !*path)
        return;
    name_ = path;
    const OpenedDescriptor opened = openForAppending(name_);
    if (opened.descriptor == noDescriptor) {
        report(owner_ + ": cannot open the trace file " + name_ + ": " + opened.problem + "; " +
               std::string(unopened));
        return;
    }
    descriptor_ = opened.descriptor;
    ownsDescriptor_ = true;
    guardWrites_ = needsGuard(descriptor_);
    markFirstLine_ = endsWithinLine(name_, descriptor_);
}

TraceFile TraceFile::onOpenDescriptor(Descriptor descriptor, std::string name, std::string owner,
                                      Descriptor problems) {
    // ownsDescriptor_ keeps its default of false, so neither the destructor nor a failed write
    // closes the caller's descriptor.
    TraceFile trace;
    trace.owner_ = std::move(owner);
    trace.name_ = std::move(name);
    trace.descriptor_ = descriptor;
    trace.guardWrites_ = descriptor == noDescriptor || needsGuard(descriptor);
    trace.problems_ = problems;
    return trace;
}

TraceFile::~TraceFile() {
    if (ownsDescriptor_ && descriptor_ != noDescriptor)
        closeDescriptor(descriptor_);
}

// Swaps with a freshly made empty trace, so other is left without a descriptor and its destructor
// closes nothing.
TraceFile::TraceFile(TraceFile&& other) noexcept {
    swap(other);
}

// The trace held until now ends up in moved and is closed with it on return. Moving a trace onto
// itself brings its contents back through the second swap.
TraceFile& TraceFile::operator=(TraceFile&& other) noexcept {
    TraceFile moved(std::move(other));
    swap(moved);
    return *this;
}

void TraceFile::swap(TraceFile& other) noexcept {
    // Takes both mutexes at once without deadlock, even when two threads swap the same pair in
    // opposite order. The mutexes themselves stay where they are.
    std::scoped_lock lock(mutex_, other.mutex_);
    std::swap(owner_, other.owner_);
    std::swap(name_, other.name_);
    std::swap(descriptor_, other.descriptor_);
    std::swap(ownsDescriptor_, other.ownsDescriptor_);
    std::swap(guardWrites_, other.guardWrites_);
    std::swap(markFirstLine_, other.markFirstLine_);
    std::swap(problems_, other.problems_);
}

bool TraceFile::isTracing() const {
    const std::lock_guard lock(mutex_);
    return descriptor_ != noDescriptor;
}

void TraceFile::writeLine(std::string_view line) {
    std::string whole;
    // Room for the two characters that may be added: the mark and the line end.
    whole.reserve(line.size() + 2);
    const std::lock_guard lock(mutex_);
    // After a cut line: a line that does not begin as the tracer's begin is marked, so that the
    // reader tells the cut line from the one glued to it.
    if (markFirstLine_ && !line.empty() && line.front() != trace_line::lineStart &&
        line.substr(0, trace_line::sessionLineStart.size()) != trace_line::sessionLineStart)
        whole += trace_line::lineStart;
    // Cleared whether or not the mark was needed, as only the first line can be glued to the cut
    // one.
    markFirstLine_ = false;
    whole.append(line);
    whole += '\n';
    writeLocked(whole);
}

void TraceFile::writeLocked(const std::string& text) {
    if (descriptor_ == noDescriptor)
        return;
    const std::string problem = writeAll(descriptor_, text.data(), text.size(), guardWrites_);
    if (problem.empty())
        return;
    report(owner_ + ": cannot write the trace to " + name_ + ": " + problem + "; tracing stops");
    if (ownsDescriptor_)
        closeDescriptor(descriptor_);
    descriptor_ = noDescriptor;
    ownsDescriptor_ = false;
}

void TraceFile::report(const std::string& line) const {
    reportProblem(line, problems_);
}

void reportProblem(const std::string& line, Descriptor problems) {
    const std::string whole = text::oneLineText(line) + '\n';
    writeAll(problems, whole.data(), whole.size());
}

} // namespace zembra::trace_file
