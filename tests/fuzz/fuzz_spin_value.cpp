// Feeds arbitrary text to the spin edit's parser and compares every answer with a second reading
// built another way: the prefixes are matched as whole strings, the digits are checked as
// character sets and the value comes from the C library's strtoll/strtoul. Well-formed numbers
// made from the input are also read back, so valid texts are exercised as often as invalid ones.

#include "window/spin_value.h"

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& text, std::optional<std::int32_t> read,
                       std::optional<std::int32_t> expected) {
    std::fprintf(stderr, "spinNumber(\"%s\") read %s, expected %s\n", text.c_str(),
                 read ? std::to_string(*read).c_str() : "no number",
                 expected ? std::to_string(*expected).c_str() : "no number");
    std::abort();
}

std::int32_t fromPattern(std::uint32_t pattern) {
    std::int32_t value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

std::optional<std::int32_t> referenceNumber(const std::string& text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::nullopt;
    std::string body = text.substr(start);
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.erase(0, 1);
    }

    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        if (body.compare(0, std::strlen(prefix), prefix) != 0)
            continue;
        const std::string digits = body.substr(std::strlen(prefix));
        if (digits.empty() || digits.size() > 8 ||
            digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        const auto pattern = std::uint32_t(std::strtoul(digits.c_str(), nullptr, 16));
        return fromPattern(negative ? ~pattern + 1u : pattern);
    }

    if (body.empty() || body.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::string signedDigits = (negative ? "-" : "") + body;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(signedDigits.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || number < INT32_MIN || number > INT32_MAX)
        return std::nullopt;
    return std::int32_t(number);
}

void check(const std::string& text) {
    const std::optional<std::int32_t> read = zembra::window::spinNumber(text);
    const std::optional<std::int32_t> expected = referenceNumber(text);
    if (read != expected)
        fail(text, read, expected);
}

void checkReadsAs(const std::string& text, std::int32_t value) {
    const std::optional<std::int32_t> read = zembra::window::spinNumber(text);
    if (read != value)
        fail(text, read, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check(text);

    // The first four bytes as a number, written the ways the field accepts, behind as many
    // blanks as the fifth byte says.
    if (size >= 5) {
        std::uint32_t pattern;
        std::memcpy(&pattern, data, sizeof pattern);
        const std::int32_t value = fromPattern(pattern);
        const std::string blanks(data[4] % 8, ' ');
        char hex[16];
        std::snprintf(hex, sizeof hex, "%" PRIX32, pattern);
        checkReadsAs(blanks + std::to_string(value), value);
        checkReadsAs(blanks + "$" + hex, value);
        checkReadsAs(blanks + "0x" + hex, value);
        checkReadsAs(blanks + "-x" + hex, fromPattern(~pattern + 1u));
        if (value >= 0)
            checkReadsAs(blanks + "+" + std::string(data[4] % 5, '0') + std::to_string(value),
                         value);
    }
    return 0;
}
