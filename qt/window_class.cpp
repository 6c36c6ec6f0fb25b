#include "qt/window_class.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
#include <xcb/xcb.h>
#endif

namespace zembra::qt {

void nameWindowClass(QWidget& window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
    // Other platforms (offscreen among them) may offer the interface without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    const QByteArray title = QCoreApplication::applicationName().toLocal8Bit();
    const QByteArray names = title + '\0' + title + '\0';
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, quint32(names.size()),
                        names.constData());
#else
    // Qt 5 offers no public way to its display connection; the class is Qt's own there.
    (void)window;
#endif
}

} // namespace zembra::qt
