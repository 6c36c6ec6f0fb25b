#include "replay/session_reader.h"

#include "trace_line/line_parser.h"
#include "trace_line/message_text.h"
#include "trace_line/session_line.h"

#include <algorithm>
#include <utility>

namespace zembra::replay {

namespace {

using trace_line::LineKind;

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// A text shorter than start doesn't match, as substr stops at the text's end.
bool beginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

} // namespace

SessionReader::SessionReader(std::string fileName, bool withAnswers)
    : fileName_(trace_line::shownPath(fileName)), withAnswers_(withAnswers) {}

// Unlike a bad line, this ends the reading: read returns false from here on. Its message is added
// even when mostProblemsShown is reached.
void SessionReader::refuse(std::string problem) {
    session_.problems.push_back(fileName_ + ": " + std::move(problem));
    refused_ = true;
}

bool SessionReader::read(std::string_view piece) {
    if (refused_)
        return false;
    bytes_ += piece.size();
    if (bytes_ > largestInput) {
        refuse("the input is larger than " + std::to_string(largestInput >> 20) +
               " MiB; a trace is refused beyond that");
        return false;
    }
    while (!piece.empty() && !refused_) {
        const std::size_t end = piece.find('\n');
        const std::size_t length = end == std::string_view::npos ? piece.size() : end;
        if (partial_.size() + length > longestLine) {
            refuse("line " + std::to_string(lines_ + 1) + " is longer than " +
                   std::to_string(longestLine >> 20) + " MiB; no trace line is that long");
            return false;
        }
        if (end == std::string_view::npos) {
            partial_.append(piece);
            return true;
        }
        if (partial_.empty()) {
            readLine(piece.substr(0, end), true);
        } else {
            partial_.append(piece.substr(0, end));
            readLine(partial_, true);
            partial_.clear();
        }
        piece.remove_prefix(end + 1);
    }
    return !refused_;
}

void SessionReader::readLine(std::string_view line, bool ended) {
    if (++lines_ > mostLines) {
        refuse("the input has more than " + std::to_string(mostLines) +
               " lines; a trace is refused beyond that");
        return;
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (lines_ == 1) {
        if (beginsWith(line, utf8Mark)) {
            line.remove_prefix(utf8Mark.size());
        } else if (beginsWith(line, "\xFF\xFE") || beginsWith(line, "\xFE\xFF")) {
            refuse("the file is UTF-16 text (it begins with a UTF-16 byte order mark); a trace "
                   "is read as UTF-8 or ASCII");
            return;
        }
    }
    // A line cut short is said once for its line.
    const trace_line::WholePart part = trace_line::wholePart(line, ended);
    if (part.cut)
        noteCut();
    readSegment(part.text);
}

void SessionReader::noteCut() {
    if (lastCutLine_ == lines_)
        return;
    lastCutLine_ = lines_;
    session_.notes.push_back(fileName_ + ":" + std::to_string(lines_) +
                             ": the line was cut short when it was recorded");
}

void SessionReader::readSegment(std::string_view line) {
    const trace_line::ParsedLine parsed = trace_line::parseTraceLine(line, withAnswers_, traced_);
    switch (parsed.kind) {
    case LineKind::nothing:
        return;
    case LineKind::cut:
        noteCut();
        return;
    case LineKind::session:
        // A new session of the tracer: whatever a process of that id left running before had
        // not returned when its recording ended.
        addPending();
        endPendingOf(parsed.process);
        return;
    case LineKind::bad:
        if (session_.problems.size() < mostProblemsShown)
            session_.problems.push_back(fileName_ + ":" + std::to_string(lines_) + ": " +
                                        parsed.problem);
        else
            ++problemsNotShown_;
        return;
    default:
        break;
    }
    parsed_.line = lines_;
    parsed_.entryPoint = traced_.entryPoint;
    parsed_.arguments = traced_.arguments;
    parsed_.expected = traced_.answer;
    parsed_.unfinished =
        parsed.kind == LineKind::didNotReturn ? Unfinished::didNotReturn : Unfinished::no;
    parsed_.startMicroseconds.reset();
    if (traced_.origin) {
        parsed_.startMicroseconds = traced_.origin->startMicroseconds;
        readOwnLine(parsed.kind, *traced_.origin);
        return;
    }
    switch (parsed.kind) {
    case LineKind::call:
        // A simulator's line is its own call, and leaves a tracer's started call open: the two
        // may share one file.
        add(parsed_);
        return;
    case LineKind::started:
        addPending();
        std::swap(pending_, parsed_);
        hasPending_ = true;
        return;
    case LineKind::returned:
    case LineKind::didNotReturn:
        if (hasPending_ && pending_.sameCallAs(parsed_))
            hasPending_ = false; // this line ends it, and tells more of it
        addPending();
        add(parsed_);
        return;
    default:
        addPending();
        add(parsed_);
        return;
    }
}

// A line that says whose call it is: paired with the other line of the same call by its
// process and number, whatever came between them.
void SessionReader::readOwnLine(LineKind kind, const trace_line::CallOrigin& origin) {
    // The caller's place, kept when its call ends so that its storage serves the next.
    RunningCall& running = running_[std::uint64_t(origin.process) << 32 | origin.thread];
    if (running.active) {
        running.active = false;
        --activeCalls_;
        if (kind != LineKind::started && running.number == origin.number &&
            running.call.sameCallAs(parsed_)) {
            add(parsed_); // this line ends it, and tells more of it
            return;
        }
        // A thread makes one call at a time: the one it left running had not returned.
        running.call.unfinished = Unfinished::recordingEnded;
        add(running.call);
    }
    if (kind != LineKind::started) {
        add(parsed_);
        return;
    }
    running.process = origin.process;
    running.active = true;
    ++activeCalls_;
    running.number = origin.number;
    std::swap(running.call, parsed_);
}

void SessionReader::endPendingOf(std::optional<std::uint32_t> process) {
    if (activeCalls_ == 0)
        return;
    std::vector<RunningCall*> left;
    for (auto& [caller, running] : running_)
        if (running.active && (!process || running.process == *process))
            left.push_back(&running);
    std::sort(left.begin(), left.end(), [](const RunningCall* a, const RunningCall* b) {
        return a->call.line < b->call.line;
    });
    for (RunningCall* running : left) {
        running->active = false;
        --activeCalls_;
        running->call.unfinished = Unfinished::recordingEnded;
        add(running->call);
    }
}

// After a problem nothing more is stored, since finish would drop the calls anyway.
void SessionReader::add(RecordedCall& call) {
    if (session_.problems.empty())
        session_.calls.add(call);
}

void SessionReader::addPending() {
    if (!hasPending_)
        return;
    pending_.unfinished = Unfinished::recordingEnded;
    add(pending_);
    hasPending_ = false;
}

Session SessionReader::finish() {
    if (!refused_) {
        if (!partial_.empty())
            readLine(partial_, false);
        partial_.clear();
        addPending();
        endPendingOf(std::nullopt);
    }
    if (problemsNotShown_ > 0)
        session_.problems.push_back(fileName_ + ": " + std::to_string(problemsNotShown_) +
                                    " more bad lines");
    if (!session_.problems.empty())
        session_.calls = RecordedCalls();
    return std::move(session_);
}

Session readSession(std::string_view text, const std::string& fileName, bool withAnswers) {
    SessionReader reader(fileName, withAnswers);
    // The result can be ignored: a refusal is already among the session's problems.
    reader.read(text);
    return reader.finish();
}

} // namespace zembra::replay
