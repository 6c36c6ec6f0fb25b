#pragma once

#include "window/spin_range.h"

#include <windows.h>

#include <string>

namespace zembra::win32 {

// A spin edit: a native edit field with an up-down control at its right edge, together filling
// the place. The window layer's rules decide which typed keys are taken (others are refused with
// a beep), what a step writes and what leaving the field rewrites. The arrows step by exactly 1:
// the up-down control's own stepping and repeat are overruled, and holding an arrow repeats on a
// timer of the spin edit's own, at the layer's delay and interval.
//
// The edit field is the control (it takes the focus and holds the text); the up-down control
// carries the same id.
HWND createSpinEdit(HWND parent, int id, const RECT& place, const std::string& startText,
                    const window::SpinRange& range, HFONT font);

// The timer of a held arrow's repeat, set on the up-down control.
inline constexpr UINT_PTR spinRepeatTimerId = 1001;

// Whether a notification is the up-down control's own step, which the parent must refuse by
// returning TRUE.
bool isUpDownStep(const NMHDR& notification);

} // namespace zembra::win32
