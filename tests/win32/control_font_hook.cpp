// The control reader's hook, loaded into the program whose window is read: answers the reader's
// font query for a control from inside the control's own process (see control_font.h).

#include "tests/win32/control_font.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

LONG widthOf(HDC context, const std::vector<WCHAR>& text) {
    SIZE size = {};
    GetTextExtentPoint32W(context, text.data(), lstrlenW(text.data()), &size);
    return size.cx;
}

// The widest of the control's text and, for a combo box, its items, in the selected font.
LONG widestText(HWND control, HDC context) {
    std::vector<WCHAR> text(GetWindowTextLengthW(control) + 1);
    GetWindowTextW(control, text.data(), int(text.size()));
    LONG widest = widthOf(context, text);
    WCHAR kind[32] = {};
    GetClassNameW(control, kind, 32);
    if (lstrcmpiW(kind, L"ComboBox") == 0) {
        const LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
        for (LRESULT item = 0; item < count; ++item) {
            std::vector<WCHAR> itemText(SendMessageW(control, CB_GETLBTEXTLEN, item, 0) + 1);
            SendMessageW(control, CB_GETLBTEXT, item, LPARAM(itemText.data()));
            widest = std::max(widest, widthOf(context, itemText));
        }
    }
    return widest;
}

// Where the control draws its text: a push button inside its frame (2 pixels each side) and
// text margins, an edit within its formatting rectangle.
LONG roomOf(HWND control) {
    WCHAR kind[32] = {};
    GetClassNameW(control, kind, 32);
    RECT room = {};
    GetClientRect(control, &room);
    if (lstrcmpiW(kind, L"Edit") == 0) {
        SendMessageW(control, EM_GETRECT, 0, LPARAM(&room));
    } else if (lstrcmpiW(kind, L"Button") == 0) {
        InflateRect(&room, -2, -2);
        RECT margin = {};
        if (SendMessageW(control, BCM_GETTEXTMARGIN, 0, LPARAM(&margin))) {
            room.left += margin.left;
            room.right -= margin.right;
        }
    }
    return room.right - room.left;
}

void report(HWND control, DWORD readerProcess) {
    WCHAR name[64];
    control_font::mappingName(readerProcess, name);
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (!mapping)
        return;
    auto* out = static_cast<control_font::Report*>(
        MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(control_font::Report)));
    if (out) {
        control_font::Report found = {};
        if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))) {
            HDC screen = GetDC(nullptr);
            HGDIOBJ previous = SelectObject(screen, font);
            TEXTMETRICW metrics = {};
            GetTextMetricsW(screen, &metrics);
            GetTextFaceW(screen, LF_FACESIZE, found.face);
            found.textWidth = widestText(control, screen);
            SelectObject(screen, previous);
            ReleaseDC(nullptr, screen);
            found.known = 1;
            found.height = metrics.tmHeight;
        }
        found.room = roomOf(control);
        *out = found;
        UnmapViewOfFile(out);
    }
    CloseHandle(mapping);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    controlFontHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (sent->message == control_font::queryMessage())
            report(sent->hwnd, static_cast<DWORD>(sent->wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
