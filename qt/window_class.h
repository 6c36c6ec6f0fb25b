#pragma once

class QWidget;

namespace zembra::qt {

// Gives the top-level window, before it is first shown, the program's title as both its
// instance and class name (WM_CLASS) on an X display, an empty one too. Qt names the class
// after the application itself, but leaves it out altogether when that name is empty.
void nameWindowClass(QWidget& window);

} // namespace zembra::qt
