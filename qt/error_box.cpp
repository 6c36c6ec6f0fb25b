/*
 * Builds the box on the stack and passes it to nameWindowClass() before exec() shows it and waits.
 */
#include "qt/error_box.h"

#include "qt/window_class.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace zembra::qt {

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    nameWindowClass(box);
    box.exec();
}

} // namespace zembra::qt
