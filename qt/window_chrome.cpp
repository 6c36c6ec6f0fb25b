/*
 * Copies the stored facts of the main window onto its widget.
 */
#include "qt/window_chrome.h"

#include "qt/program_icon.h"
#include "qt/window_font.h"
#include "window/window_facts.h"

#include <QWidget>

namespace zembra::qt {

void dressMainWindow(QWidget& window) {
    const window::WindowFacts& facts = window::mainWindow();
    window.setWindowTitle(QString::fromStdString(facts.caption));
    window.setWindowIcon(programIcon());
    window.setFont(windowFont(facts, window.logicalDpiY()));

    // A changed copy of the palette has to be set back. Auto-fill paints with the Window role, so
    // that role takes the Button colour.
    QPalette buttonFace = window.palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    window.setPalette(buttonFace);
    window.setAutoFillBackground(true);
}

} // namespace zembra::qt
