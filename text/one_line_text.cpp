/*
 * Copies text byte by byte, replacing control characters with visible escapes.
 */
#include "text/one_line_text.h"

#include "text/hex_text.h"

namespace zembra::text {

std::string oneLineText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20;
        // unsigned, they are kept, and UTF-8 text survives.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F)
                result += "\\x" + hexText(byte, 2);
            else
                result += c;
        }
    }
    return result;
}

} // namespace zembra::text
