// The control reader's hook, loaded into the program whose window is read: answers the reader's
// font query for a control from inside the control's own process (see control_font.h).

#include "control_font.h"

namespace {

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
            SelectObject(screen, previous);
            ReleaseDC(nullptr, screen);
            found.known = 1;
            found.height = metrics.tmHeight;
        }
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
