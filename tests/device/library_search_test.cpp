// Where the binding looks for the programmer library on Windows: by its bare name beside the
// program and in the system folders, never in the working directory, which a document opened
// from a download or network folder may have made any folder at all. And what it says when the
// file it took can't be loaded: the full path, and what is wrong with the file. Built twice: once
// into the folder that holds the built zembra.dll, once into a folder without it
// (ZEMBRA_LIBRARY_BESIDE_PROGRAM 1 and 0).

#include "device/dynamic_library.h"
#include "device/library_binding.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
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

    const device::LibraryBinding::Result bound = device::LibraryBinding::bind("zembra.dll");
    ASSERT_TRUE(bound.binding) << bound.error;
    EXPECT_EQ(bound.binding->QOpenZembra(1), 1);
    EXPECT_EQ(bound.binding->QGetPins(), 1);
    EXPECT_EQ(bound.binding->QCloseZembra(), 1);
}

#else

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// The headers of a DLL with no sections for the given machine: PE32+ or PE32.
std::string portableExecutable(unsigned machine, bool plus) {
    std::string file(0x200, '\0');
    const auto put = [&file](std::size_t at, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = static_cast<char>(value >> 8 * i);
    };
    file[0] = 'M';
    file[1] = 'Z';
    put(0x3c, 0x40, 4); // e_lfanew
    file.replace(0x40, 4, std::string("PE\0\0", 4));
    put(0x44, machine, 2);
    put(0x54, plus ? 240 : 224, 2); // SizeOfOptionalHeader
    put(0x56, 0x2102, 2);           // an executable DLL
    const std::size_t optional = 0x58;
    put(optional, plus ? 0x20b : 0x10b, 2);
    if (plus) { // ImageBase 0x180000000
        put(optional + 24, 0x80000000, 4);
        put(optional + 28, 1, 4);
    } else {
        put(optional + 28, 0x10000000, 4);
    }
    put(optional + 32, 0x1000, 4);            // SectionAlignment
    put(optional + 36, 0x200, 4);             // FileAlignment
    put(optional + 56, 0x1000, 4);            // SizeOfImage
    put(optional + 60, 0x200, 4);             // SizeOfHeaders
    put(optional + 68, 2, 2);                 // Subsystem: Windows GUI
    put(optional + (plus ? 108 : 92), 16, 4); // NumberOfRvaAndSizes
    return file;
}

TEST(LibrarySearch, LeavesALibraryInTheWorkingDirectoryAlone) {
    ASSERT_FALSE(fileExists(programFolder() + L"\\zembra.dll"))
        << "the test program's folder must not hold zembra.dll";
    WorkingFolderWithLibrary working(ZEMBRA_SIMULATOR_PATH);
    ASSERT_TRUE(working.ok()) << "error " << GetLastError();
    ASSERT_TRUE(fileExists(L"zembra.dll"));

    const device::LibraryBinding::Result bound = device::LibraryBinding::bind("zembra.dll");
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
        const device::LibraryBinding::Result bound = device::LibraryBinding::bind(path);
        ASSERT_TRUE(bound.binding) << bound.error;
        EXPECT_EQ(bound.binding->QOpenZembra(1), 1);
        EXPECT_EQ(bound.binding->QCloseZembra(), 1);
    }
}

// A zembra.dll that can't be loaded is refused with its full path and what is wrong with it, in
// one line with no placeholder left in.
TEST(LibrarySearch, SaysWhatIsWrongWithTheFileByItsFullPath) {
    struct Case {
        const char* what;
        std::string contents;
        const char* reason; // follows the full path
    };
    const Case cases[] = {
        {"a 64-bit DLL", portableExecutable(0x8664, true),
         " is a 64-bit DLL; this program needs the 32-bit zembra.dll"},
        {"a 64-bit DLL for ARM", portableExecutable(0xaa64, true),
         " is a 64-bit DLL; this program needs the 32-bit zembra.dll"},
        {"a 32-bit DLL for ARM", portableExecutable(0x1c4, false), " is built for ARM, not x86"},
        {"a Linux shared library", "\177ELF\1\1\1" + std::string(57, '\0'),
         " is a Linux shared library, not a Windows DLL"},
        {"a text", "This is the programmer library's read-me, not the library itself.\r\n", ""},
    };
    WorkingFolderWithLibrary working(ZEMBRA_SIMULATOR_PATH);
    ASSERT_TRUE(working.ok()) << "error " << GetLastError();
    wchar_t folder[MAX_PATH];
    const std::string fullPath =
        narrow(std::wstring(folder, GetCurrentDirectoryW(MAX_PATH, folder))) + "\\sub\\zembra.dll";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("sub\\zembra.dll", std::ios::binary | std::ios::trunc) << c.contents;

        const device::LibraryBinding::Result bound =
            device::LibraryBinding::bind("sub\\zembra.dll");
        EXPECT_FALSE(bound.binding);
        EXPECT_NE(bound.error.find(fullPath + c.reason), std::string::npos) << bound.error;
        EXPECT_EQ(bound.error.find('%'), std::string::npos) << bound.error;
        EXPECT_EQ(bound.error.find_first_of("\r\n"), std::string::npos) << bound.error;
    }
}

// A bare name found nowhere: the place beside the program where it was looked for is named.
TEST(LibrarySearch, NamesTheProgramsFolderWhenTheLibraryIsMissing) {
    const device::LibraryBinding::Result bound = device::LibraryBinding::bind("zembra.dll");
    EXPECT_FALSE(bound.binding);
    EXPECT_NE(bound.error.find(narrow(programFolder()) + "\\zembra.dll: "), std::string::npos)
        << bound.error;
    EXPECT_EQ(bound.error.find('%'), std::string::npos) << bound.error;
}

#endif

} // namespace
} // namespace zembra
