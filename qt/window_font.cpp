/*
 * Builds the window's font, sized in pixels, and measures a font's line height from its hhea
 * table, falling back on Qt's metrics.
 */
#include "qt/window_font.h"

#include "window/layout_scaling.h"

#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

namespace zembra::qt {

namespace {

// Near MS Sans Serif's widths; wider faces such as DejaVu Sans clip the longest captions.
const char* const substituteFamily = "Liberation Sans Narrow";

} // namespace

QFont windowFont(const window::WindowFacts& window, int logicalDpi) {
    const QString family = QString::fromStdString(window.fontFamily);
    // Substitutions hold for the whole process, so one that already exists for the family is kept
    // and repeated calls add nothing.
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitution(family, QString::fromLatin1(substituteFamily));
    QFont font(family);
    font.setPixelSize(window::scaledFontPixels(window, logicalDpi));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

int lineHeight(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray header = raw.fontTable("hhea");
    // The descender ends at byte 8, so a shorter table can't be read; a zero em size would divide
    // by zero.
    if (header.size() < 8 || raw.unitsPerEm() <= 0)
        return QFontMetrics(font).height();
    // Font tables are big-endian: the bytes FF 38 give 0xFF38, which is -200 as a signed word.
    const auto signedWord = [&header](int at) {
        return qint16(quint16(quint8(header[at]) << 8 | quint8(header[at + 1])));
    };
    const int ascender = signedWord(4);
    const int descender = signedWord(6); // negative below the baseline
    // With 16 pixels, ascender 1854, descender -434 and 2048 units per em, 16 * 2288 / 2048 =
    // 17.875 gives 18.
    return qRound(raw.pixelSize() * (ascender - descender) / raw.unitsPerEm());
}

} // namespace zembra::qt
