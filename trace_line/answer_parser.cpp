/*
 * Turns the recorded text of an answer into a CallAnswer, or says what is wrong with it. The time
 * at the end is dropped first, then an AnswerReader hands out the remaining words in order: the
 * result, what the entry point stores, and nothing after that. The reader keeps the first problem,
 * and each later step runs only while there is none. After a problem the answer may therefore be
 * filled in part, and its contents mean nothing.
 */
#include "trace_line/answer_parser.h"

#include "text/hex_text.h"
#include "trace_line/decimal_text.h"
#include "trace_line/message_text.h"
#include "trace_line/words.h"

#include <algorithm>
#include <limits>

namespace zembra::trace_line {

namespace {

// At least one digit must come before "us", hence the three characters: "4us" is a time, while
// "us" and "-4us" are not.
bool isTime(std::string_view word) {
    if (word.size() < 3 || word.substr(word.size() - 2) != "us")
        return false;
    word.remove_suffix(2);
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text without its last word when that is a time.
std::string_view withoutTime(std::string_view text) {
    // For "1 4us" the last word runs from 2 to 5 and is a time, so "1 " is left. For "1" nothing
    // is taken off.
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && !isBlank(text[start - 1]))
        --start;
    return isTime(text.substr(start, end - start)) ? text.substr(0, start) : text;
}

std::optional<std::int32_t> int32Value(std::string_view word) {
    // decimalValue holds very long numbers at a bound far outside 32 bits, so they fail this range
    // check instead of wrapping into it.
    const auto value = decimalValue(word);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*value);
}

// Eight hexadecimal digits fill 32 bits exactly, so the length limit is what keeps the sum from
// overflowing. "20" gives 2 * 16 + 0 = 32.
std::optional<std::uint32_t> entryValue(std::string_view word) {
    if (word.empty() || word.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : word) {
        const auto digit = text::hexDigitValue(c);
        if (!digit)
            return std::nullopt;
        value = value * 16 + std::uint32_t(*digit);
    }
    return value;
}

// Reads the words one by one, the first problem ending the reading.
class AnswerReader {
public:
    explicit AnswerReader(std::string_view text) : words_(text) {}

    bool atEnd() const { return words_.atEnd(); }
    bool ok() const { return problem_.empty(); }
    std::string& problem() { return problem_; }

    std::optional<std::string_view> word(const char* what) {
        if (atEnd()) {
            fail("the answer ends before " + std::string(what));
            return std::nullopt;
        }
        return words_.next();
    }

    bool nextIs(std::string_view word) const {
        // Reads from a copy, so the word is still there for the next real read.
        Words ahead = words_;
        return ahead.next() == word;
    }

    bool keyword(const char* expected) {
        // The quoted keyword serves as the description, so a text that stops early is reported as
        // ending before "count", for example.
        const auto found = word(("\"" + std::string(expected) + "\"").c_str());
        if (found && *found != expected)
            fail("expected \"" + std::string(expected) + "\" in the answer, not " +
                 quotedInput(*found));
        return ok();
    }

    // A decimal value or "none".
    std::optional<std::optional<std::int32_t>> storedInteger(const char* what) {
        // The outer optional is empty when reading failed; the inner one is empty when the text
        // says "none". Callers must test the outer one before they use the inner one.
        const auto found = word(what);
        if (!found)
            return std::nullopt;
        if (*found == "none")
            return std::optional<std::int32_t>();
        if (const auto value = int32Value(*found))
            return value;
        fail(std::string(what) + " " + quotedInput(*found) +
             " is not a 32-bit decimal integer or none");
        return std::nullopt;
    }

    void fail(std::string problem) {
        // Later problems are often only results of the first, so they don't replace it.
        if (problem_.empty())
            problem_ = std::move(problem);
    }

private:
    Words words_;
    std::string problem_;
};

void readList(AnswerReader& reader, std::int32_t capacity, CallAnswer& answer) {
    const auto count = reader.storedInteger("the count");
    if (!count)
        return;
    answer.count = *count;
    // A count of 5 with a capacity of 3 gives 3 entries to read; a count that is none, 0 or
    // negative gives 0, and then the word "entries" is not expected either. The capacity must not
    // be below 0, as std::clamp needs its bounds in order.
    const std::int32_t held = std::clamp(answer.count.value_or(0), 0, capacity);
    if (held > 0 && reader.keyword("entries")) {
        for (std::int32_t i = 0; i < held && reader.ok(); ++i) {
            // Tested here so that the message can number the entry without building a description
            // for each one read. It also means that the read below finds a word, so its result can
            // be used unchecked.
            if (reader.atEnd()) {
                reader.fail("the answer ends before entry " + std::to_string(i + 1));
                break;
            }
            const auto entry = reader.word("");
            if (*entry == "none")
                answer.entries.emplace_back();
            else if (const auto value = entryValue(*entry))
                answer.entries.emplace_back(*value);
            else
                reader.fail("entry " + std::to_string(i + 1) + " " + quotedInput(*entry) +
                            " is not hexadecimal of at most 8 digits or none");
        }
    }
    // The overrun is optional, so the word is looked at before it is taken; any other word is left
    // for the check at the end of the answer.
    if (reader.ok() && reader.nextIs("overrun")) {
        reader.keyword("overrun");
        const auto past = reader.word("the entries past the capacity");
        const auto value = past ? int32Value(*past) : std::nullopt;
        if (value && *value > 0)
            answer.overrun = *value;
        else if (past)
            reader.fail("the overrun " + quotedInput(*past) + " is not a count above 0");
    }
}

} // namespace

std::string parseRecordedAnswer(EntryPoint entryPoint, std::int32_t capacity, std::string_view text,
                                CallAnswer& answer) {
    // The caller may pass an answer used before, so everything in it is cleared before the first
    // word is read.
    answer.result = 0;
    answer.value.reset();
    answer.count.reset();
    answer.entries.clear();
    answer.overrun = 0;

    AnswerReader reader(withoutTime(text));
    if (const auto result = reader.word("the result")) {
        if (const auto value = int32Value(*result))
            answer.result = *value;
        else
            reader.fail("the result " + quotedInput(*result) + " is not a 32-bit decimal integer");
    }
    if (reader.ok() && entryPoint == AGetCall && reader.keyword("value")) {
        if (const auto value = reader.storedInteger("the value"))
            answer.value = *value;
    }
    if (reader.ok() && entryPoint == AGetProgListCall && reader.keyword("count"))
        readList(reader, capacity, answer);
    if (reader.ok() && !reader.atEnd())
        reader.fail("unexpected " + quotedInput(*reader.word("")) + " at the end of the answer");
    return std::move(reader.problem());
}

} // namespace zembra::trace_line
