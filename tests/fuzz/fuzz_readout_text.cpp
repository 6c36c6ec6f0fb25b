// Feeds a count, a number of held entries, the entries and the returned value from the input to
// the readout texts. The entries live in a heap array of exactly the held size, so reading one
// past it is caught by AddressSanitizer. Each text is compared with one printed by snprintf.

#include "text/hex_text.h"
#include "commands/readout_text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Takes the input's bytes in order, giving zeros once they run out.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::int32_t asSigned(std::uint32_t pattern) {
    std::int32_t value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

std::string printedHex(std::uint32_t value, int minWidth) {
    char text[64];
    std::snprintf(text, sizeof text, "%0*" PRIX32, std::max(minWidth, 1), value);
    return text;
}

bool isEntry(const std::string& piece) {
    return piece.size() >= 6 && piece.size() <= 8 &&
           piece.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

void expectEqual(const char* what, const std::string& text, const std::string& expected) {
    if (text != expected) {
        std::fprintf(stderr, "%s gave \"%s\", expected \"%s\"\n", what, text.c_str(),
                     expected.c_str());
        std::abort();
    }
}

void checkList(std::int32_t count, int held, const std::uint32_t* entries) {
    const std::string text = zembra::commands::programmerListText(count, entries, held);

    // The count first, then one entry per separator, as many as are both reported and held.
    const std::string countText = std::to_string(count);
    const std::int64_t shown = std::min<std::int64_t>(std::max(count, 0), std::max(held, 0));
    std::int64_t separators = 0;
    if (text.compare(0, countText.size(), countText) != 0)
        expectEqual("programmerListText count", text.substr(0, countText.size()), countText);
    for (std::size_t at = countText.size(); at < text.size(); ++separators) {
        if (text.compare(at, 2, ", ") != 0)
            expectEqual("programmerListText separator", text.substr(at, 2), ", ");
        if (separators >= shown)
            expectEqual("programmerListText entries", text,
                        "no more than " + std::to_string(shown));
        const std::size_t next = std::min(text.find(", ", at + 2), text.size());
        const std::string piece = text.substr(at + 2, next - at - 2);
        if (!isEntry(piece) || std::strtoul(piece.c_str(), nullptr, 16) != entries[separators])
            expectEqual("programmerListText entry", piece, printedHex(entries[separators], 6));
        at = next;
    }
    if (separators != shown)
        expectEqual("programmerListText entries", text, std::to_string(shown) + " entries");

    std::string expected = countText;
    for (std::int64_t i = 0; i < shown; ++i)
        expected += ", " + printedHex(entries[i], 6);
    expectEqual("programmerListText", text, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const std::int32_t count = asSigned(bytes.word());
    const int held = bytes.byte() % 8 - 1; // -1 to 6, as many as the window's list holds
    const std::uint8_t flags = bytes.byte();
    const std::uint32_t value = bytes.word();

    const std::size_t allocated = std::size_t(std::max(held, 0));
    const std::unique_ptr<std::uint32_t[]> entries(new std::uint32_t[allocated]);
    for (std::size_t i = 0; i < allocated; ++i)
        entries[i] = bytes.word();
    checkList(count, held, entries.get());

    const bool stored = flags & 1;
    expectEqual("returnedValueText", zembra::commands::returnedValueText(stored, asSigned(value)),
                std::string("Returned value: ") + (stored ? printedHex(value, 4) : ""));

    const int minWidth = int(flags >> 1) % 24 - 4; // -4 to 19
    expectEqual("hexText", zembra::text::hexText(value, minWidth), printedHex(value, minWidth));
    return 0;
}
