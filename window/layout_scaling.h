#pragma once

#include "window/control_table.h"
#include "window/rect.h"
#include "window/window_facts.h"

#include <vector>

// How the stored layout adapts to a display of another logical resolution: the font is scaled to
// the resolution, and every place by how much the height of "0" in that font has changed.
namespace zembra::window {

// a * b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c);

// The window font's pixel height on a display of the given logical resolution.
int scaledFontPixels(const WindowFacts& window, int logicalDpi);

// A place scaled by numerator / denominator. Its edges are scaled, not its size, so controls that
// touch at the design size still touch.
Rect scaledRect(const Rect& place, int numerator, int denominator);

// A control's place for a font whose "0" is zeroHeight pixels high: scaled by zeroHeight to the
// design height of "0".
Rect scaledPlace(const Rect& place, int zeroHeight, const WindowFacts& window);

// The client area the window's own (top-level) controls need at that height of "0": the box from
// the origin to their farthest right and bottom scaled edges.
Extent clientExtent(const std::vector<Control>& controls, int zeroHeight,
                    const WindowFacts& window);

} // namespace zembra::window
