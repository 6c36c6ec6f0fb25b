#pragma once

// What the control reader and its hook (control_font_hook.dll) share to read a control's font
// inside the program that owns it: a window's font handle means nothing in another process.
//
// The reader hooks the messages sent to the window's thread (WH_CALLWNDPROC) and sends each
// control the registered message below, its wParam the reader's process id. The hook, running in
// the program's thread, writes what the control's font is into the reader's file mapping, named
// by that id, before the sent message returns.

#include <windows.h>

#include <cwchar>

namespace control_font {

struct Report {
    LONG known;              // 0 when the control has no font of its own (WM_GETFONT gives none)
    LONG height;             // the cell height (tmHeight) of the font, in pixels
    WCHAR face[LF_FACESIZE]; // the face the font maps to (GetTextFaceW)
    LONG textWidth;          // the widest of the control's text and its items (a combo box's)
    LONG room;               // the width its text is drawn in: an edit's formatting rectangle,
                             // a push button's label, or else the client area
};

inline UINT queryMessage() {
    return RegisterWindowMessageW(L"ZembraControlReaderFontQuery");
}

inline void mappingName(DWORD readerProcess, WCHAR (&name)[64]) {
    std::swprintf(name, 64, L"Local\\ZembraControlReaderFont-%lu",
                  static_cast<unsigned long>(readerProcess));
}

} // namespace control_font
