#pragma once

#include <QApplication>

// The application object, named with the program's title (see programTitle), which its error
// boxes show. Handlers catch their own errors; this is only the last net for an exception that
// would otherwise escape into Qt's event loop.
class ZembraApplication : public QApplication {
    Q_OBJECT
public:
    ZembraApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
