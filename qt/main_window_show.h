#pragma once

class TForm1;

// Shows the main window as the program does: as it was started (normal, maximised or minimised),
// given its outer size, and given it again once a window manager's frame is known.
void showMainWindow(TForm1& window);
