#pragma once

class QWidget;

// The main window's caption, icon, font for its resolution and button-face background.
void dressMainWindow(QWidget& window);

// The window's place and size as the window facts give them, taken as its client size while no
// frame is known yet.
void placeMainWindow(QWidget& window);

// Gives the window the outer size of the window facts, frame included, and their place, unless it
// is maximised, minimised or full screen. Meant for when the window is shown and its frame known.
void giveOuterSize(QWidget& window);
