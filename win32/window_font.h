#pragma once

#include <windows.h>

#include <string>

namespace zembra::win32 {

// The window's font: the table's face at its character height, scaled from the design resolution
// to the display's logical resolution; normal weight, no italic, underline or strike-out.
//
// A system without that face gives another in its place, often a wider one. Then every caption
// and item is measured against its control's width (placed for the font given), and where one
// would be cut off a narrow face of the same cell height is taken instead, or failing that the
// face given, condensed until everything fits. The cell height, which the layout scales by,
// stays that of the face given.
HFONT createWindowFont(int logicalDpi);

// The display's logical resolution, pixels per inch vertically.
int displayLogicalDpi();

// The height of "0" in the font, as the layout's design height counts it: the font's cell height.
int zeroHeight(HFONT font);

// The width of a text on one line in the font.
int textWidth(HFONT font, const std::wstring& text);

} // namespace zembra::win32
