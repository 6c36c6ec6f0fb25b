#include "device/foreign_exception.h"

#include <windows.h>

#include <cstring>

namespace zembra::device {

namespace {

// The magic numbers of the records of Microsoft's C++ runtime, one for each version of their
// layout.
bool knownMagic(std::uintptr_t magic) {
    return magic == 0x19930520 || magic == 0x19930521 || magic == 0x19930522;
}

// Whether size bytes from address can be read, without touching them.
bool readable(std::uintptr_t address, std::size_t size) {
    constexpr DWORD readableAccess = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                     PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                     PAGE_EXECUTE_WRITECOPY;
    if (address == 0 || address + size < address)
        return false;
    while (size > 0) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0)
            return false;
        if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) ||
            !(region.Protect & readableAccess))
            return false;
        const std::uintptr_t end =
            reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
        const std::size_t here = end - address < size ? end - address : size;
        address += here;
        size -= here;
    }
    return true;
}

// A 32-bit word of the record's tables, if it can be read.
bool readWord(std::uintptr_t address, std::uint32_t& word) {
    if (!readable(address, sizeof word))
        return false;
    std::memcpy(&word, reinterpret_cast<const void*>(address), sizeof word);
    return true;
}

// A pointer of the tables: an address in 32-bit code, an offset from the image base in 64-bit.
std::uintptr_t target(std::uint32_t word, std::uintptr_t imageBase) {
    return imageBase + word;
}

// A name up to its terminating zero, printable and at most limit characters long; empty if not.
std::string plainName(std::uintptr_t address, std::size_t limit) {
    std::string name;
    for (std::size_t i = 0; i <= limit; ++i) {
        if (!readable(address + i, 1))
            return {};
        const char c = *reinterpret_cast<const char*>(address + i);
        if (c == '\0')
            return name;
        if (c < 0x21 || c > 0x7E)
            return {};
        name += c;
    }
    return {};
}

// A pointer-sized word, if it can be read.
bool readPointer(std::uintptr_t address, std::uintptr_t& word) {
    if (!readable(address, sizeof word))
        return false;
    std::memcpy(&word, reinterpret_cast<const void*>(address), sizeof word);
    return true;
}

bool identifier(const std::string& part) {
    if (part.empty() || (part[0] >= '0' && part[0] <= '9'))
        return false;
    for (char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

} // namespace

std::string undecoratedTypeName(const std::string& decorated) {
    static const struct {
        const char* decorated;
        const char* name;
    } builtIn[] = {
        {".C", "signed char"},
        {".D", "char"},
        {".E", "unsigned char"},
        {".F", "short"},
        {".G", "unsigned short"},
        {".H", "int"},
        {".I", "unsigned int"},
        {".J", "long"},
        {".K", "unsigned long"},
        {".M", "float"},
        {".N", "double"},
        {".O", "long double"},
        {".PAD", "char *"},
        {".PBD", "const char *"},
        {".PA_W", "wchar_t *"},
        {".PB_W", "const wchar_t *"},
        {".PAX", "void *"},
        {".PEAD", "char *"},
        {".PEBD", "const char *"},
        {".PEA_W", "wchar_t *"},
        {".PEB_W", "const wchar_t *"},
        {".PEAX", "void *"},
        {".$$T", "std::nullptr_t"},
    };
    for (const auto& type : builtIn)
        if (decorated == type.decorated)
            return type.name;
    // A class, struct or union: ".?AV", ".?AU" or ".?AT", then its name and those of the scopes
    // around it, innermost first, each ended by "@", and one "@" more.
    const std::size_t prefix = 4;
    if (decorated.size() < prefix + 3 || decorated.compare(0, 3, ".?A") != 0 ||
        (decorated[3] != 'V' && decorated[3] != 'U' && decorated[3] != 'T') ||
        decorated.compare(decorated.size() - 2, 2, "@@") != 0)
        return decorated;
    std::string name;
    std::size_t start = prefix;
    const std::size_t end = decorated.size() - 1;
    while (start < end) {
        const std::size_t at = decorated.find('@', start);
        const std::string part = decorated.substr(start, at - start);
        if (!identifier(part))
            return decorated; // a template, or a name that refers back to an earlier one
        name = name.empty() ? part : part + "::" + name;
        start = at + 1;
    }
    return name.empty() ? decorated : name;
}

std::string msvcThrownType(const std::uintptr_t* parameters, unsigned long count) {
    if (count < 3 || !knownMagic(parameters[0]))
        return {};
    const std::uintptr_t imageBase = count >= 4 ? parameters[3] : 0;
    // The throw information: attributes, destructor, forward compatibility, catchable types.
    const std::uintptr_t throwInfo = parameters[2];
    std::uint32_t catchableTypes = 0;
    if (!readWord(throwInfo + 12, catchableTypes))
        return {};
    // The catchable types, the thrown type itself first: their number, then each one.
    std::uint32_t typeCount = 0;
    std::uint32_t firstType = 0;
    const std::uintptr_t array = target(catchableTypes, imageBase);
    if (!readWord(array, typeCount) || typeCount == 0 || !readWord(array + 4, firstType))
        return {};
    // A catchable type: properties, then its type descriptor.
    std::uint32_t descriptor = 0;
    if (!readWord(target(firstType, imageBase) + 4, descriptor))
        return {};
    // A type descriptor: the type_info vtable and a spare pointer, then the decorated name.
    const std::string decorated = plainName(target(descriptor, imageBase) + 2 * sizeof(void*), 200);
    return decorated.empty() ? std::string() : undecoratedTypeName(decorated);
}

// An object's class is its first word, a pointer into the class's table of virtual methods; in
// front of it, at offsets that moved once between Delphi's versions, lie a pointer to the table
// itself, by which the layout is told, and one to the class's name, a length byte and as many
// characters.
std::string delphiClassName(const std::uintptr_t* parameters, unsigned long count) {
    if (count < 2 || sizeof(void*) != 4)
        return {};
    std::uintptr_t table = 0;
    if (!readPointer(parameters[1], table))
        return {};
    const struct {
        std::uintptr_t self;
        std::uintptr_t name;
    } layouts[] = {{88, 56}, {76, 44}}; // since Delphi 2009, and before
    for (const auto& layout : layouts) {
        std::uintptr_t self = 0;
        std::uintptr_t name = 0;
        if (table < layout.self || !readPointer(table - layout.self, self) || self != table ||
            !readPointer(table - layout.name, name) || !readable(name, 1))
            continue;
        const std::size_t length = *reinterpret_cast<const unsigned char*>(name);
        if (length == 0 || !readable(name + 1, length))
            return {};
        const std::string text(reinterpret_cast<const char*>(name + 1), length);
        return identifier(text) ? text : std::string();
    }
    return {};
}

} // namespace zembra::device
