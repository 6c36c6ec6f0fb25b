#include "device/library_file_extent.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace zembra::device {

namespace {

constexpr unsigned char elfMagic[] = {0x7f, 'E', 'L', 'F'};

// An unsigned field of bytes bytes, little- or big-endian.
std::uint64_t field(const unsigned char* at, int bytes, bool bigEndian = false) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(at[bigEndian ? bytes - 1 - i : i]) << 8 * i;
    return value;
}

// a + b, or the largest value when that does not fit: headers may hold anything.
std::uint64_t end(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::optional<std::string> shortOf(std::uint64_t length, std::uint64_t needed, const char* parts) {
    if (needed <= length)
        return std::nullopt;
    return "cut short: " + std::to_string(length) + " bytes, " + parts + " " +
           std::to_string(needed);
}

} // namespace

std::optional<std::string> elfCutShort(std::uint64_t length, const FileReader& read) {
    unsigned char header[64] = {};
    if (!read(0, header, 16) || std::memcmp(header, elfMagic, sizeof elfMagic) != 0)
        return std::nullopt;
    const unsigned elfClass = header[4];
    const unsigned encoding = header[5];
    if ((elfClass != 1 && elfClass != 2) || (encoding != 1 && encoding != 2))
        return std::nullopt;
    const bool wide = elfClass == 2;
    const bool big = encoding == 2;
    const std::size_t headerSize = wide ? 64 : 52;
    if (!read(0, header, headerSize))
        return shortOf(length, headerSize, "its header needs");

    const std::uint64_t tableAt = wide ? field(header + 32, 8, big) : field(header + 28, 4, big);
    const std::uint64_t entrySize = field(header + (wide ? 54 : 42), 2, big);
    const std::uint64_t entries = field(header + (wide ? 56 : 44), 2, big);
    // An entry of another size is refused by the loader before it maps anything.
    if (entries == 0 || entrySize != (wide ? 56u : 32u))
        return std::nullopt;
    if (std::optional<std::string> cut =
            shortOf(length, end(tableAt, entries * entrySize), "its program headers need"))
        return cut;

    std::vector<unsigned char> table(entries * entrySize);
    if (!read(tableAt, table.data(), table.size()))
        return std::nullopt;
    std::uint64_t needed = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const unsigned char* entry = table.data() + i * entrySize;
        if (field(entry, 4, big) == 0) // PT_NULL: an unused entry
            continue;
        const std::uint64_t offset = wide ? field(entry + 8, 8, big) : field(entry + 4, 4, big);
        const std::uint64_t size = wide ? field(entry + 32, 8, big) : field(entry + 16, 4, big);
        if (size != 0)
            needed = std::max(needed, end(offset, size));
    }
    return shortOf(length, needed, "its segments need");
}

std::optional<std::string> peCutShort(std::uint64_t length, const FileReader& read) {
    unsigned char dos[64] = {};
    if (!read(0, dos, 2) || dos[0] != 'M' || dos[1] != 'Z')
        return std::nullopt;
    if (!read(0, dos, sizeof dos))
        return shortOf(length, sizeof dos, "its headers need");
    // e_lfanew leads to "PE\0\0" and the file header, then the optional header and the section
    // table.
    const std::uint64_t signatureAt = field(dos + 60, 4);
    unsigned char fileHeader[24] = {};
    if (!read(signatureAt, fileHeader, sizeof fileHeader))
        return shortOf(length, signatureAt + sizeof fileHeader, "its headers need");
    if (std::memcmp(fileHeader, "PE\0\0", 4) != 0)
        return std::nullopt;
    const std::uint64_t sections = field(fileHeader + 6, 2);
    const std::uint64_t optionalSize = field(fileHeader + 20, 2);
    const std::uint64_t optionalAt = signatureAt + sizeof fileHeader;
    const std::uint64_t tableAt = optionalAt + optionalSize;
    std::uint64_t headersNeed = tableAt + 40 * sections;
    unsigned char sizeOfHeaders[4];
    if (optionalSize >= 64 && read(optionalAt + 60, sizeOfHeaders, sizeof sizeOfHeaders))
        headersNeed = std::max(headersNeed, field(sizeOfHeaders, 4));
    if (std::optional<std::string> cut = shortOf(length, headersNeed, "its headers need"))
        return cut;

    std::vector<unsigned char> table(40 * sections);
    if (!read(tableAt, table.data(), table.size()))
        return std::nullopt;
    std::uint64_t needed = 0;
    for (std::uint64_t i = 0; i < sections; ++i) {
        const unsigned char* section = table.data() + 40 * i;
        const std::uint64_t inMemory = field(section + 8, 4);
        const std::uint64_t raw = field(section + 16, 4);
        const std::uint64_t at = field(section + 20, 4);
        const std::uint64_t loaded = inMemory != 0 ? std::min(raw, inMemory) : raw;
        if (loaded != 0)
            needed = std::max(needed, end(at, loaded));
    }
    return shortOf(length, needed, "its sections need");
}

} // namespace zembra::device
