#pragma once

#include "form_layout.h"

#include <QFont>

// The window's font at the given logical resolution. Where the family the layout asks for is not
// installed, a metric-compatible narrow sans face stands in, so every caption fits its control.
QFont windowFont(const zembra::layout::WindowSpec& window, int logicalDpi);

// The height of "0" in the font: its line height, ascent plus descent. Taken from the font's own
// metrics table where it has one, since Qt 5 and Qt 6 round the hinted metrics differently.
int zeroHeight(const QFont& font);
