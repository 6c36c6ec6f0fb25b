// The misbehaving library as other toolchains would build a 32-bit DLL, through the real binding:
// names decorated as __stdcall functions' are bound when the plain ones are missing, a byte
// count that does not match the entry point's arguments is not, and the calls of a __cdecl
// library, or of an entry point that removes too much from the stack, are errors that say so,
// the stack put right each time, so the binding goes on working.

#include "device/library_binding.h"
#include "device/library_fault.h"

#include <gtest/gtest.h>

#include <string>

namespace zembra {
namespace {

TEST(VendorBuilds, DecoratedNamesAreBound) {
    for (const char* path : {ZEMBRA_DECORATED_PATH, ZEMBRA_UNDERSCORED_PATH}) {
        SCOPED_TRACE(path);
        device::LibraryBinding::Result bound = device::LibraryBinding::bind(path);
        ASSERT_TRUE(bound.binding) << bound.error;
        device::Programmer& library = *bound.binding;
        EXPECT_EQ(library.QCloseZembra(), 11);
        EXPECT_EQ(library.QOpenZembra(7), 21);
        EXPECT_EQ(library.QShiftByte(2, 3), 203);
        EXPECT_EQ(library.QShiftByte_OutIn(1, 2, 3), 10203);
        std::int32_t value = 0;
        EXPECT_EQ(library.AGet(&value), 1);
        EXPECT_EQ(value, 42);
        std::uint32_t list[3] = {};
        std::int32_t count = 0;
        EXPECT_EQ(library.AGetProgList(list, 3, &count), 1);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(list[2], 0xF00002u);
    }
}

TEST(VendorBuilds, ADecoratedNameOfTheWrongByteCountIsMissing) {
    const device::LibraryBinding::Result bound =
        device::LibraryBinding::bind(ZEMBRA_MISCOUNTED_PATH);
    EXPECT_FALSE(bound.binding);
    EXPECT_EQ(bound.error, std::string("the programmer library ") + ZEMBRA_MISCOUNTED_PATH +
                               " lacks the entry points: QShiftByte");
}

TEST(VendorBuilds, ACdeclLibraryIsAnErrorOfEachCallWithArguments) {
    device::LibraryBinding::Result bound = device::LibraryBinding::bind(ZEMBRA_CDECL_PATH);
    ASSERT_TRUE(bound.binding) << bound.error;
    device::Programmer& library = *bound.binding;
    const struct {
        const char* what;
        std::int32_t (*call)(device::Programmer&);
        const char* message;
    } cases[] = {
        {"two arguments", [](device::Programmer& p) { return p.QShiftByte(5, 1); },
         "QShiftByte: the library does not use the __stdcall calling convention (it left 8 "
         "bytes on the stack)"},
        {"three arguments",
         [](device::Programmer& p) {
             std::uint32_t list[6];
             std::int32_t count;
             return p.AGetProgList(list, 6, &count);
         },
         "AGetProgList: the library does not use the __stdcall calling convention (it left 12 "
         "bytes on the stack)"},
    };
    // Over and over: had the stack been left as the library left it, the calls would soon fail.
    for (int round = 0; round < 100; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            try {
                c.call(library);
                ADD_FAILURE() << "no error";
            } catch (const device::LibraryFault& fault) {
                EXPECT_EQ(std::string(fault.what()), c.message);
            }
            // Without arguments, either convention leaves the stack as it was.
            EXPECT_EQ(library.QCloseZembra(), 11);
        }
    }
}

TEST(VendorBuilds, AnEntryPointThatRemovesTooMuchIsAnErrorOfItsCalls) {
    device::LibraryBinding::Result bound = device::LibraryBinding::bind(ZEMBRA_GREEDY_PATH);
    ASSERT_TRUE(bound.binding) << bound.error;
    device::Programmer& library = *bound.binding;
    for (int round = 0; round < 100; ++round) {
        try {
            library.QCloseZembra();
            ADD_FAILURE() << "no error";
        } catch (const device::LibraryFault& fault) {
            EXPECT_EQ(std::string(fault.what()),
                      "QCloseZembra: the library does not use the __stdcall calling convention (it "
                      "removed 4 bytes too many from the stack)");
        }
        EXPECT_EQ(library.QShiftByte(2, 3), 203);
    }
}

} // namespace
} // namespace zembra
