#include "qt/form_label.h"

namespace zembra::qt {

FormLabel::FormLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
}

void FormLabel::setCaption(const QString& text) {
    setText(text);
    setAccessibleName(text); // a label is named by its caption, as it stands
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text);
    resize(width + 2 * margin() + 2 * frameWidth(), height());
}

} // namespace zembra::qt
