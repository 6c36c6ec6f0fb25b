#pragma once

class QWidget;

namespace zembra::qt {

// Another client may destroy the main window outright (xdotool windowclose does so), where a
// window manager would ask it to close; the program would then run on with no window. Once the
// window is shown, its destruction from outside is taken as the close it stands for: the loop
// ends, and with it the program. Only on an X display.
void endWhenDestroyedFromOutside(QWidget& window);

} // namespace zembra::qt
