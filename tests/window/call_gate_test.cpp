// The call gate: while a click's handler runs, another click is dropped and a close request is
// held for the click to report; outside a call both go through.

#include "window/call_gate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using zembra::window::CallGate;
using Click = CallGate::Click;

TEST(CallGate, ClickDuringAClickIsDropped) {
    CallGate gate;
    int inner = 0;
    Click nested = Click::ran;
    const Click outer = gate.click([&] {
        EXPECT_TRUE(gate.callInProgress());
        nested = gate.click([&] { ++inner; });
    });
    EXPECT_EQ(outer, Click::ran);
    EXPECT_EQ(nested, Click::dropped);
    EXPECT_EQ(inner, 0);
    // The gate is open again afterwards.
    EXPECT_FALSE(gate.callInProgress());
    EXPECT_EQ(gate.click([&] { ++inner; }), Click::ran);
    EXPECT_EQ(inner, 1);
}

TEST(CallGate, CloseDuringAClickIsHeldUntilItReturns) {
    CallGate gate;
    bool mayCloseInside = true;
    const Click click = gate.click([&] {
        mayCloseInside = gate.mayClose();
        gate.mayClose(); // asked twice, closed once
    });
    EXPECT_FALSE(mayCloseInside);
    EXPECT_EQ(click, Click::ranThenClose);
    // The close the caller then makes goes through; the next click knows nothing of the last.
    EXPECT_TRUE(gate.mayClose());
    EXPECT_EQ(gate.click([] {}), Click::ran);
}

TEST(CallGate, OpensAgainAfterAnErrorPassesThrough) {
    CallGate gate;
    EXPECT_THROW(gate.click([] { throw std::runtime_error("offline"); }), std::runtime_error);
    EXPECT_FALSE(gate.callInProgress());
    EXPECT_TRUE(gate.mayClose());
    EXPECT_EQ(gate.click([] {}), Click::ran);
}

} // namespace
