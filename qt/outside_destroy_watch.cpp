#include "qt/outside_destroy_watch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace zembra::qt {

namespace {

class OutsideDestroyWatch : public QAbstractNativeEventFilter {
public:
    explicit OutsideDestroyWatch(xcb_window_t window) : window_(window) {}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#else
    bool nativeEventFilter(const QByteArray& type, void* message, long*) override {
#endif
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window_)
            QCoreApplication::exit(0); // no effect once the loop is over and Qt destroys it
        return false;
    }

private:
    xcb_window_t window_;
};

} // namespace

void endWhenDestroyedFromOutside(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* watch = new OutsideDestroyWatch(xcb_window_t(window.winId()));
    QCoreApplication::instance()->installNativeEventFilter(watch);
    // Removed and freed with the window.
    QObject::connect(&window, &QObject::destroyed, QCoreApplication::instance(), [watch] {
        QCoreApplication::instance()->removeNativeEventFilter(watch);
        delete watch;
    });
}

} // namespace zembra::qt
