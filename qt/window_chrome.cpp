#include "qt/window_chrome.h"

#include "qt/program_icon.h"
#include "window/window_facts.h"
#include "qt/window_font.h"

#include <QWidget>

namespace zembra::qt {

void dressMainWindow(QWidget& window) {
    const zembra::window::WindowFacts& facts = zembra::window::mainWindow();
    window.setWindowTitle(QString::fromStdString(facts.caption));
    window.setWindowIcon(programIcon());
    window.setFont(windowFont(facts, window.logicalDpiY()));

    QPalette buttonFace = window.palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    window.setPalette(buttonFace);
    window.setAutoFillBackground(true);
}

} // namespace zembra::qt
