#pragma once

class QWidget;

// The main window's caption, icon, font for its resolution and button-face background.
void dressMainWindow(QWidget& window);
