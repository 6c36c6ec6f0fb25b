#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Whether a library file holds everything its own headers place in it, checked before the loader
// maps it. The loader maps the file as its headers lay it out; on Linux a mapped page that lies
// beyond the file's end faults (SIGBUS) the moment the loader or the library touches it, which
// ends the process instead of failing the load. A partial copy is the usual cause, or headers
// that point past the end.
namespace zembra::device {

// Reads count bytes of one open file at offset into bytes; false when the file holds fewer.
using FileReader =
    std::function<bool(std::uint64_t offset, unsigned char* bytes, std::size_t count)>;

// An ELF shared object (Linux) of the given length: its header, its program headers and every
// segment's bytes in the file. What is missing, as "cut short: 4000 bytes, its segments need
// 53688"; nothing when the file holds all of it, or is no ELF file the loader would map, whose
// refusal then stands.
std::optional<std::string> elfCutShort(std::uint64_t length, const FileReader& read);

// A PE DLL (Windows) of the given length: its headers, its section table and every section's
// bytes in the file as far as the section is loaded (its raw size, no more than its size in
// memory). Said as elfCutShort says it: "cut short: 4000 bytes, its sections need 1522391".
std::optional<std::string> peCutShort(std::uint64_t length, const FileReader& read);

} // namespace zembra::device
