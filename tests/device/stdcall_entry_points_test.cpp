// The built zembra.dll called as a 32-bit Windows program calls the programmer library: each entry
// point looked up with GetProcAddress by its plain name and called as __stdcall, the callee
// removing its own arguments from the stack.

#include "device/entry_points.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using NoArguments = std::int32_t(__stdcall*)();
using OneNumber = std::int32_t(__stdcall*)(std::int32_t);
using TwoNumbers = std::int32_t(__stdcall*)(std::int32_t, std::int32_t);
using ThreeNumbers = std::int32_t(__stdcall*)(std::int32_t, std::int32_t, std::int32_t);
using ValueOut = std::int32_t(__stdcall*)(std::int32_t*);
using ListOut = std::int32_t(__stdcall*)(std::uint32_t*, std::int32_t, std::int32_t*);

// The simulator's defaults: one programmer attached, the Go button released, 5 V supply.
void useDefaultSimulation() {
    for (const char* variable :
         {"ZEMBRA_SIM_PROGRAMMERS", "ZEMBRA_SIM_GO", "ZEMBRA_SIM_SUPPLY_MV", "ZEMBRA_SIM_TRACE"})
        _putenv_s(variable, "");
}

class Library {
public:
    Library() {
        useDefaultSimulation();
        // The loader wants backslashes in a path.
        std::wstring path = L"" ZEMBRA_SIMULATOR_PATH;
        std::replace(path.begin(), path.end(), L'/', L'\\');
        module_ = LoadLibraryW(path.c_str());
    }
    ~Library() {
        if (module_)
            FreeLibrary(module_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool isOpen() const { return module_ != nullptr; }

    // The entry point as a pointer of its exact type; null when the DLL has no such export.
    template <typename Function> Function entry(const char* name) {
        void* address = reinterpret_cast<void*>(GetProcAddress(module_, name));
        lookedUp_.insert(name);
        if (!address)
            missing_ += std::string(missing_.empty() ? "" : ", ") + name;
        return reinterpret_cast<Function>(address);
    }

    const std::set<std::string>& lookedUp() const { return lookedUp_; }
    const std::string& missing() const { return missing_; }

private:
    HMODULE module_ = nullptr;
    std::set<std::string> lookedUp_;
    std::string missing_;
};

const std::set<std::string> allEntryPoints(std::begin(zembra::device::entryPointNames),
                                           std::end(zembra::device::entryPointNames));

// Every 2-bit field non-zero, so that the word is the pins' new state, different for each i.
std::int32_t pinWord(int i) {
    std::int32_t word = 0;
    for (int pin = 0; pin < 4; ++pin, i /= 3)
        word |= (1 + i % 3) << (2 * pin);
    return word;
}

// A whole session, many times over, with arguments that change from one round to the next and
// replies that depend on them. A caller and callee that disagreed on who removes the arguments
// would leave the stack pointer further off with every call, and the loop would crash or read
// wrong values long before its end.
TEST(StdcallEntryPoints, AnswerASessionRepeatedThroughTypedPointers) {
    Library library;
    ASSERT_TRUE(library.isOpen()) << ZEMBRA_SIMULATOR_PATH << ": error " << GetLastError();
    const auto QOpenZembra = library.entry<OneNumber>("QOpenZembra");
    const auto QCloseZembra = library.entry<NoArguments>("QCloseZembra");
    const auto QSetActiveLED = library.entry<OneNumber>("QSetActiveLED");
    const auto QPoweronVdd = library.entry<OneNumber>("QPoweronVdd");
    const auto QPoweroffVdd = library.entry<NoArguments>("QPoweroffVdd");
    const auto QSetPins = library.entry<OneNumber>("QSetPins");
    const auto QGetPins = library.entry<NoArguments>("QGetPins");
    const auto QShiftByte = library.entry<TwoNumbers>("QShiftByte");
    const auto QShiftByte_OutIn = library.entry<ThreeNumbers>("QShiftByte_OutIn");
    const auto QCheckGoButton = library.entry<NoArguments>("QCheckGoButton");
    const auto QCheckSupplyVoltage = library.entry<NoArguments>("QCheckSupplyVoltage");
    const auto AGet = library.entry<ValueOut>("AGet");
    const auto AGetProgList = library.entry<ListOut>("AGetProgList");
    ASSERT_EQ(library.lookedUp(), allEntryPoints);
    ASSERT_EQ(library.missing(), "");

    const auto fetched = [AGet] {
        std::int32_t value = -1;
        return AGet(&value) == 1 ? value : -1;
    };
    // What each call gave and what it should have, in the order of the calls.
    struct Reply {
        const char* call;
        std::int32_t given;
        std::int32_t expected;
    };
    constexpr int rounds = 100000;
    int wrongReplies = 0;
    for (int i = 0; i < rounds && wrongReplies < 10; ++i) {
        std::uint32_t serials[6] = {};
        std::int32_t count = -1;
        const std::int32_t pins = pinWord(i);
        const std::int32_t byte = i & 0xFF;
        const Reply replies[] = {
            {"QOpenZembra", QOpenZembra(i), 1},
            {"AGetProgList", AGetProgList(serials, 6, &count), 1},
            {"count", count, 1},
            {"serial", std::int32_t(serials[0]), 0x001234},
            {"QSetActiveLED", QSetActiveLED(i % 3), 1},
            {"QPoweronVdd", QPoweronVdd(i), 1},
            {"QSetPins", QSetPins(pins), 1},
            {"QSetPins above the low byte", QSetPins(0x100 | pins), 0},
            {"QGetPins", QGetPins(), 1},
            {"pins read", fetched(), pins},
            {"QShiftByte", QShiftByte(byte, i % 2 ? 1 : 3), 1},
            {"QShiftByte in no mode", QShiftByte(byte, 2), 0},
            {"QShiftByte_OutIn", QShiftByte_OutIn(i, i % 2 ? 3 : 1, i % 4), 1},
            {"byte read", fetched(), byte},
            {"QShiftByte_OutIn from no input", QShiftByte_OutIn(i, 1, 4), 0},
            {"QCheckGoButton", QCheckGoButton(), 1},
            {"Go button read", fetched(), 0},
            {"QCheckSupplyVoltage", QCheckSupplyVoltage(), 1},
            {"supply read", fetched(), 5000},
            {"QPoweroffVdd", QPoweroffVdd(), 1},
            {"QCloseZembra", QCloseZembra(), 1},
            {"QSetActiveLED when closed", QSetActiveLED(1), 0},
        };
        for (const Reply& reply : replies) {
            EXPECT_EQ(reply.given, reply.expected) << reply.call << " in round " << i;
            wrongReplies += reply.given != reply.expected;
        }
    }
}

#if defined(__GNUC__) && defined(__i386__)

// Calls function with the arguments pushed right to left, as every caller does, and tells how
// far the stack pointer is from where it was once the call returns: 0 for a function that
// removes its own arguments (__stdcall), minus their size for one that leaves them to the
// caller (__cdecl). The stack pointer is put back either way.
std::int32_t stackLeftByCall(const void* function, const std::vector<std::int32_t>& arguments,
                             std::int32_t& result) {
    std::int32_t left = 0;
    const std::int32_t* first = arguments.data();
    const std::int32_t count = std::int32_t(arguments.size());
    asm volatile("movl %%esp, %%esi\n\t"
                 "movl %[count], %%ecx\n"
                 "1:\n\t"
                 "testl %%ecx, %%ecx\n\t"
                 "jz 2f\n\t"
                 "pushl -4(%[first],%%ecx,4)\n\t"
                 "decl %%ecx\n\t"
                 "jmp 1b\n"
                 "2:\n\t"
                 "call *%[function]\n\t"
                 "movl %%esp, %%ecx\n\t"
                 "subl %%esi, %%ecx\n\t"
                 "movl %%esi, %%esp"
                 : "=&a"(result), "=&c"(left)
                 : [function] "r"(function), [first] "r"(first), [count] "g"(count)
                 : "edx", "esi", "memory", "cc");
    return left;
}

std::int32_t address(void* pointer) {
    return std::int32_t(reinterpret_cast<std::intptr_t>(pointer));
}

TEST(StdcallEntryPoints, EachRemovesItsOwnArguments) {
    Library library;
    ASSERT_TRUE(library.isOpen()) << ZEMBRA_SIMULATOR_PATH << ": error " << GetLastError();
    std::int32_t value = -1;
    std::uint32_t serials[6] = {};
    std::int32_t count = -1;
    struct Call {
        const char* name;
        std::vector<std::int32_t> arguments;
        std::int32_t result;
    };
    const std::vector<Call> session = {
        {"QOpenZembra", {1}, 1},
        {"AGetProgList", {address(serials), 6, address(&count)}, 1},
        {"QSetActiveLED", {2}, 1},
        {"QPoweronVdd", {3}, 1},
        {"QSetPins", {0b10'11'10'11}, 1},
        {"QGetPins", {}, 1},
        {"AGet", {address(&value)}, 1},
        {"QShiftByte", {0x5A, 1}, 1},
        {"QShiftByte_OutIn", {0x3C, 3, 2}, 1},
        {"QCheckGoButton", {}, 1},
        {"QCheckSupplyVoltage", {}, 1},
        {"QPoweroffVdd", {}, 1},
        {"QCloseZembra", {}, 1},
    };
    for (const Call& call : session) {
        SCOPED_TRACE(call.name);
        const void* function = library.entry<void*>(call.name);
        ASSERT_NE(function, nullptr);
        std::int32_t result = -1;
        EXPECT_EQ(stackLeftByCall(function, call.arguments, result), 0);
        EXPECT_EQ(result, call.result);
    }
    EXPECT_EQ(library.lookedUp(), allEntryPoints);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(serials[0], 0x001234u);
    EXPECT_EQ(value, 0b10'11'10'11);
}

#endif

} // namespace
