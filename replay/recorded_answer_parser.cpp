#include "recorded_answer_parser.h"

#include "decimal_text.h"
#include "hex_text.h"
#include "words.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace zembra::replay {

namespace {

// At least one digit must stand before "us": "12us" passes, "us" alone is too short and "-3us" has
// a character that is no digit.
bool isTime(std::string_view word) {
    if (word.size() < 3 || word.substr(word.size() - 2) != "us")
        return false;
    word.remove_suffix(2);
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

// The range is checked before the value is narrowed, so 2147483648 is refused and doesn't wrap to
// a negative number.
std::optional<std::int32_t> int32Value(std::string_view word) {
    const auto value = decimalValue(word);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*value);
}

// Eight digits of four bits each fill the 32 bits; a ninth would push the first one out. "1F"
// gives 1 * 16 + 15 = 31.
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
    explicit AnswerReader(std::vector<std::string_view> words) : words_(std::move(words)) {}

    bool atEnd() const { return next_ == words_.size(); }
    bool nextIs(std::string_view word) const { return !atEnd() && words_[next_] == word; }
    const std::string& problem() const { return problem_; }

    std::optional<std::string_view> word(const char* what) {
        if (atEnd()) {
            fail("the answer ends before " + std::string(what));
            return std::nullopt;
        }
        return words_[next_++];
    }

    bool keyword(const char* expected) {
        const auto found = word(("\"" + std::string(expected) + "\"").c_str());
        if (found && *found != expected)
            fail("expected \"" + std::string(expected) + "\" in the answer, not " + quoted(*found));
        return problem_.empty();
    }

    // A decimal value or "none".
    std::optional<std::optional<std::int32_t>> storedInteger(const char* what) {
        const auto found = word(what);
        if (!found)
            return std::nullopt;
        if (*found == "none")
            return std::optional<std::int32_t>();
        if (const auto value = int32Value(*found))
            return value;
        fail(std::string(what) + " " + quoted(*found) + " is not a 32-bit decimal integer or none");
        return std::nullopt;
    }

    // Keeps the first problem and drops later ones. ok() goes by the text being empty, so a
    // problem must have some text.
    void fail(std::string problem) {
        if (problem_.empty())
            problem_ = std::move(problem);
    }

private:
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
    std::string problem_;
};

} // namespace

ParsedAnswer parseRecordedAnswer(std::string_view name, std::int32_t capacity,
                                 std::string_view text) {
    std::vector<std::string_view> words = wordsOf(text);
    if (words.size() == 2 && words[0] == "not" && words[1] == "forwarded")
        return {std::nullopt, "the call was not forwarded when recorded, so there is no answer to "
                              "check"};
    if (!words.empty() && isTime(words.back()))
        words.pop_back();

    AnswerReader reader(std::move(words));
    CallAnswer answer;
    if (const auto result = reader.word("the result")) {
        if (const auto value = int32Value(*result))
            answer.result = *value;
        else
            reader.fail("the result " + quoted(*result) + " is not a 32-bit decimal integer");
    }
    if (reader.problem().empty() && name == "AGet" && reader.keyword("value")) {
        if (const auto value = reader.storedInteger("the value"))
            answer.value = *value;
    }
    if (reader.problem().empty() && name == "AGetProgList" && reader.keyword("count")) {
        if (const auto count = reader.storedInteger("the count")) {
            answer.count = *count;
            const std::int32_t held = std::clamp(answer.count.value_or(0), 0, capacity);
            if (held > 0 && reader.keyword("entries")) {
                for (std::int32_t i = 0; i < held && reader.problem().empty(); ++i) {
                    const auto entry = reader.word(("entry " + std::to_string(i + 1)).c_str());
                    if (!entry)
                        break;
                    if (*entry == "none")
                        answer.entries.emplace_back();
                    else if (const auto value = entryValue(*entry))
                        answer.entries.emplace_back(*value);
                    else
                        reader.fail("entry " + std::to_string(i + 1) + " " + quoted(*entry) +
                                    " is not hexadecimal of at most 8 digits or none");
                }
            }
            if (reader.problem().empty() && reader.nextIs("overrun")) {
                reader.keyword("overrun");
                const auto past = reader.word("the entries past the capacity");
                const auto value = past ? int32Value(*past) : std::nullopt;
                if (value && *value > 0)
                    answer.overrun = *value;
                else if (past)
                    reader.fail("the overrun " + quoted(*past) + " is not a count above 0");
            }
        }
    }
    if (reader.problem().empty() && !reader.atEnd())
        reader.fail("unexpected " + quoted(*reader.word("")) + " at the end of the answer");
    if (!reader.problem().empty())
        return {std::nullopt, reader.problem()};
    return {answer, std::string()};
}

} // namespace zembra::replay
