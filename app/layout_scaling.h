#pragma once

#include "form_layout.h"

// How the stored layout adapts to a display of another logical resolution.
namespace zembra::layout {

// a * b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c);

// The window font's pixel height on a display of the given resolution.
int scaledFontPixels(const WindowSpec& window, int logicalDpi);

// A control's place scaled by numerator / denominator. Its edges are scaled, not its size, so
// controls that touch at the design size still touch.
Rect scaledRect(const Rect& place, int numerator, int denominator);

} // namespace zembra::layout
