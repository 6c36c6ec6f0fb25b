#include "session_reader.h"

#include "trace_line_parser.h"

namespace zembra::replay {

Session readSession(std::string_view text, const std::string& fileName, bool withAnswers) {
    Session session;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        ParsedLine parsed = parseTraceLine(line, withAnswers);
        if (parsed.call) {
            parsed.call->line = number;
            session.calls.push_back(std::move(*parsed.call));
        } else if (!parsed.problem.empty()) {
            session.problems.push_back(fileName + ":" + std::to_string(number) + ": " +
                                       parsed.problem);
        }
    }
    return session;
}

} // namespace zembra::replay
