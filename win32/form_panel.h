#pragma once

#include <windows.h>

namespace zembra::win32 {

// A panel only groups controls: it draws a lowered outer and a raised inner bevel, each 1 pixel
// wide, takes no focus, and hands its children's notifications on to its own parent, so the
// window sees the clicks of buttons inside it as of its own.
HWND createPanel(HWND parent, int id, const RECT& place);

} // namespace zembra::win32
