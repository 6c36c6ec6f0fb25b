#pragma once

#include <windows.h>

namespace zembra::win32 {

// Registers the top-level window's class under that name, with the program's icons, the arrow
// cursor and the dialog face as background; one that is registered already is taken as it is.
// Throws std::runtime_error when Windows refuses it.
void registerFormClass(HINSTANCE instance, WNDPROC procedure, const wchar_t* className);

} // namespace zembra::win32
