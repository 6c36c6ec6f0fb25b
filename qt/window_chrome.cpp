#include "window_chrome.h"

#include "program_icon.h"
#include "window_facts.h"
#include "window_font.h"

#include <QWidget>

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

void placeMainWindow(QWidget& window) {
    const zembra::window::Rect& outer = zembra::window::mainWindow().outer;
    window.move(outer.left, outer.top);
    window.resize(outer.width, outer.height);
}

void giveOuterSize(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const zembra::window::Rect& outer = zembra::window::mainWindow().outer;
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(outer.width - frame.width(), outer.height - frame.height());
    window.move(outer.left, outer.top);
}
