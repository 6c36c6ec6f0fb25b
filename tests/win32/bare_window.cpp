// The least a native window of the tool's kind does: a window of a class of its own, at the
// tool's place and size, in the tool's font, holding one label sized to its text as the tool's are,
// in a program with the tool's manifest (tool_manifest.rc), which activates the themed common
// controls. What the tool pays beyond this at start-up and in memory is its own. With --button it
// holds one button instead, whose click makes one call of the programmer library beside it, the
// baseline of click-to-call.

#include <windows.h>

#include <cstring>

namespace {

const char* const caption = "ZEMBRA dll example";
const int buttonId = 1;

using SetPins = int(__stdcall*)(int);
SetPins setPins = nullptr;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == buttonId && HIWORD(wParam) == BN_CLICKED && setPins)
            setPins(85);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    const bool button = std::strstr(commandLine, "--button") != nullptr;
    if (button) {
        if (HMODULE library = LoadLibraryA("zembra.dll"))
            setPins = reinterpret_cast<SetPins>(
                reinterpret_cast<void*>(GetProcAddress(library, "QSetPins")));
    }

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "TBareForm";
    RegisterClassA(&windowClass);

    HWND window = CreateWindowExA(0, windowClass.lpszClassName, caption, WS_OVERLAPPEDWINDOW, 294,
                                  332, 605, 458, nullptr, nullptr, instance, nullptr);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateFontA(-MulDiv(14, dpi, 120), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    HWND control =
        button ? CreateWindowExA(0, "BUTTON", "QSetPins", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                 165, 182, 93, 31, window, reinterpret_cast<HMENU>(buttonId),
                                 instance, nullptr)
               : CreateWindowExA(0, "STATIC", "Returned value:", WS_CHILD | WS_VISIBLE, 39, 349, 94,
                                 16, window, nullptr, instance, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!button) {
        // Sized to its text, as the tool's labels are: the font is loaded before the window shows.
        HDC context = GetDC(control);
        HGDIOBJ previous = SelectObject(context, font);
        SIZE extent;
        GetTextExtentPoint32A(context, "Returned value:", 15, &extent);
        SelectObject(context, previous);
        ReleaseDC(control, context);
        SetWindowPos(control, nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER);
    }

    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DeleteObject(font);
    return static_cast<int>(message.wParam);
}
