// The misbehaving library as Microsoft's toolchain would build it for 32-bit Windows: its ABI,
// its export names (_QGetPins@0) and its C++ exceptions, which its runtime raises as the exception
// 0xE06D7363 with a record of the thrown object's type. Built by clang for i686-pc-windows-msvc
// and linked by lld-link, without any C or C++ runtime, so the few pieces of the runtime that
// throwing needs are here. Behaviours are chosen by ZEMBRA_MISBEHAVE as for the main library;
// those of this build:
//
//   throw               throw std::runtime_error("the programmer is offline"), the record laid out
//                       by the compiler
//   throw-int           throw 7
//   throw-forged        raise 0xE06D7363 with a record whose table of types lies at address 0x10
//   throw-unterminated  raise 0xE06D7363 with a record whose type's name runs, unended, into
//                       memory that can't be read
//
// An entry point not named there answers 0; AGet stores 42 and answers 1, AGetProgList stores a
// count of 0.

#include "device/calling_convention.h"
#include "device/entry_points.h"

#include <cstdint>

extern "C" {
__declspec(dllimport) unsigned long __stdcall GetEnvironmentVariableA(const char* name, char* value,
                                                                      unsigned long size);
__declspec(dllimport) void __stdcall RaiseException(unsigned long code, unsigned long flags,
                                                    unsigned long count,
                                                    const std::uintptr_t* parameters);
__declspec(dllimport) void* __stdcall VirtualAlloc(void* address, unsigned long size,
                                                   unsigned long type, unsigned long protection);
__declspec(dllimport) int __stdcall VirtualProtect(void* address, unsigned long size,
                                                   unsigned long protection,
                                                   unsigned long* previous);
}

namespace std {
// Thrown under the name the runtime's own class has, which its type record carries.
class runtime_error {
public:
    explicit runtime_error(const char* what) : what_(what) {}
    const char* what_;
};
} // namespace std

namespace {

constexpr unsigned long cxxException = 0xE06D7363;
constexpr std::uintptr_t cxxMagic = 0x19930520;
constexpr unsigned long noncontinuable = 1;

// The runtime's tables of a thrown type, as 32-bit code lays them out.
struct TypeDescriptor {
    const void* vtable;
    void* spare;
    char name[24];
};
struct CatchableType {
    std::uint32_t properties;
    const TypeDescriptor* type;
    std::int32_t displacement[3];
    std::int32_t size;
    const void* copy;
};
struct CatchableTypeArray {
    std::int32_t count;
    const CatchableType* types[1];
};
struct ThrowInfo {
    std::uint32_t attributes;
    const void* destructor;
    const void* forwardCompatibility;
    const CatchableTypeArray* catchableTypes;
};

// The value of this entry point's item of ZEMBRA_MISBEHAVE, e.g. "throw" for
// "QGetPins=throw"; empty when it has none.
bool behaviourIs(const char* name, const char* behaviour) {
    static char setting[1024];
    const unsigned long length =
        GetEnvironmentVariableA("ZEMBRA_MISBEHAVE", setting, sizeof setting);
    if (length == 0 || length >= sizeof setting)
        return false;
    for (const char* item = setting; *item;) {
        const char* n = name;
        const char* c = item;
        while (*n && *c == *n) {
            ++n;
            ++c;
        }
        if (!*n && *c == '=') {
            const char* b = behaviour;
            ++c;
            while (*b && *c == *b) {
                ++b;
                ++c;
            }
            return !*b && (*c == ',' || *c == '\0');
        }
        while (*item && *item != ',')
            ++item;
        if (*item == ',')
            ++item;
    }
    return false;
}

[[noreturn]] void raiseForged(const ThrowInfo& info) {
    const std::uintptr_t parameters[3] = {cxxMagic, 0, reinterpret_cast<std::uintptr_t>(&info)};
    RaiseException(cxxException, noncontinuable, 3, parameters);
    __builtin_trap();
}

// A record whose tables are sound but for the type's name, which fills the rest of a page
// that is followed by one that can't be read.
[[noreturn]] void raiseUnterminated() {
    constexpr unsigned long page = 4096;
    char* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, 0x3000, 0x04));
    if (!pages)
        __builtin_trap();
    unsigned long previous = 0;
    VirtualProtect(pages + page, page, 0x01, &previous);
    auto* type = reinterpret_cast<TypeDescriptor*>(pages + page - 64);
    type->vtable = nullptr;
    type->spare = nullptr;
    for (char* c = type->name; c < pages + page; ++c)
        *c = 'A';
    static CatchableType catchable;
    catchable.type = type;
    static CatchableTypeArray array;
    array.count = 1;
    array.types[0] = &catchable;
    static ThrowInfo info;
    info.catchableTypes = &array;
    raiseForged(info);
}

void misbehave(const char* name) {
    if (behaviourIs(name, "throw"))
        throw std::runtime_error("the programmer is offline");
    if (behaviourIs(name, "throw-int"))
        throw 7;
    if (behaviourIs(name, "throw-forged")) {
        static const ThrowInfo info = {
            0, nullptr, nullptr, reinterpret_cast<const CatchableTypeArray*>(std::uintptr_t(0x10))};
        raiseForged(info);
    }
    if (behaviourIs(name, "throw-unterminated"))
        raiseUnterminated();
}

template <typename... Integers> std::int32_t answer(Integers...) {
    return 0;
}

std::int32_t answer(std::int32_t* value) {
    *value = 42;
    return 1;
}

std::int32_t answer(std::uint32_t*, std::int32_t, std::int32_t* count) {
    *count = 0;
    return 1;
}

} // namespace

extern "C" {

// How the compiler throws: the runtime's function, which raises the exception with the object
// and its type's tables.
[[noreturn]] void __stdcall _CxxThrowException(void* object, void* throwInfo) {
    const std::uintptr_t parameters[3] = {cxxMagic, reinterpret_cast<std::uintptr_t>(object),
                                          reinterpret_cast<std::uintptr_t>(throwInfo)};
    RaiseException(cxxException, noncontinuable, 3, parameters);
    __builtin_trap();
}

// Where the type records' vtable pointer points; nothing reads it here.
const void* zembraTypeInfoVtable[1] = {nullptr};

#define MSVC_ENTRY_POINT(name, parameters, arguments)                                              \
    __declspec(dllexport) std::int32_t ZEMBRA_CALL name parameters {                               \
        misbehave(#name);                                                                          \
        return answer arguments;                                                                   \
    }

ZEMBRA_ENTRY_POINTS(MSVC_ENTRY_POINT)
#undef MSVC_ENTRY_POINT

} // extern "C"
