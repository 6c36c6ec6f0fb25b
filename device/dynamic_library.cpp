#include "device/dynamic_library.h"
#include "device/library_file_extent.h"
#include "text/system_error_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace zembra::device {

namespace {

// The first bytes of an ELF file.
constexpr unsigned char elfMagic[] = {0x7f, 'E', 'L', 'F'};

} // namespace

#ifdef _WIN32

namespace {

std::wstring widened(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    return wide;
}

std::string narrowed(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// The system's text for a loader error, about the file at path. The text is taken without its
// inserts filled in (they are the caller's to give), so the path is put in place of "%1", or
// before the text when it has none.
std::string systemMessage(DWORD code, const std::string& path) {
    std::string message = text::systemErrorText(code);
    const std::size_t insert = message.find("%1");
    if (insert == std::string::npos)
        message = path + ": " + (message.empty() ? "the loader refused it" : message);
    else
        message.replace(insert, 2, path);
    return message + " (error " + std::to_string(code) + ")";
}

// The path made absolute against the working directory; the path itself when that fails, for
// the loader to report.
std::wstring fullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder of the running program, and the system folder, each with a trailing backslash.
std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring systemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length && length < MAX_PATH ? std::wstring(folder, length) + L"\\" : std::wstring();
}

// The file a bare name was taken from, or would have been: the copy beside the program, else
// the system folder's, else the place beside the program where it was looked for first.
std::wstring foundByBareName(const std::wstring& name) {
    const std::wstring beside = programFolder() + name;
    const std::wstring system = systemFolder() + name;
    return !isFile(beside) && isFile(system) ? system : beside;
}

// What the file's headers say that the loader's error 193 does not: a DLL of the other width, one
// for another machine, or a Linux shared library.
std::optional<std::string> foreignFile(const std::wstring& path, const std::string& shownPath) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto readAt = [file](DWORD offset, unsigned char* bytes, DWORD count) {
        DWORD read = 0;
        return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset &&
               ReadFile(file, bytes, count, &read, nullptr) && read == count;
    };
    const auto word = [](const unsigned char* bytes) { return unsigned(bytes[0] | bytes[1] << 8); };
    // The DOS header's e_lfanew leads to "PE\0\0", the file header (Machine first) and the
    // optional header, whose Magic tells PE32 from PE32+.
    unsigned char dos[64] = {};
    unsigned char pe[26] = {};
    std::optional<std::string> found;
    if (readAt(0, dos, 4) && std::memcmp(dos, elfMagic, sizeof elfMagic) == 0)
        found = shownPath + " is a Linux shared library, not a Windows DLL";
    else if (readAt(0, dos, sizeof dos) && dos[0] == 'M' && dos[1] == 'Z' &&
             readAt(word(dos + 60) | word(dos + 62) << 16, pe, sizeof pe) &&
             std::memcmp(pe, "PE\0\0", 4) == 0) {
        const unsigned machine = word(pe + 4);
        const bool wide = word(pe + 24) == 0x20b;
        const bool hostWide = sizeof(void*) == 8;
        const std::string name = narrowed(path.substr(path.find_last_of(L"\\/") + 1));
        const unsigned hostMachine = hostWide ? 0x8664 : 0x14c;
        if (wide != hostWide)
            found = shownPath + " is a " + (wide ? "64" : "32") +
                    "-bit DLL; this program needs the " + (hostWide ? "64" : "32") + "-bit " + name;
        else if (machine != hostMachine) {
            const char* machineName = machine == 0x1c0 || machine == 0x1c4 ? "ARM"
                                      : machine == 0xaa64                  ? "ARM64"
                                      : machine == 0x8664                  ? "x64"
                                      : machine == 0x14c                   ? "x86"
                                                                           : nullptr;
            found = shownPath + " is built for " +
                    (machineName ? machineName : "machine " + std::to_string(machine)) + ", not " +
                    (hostWide ? "x64" : "x86");
        }
    }
    CloseHandle(file);
    return found;
}

// The loader's refusal of the file at path, in words that name it and what is wrong.
std::string loadError(DWORD code, const std::wstring& path) {
    const std::string shownPath = narrowed(path);
    if (std::optional<std::string> foreign = foreignFile(path, shownPath))
        return *foreign;
    if (code == ERROR_MOD_NOT_FOUND && isFile(path))
        return shownPath + " needs a DLL that is not there: " + systemMessage(code, shownPath);
    return systemMessage(code, shownPath);
}

// The file at path, opened for reading and shared for nothing but reading: while it is open no
// other program can write, cut, rename or delete it, so the file checked is the file loaded.
// Closed when the object goes away; not open when it can't be opened so.
class HeldFile {
public:
    explicit HeldFile(const std::wstring& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // What the file lacks of what its headers place in it (see library_file_extent.h).
    std::optional<std::string> cutShort() const {
        LARGE_INTEGER length;
        if (handle_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle_, &length))
            return std::nullopt;
        const HANDLE file = handle_;
        return peCutShort(static_cast<std::uint64_t>(length.QuadPart),
                          [file](std::uint64_t offset, unsigned char* bytes, std::size_t count) {
                              LARGE_INTEGER at;
                              at.QuadPart = static_cast<LONGLONG>(offset);
                              DWORD read = 0;
                              return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                                     ReadFile(file, bytes, static_cast<DWORD>(count), &read,
                                              nullptr) &&
                                     read == count;
                          });
    }

private:
    HANDLE handle_;
};

} // namespace

DynamicLibrary::DynamicLibrary(const std::string& fileName) {
    const std::wstring name = widened(fileName);
    const bool bare = fileName.find_first_of("\\/") == std::string::npos;
    // The file the loader takes: for a bare name the copy beside the program or in the system
    // folder; a path made full, since only for a full path does the loader look for the
    // libraries it imports in its own folder. Checked, and held until the loader has mapped it.
    const std::wstring path = bare ? foundByBareName(name) : fullPath(name);
    const HeldFile file(path);
    if (std::optional<std::string> cut = file.cutShort()) {
        error_ = narrowed(path) + " is " + *cut;
        return;
    }
    // A bare name: only the program's folder and the system folders, never the working
    // directory or PATH.
    handle_ =
        bare ? LoadLibraryExW(name.c_str(), nullptr,
                              LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32)
             : LoadLibraryExW(path.c_str(), nullptr,
                              LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!handle_)
        error_ = loadError(GetLastError(), path);
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

#else

namespace {

// The machines an ELF file names in e_machine, as people call them.
const char* machineName(unsigned machine) {
    static const struct {
        unsigned number;
        const char* name;
    } names[] = {{3, "i386"},      {8, "mips"},    {20, "powerpc"},   {21, "ppc64"},
                 {22, "s390x"},    {40, "arm"},    {43, "sparc64"},   {62, "x86_64"},
                 {183, "aarch64"}, {243, "riscv"}, {258, "loongarch"}};
    for (const auto& known : names)
        if (known.number == machine)
            return known.name;
    return nullptr;
}

#if defined(__x86_64__)
constexpr unsigned hostMachine = 62;
#elif defined(__i386__)
constexpr unsigned hostMachine = 3;
#elif defined(__aarch64__)
constexpr unsigned hostMachine = 183;
#elif defined(__arm__)
constexpr unsigned hostMachine = 40;
#else
constexpr unsigned hostMachine = 0; // not told apart: the loader's reason stands
#endif
constexpr unsigned hostClass = sizeof(void*) == 8 ? 2 : 1; // ELFCLASS64 or ELFCLASS32

// What the file's header says that the loader's message does not: built for another machine
// (the loader then says "No such file or directory" or "wrong ELF class"), or a Windows DLL.
std::optional<std::string> foreignFile(const std::string& path) {
    unsigned char header[20] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return std::nullopt;
    if (header[0] == 'M' && header[1] == 'Z')
        return std::string("it is a Windows DLL, not a Linux shared library");
    if (std::memcmp(header, elfMagic, sizeof elfMagic) != 0 || hostMachine == 0)
        return std::nullopt;
    const unsigned elfClass = header[4];
    const unsigned machine = header[5] == 2 ? header[18] << 8 | header[19] // big-endian
                                            : header[19] << 8 | header[18];
    if (machine == hostMachine && elfClass == hostClass)
        return std::nullopt;
    const auto described = [](unsigned number, unsigned numberClass, bool withBits) {
        const char* name = machineName(number);
        std::string text = name ? name : "machine " + std::to_string(number);
        if (withBits)
            text += numberClass == 1 ? " (32-bit)" : numberClass == 2 ? " (64-bit)" : "";
        return text;
    };
    const bool withBits = elfClass != hostClass;
    return "it is built for " + described(machine, elfClass, withBits) + ", not " +
           described(hostMachine, hostClass, withBits);
}

// Which file a path names, and as it was then: a file changed or replaced since differs.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
};

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

FileIdentity identity(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

struct ExtentCheck {
    std::optional<std::string> cutShort; // what is missing, when something is
    std::optional<FileIdentity> checked; // the file checked; none when none was
};

// The regular file at path checked through one descriptor, so that its length and its headers
// are those of the same file. What can't be opened, or is no regular file, is left to the
// loader, as is a FIFO, which is opened without waiting for a writer.
ExtentCheck checkExtent(const std::string& path) {
    ExtentCheck check;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return check;
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        check.checked = identity(status);
        check.cutShort = elfCutShort(
            static_cast<std::uint64_t>(status.st_size),
            [descriptor](std::uint64_t offset, unsigned char* bytes, std::size_t count) {
                for (std::size_t done = 0; done < count;) {
                    const ssize_t read = pread(descriptor, bytes + done, count - done,
                                               static_cast<off_t>(offset + done));
                    if (read <= 0)
                        return false;
                    done += static_cast<std::size_t>(read);
                }
                return true;
            });
    }
    close(descriptor);
    return check;
}

// The file at path as it is now; none when it can't be told.
std::optional<FileIdentity> currentIdentity(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return identity(status);
}

// The loader's message without the path it begins with, which the caller names already.
std::string withoutPath(const std::string& message, const std::string& path) {
    const std::string prefix = path + ": ";
    return message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : message;
}

} // namespace

DynamicLibrary::DynamicLibrary(const std::string& fileName) {
    // A file shorter than its headers say is refused before the loader maps it (see
    // library_file_extent.h). The loader opens the path again, so a file that changed while it
    // was checked is checked again; one that changes after that, or while it is loaded, can't be
    // caught from here.
    for (int attempt = 0;; ++attempt) {
        const ExtentCheck check = checkExtent(fileName);
        if (check.cutShort) {
            error_ = "it is " + *check.cutShort;
            return;
        }
        if (!check.checked || currentIdentity(fileName) == check.checked)
            break;
        if (attempt == 2) {
            error_ = "it kept changing while it was being loaded";
            return;
        }
    }
    // Every caller gives a path, so the loader searches nothing: the programmer library's is
    // chosen by library_choice.h, and the tracer's target must be a full path.
    handle_ = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = dlerror();
        error_ = reason ? withoutPath(reason, fileName) : "unknown loader error";
        if (std::optional<std::string> foreign = foreignFile(fileName))
            error_ = *foreign;
    }
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_)
        dlclose(handle_);
}

void* DynamicLibrary::symbol(const char* name) const {
    return dlsym(handle_, name);
}

#endif

} // namespace zembra::device
