/*
 * Makes the window's whole surface a frameless scroll area around one new widget, which the caller
 * fills with controls.
 */
#include "qt/scrolled_client_area.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zembra::qt {

QWidget* scrolledClientArea(QWidget& window) {
    auto* scrollArea = new QScrollArea(&window);
    auto* frameLayout = new QVBoxLayout(&window);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(scrollArea);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    // The client keeps the size it is given; if the area resized it, a small window would squeeze
    // it instead of scrolling it.
    scrollArea->setWidgetResizable(false);
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("ClientArea"));
    scrollArea->setWidget(client);
    return client;
}

} // namespace zembra::qt
