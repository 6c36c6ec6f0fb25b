#include "window_font.h"

#include "layout_scaling.h"

#include <QStringList>

namespace {

// Near the original's widths; wider faces such as DejaVu Sans clip the longest captions.
const char* const substituteFamily = "Liberation Sans Narrow";

} // namespace

QFont windowFont(const zembra::layout::WindowSpec& window, int logicalDpi) {
    const QString family = QString::fromStdString(window.fontFamily);
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitution(family, QString::fromLatin1(substituteFamily));
    QFont font(family);
    font.setPixelSize(zembra::layout::scaledFontPixels(window, logicalDpi));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}
