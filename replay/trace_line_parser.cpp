#include "trace_line_parser.h"

#include "decimal_text.h"
#include "entry_point_signatures.h"
#include "recorded_answer_parser.h"
#include "words.h"

#include <limits>

namespace zembra::replay {

namespace {

constexpr std::string_view answerSeparator = " -> ";

std::string quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

std::string argumentsText(int count) {
    if (count == 0)
        return "no arguments";
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

ParsedLine bad(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

} // namespace

ParsedLine parseTraceLine(std::string_view text, bool withAnswer) {
    if (text.find_first_not_of(" \t\r") == std::string_view::npos || text.front() == '#')
        return {};
    // The tracer's line written before it forwarded the call; the call's own line follows.
    constexpr std::string_view started = " ...";
    if (text.size() > started.size() && text.substr(text.size() - started.size()) == started)
        return {};

    const std::size_t separator = text.find(answerSeparator);
    const std::vector<std::string_view> words = wordsOf(text.substr(0, separator));
    if (words.empty())
        return bad("no entry point before \" -> \"");

    RecordedCall call;
    call.name = std::string(words.front());
    const auto expectedCount = integerArgumentCount(call.name);
    if (!expectedCount)
        return bad(quoted(call.name) + " is not an entry point of the programmer library");
    const int given = int(words.size()) - 1;
    if (given != *expectedCount)
        return bad(call.name + " takes " + argumentsText(*expectedCount) + ", not " +
                   std::to_string(given));

    for (int i = 1; i <= given; ++i) {
        const std::string argument =
            "argument " + std::to_string(i) + " of " + call.name + ", " + quoted(words[i]) + ",";
        const auto value = decimalValue(words[i]);
        if (!value)
            return bad(argument + " is not a decimal integer");
        if (*value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max())
            return bad(argument + " does not fit a signed 32-bit integer");
        call.arguments.push_back(std::int32_t(*value));
    }

    // AGetProgList's capacity sizes the list the replay passes.
    std::int32_t capacity = 0;
    if (call.name == "AGetProgList") {
        capacity = call.arguments.front();
        if (capacity < 0)
            return bad("the capacity " + std::to_string(capacity) + " is below 0");
        if (capacity > largestCapacity)
            return bad("the capacity " + std::to_string(capacity) + " is above " +
                       std::to_string(largestCapacity));
    }

    if (withAnswer) {
        if (separator == std::string_view::npos)
            return bad("no answer to check: the line has no \" -> \" after the call");
        ParsedAnswer parsed = parseRecordedAnswer(call.name, capacity,
                                                  text.substr(separator + answerSeparator.size()));
        if (!parsed.answer)
            return bad(std::move(parsed.problem));
        call.expected = std::move(parsed.answer);
    }
    return {std::move(call), std::string()};
}

} // namespace zembra::replay
