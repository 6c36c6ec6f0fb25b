#pragma once

#include <QWidget>

#include <map>
#include <string>

namespace zembra::qt {

// The window's controls by their table names.
using ControlsByName = std::map<std::string, QWidget*>;

// Creates every control of the control table on the client area, in the table's order, each at
// its place scaled by the height of "0" in the area's font, and sizes the area to hold them.
ControlsByName buildControls(QWidget& clientArea);

} // namespace zembra::qt
