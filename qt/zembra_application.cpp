#include "zembra_application.h"

#include "error_box.h"
#include "error_guard.h"
#include "program_title.h"

ZembraApplication::ZembraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(
        QString::fromStdString(zembra::window::programTitle(applicationFilePath().toStdString())));
}

bool ZembraApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = true;
    zembra::window::runGuarded([&] { handled = QApplication::notify(receiver, event); },
                               [this](const std::string& text) {
                                   showErrorBox(activeWindow(), QString::fromStdString(text));
                               });
    return handled;
}
