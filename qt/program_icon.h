#pragma once

#include <QIcon>

namespace zembra::qt {

// The program's one icon, also that of its taskbar entry.
QIcon programIcon();

} // namespace zembra::qt
