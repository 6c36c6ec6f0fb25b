#pragma once

#include "form_layout.h"

#include <QFont>

// The window's font at the given logical resolution. Where the family the layout asks for is not
// installed, a metric-compatible narrow sans face stands in, so every caption fits its control.
QFont windowFont(const zembra::layout::WindowSpec& window, int logicalDpi);
