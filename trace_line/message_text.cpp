#include "trace_line/message_text.h"

#include <cstdint>

namespace zembra::trace_line {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

void appendEscapedByte(std::string& out, unsigned char byte) {
    switch (byte) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        out += "\\x";
        out += hexDigits[byte >> 4];
        out += hexDigits[byte & 0xF];
    }
}

// How many bytes the valid UTF-8 sequence at the start of text takes, or 0 when it is not one
// (a stray continuation byte, a sequence cut short, an overlong or surrogate form) or encodes
// a C1 control, U+0080 to U+009F.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    std::uint32_t lowest;
    std::uint32_t point;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0xA0; // what lies below is overlong, or a C1 control
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        point = point << 6 | (byte(i) & 0x3F);
    }
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

std::string escaped(std::string_view text, std::size_t limit, bool quoting) {
    const bool cut = text.size() > limit;
    std::string_view shown = text.substr(0, limit);
    std::string out;
    out.reserve(shown.size() + 2);
    while (!shown.empty()) {
        const auto byte = static_cast<unsigned char>(shown.front());
        if (byte >= 0x80) {
            const std::size_t length = utf8SequenceLength(shown);
            if (length > 0) {
                out.append(shown.data(), length);
                shown.remove_prefix(length);
                continue;
            }
            appendEscapedByte(out, byte);
        } else if (byte < 0x20 || byte == 0x7F) {
            appendEscapedByte(out, byte);
        } else if ((byte == '\\' || byte == '"') && quoting) {
            out += '\\';
            out += char(byte);
        } else {
            out += char(byte);
        }
        shown.remove_prefix(1);
    }
    if (cut)
        out += "...";
    return out;
}

std::string lengthNote(std::string_view text, std::size_t limit) {
    return text.size() > limit ? " (" + std::to_string(text.size()) + " bytes)" : std::string();
}

} // namespace

std::string quotedInput(std::string_view word) {
    std::string text = escaped(word, shownWordBytes, true);
    // The cut mark goes after the closing quote, so that it can't be taken for the word's own.
    const bool cut = word.size() > shownWordBytes;
    if (cut)
        text.resize(text.size() - 3);
    return '"' + text + (cut ? "\"..." : "\"") + lengthNote(word, shownWordBytes);
}

std::string shownPath(std::string_view path) {
    return escaped(path, shownPathBytes, false) + lengthNote(path, shownPathBytes);
}

} // namespace zembra::trace_line
