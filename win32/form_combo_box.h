#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zembra::win32 {

// A native drop-down combo box with an editable field, unsorted, its first item selected. Typing
// into the field completes it by the window layer's rule; any other change of the text
// (Backspace, Delete, cut, paste, undo) leaves no item selected. The selection that the
// commands read is the list's, which the completion keeps in step with the field.
HWND createComboBox(HWND parent, int id, const RECT& place, const std::vector<std::string>& items,
                    HFONT font);

// The selection index: 0-based, -1 when no item is selected.
std::int32_t comboSelectionIndex(HWND comboBox);

} // namespace zembra::win32
