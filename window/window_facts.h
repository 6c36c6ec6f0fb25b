#pragma once

#include "window/rect.h"

#include <string>

namespace zembra::window {

// The main window's own properties.
struct WindowFacts {
    std::string caption;
    Rect outer; // screen position and outer size, frame included
    std::string fontFamily;
    int fontPixelHeight;  // at the design resolution
    int designDpi;        // the logical resolution the layout is stored for
    int designZeroHeight; // the height of "0" in the window's font at that resolution
};

const WindowFacts& mainWindow();

} // namespace zembra::window
