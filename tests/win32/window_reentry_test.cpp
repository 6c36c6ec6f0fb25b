// The hidden window on a library that runs the thread's message loop inside its own call, as a
// vendor's library does (its own message box, or a PeekMessage loop for a while), through the
// real binding: a mouse click and Space on a button and a close request, posted before the call
// and so delivered by the library's loop, make no call; the close is acted on once the call
// returns, also when the library's loop drops WM_QUIT, and otherwise the window goes on.

#include "device/library_binding.h"
#include "tests/support/call_watch.h"
#include "tests/win32/hidden_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zembra::testing::CallWatch;
using zembra::testing::HiddenWindowTest;
using zembra::win32::windowText;

using Calls = std::vector<std::string>;

struct Pumping {
    const char* misbehaviour;
    bool closeRequested;
};

void PrintTo(const Pumping& c, std::ostream* out) {
    *out << c.misbehaviour << (c.closeRequested ? ", closed" : "");
}

const Pumping pumpings[] = {
    {"QOpenZembra=pump-messages:300", false},   {"QOpenZembra=pump-messages:300", true},
    {"QOpenZembra=pump-eating-quit:300", true}, {"QOpenZembra=message-box", false},
    {"QOpenZembra=message-box", true},
};

// Closes the library's own box once its loop has delivered what was posted before it.
void CALLBACK closeLibraryBox(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND box = FindWindowW(L"#32770", L"Misbehaving library"))
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

class ReentryTest : public HiddenWindowTest, public ::testing::WithParamInterface<Pumping> {
protected:
    void SetUp() override {
        HiddenWindowTest::SetUp();
        bound_ = zembra::device::LibraryBinding::bind(ZEMBRA_MISBEHAVING_PATH);
        ASSERT_TRUE(bound_.binding) << bound_.error;
        watch_ = std::make_unique<CallWatch>(*bound_.binding);
        open(*watch_);
        timer_ = SetTimer(nullptr, 0, 50, closeLibraryBox);
    }
    void TearDown() override {
        KillTimer(nullptr, timer_);
        _putenv("ZEMBRA_MISBEHAVE=");
        HiddenWindowTest::TearDown();
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // A press and release of the left button over the button, and of Space while it has the
    // focus: the button sends its own BN_CLICKED for each.
    static void postClicks(HWND button) {
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        SetFocus(button);
        PostMessageW(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
        PostMessageW(button, WM_KEYUP, VK_SPACE, LPARAM(0xC0390001));
    }

    zembra::device::LibraryBinding::Result bound_;
    std::unique_ptr<CallWatch> watch_;
    UINT_PTR timer_ = 0;
};

TEST_P(ReentryTest, InputDuringTheCallMakesNoCall) {
    _putenv((std::string("ZEMBRA_MISBEHAVE=") + GetParam().misbehaviour).c_str());
    HWND window = this->window();
    postClicks(form().Button8);
    if (GetParam().closeRequested)
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); // Alt+F4, the system menu's Close

    click(form().Button1);

    // The library's loop took what was posted, and none of it called. (A WM_QUIT passes any
    // filter: the closed window's, posted once the call returned.)
    MSG left;
    EXPECT_FALSE(PeekMessageW(&left, nullptr, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_NOREMOVE) &&
                 left.message != WM_QUIT);
    EXPECT_EQ(watch_->begun, Calls{"QOpenZembra"});
    EXPECT_EQ(watch_->deepest, 1);
    if (GetParam().closeRequested) {
        // Closed once the call returned, and the message loop told to end.
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(form().isOpen());
        MSG quit;
        EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        return;
    }
    // The window goes on: the next click calls.
    ASSERT_TRUE(IsWindow(window));
    click(form().Button8);
    EXPECT_EQ(watch_->begun, (Calls{"QOpenZembra", "QGetPins"}));
}

INSTANTIATE_TEST_SUITE_P(LibraryLoops, ReentryTest, ::testing::ValuesIn(pumpings),
                         [](const ::testing::TestParamInfo<Pumping>& info) {
                             std::string name = info.param.misbehaviour;
                             name = name.substr(name.find('=') + 1);
                             name = name.substr(0, name.find(':'));
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name + (info.param.closeRequested ? "_closed" : "");
                         });

} // namespace
