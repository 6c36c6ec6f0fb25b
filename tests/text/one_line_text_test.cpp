/*
 * Checks that control characters come out as visible escapes, while quotes, backslashes and UTF-8
 * bytes pass unchanged.
 */
#include "text/one_line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zembra::text {
namespace {

TEST(OneLineText, EscapesWhatCouldBreakTheLine) {
    const struct {
        // A std::string built with a length can hold a NUL, which comes out as the four characters
        // \x00.
        std::string text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"/opt/vendor/libzembra.so", "/opt/vendor/libzembra.so"},
        {"1\n2", "1\\n2"},
        {"a\r\tb", "a\\r\\tb"},
        {"say \"hi\"", "say \"hi\""},
        {"C:\\vendor\\zembra.dll", "C:\\vendor\\zembra.dll"},
        {std::string("\x1b[2J\x7f\0", 6), "\\x1B[2J\\x7F\\x00"},
        {"Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oneLineText(c.text), c.escaped);
}

} // namespace
} // namespace zembra::text
