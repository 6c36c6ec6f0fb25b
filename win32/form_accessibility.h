#pragma once

#include <windows.h>

#include <string>

namespace zembra::win32 {

// Gives a control the name a screen reader announces for it over Microsoft Active
// Accessibility: its client object is the system's own, with that name in place of the one the
// system would make up (a field's value, or the label before it). For a combo box its field,
// which has the focus while the box is used, is given the name too.
//
// Nothing is loaded until a screen reader first asks: the accessibility and COM libraries are
// loaded then, and COM is started on the window's thread, whose message loop serves the calls.
void setScreenReaderName(HWND control, const std::string& name);

} // namespace zembra::win32
