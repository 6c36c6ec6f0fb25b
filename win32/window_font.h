#pragma once

#include <windows.h>

#include <string>

// The window's font: the table's face at its character height, scaled from the design resolution
// to the display's logical resolution; normal weight, no italic, underline or strike-out.
HFONT createWindowFont(int logicalDpi);

// The display's logical resolution, pixels per inch vertically.
int displayLogicalDpi();

// The height of "0" in the font, as the layout's design height counts it: the font's cell height.
int zeroHeight(HFONT font);

// The width of a text on one line in the font.
int textWidth(HFONT font, const std::wstring& text);
