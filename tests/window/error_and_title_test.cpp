// The error box's text, the guard around click handlers and the program's title.

#include "window/error_guard.h"
#include "window/error_text.h"
#include "window/program_title.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zembra::window {
namespace {

// The last byte is compared with the period by its code: "!", "," and "-" lie below it and stay,
// "/" is one above and gets a period. The byte 0xA9 must count as unsigned, since as a negative
// char it would fall below the period and get none.
TEST(ErrorBoxText, AppendsAPeriodUnlessTheLastCodeIsAtMostThatOfThePeriod) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"Device not found", "Device not found."},
        {"Error 5", "Error 5."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"}, // "!", the first sign
        {"a,", "a,"},
        {"a-", "a-"},
        {"trailing ", "trailing "},
        {"line\n", "line\n"},
        {"a/", "a/."}, // just past the period
        {"What?", "What?."},
        {"a:", "a:."},
        {"a]", "a]."},
        {"caf\xc3\xa9", "caf\xc3\xa9."}, // a non-ASCII last byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorBoxText(c.message), c.shown) << '"' << c.message << '"';
}

TEST(ErrorMessage, IsWhatOfAStandardErrorAndEmptyOtherwise) {
    EXPECT_EQ(errorMessage(std::make_exception_ptr(std::runtime_error("Device lost"))),
              "Device lost");
    EXPECT_EQ(errorMessage(std::make_exception_ptr(42)), "");
    // A null exception pointer must not be rethrown, so it needs its own answer.
    EXPECT_EQ(errorMessage(nullptr), "");
}

// The return value tells whether the action finished. A thrown int has no message, yet the box is
// still shown once, with empty text.
TEST(ErrorGuard, ShowsTheBoxTextOfAnyErrorAndNothingOtherwise) {
    std::vector<std::string> shown;
    const auto show = [&](const std::string& text) { shown.push_back(text); };
    EXPECT_TRUE(runGuarded([] {}, show));
    EXPECT_FALSE(runGuarded([] { throw std::runtime_error("Device lost"); }, show));
    EXPECT_FALSE(runGuarded([] { throw 42; }, show));
    EXPECT_EQ(shown, (std::vector<std::string>{"Device lost.", ""}));
}

// The directory is cut off first, at a slash or a backslash, so the period in tool.d does no harm.
// The first character keeps its case: ABC.EXE gives Abc, but zEMBRA gives zembra.
TEST(ProgramTitle, IsTheFileNameUpToItsFirstPeriodWithTheRestInLowerCase) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/zembra_dll_example", "zembra_dll_example"},
        {"C:\\Tools\\ZEMBRA_DLL.example.exe", "Zembra_dll"},
        {"Prog", "Prog"},
        {"", ""},
        {"zEMBRA", "zembra"},
        {"C:/Mixed\\Path/ABC.EXE", "Abc"},
        {"/opt/tool.d/Runner", "Runner"},
        {"/opt/.hidden", ""},
        {"/opt/trailing/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programTitle(c.path), c.title) << c.path;
}

} // namespace
} // namespace zembra::window
