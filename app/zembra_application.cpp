/*
 * An application object that shows an exception escaping from event delivery in a message box,
 * after which the event loop goes on.
 */
#include "zembra_application.h"

#include "error_text.h"

#include <QMessageBox>

#include <exception>

ZembraApplication::ZembraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZembraApplication::notify(QObject* receiver, QEvent* event) {
    std::string message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    QMessageBox::critical(activeWindow(), applicationName(),
                          QString::fromStdString(zembra::errorBoxText(message)));
    // Reports the event as handled, although its handler did not finish.
    return true;
}
