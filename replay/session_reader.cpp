#include "replay/session_reader.h"

#include "replay/message_text.h"
#include "trace_line/line_parser.h"

#include <utility>

namespace zembra::replay {

namespace {

using trace_line::LineKind;

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool beginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

} // namespace

SessionReader::SessionReader(std::string fileName, bool withAnswers)
    : fileName_(shownPath(fileName)), withAnswers_(withAnswers) {}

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
            readLine(piece.substr(0, end));
        } else {
            partial_.append(piece.substr(0, end));
            readLine(partial_);
            partial_.clear();
        }
        piece.remove_prefix(end + 1);
    }
    return !refused_;
}

void SessionReader::readLine(std::string_view line) {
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

    const trace_line::ParsedLine parsed = trace_line::parseTraceLine(line, withAnswers_, traced_);
    if (parsed.kind != LineKind::nothing && parsed.kind != LineKind::bad) {
        parsed_.line = lines_;
        parsed_.entryPoint = traced_.entryPoint;
        parsed_.arguments = traced_.arguments;
        parsed_.expected = traced_.answer;
        parsed_.unfinished =
            parsed.kind == LineKind::didNotReturn ? Unfinished::didNotReturn : Unfinished::no;
    }
    switch (parsed.kind) {
    case LineKind::nothing:
        return;
    case LineKind::bad:
        if (session_.problems.size() < mostProblemsShown)
            session_.problems.push_back(fileName_ + ":" + std::to_string(lines_) + ": " +
                                        parsed.problem);
        else
            ++problemsNotShown_;
        return;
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
    case LineKind::notForwarded:
        addPending();
        add(parsed_);
        return;
    }
}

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
            readLine(partial_);
        partial_.clear();
        addPending();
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
    reader.read(text);
    return reader.finish();
}

} // namespace zembra::replay
