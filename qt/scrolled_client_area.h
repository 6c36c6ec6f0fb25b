#pragma once

class QWidget;

namespace zembra::qt {

// Fills the window with a scroll area and gives back the client area it scrolls: the controls sit
// at fixed places on it, and the window scrolls it where it is smaller than they need.
QWidget* scrolledClientArea(QWidget& window);

} // namespace zembra::qt
