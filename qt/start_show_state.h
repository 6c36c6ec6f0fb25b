#pragma once

class QWidget;

// Shows the main window as the program was started: maximised or minimised where the starting
// program asked for it (a shortcut's "Run" setting on Windows), normally otherwise.
void showAsStarted(QWidget& window);
