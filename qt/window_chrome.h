#pragma once

class QWidget;

namespace zembra::qt {

// The main window's caption, icon, font for its resolution and button-face background.
void dressMainWindow(QWidget& window);

} // namespace zembra::qt
