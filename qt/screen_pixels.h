#pragma once

namespace zembra::qt {

// The window's place and size are screen pixels at every resolution of the desktop; only the
// height of the font's "0" scales the font and the controls. Qt would scale everything once
// more by its device-pixel ratio (from the desktop's resolution, or its scale variables in the
// environment), so that is turned off before the application object is made.
void keepToScreenPixels();

} // namespace zembra::qt
