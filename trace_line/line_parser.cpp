/*
 * Reads trace lines in two stages. wholePart first drops what a cut line left in front of a whole
 * one, and parseTraceLine then sorts the rest into a kind and fills a TracedCall. For a call it
 * takes off the origin, splits the text at " -> " or a final "...", reads the entry point and
 * arguments before that, and hands the answer to parseRecordedAnswer only when it is asked for.
 * Problems come back as text in a bad line, while a damaged origin or session line counts as cut.
 * The call can be passed in again for the next line; what it holds after a bad line is not to be
 * used.
 */
#include "trace_line/line_parser.h"

#include "trace_line/answer_parser.h"
#include "trace_line/decimal_text.h"
#include "trace_line/entry_point.h"
#include "trace_line/line_text.h"
#include "trace_line/message_text.h"
#include "trace_line/session_line.h"
#include "trace_line/words.h"

#include <cstring>
#include <limits>

namespace zembra::trace_line {

namespace {

// The ending words, as line_text.h writes them after their blank or " -> ".
constexpr std::string_view startedMark = startedEnding.substr(1);
constexpr std::string_view didNotReturnWords = unreturnedEnding.substr(answerSeparator.size());
constexpr std::string_view notForwardedWords = notForwardedEnding.substr(answerSeparator.size());
constexpr std::string_view endAttemptWords = endAttemptStart.substr(answerSeparator.size());

std::string argumentsText(int count) {
    if (count == 0)
        return "no arguments";
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

ParsedLine bad(std::string problem) {
    return {LineKind::bad, std::move(problem)};
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Where " -> " begins, or npos. Found by its ">", which the call before it never holds.
std::size_t separatorAt(std::string_view text) {
    // Starts at 2 so that arrow - 2 can't go below 0, and leaves out the last character because
    // the separator ends in a blank after its ">". In "QSetPins 85 -> 1" the ">" is at 13, so the
    // result is 11.
    for (std::size_t from = 2; from + 1 < text.size();) {
        const void* found = std::memchr(text.data() + from, '>', text.size() - 1 - from);
        if (!found)
            break;
        const std::size_t arrow = std::size_t(static_cast<const char*>(found) - text.data());
        if (text.substr(arrow - 2, answerSeparator.size()) == answerSeparator)
            return arrow - 2;
        from = arrow + 1;
    }
    return std::string_view::npos;
}

// The text before a last word "...", when it ends so.
std::optional<std::string_view> beforeStartedMark(std::string_view text) {
    const std::string_view line = trimmed(text);
    if (line.size() < startedMark.size() ||
        line.substr(line.size() - startedMark.size()) != startedMark)
        return std::nullopt;
    const std::string_view before = line.substr(0, line.size() - startedMark.size());
    // The mark must be a word of its own: "85..." is not a started call but a bad argument.
    if (!before.empty() && before.back() != ' ' && before.back() != '\t')
        return std::nullopt;
    return before;
}

// The entry point and its arguments.
std::string readCall(std::string_view text, std::string_view before, TracedCall& call) {
    Words words(text);
    const std::string_view name = words.next();
    if (name.empty())
        return "no entry point before \"" + std::string(before) + "\"";
    const auto entryPoint = entryPointNamed(name);
    if (!entryPoint)
        return quotedInput(name) + " is not an entry point of the programmer library";
    call.entryPoint = *entryPoint;
    const int expected = integerArgumentCount(*entryPoint);

    // The count is told first, then the first argument that is not a 32-bit decimal integer.
    call.arguments.clear();
    int given = 0;
    int badArgument = 0;
    std::string_view badWord;
    bool tooWide = false;
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        ++given;
        // Once an argument is bad or there are too many, words are only counted, so that the
        // message about the count gives the true number.
        if (badArgument || given > expected)
            continue;
        const auto value = decimalValue(word);
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max()) {
            badArgument = given;
            badWord = word;
            // decimalValue has a value for digits of any length, so "99999999999" is told as too
            // wide and "8x" as not a decimal integer.
            tooWide = value.has_value();
            continue;
        }
        call.arguments.push_back(std::int32_t(*value));
    }
    if (given != expected)
        return std::string(call.name()) + " takes " + argumentsText(expected) + ", not " +
               std::to_string(given);
    if (badArgument)
        return "argument " + std::to_string(badArgument) + " of " + call.name() + ", " +
               quotedInput(badWord) +
               (tooWide ? ", does not fit a signed 32-bit integer" : ", is not a decimal integer");

    // AGetProgList's capacity sizes the list the replay passes.
    if (call.entryPoint == AGetProgListCall) {
        // Checked here, before any answer is read, because readList clamps the count between 0 and
        // this capacity.
        const std::int32_t capacity = call.arguments.front();
        if (capacity < 0)
            return "the capacity " + std::to_string(capacity) + " is below 0";
        if (capacity > largestCapacity)
            return "the capacity " + std::to_string(capacity) + " is above " +
                   std::to_string(largestCapacity);
    }
    return std::string();
}

} // namespace

std::size_t gluedLineAt(std::string_view text) {
    // Starts after the first character, as a mark there begins this line and not a glued one. In
    // "@4242 17 +1.2@4242 18" the result is 13.
    std::size_t at = 1;
    while (at < text.size() && text[at] != lineStart && text[at] != '#')
        ++at;
    if (at >= text.size())
        at = std::string_view::npos;
    if (at == std::string_view::npos || text.front() != '#' ||
        text.substr(0, sessionLineStart.size()) == sessionLineStart)
        return at;
    // A comment is a person's, and may hold anything: only a session line cut before its
    // first words were whole ("# zem") is cut up, where a line of the tracer's follows.
    const std::string_view cut = text.substr(0, at);
    // "# z@4242 18 ..." is split at 3, since "# z" is how a session line starts and a digit
    // follows the "@". A comment such as "# ask @ noon" stays whole: its start differs and a blank
    // follows the "@".
    const std::string_view glued = text.substr(at);
    const bool gluedIsOwn =
        glued.substr(0, sessionLineStart.size()) == sessionLineStart ||
        (glued.front() == lineStart && glued.size() > 1 && glued[1] != ' ' && glued[1] != '\t');
    return gluedIsOwn && sessionLineStart.substr(0, cut.size()) == cut ? at
                                                                       : std::string_view::npos;
}

// Cuts off one piece after another until no glued line is left, so only the last line in the text
// is kept, and cut tells whether anything was lost on the way.
WholePart wholePart(std::string_view line, bool ended) {
    WholePart part;
    for (std::size_t glued = gluedLineAt(line); glued != std::string_view::npos;
         glued = gluedLineAt(line)) {
        // Blanks in front of the mark are dropped without counting as a cut line, since nothing
        // was recorded in them.
        if (line.substr(0, glued).find_first_not_of(" \t") != std::string_view::npos)
            part.cut = true;
        line.remove_prefix(glued);
    }
    const bool tracersLine =
        !line.empty() &&
        (line.front() == lineStart || line.substr(0, sessionLineStart.size()) == sessionLineStart);
    // Without its line end a tracer's line may have lost its last characters and still read well:
    // "-> 12" cut short looks like "-> 1". It is dropped as cut. Other lines are kept, as a file
    // written by hand may lack the last line end.
    if (!ended && tracersLine) {
        part.cut = true;
        line = std::string_view();
    }
    part.text = line;
    return part;
}

ParsedLine parseTraceLine(std::string_view text, bool withAnswer, TracedCall& call) {
    std::size_t first = 0;
    while (first < text.size() && (isBlank(text[first]) || text[first] == '\r'))
        ++first;
    if (first == text.size())
        return {};
    if (text.front() == '#') {
        if (text.substr(0, sessionLineStart.size()) != sessionLineStart)
            return {};
        // A session line without a readable process was damaged in writing, so it counts as cut
        // and not as a comment.
        const auto process = sessionProcess(text);
        if (!process)
            return {LineKind::cut, std::string()};
        ParsedLine session{LineKind::session, std::string()};
        session.process = *process;
        return session;
    }
    // Cleared for each call line, or a line without an origin would seem to have that of the line
    // before.
    call.origin.reset();
    if (text.front() == lineStart) {
        // A digit after the mark means that an origin must follow. One that can't be read whole
        // makes the line cut rather than bad, as the fault lies in the writing and not in the
        // call.
        if (text.size() > 1 && text[1] >= '0' && text[1] <= '9') {
            call.origin = readOrigin(text);
            if (!call.origin)
                return {LineKind::cut, std::string()};
        } else if (text.size() > 1) {
            text.remove_prefix(1); // a line of the simulator's, marked as the first after a cut
        } else {
            return {LineKind::cut, std::string()};
        }
    }

    const std::size_t separator = separatorAt(text);
    LineKind kind = LineKind::call;
    // With no separator this takes the whole text, npos being the longest length; a started mark
    // is taken off further down.
    std::string_view callText = text.substr(0, separator);
    std::string_view ending;
    if (separator != std::string_view::npos) {
        ending = trimmed(text.substr(separator + answerSeparator.size()));
        // A call whose library tried to end the process did not return either.
        const bool endAttempted = ending.substr(0, endAttemptWords.size()) == endAttemptWords;
        kind = ending == didNotReturnWords || endAttempted ? LineKind::didNotReturn
               : ending == notForwardedWords               ? LineKind::notForwarded
                                                           : LineKind::returned;
    } else if (const auto before = beforeStartedMark(text)) {
        kind = LineKind::started;
        callText = *before;
    }

    std::string problem = readCall(callText, kind == LineKind::started ? "..." : " -> ", call);
    if (!problem.empty())
        return bad(std::move(problem));
    // Without withAnswer the text after " -> " is not checked, so a faulty answer there goes
    // unnoticed. The reset keeps the answer of an earlier line from passing for this one's.
    if (!withAnswer || kind == LineKind::started || kind == LineKind::didNotReturn) {
        call.answer.reset();
        return {kind, std::string()};
    }
    if (kind == LineKind::call)
        return bad("no answer to check: the line has no \" -> \" after the call");
    if (kind == LineKind::notForwarded)
        return bad("the call was not forwarded when recorded, so there is no answer to check");
    // An answer left from an earlier line is used again, as parseRecordedAnswer clears it first.
    if (!call.answer)
        call.answer.emplace();
    // The first argument is the capacity only for AGetProgList; the other entry points read no
    // list, so 0 does for them.
    const std::int32_t capacity = call.entryPoint == AGetProgListCall ? call.arguments.front() : 0;
    problem = parseRecordedAnswer(call.entryPoint, capacity,
                                  text.substr(separator + answerSeparator.size()), *call.answer);
    if (!problem.empty())
        return bad(std::move(problem));
    return {kind, std::string()};
}

} // namespace zembra::trace_line
