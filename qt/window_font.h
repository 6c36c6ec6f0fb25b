#pragma once

#include "window/window_facts.h"

#include <QFont>

namespace zembra::qt {

// The window's font at the given logical resolution. Where the family the layout asks for is not
// installed, a metric-compatible narrow sans face stands in, so every caption fits its control.
QFont windowFont(const window::WindowFacts& window, int logicalDpi);

// The font's line height, ascent plus descent: what the layout scales by as the height of "0".
// Taken from the font's own metrics table where it has one, since Qt 5 and Qt 6 round the hinted
// metrics differently.
int lineHeight(const QFont& font);

} // namespace zembra::qt
