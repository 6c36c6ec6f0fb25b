// Windows: the built tracer DLL binds its target at the first call, not when it is loaded, so
// the settings it reads are those of the first call.

#include "tests/support/trace_lines.h"
#include "tests/support/trace_on_disk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using OneNumber = std::int32_t(__stdcall*)(std::int32_t);
using ValueOut = std::int32_t(__stdcall*)(std::int32_t*);

TEST(TracerDll, BindsItsTargetAtTheFirstCall) {
    for (const char* variable :
         {"ZEMBRA_TRACE_TARGET", "ZEMBRA_TRACE_FILE", "ZEMBRA_SIM_TRACE", "ZEMBRA_SIM_PROGRAMMERS"})
        _putenv_s(variable, "");
    const HMODULE tracer = LoadLibraryA(ZEMBRA_TRACER_PATH);
    ASSERT_NE(tracer, nullptr) << ZEMBRA_TRACER_PATH << ": error " << GetLastError();

    // Set after loading: a tracer bound at load would have found no target.
    const FileOnDisk trace("first_call.trace");
    _putenv_s("ZEMBRA_TRACE_TARGET", ZEMBRA_SIMULATOR_PATH);
    _putenv_s("ZEMBRA_TRACE_FILE", trace.path().c_str());

    const auto open =
        reinterpret_cast<OneNumber>(reinterpret_cast<void*>(GetProcAddress(tracer, "QOpenZembra")));
    const auto get =
        reinterpret_cast<ValueOut>(reinterpret_cast<void*>(GetProcAddress(tracer, "AGet")));
    ASSERT_TRUE(open && get);
    EXPECT_EQ(open(-1), 1);
    std::int32_t value = 7;
    EXPECT_EQ(get(&value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(withoutDurations(trace.lines()),
              (std::vector<std::string>{"QOpenZembra -1 -> 1", "AGet -> 0 value none"}));
    // Kept until the process ends, like its target: the tracer's own file stays open till then.
}

} // namespace
