#pragma once

#include <QApplication>
#include <QByteArray>

#include <vector>

namespace zembra::qt {

// What the toolkit is told of the program on start: the program's title as the name it was
// started by. Qt names the application, an untitled window (the error box when the title is
// empty) and the windows' class after that name; were it the file name, a program file named
// ".hidden" would show ".hidden" where its title is empty.
class ToolkitArguments {
protected:
    ToolkitArguments(int argc, char** argv);

    QByteArray title_;
    std::vector<char*> argv_; // the title, the further arguments, a null
    int argc_;
};

// The application object, named with the program's title (see programTitle), which its error
// boxes show. Handlers catch their own errors; this is only the last net for an exception that
// would otherwise escape into Qt's event loop. (No Q_OBJECT: its arguments must come first.)
class ZembraApplication : private ToolkitArguments, public QApplication {
public:
    ZembraApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zembra::qt
