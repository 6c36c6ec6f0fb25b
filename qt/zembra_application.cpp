/*
 * Starts Qt under the program's title and guards its event delivery. ToolkitArguments is the first
 * base, so the title and the argument array exist before QApplication receives them and outlive
 * it. The same title then becomes the application name.
 */
#include "qt/zembra_application.h"

#include "qt/error_box.h"
#include "window/error_guard.h"
#include "window/program_title.h"

#include <string>

#include <unistd.h>

namespace zembra::qt {

namespace {

// The program file's path, as the system started it; the name it was started by where that is
// not known.
std::string executablePath(int argc, char** argv) {
    std::string path(4096, '\0');
    // readlink cuts a long path silently and adds no null, so a result that fills all 4096 bytes
    // counts as unknown.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length > 0 && static_cast<std::size_t>(length) < path.size()) {
        path.resize(static_cast<std::size_t>(length));
        return path;
    }
    return argc > 0 && argv[0] ? std::string(argv[0]) : std::string();
}

} // namespace

ToolkitArguments::ToolkitArguments(int argc, char** argv)
    : title_(QByteArray::fromStdString(window::programTitle(executablePath(argc, argv)))),
      argc_(argc > 0 ? argc : 1) {
    // argv_ points into title_'s own buffer, so title_ must not change afterwards.
    argv_.push_back(title_.data());
    for (int i = 1; i < argc; ++i)
        argv_.push_back(argv[i]);
    argv_.push_back(nullptr);
}

ZembraApplication::ZembraApplication(int& argc, char** argv)
    : ToolkitArguments(argc, argv), QApplication(argc_, argv_.data()) {
    setApplicationName(QString::fromLocal8Bit(title_));
}

bool ZembraApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = true;
    // If the handler throws, handled stays true and Qt takes the event as dealt with.
    window::runGuarded([&] { handled = QApplication::notify(receiver, event); },
                       [this](const std::string& text) {
                           showErrorBox(activeWindow(), QString::fromStdString(text));
                       });
    return handled;
}

} // namespace zembra::qt
