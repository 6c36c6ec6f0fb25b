// The start-up step: the bound library, or the one line and the exit status.

#include "window/start_up.h"

#include <gtest/gtest.h>

namespace zembra::window {
namespace {

// The failed result is built by hand, so the test needs no library; the line expected is the
// program's name, the error unchanged and a line end.
TEST(StartUp, AFailedBindingGivesOneLineNamingTheProgramAndStatus1) {
    const StartUp failed = startUp(device::LibraryBinding::Result{
        nullptr, "cannot load the programmer library libzembra.so: not found"});
    EXPECT_EQ(failed.binding, nullptr);
    EXPECT_EQ(failed.failureLine,
              "zembra_dll_example: cannot load the programmer library libzembra.so: not found\n");
    EXPECT_EQ(failed.exitStatus, 1);
}

TEST(StartUp, ABoundLibraryIsHandedOnWithNoComplaint) {
    StartUp bound = startUp(device::LibraryBinding::bind(ZEMBRA_SIMULATOR_PATH));
    // Stops the test here on a null binding, which the call below would dereference.
    ASSERT_NE(bound.binding, nullptr);
    EXPECT_EQ(bound.failureLine, "");
    EXPECT_EQ(bound.exitStatus, 0);
    EXPECT_EQ(bound.binding->QCloseZembra(), 1) << "the simulator answers through the binding";
}

// Holds whether or not a library is installed: both calls search alike, and the outcome of the
// plain one decides which failure line is expected.
TEST(StartUp, BindsTheLibraryThePlainBindingFinds) {
    const device::LibraryBinding::Result plain = device::LibraryBinding::bind();
    const StartUp step = startUp();
    EXPECT_EQ(step.binding != nullptr, plain.binding != nullptr);
    EXPECT_EQ(step.failureLine, plain.binding ? "" : "zembra_dll_example: " + plain.error + "\n");
}

} // namespace
} // namespace zembra::window
