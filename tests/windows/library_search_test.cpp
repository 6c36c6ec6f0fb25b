// Where the binding looks for the programmer library on Windows: by its bare name beside the
// program and in the system folders, never in the working directory, which a document opened
// from a download or network folder may have made any folder at all. Built twice: once into the
// folder that holds the built zembra.dll, once into a folder without it
// (ZEMBRA_LIBRARY_BESIDE_PROGRAM 1 and 0).

#include "dynamic_library.h"
#include "library_binding.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace zembra {
namespace {

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::wstring programFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

bool fileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A fresh folder made the working directory, holding a copy of the given library as zembra.dll
// in itself and in a subfolder; the working directory and the folder are restored and removed
// at the end.
class WorkingFolderWithLibrary {
public:
    explicit WorkingFolderWithLibrary(const std::string& library) {
        wchar_t saved[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, saved);
        saved_ = saved;
        folder_ =
            wide(testing::TempDir()) + L"library_search_" + std::to_wstring(GetCurrentProcessId());
        ok_ = CreateDirectoryW(folder_.c_str(), nullptr) &&
              CreateDirectoryW((folder_ + L"\\sub").c_str(), nullptr) &&
              CopyFileW(wide(library).c_str(), (folder_ + L"\\zembra.dll").c_str(), TRUE) &&
              CopyFileW(wide(library).c_str(), (folder_ + L"\\sub\\zembra.dll").c_str(), TRUE) &&
              SetCurrentDirectoryW(folder_.c_str());
    }
    ~WorkingFolderWithLibrary() {
        SetCurrentDirectoryW(saved_.c_str());
        DeleteFileW((folder_ + L"\\sub\\zembra.dll").c_str());
        RemoveDirectoryW((folder_ + L"\\sub").c_str());
        DeleteFileW((folder_ + L"\\zembra.dll").c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    WorkingFolderWithLibrary(const WorkingFolderWithLibrary&) = delete;
    WorkingFolderWithLibrary& operator=(const WorkingFolderWithLibrary&) = delete;

    bool ok() const { return ok_; }

private:
    std::wstring saved_;
    std::wstring folder_;
    bool ok_ = false;
};

#if ZEMBRA_LIBRARY_BESIDE_PROGRAM

// The working directory holds the variant lacking QGetPins: binding all thirteen entry points
// shows that the copy beside the program was taken.
TEST(LibrarySearch, TakesTheLibraryBesideTheProgramByItsBareName) {
    ASSERT_TRUE(fileExists(programFolder() + L"\\zembra.dll"));
    WorkingFolderWithLibrary working(ZEMBRA_BROKEN_SIMULATOR_PATH);
    ASSERT_TRUE(working.ok()) << "error " << GetLastError();

    const LibraryBinding::Result bound = LibraryBinding::bind("zembra.dll");
    ASSERT_TRUE(bound.binding) << bound.error;
    EXPECT_EQ(bound.binding->QOpenZembra(1), 1);
    EXPECT_EQ(bound.binding->QGetPins(), 1);
    EXPECT_EQ(bound.binding->QCloseZembra(), 1);
}

#else

TEST(LibrarySearch, LeavesALibraryInTheWorkingDirectoryAlone) {
    ASSERT_FALSE(fileExists(programFolder() + L"\\zembra.dll"))
        << "the test program's folder must not hold zembra.dll";
    WorkingFolderWithLibrary working(ZEMBRA_SIMULATOR_PATH);
    ASSERT_TRUE(working.ok()) << "error " << GetLastError();
    ASSERT_TRUE(fileExists(L"zembra.dll"));

    const LibraryBinding::Result bound = LibraryBinding::bind("zembra.dll");
    EXPECT_FALSE(bound.binding);
    EXPECT_NE(bound.error.find("zembra.dll"), std::string::npos) << bound.error;
    EXPECT_EQ(GetModuleHandleW(L"zembra.dll"), nullptr) << "nothing of that name was loaded";
}

// A path with a folder in it is taken as it is, relative to the working directory.
TEST(LibrarySearch, LoadsARelativePathFromTheWorkingDirectory) {
    WorkingFolderWithLibrary working(ZEMBRA_SIMULATOR_PATH);
    ASSERT_TRUE(working.ok()) << "error " << GetLastError();

    for (const char* path : {"sub\\zembra.dll", "sub/zembra.dll", ".\\zembra.dll"}) {
        SCOPED_TRACE(path);
        const LibraryBinding::Result bound = LibraryBinding::bind(path);
        ASSERT_TRUE(bound.binding) << bound.error;
        EXPECT_EQ(bound.binding->QOpenZembra(1), 1);
        EXPECT_EQ(bound.binding->QCloseZembra(), 1);
    }
}

#endif

} // namespace
} // namespace zembra
