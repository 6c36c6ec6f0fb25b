#include "qt/screen_pixels.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace zembra::qt {

void keepToScreenPixels() {
    // Each of these would bring back a scale factor of its own.
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_DEVICE_PIXEL_RATIO", "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        qunsetenv(name);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
#endif
}

} // namespace zembra::qt
