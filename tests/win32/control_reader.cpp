// Reads another program's window as a test sees it: every control's class, text, place and
// size, which control has the keyboard focus, and any message box on the screen. Run under the
// same Wine server as the program, it talks to that program's windows through the window
// manager's own messages, so it needs no help from the program.
//
// Commands, one per line on standard input (or one per argument); each answer ends with "end":
//
//   window            the top-level window captioned "ZEMBRA dll example": its handle,
//                     process, outer place and client area on the screen
//   controls          every control inside it, in client coordinates of that window
//   fonts             every control's font, as the program itself has it: the face it maps to
//                     and its cell height, the width of its widest text (its own, or an item
//                     of a combo box) in that font and the width it draws text in (read by the
//                     hook control_font_hook.dll beside the reader; face "" and heights and
//                     widths 0 for a control without a font of its own)
//   names             every control's name as a screen reader reads it over Microsoft Active
//                     Accessibility: its client object's name (error with what when it has
//                     none to give)
//   focus             the control that has the keyboard focus in that window's thread
//   boxes             every message box shown, with its children in screen coordinates
//   clipboard TEXT    TEXT (everything after the one blank) put on the clipboard, for pasting
//   close             WM_CLOSE posted to the window
//   memory PID        that process's working set and its peak, in bytes
//   quit
//
// Values are written as name=value; texts are quoted, with \", \\ and \xNN for the rest.

#include "tests/win32/control_font.h"

#include <windows.h>

#include <oleacc.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const caption = "ZEMBRA dll example";
const UINT replyTimeoutMs = 2000;

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string handle(HWND window) {
    char text[20];
    std::snprintf(text, sizeof text, "0x%lx",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

// Sends a message that returns a plain value; a window that does not answer in time gives -1.
LRESULT ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, replyTimeoutMs,
                             &result))
        return -1;
    return static_cast<LRESULT>(result);
}

// The text as the control itself holds it (WM_GETTEXT, which is carried across processes),
// not the caption the system keeps, which an edit field does not update.
std::string textOf(HWND window) {
    const LRESULT length = ask(window, WM_GETTEXTLENGTH);
    if (length <= 0)
        return "";
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    const LRESULT copied =
        ask(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(&buffer[0]));
    return std::string(&buffer[0], copied > 0 ? static_cast<size_t>(copied) : 0);
}

std::string classOf(HWND window) {
    char name[256];
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? static_cast<size_t>(length) : 0);
}

std::string place(const RECT& r) {
    std::ostringstream out;
    out << "left=" << r.left << " top=" << r.top << " width=" << r.right - r.left
        << " height=" << r.bottom - r.top;
    return out.str();
}

// The window's outer rectangle in the coordinates of origin's client area (the screen when
// origin is null).
RECT rectIn(HWND window, HWND origin) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, origin, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A selection packed as two words, as CB_GETEDITSEL and EM_GETSEL return it without pointers.
std::string selection(LRESULT packed) {
    if (packed == -1)
        return "none";
    std::ostringstream out;
    out << LOWORD(packed) << "," << HIWORD(packed);
    return out.str();
}

std::string controlLine(HWND control, HWND origin) {
    const std::string kind = classOf(control);
    std::ostringstream out;
    out << handle(control) << " parent=" << handle(GetParent(control))
        << " id=" << GetDlgCtrlID(control) << " class=" << quoted(kind) << " "
        << place(rectIn(control, origin)) << " visible=" << (IsWindowVisible(control) ? 1 : 0)
        << " style=0x" << std::hex << GetWindowLongA(control, GWL_STYLE) << std::dec
        << " text=" << quoted(textOf(control));
    if (lstrcmpiA(kind.c_str(), "ComboBox") == 0) {
        out << " cursel=" << ask(control, CB_GETCURSEL)
            << " editsel=" << selection(ask(control, CB_GETEDITSEL));
    } else if (lstrcmpiA(kind.c_str(), "Edit") == 0) {
        out << " editsel=" << selection(ask(control, EM_GETSEL));
    }
    return out.str();
}

struct Listing {
    HWND origin;
    const char* tag;
};

BOOL CALLBACK printControl(HWND control, LPARAM context) {
    const Listing& listing = *reinterpret_cast<const Listing*>(context);
    std::cout << listing.tag << " hwnd=" << controlLine(control, listing.origin) << "\n";
    return TRUE;
}

HWND mainWindow() {
    return FindWindowA(nullptr, caption);
}

void printWindow(HWND window) {
    if (!window) {
        std::cout << "none\n";
        return;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT outer;
    GetWindowRect(window, &outer);
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    std::cout << "window hwnd=" << handle(window) << " pid=" << process << " " << place(outer)
              << " visible=" << (IsWindowVisible(window) ? 1 : 0) << " style=0x" << std::hex
              << GetWindowLongA(window, GWL_STYLE) << std::dec << " client_left=" << client.left
              << " client_top=" << client.top << " client_width=" << client.right - client.left
              << " client_height=" << client.bottom - client.top
              << " text=" << quoted(textOf(window)) << "\n";
}

void printFocus(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    const DWORD thread = window ? GetWindowThreadProcessId(window, nullptr) : 0;
    if (!thread || !GetGUIThreadInfo(thread, &info)) {
        std::cout << "none\n";
        return;
    }
    std::cout << "focus hwnd=" << handle(info.hwndFocus) << " active=" << handle(info.hwndActive)
              << "\n";
}

BOOL CALLBACK printBox(HWND window, LPARAM) {
    if (!IsWindowVisible(window) || classOf(window) != "#32770")
        return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::cout << "box hwnd=" << handle(window) << " pid=" << process
              << " title=" << quoted(textOf(window)) << " " << place(rectIn(window, nullptr))
              << "\n";
    Listing listing = {nullptr, "child"};
    EnumChildWindows(window, printControl, reinterpret_cast<LPARAM>(&listing));
    return TRUE;
}

bool putOnClipboard(const std::string& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory)
        return false;
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!put)
        GlobalFree(memory);
    CloseClipboard();
    return put;
}

void printMemory(DWORD process) {
    HANDLE opened = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process);
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!opened || !GetProcessMemoryInfo(opened, &counters, sizeof counters)) {
        std::cout << "none\n";
    } else {
        std::cout << "memory working_set=" << counters.WorkingSetSize
                  << " peak_working_set=" << counters.PeakWorkingSetSize << "\n";
    }
    if (opened)
        CloseHandle(opened);
}

// UTF-16 text, as UTF-8.
std::string narrow(const WCHAR* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return "";
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    out.pop_back();
    return out;
}

// The hook library, from the reader's own folder.
HMODULE loadFontHook() {
    WCHAR path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    WCHAR* slash = wcsrchr(path, L'\\');
    const WCHAR name[] = L"control_font_hook.dll";
    if (!slash || (slash + 1 - path) + sizeof name / sizeof name[0] > MAX_PATH)
        return nullptr;
    lstrcpyW(slash + 1, name);
    return LoadLibraryW(path);
}

struct FontQuery {
    UINT message;
    control_font::Report* report; // the view of the mapping the hook writes to
};

BOOL CALLBACK printFont(HWND control, LPARAM context) {
    const FontQuery& query = *reinterpret_cast<const FontQuery*>(context);
    query.report->known = -1; // left so when the hook does not answer
    ask(control, query.message, GetCurrentProcessId());
    control_font::Report found = *query.report;
    if (found.known < 0) {
        std::cout << "error what=" << quoted("the hook gave no font for " + handle(control))
                  << "\n";
        return TRUE;
    }
    found.face[LF_FACESIZE - 1] = L'\0';
    std::cout << "font hwnd=" << handle(control)
              << " face=" << quoted(found.known ? narrow(found.face) : "")
              << " height=" << (found.known ? found.height : 0)
              << " text_width=" << (found.known ? found.textWidth : 0) << " room=" << found.room
              << "\n";
    return TRUE;
}

void printFonts(HWND window) {
    if (!window)
        return;
    HMODULE hook = loadFontHook();
    auto* procedure = hook ? reinterpret_cast<HOOKPROC>(
                                 reinterpret_cast<void*>(GetProcAddress(hook, "controlFontHook")))
                           : nullptr;
    WCHAR name[64];
    control_font::mappingName(GetCurrentProcessId(), name);
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(control_font::Report), name);
    void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
    HHOOK installed = procedure && view
                          ? SetWindowsHookExW(WH_CALLWNDPROC, procedure, hook,
                                              GetWindowThreadProcessId(window, nullptr))
                          : nullptr;
    if (installed) {
        FontQuery query = {control_font::queryMessage(), static_cast<control_font::Report*>(view)};
        EnumChildWindows(window, printFont, reinterpret_cast<LPARAM>(&query));
        UnhookWindowsHookEx(installed);
    } else {
        std::cout << "error what="
                  << quoted("cannot hook the window's thread (" + std::to_string(GetLastError()) +
                            ")")
                  << "\n";
    }
    if (view)
        UnmapViewOfFile(view);
    if (mapping)
        CloseHandle(mapping);
    if (hook)
        FreeLibrary(hook);
}

// What a screen reader names the control: the name of its client object.
BOOL CALLBACK printName(HWND control, LPARAM) {
    IAccessible* object = nullptr;
    HRESULT result = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                                IID_IAccessible, reinterpret_cast<void**>(&object));
    BSTR name = nullptr;
    if (SUCCEEDED(result) && object) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        result = object->get_accName(self, &name);
        object->Release();
    }
    if (result == S_OK && name) {
        std::cout << "name hwnd=" << handle(control) << " text=" << quoted(narrow(name)) << "\n";
    } else {
        char what[64];
        std::snprintf(what, sizeof what, "no name for %s (0x%08lx)", handle(control).c_str(),
                      static_cast<unsigned long>(result));
        std::cout << "error what=" << quoted(what) << "\n";
    }
    if (name)
        SysFreeString(name);
    return TRUE;
}

void printNames(HWND window) {
    // The calls go to the program's own objects, across processes.
    static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;
    if (window)
        EnumChildWindows(window, printName, 0);
}

// Runs one command line; false once asked to quit.
bool run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string argument;
    std::getline(words >> std::ws, argument);
    if (command == "quit")
        return false;
    if (command == "window") {
        printWindow(mainWindow());
    } else if (command == "controls") {
        const HWND window = mainWindow();
        Listing listing = {window, "control"};
        if (window)
            EnumChildWindows(window, printControl, reinterpret_cast<LPARAM>(&listing));
    } else if (command == "fonts") {
        printFonts(mainWindow());
    } else if (command == "names") {
        printNames(mainWindow());
    } else if (command == "focus") {
        printFocus(mainWindow());
    } else if (command == "boxes") {
        EnumWindows(printBox, 0);
    } else if (command == "clipboard") {
        const std::string text =
            line.size() > command.size() ? line.substr(command.size() + 1) : "";
        std::cout << (putOnClipboard(text) ? "put\n" : "none\n");
    } else if (command == "close") {
        const HWND window = mainWindow();
        std::cout << (window && PostMessageA(window, WM_CLOSE, 0, 0) ? "closed\n" : "none\n");
    } else if (command == "memory") {
        printMemory(static_cast<DWORD>(std::strtoul(argument.c_str(), nullptr, 0)));
    } else if (!command.empty()) {
        std::cout << "error unknown command " << quoted(command) << "\n";
    }
    std::cout << "end" << std::endl;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            run(argv[i]);
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!run(line))
            break;
    }
    return 0;
}
