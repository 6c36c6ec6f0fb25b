// Which file the plain binding loads (Linux): the first of LD_LIBRARY_PATH's full entries and the
// program's folder that holds libzembra.so, by its full path. What an empty or relative entry
// would find in the working directory, or in the loader's subfolders of it, is never loaded; a
// first candidate that can't be loaded is refused by name, not passed over for the next one.

#include "device/library_binding.h"
#include "device/library_choice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zembra {
namespace {

namespace fs = std::filesystem;

// The start of a 32-bit x86 shared object, padded to a size the loader reads whole: enough for it
// to tell the class.
void writeElf32Header(const fs::path& file) {
    unsigned char header[1024] = {0x7f, 'E', 'L', 'F', 1 /* 32-bit */, 1 /* little-endian */, 1};
    header[16] = 3; // a shared object
    header[18] = 3; // x86
    header[20] = 1; // version
    header[40] = 52;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
}

// A copy of a library for this machine with another machine's number in e_machine, as a library
// built for aarch64 has it: the loader can't tell it from a missing file.
void writeAarch64Copy(const fs::path& from, const fs::path& file) {
    fs::copy_file(from, file);
    std::fstream(file, std::ios::binary | std::ios::in | std::ios::out)
        .seekp(18)
        .write("\xb7\0", 2);
}

// A folder tree for one test, removed afterwards; the working directory and LD_LIBRARY_PATH are
// restored too.
class LibraryChoiceTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(testing::TempDir()) /
                ("library_choice_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "cwd");
        fs::create_directories(root_ / "empty");
        fs::create_directories(root_ / "vendor32");
        writeElf32Header(root_ / "vendor32" / "libzembra.so");
        fs::create_directories(root_ / "aarch64");
        writeAarch64Copy(ZEMBRA_MISBEHAVING_PATH, root_ / "aarch64" / "libzembra.so");
        fs::create_directories(root_ / "windows");
        std::ofstream(root_ / "windows" / "libzembra.so", std::ios::binary)
            .write("MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff\0\0\xb8\0\0\0", 20);
        fs::create_directories(root_ / "text");
        std::ofstream(root_ / "text" / "libzembra.so")
            << "This is the programmer library's read-me, not the library itself.\n";
        savedDirectory_ = fs::current_path();
        if (const char* value = std::getenv("LD_LIBRARY_PATH"))
            savedSearchPath_ = value;
        fs::current_path(root_ / "cwd");
    }

    void TearDown() override {
        fs::current_path(savedDirectory_);
        if (savedSearchPath_)
            setenv("LD_LIBRARY_PATH", savedSearchPath_->c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
        fs::remove_all(root_);
    }

    // A library that answers AGet with a value, unlike the simulator beside the program.
    void plant(const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy_file(ZEMBRA_MISBEHAVING_PATH, folder / "libzembra.so");
    }

    fs::path root_;

private:
    fs::path savedDirectory_;
    std::optional<std::string> savedSearchPath_;
};

const std::string besideTheProgram = device::programFolder() + "/libzembra.so";

TEST_F(LibraryChoiceTest, WhatTheWorkingDirectoryHoldsIsNeverLoaded) {
    struct Case {
        const char* plantedUnder; // relative to the working directory
        std::string searchPath;   // "@" stands for the test's root folder
    };
    const Case cases[] = {
        {".", ":"},
        {".", "."},
        {".", "cwd"},
        {".", "@/empty:"},
        {".", "../cwd"},
        {"tls", ":"},
        {"x86_64", ":"},
        {"glibc-hwcaps/x86-64-v2", ":"},
        {"glibc-hwcaps/x86-64-v2", "@/empty;"},
    };
    for (const Case& c : cases) {
        std::string searchPath = c.searchPath;
        if (searchPath.front() == '@')
            searchPath.replace(0, 1, root_.string());
        SCOPED_TRACE("planted under " + std::string(c.plantedUnder) +
                     ", LD_LIBRARY_PATH=" + searchPath);
        fs::remove_all(root_ / "cwd");
        plant(root_ / "cwd" / c.plantedUnder);
        setenv("LD_LIBRARY_PATH", searchPath.c_str(), 1);

        const device::LibraryBinding::Result bound = device::LibraryBinding::bind();
        ASSERT_TRUE(bound.binding) << bound.error;
        EXPECT_EQ(bound.path, besideTheProgram);
        std::int32_t value = 0;
        EXPECT_EQ(bound.binding->AGet(&value), 0) << "the simulator answers, not the planted copy";
    }
}

TEST_F(LibraryChoiceTest, TheFirstFileFoundIsTheOneOrTheProgramRefuses) {
    struct Case {
        std::string searchPath;          // "@" stands for the test's root folder
        std::string chosen;              // the file that must be bound or named
        std::vector<std::string> reason; // empty: bound; else parts of the one line
    };
    const std::string misbehavingFolder = fs::path(ZEMBRA_MISBEHAVING_PATH).parent_path().string();
    const std::string brokenFolder = fs::path(ZEMBRA_BROKEN_SIMULATOR_PATH).parent_path().string();
    const Case cases[] = {
        {misbehavingFolder, ZEMBRA_MISBEHAVING_PATH, {}},
        {"@/empty:" + misbehavingFolder, ZEMBRA_MISBEHAVING_PATH, {}},
        {"@/empty;" + misbehavingFolder, ZEMBRA_MISBEHAVING_PATH, {}},
        {"", besideTheProgram, {}},
        {"@/vendor32:",
         "@/vendor32/libzembra.so",
         {": it is built for i386 (32-bit), not x86_64 (64-bit)"}},
        {"@/vendor32:" + misbehavingFolder,
         "@/vendor32/libzembra.so",
         {": it is built for i386 (32-bit), not x86_64 (64-bit)"}},
        {"@/aarch64", "@/aarch64/libzembra.so", {": it is built for aarch64, not x86_64"}},
        {"@/windows",
         "@/windows/libzembra.so",
         {": it is a Windows DLL, not a Linux shared library"}},
        {"@/text", "@/text/libzembra.so", {"invalid ELF header"}},
        {brokenFolder, ZEMBRA_BROKEN_SIMULATOR_PATH, {"lacks the entry points: QGetPins"}},
    };
    plant(root_ / "cwd");
    for (Case c : cases) {
        for (std::string* text : {&c.searchPath, &c.chosen})
            for (std::size_t at; (at = text->find('@')) != std::string::npos;)
                text->replace(at, 1, root_.string());
        SCOPED_TRACE("LD_LIBRARY_PATH=" + c.searchPath);
        setenv("LD_LIBRARY_PATH", c.searchPath.c_str(), 1);

        const device::LibraryBinding::Result bound = device::LibraryBinding::bind();
        if (c.reason.empty()) {
            ASSERT_TRUE(bound.binding) << bound.error;
            EXPECT_EQ(bound.path, c.chosen);
            continue;
        }
        EXPECT_FALSE(bound.binding);
        EXPECT_NE(bound.error.find(c.chosen), std::string::npos) << bound.error;
        for (const std::string& part : c.reason)
            EXPECT_NE(bound.error.find(part), std::string::npos) << bound.error;
        EXPECT_EQ(bound.error.find("No such file"), std::string::npos) << bound.error;
        EXPECT_EQ(bound.error.find('\n'), std::string::npos) << bound.error;
    }
}

} // namespace
} // namespace zembra
