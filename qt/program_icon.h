#pragma once

#include <QIcon>

// The program's one icon, also that of its taskbar entry.
QIcon programIcon();
