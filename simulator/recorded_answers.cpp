/*
 * Turns the text of a recording into a list of answers in one pass, line by line, and writes a
 * call back as text for messages. One bad line makes the whole recording unusable, so a caller
 * looks at problem before using answers.
 */
#include "simulator/recorded_answers.h"

#include "trace_line/line_parser.h"
#include "trace_line/line_text.h"

namespace zembra::simulator {

ReadAnswers readRecordedAnswers(const std::string& text) {
    ReadAnswers read;
    // Reused from line to line; it is read below just for the two kinds of line that add an
    // answer.
    trace_line::TracedCall call;
    int line = 0;
    // A newline at the very end starts no further line: "a\nb\n" is two lines, and an empty text
    // is none.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const bool ended = end != std::string::npos;
        std::string_view whole(text.data() + at, (ended ? end : text.size()) - at);
        at = ended ? end + 1 : text.size();
        ++line;
        // Takes off the carriage return of a file with Windows line ends, which would otherwise
        // reach the parser as part of the line.
        if (!whole.empty() && whole.back() == '\r')
            whole.remove_suffix(1);
        const trace_line::ParsedLine parsed =
            trace_line::parseTraceLine(trace_line::wholePart(whole, ended).text, true, call);
        if (parsed.kind == trace_line::LineKind::bad) {
            // Drops the answers gathered so far, so that half a recording is not replayed.
            read.answers.clear();
            read.problem = std::to_string(line) + ": " + parsed.problem;
            return read;
        }
        // Lines of other kinds add nothing but have been counted, so line still matches the file.
        if (parsed.kind == trace_line::LineKind::returned)
            read.answers.push_back({call.entryPoint, call.arguments, call.answer, line});
        else if (parsed.kind == trace_line::LineKind::didNotReturn)
            read.answers.push_back({call.entryPoint, call.arguments, std::nullopt, line});
    }
    return read;
}

std::string callText(trace_line::EntryPoint entryPoint,
                     const std::vector<std::int32_t>& arguments) {
    std::string text;
    trace_line::TextOut out(text);
    trace_line::writeCall(out, entryPoint, arguments);
    return text;
}

} // namespace zembra::simulator
