// An error raised while a click is handled is shown in the stop box over the hidden window: the
// error's text with its period, the program's title, the stop icon and an OK button. Once the
// box is closed the window goes on as it was. So it does after a library that tried to end the
// process, changed the processor's state, faulted inside its own exception handler or threw a C++
// exception of Microsoft's runtime, through the real binding.

#include "device/library_binding.h"
#include "tests/win32/hidden_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace device = zembra::device;
using zembra::testing::Call;
using zembra::testing::HiddenWindowTest;
using zembra::win32::windowText;

// A library whose every entry point fails with the given message.
class FailingProgrammer : public zembra::testing::NullProgrammer {
public:
    std::string message;
    int calls = 0;

protected:
    std::int32_t answered(const Call&) override {
        ++calls;
        throw std::runtime_error(message);
    }
};

// A message box as a person sees it.
struct SeenBox {
    std::string title;
    std::vector<std::string> texts; // its static texts that are not empty
    bool stopIcon = false;
    std::vector<std::string> buttons;
};

std::vector<SeenBox> seenBoxes;

BOOL CALLBACK readChild(HWND child, LPARAM data) {
    auto& box = *reinterpret_cast<SeenBox*>(data);
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    const std::wstring kind = className;
    if (kind == L"Static") {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            box.stopIcon =
                HICON(SendMessageW(child, STM_GETICON, 0, 0)) == LoadIconW(nullptr, IDI_HAND);
        else if (!windowText(child).empty())
            box.texts.push_back(windowText(child));
    } else if (kind == L"Button" && IsWindowVisible(child)) {
        box.buttons.push_back(windowText(child));
    }
    return TRUE;
}

BOOL CALLBACK readAndCloseBox(HWND window, LPARAM) {
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    SeenBox box;
    box.title = windowText(window);
    EnumChildWindows(window, readChild, LPARAM(&box));
    seenBoxes.push_back(box);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return FALSE;
}

// Runs in the box's own message loop: reads and closes the box once it is shown.
void CALLBACK closeBoxes(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), readAndCloseBox, 0);
}

struct Failure {
    const char* message;
    const char* shown;
};

void PrintTo(const Failure& c, std::ostream* out) {
    *out << zembra::testing::quoted(c.message);
}

// The period goes after any character past "." ("?" too), not after a blank or a sign up to "."
// nor on an empty text.
const Failure failures[] = {
    {"no programmer", "no programmer."},
    {"programmer 7", "programmer 7."},
    {"done.", "done."},
    {"Really?", "Really?."},
    {"(none)", "(none)"},
    {"stopped ", "stopped "},
    {"", ""},
};

// A hidden window whose stop boxes are read and closed as they are shown.
class BoxReadingTest : public HiddenWindowTest {
protected:
    void SetUp() override {
        HiddenWindowTest::SetUp();
        seenBoxes.clear();
        timer_ = SetTimer(nullptr, 0, 20, closeBoxes);
    }
    void TearDown() override {
        KillTimer(nullptr, timer_);
        HiddenWindowTest::TearDown();
    }

    UINT_PTR timer_ = 0;
};

class ErrorBoxTest : public BoxReadingTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ErrorBoxTest, ShowsTheErrorThenTheWindowGoesOn) {
    FailingProgrammer failing;
    failing.message = GetParam().message;
    open(failing);
    SendMessageW(form().ComboBox2, CB_SETCURSEL, 2, 0);

    click(form().Button7);
    ASSERT_EQ(seenBoxes.size(), 1u);
    const SeenBox& box = seenBoxes[0];
    EXPECT_EQ(box.title, "win32_window_test");
    const std::string shown = GetParam().shown;
    EXPECT_EQ(box.texts,
              shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{shown});
    EXPECT_TRUE(box.stopIcon);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});

    // The window as it was, and a second click fails the same way.
    EXPECT_EQ(SendMessageW(form().ComboBox2, CB_GETCURSEL, 0, 0), 2);
    click(form().Button5);
    EXPECT_EQ(seenBoxes.size(), 2u);
    EXPECT_EQ(failing.calls, 2);
    EXPECT_EQ(windowText(form().Label1), "Returned value:");
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTest, ::testing::ValuesIn(failures));

// The misbehaving library through the real binding: each way it tries to end the process inside a
// click's call is stopped and shown, and the window and the library go on.
TEST_F(ErrorBoxTest, ALibraryThatTriesToEndTheProcessIsShownAndTheWindowGoesOn) {
    static device::LibraryBinding::Result bound =
        device::LibraryBinding::bind(ZEMBRA_MISBEHAVING_PATH);
    ASSERT_TRUE(bound.binding) << bound.error;
    open(*bound.binding);
    const struct {
        const char* misbehaviour;
        HWND button;
        const char* shown;
    } attempts[] = {
        {"QCheckGoButton=exit-process:7", form().Button11,
         "QCheckGoButton: the library tried to end the process (ExitProcess 7)"},
        {"QCheckGoButton=terminate-process:7", form().Button11,
         "QCheckGoButton: the library tried to end the process (TerminateProcess 7)"},
        {"QGetPins=exit:7", form().Button8,
         "QGetPins: the library tried to end the process (exit 7)"},
        {"QGetPins=_exit:7", form().Button8,
         "QGetPins: the library tried to end the process (_exit 7)"},
    };
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.misbehaviour);
        seenBoxes.clear();
        _putenv_s("ZEMBRA_MISBEHAVE", attempt.misbehaviour);
        click(attempt.button);
        _putenv_s("ZEMBRA_MISBEHAVE", "");
        ASSERT_EQ(seenBoxes.size(), 1u);
        EXPECT_EQ(seenBoxes[0].texts, std::vector<std::string>{attempt.shown});
        click(form().Button5);
        EXPECT_EQ(windowText(form().Label1), "Returned value: 002A");
        EXPECT_EQ(seenBoxes.size(), 1u);
    }
}

// What a misbehaving library does on QGetPins (Button8), and the box it gives, if any.
struct Misbehaviour {
    const char* library;
    const char* setting;
    const char* shown;
};

void PrintTo(const Misbehaviour& m, std::ostream* out) {
    *out << m.setting;
}

const Misbehaviour misbehaviours[] = {
    {ZEMBRA_MISBEHAVING_PATH, "QGetPins=direction-flag", ""},
    {ZEMBRA_MISBEHAVING_PATH, "QGetPins=direction-flag:fault",
     "QGetPins: invalid memory access at address 0x10."},
    {ZEMBRA_MISBEHAVING_PATH, "QGetPins=x87-unmasked", ""},
    {ZEMBRA_MISBEHAVING_PATH, "QGetPins=mxcsr-unmasked", ""},
    {ZEMBRA_MISBEHAVING_PATH, "QGetPins=fault-in-handler",
     "QGetPins: the library faulted inside its own exception handler (invalid memory access at "
     "address 0x10)"},
    {ZEMBRA_MISBEHAVING_MSVC_PATH, "QGetPins=throw",
     "QGetPins: the library threw a C++ exception of Microsoft's runtime, std::runtime_error "
     "(exception 0xE06D7363)"},
};

// The x87 control word, MXCSR and the direction flag.
std::string processorState() {
    std::uint16_t x87Control = 0;
    std::uint32_t mxcsr = 0;
    std::uint32_t flags = 0;
    asm volatile("fnstcw %0\n\tstmxcsr %1\n\tpushf\n\tpop %2"
                 : "=m"(x87Control), "=m"(mxcsr), "=r"(flags));
    return std::to_string(x87Control) + " " + std::to_string(mxcsr) + " " +
           std::to_string(flags & 0x400);
}

class LibraryErrorBoxTest : public BoxReadingTest,
                            public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(LibraryErrorBoxTest, TheWindowGoesOnAsItWas) {
    const Misbehaviour& misbehaviour = GetParam();
    auto bound = zembra::device::LibraryBinding::bind(misbehaviour.library);
    ASSERT_TRUE(bound.binding) << bound.error;
    open(*bound.binding);
    _putenv_s("ZEMBRA_MISBEHAVE", misbehaviour.setting);
    const std::string before = processorState();

    click(form().Button8);
    _putenv_s("ZEMBRA_MISBEHAVE", "");
    EXPECT_EQ(processorState(), before);
    const std::string shown = misbehaviour.shown;
    ASSERT_EQ(seenBoxes.size(), shown.empty() ? 0u : 1u)
        << (seenBoxes.empty() || seenBoxes[0].texts.empty() ? "" : seenBoxes[0].texts[0]);
    if (!shown.empty()) {
        EXPECT_EQ(seenBoxes[0].texts, std::vector<std::string>{shown});
    }

    // Work that traps or copies backwards had the library's state stayed; then the next call.
    volatile double one = 1.0;
    volatile double zero = 0.0;
    volatile double quotient = one / 3.0 + one / zero;
    static_cast<void>(quotient);
    RedrawWindow(window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    click(form().Button5);
    EXPECT_EQ(windowText(form().Label1), "Returned value: 002A");
    open(programmer());
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryErrorBoxTest, ::testing::ValuesIn(misbehaviours));

} // namespace
