#pragma once

class QWidget;

namespace zembra::qt {

class TForm1;

// Where the main window is shown and placed: the window facts give its outer place and size,
// frame included, and a window manager's frame is known only once the window is mapped.

// Shows the main window as the program does: names its class, ends the program should another
// client destroy it, shows it, gives it its outer size, and gives it that size again once a window
// manager's frame is known.
void showMainWindow(TForm1& window);

// The window's place and size as the window facts give them, taken as its client size while no
// frame is known yet. For the window's construction, before the controls are placed in it.
void placeMainWindow(QWidget& window);

} // namespace zembra::qt
