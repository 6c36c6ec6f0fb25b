/*
 * Queues Qt's messages while the application object is made, then replays them or, on a fatal one,
 * prints one line and ends the process. The constructor installs holdOrExit; opened restores the
 * earlier handler and empties the queue. Both are shared by the whole program, so only one
 * NoDisplayExit may live at a time.
 */
#include "qt/no_display_exit.h"

#include "window/start_up.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zembra::qt {

namespace {

struct HeldMessage {
    QtMsgType type;
    // A copy, since the context's pointer need not outlive the handler call.
    QByteArray category;
    QString text;
};

// Qt may report from any of its threads.
std::mutex heldLock;
QList<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::lock_guard<std::mutex> lock(heldLock);
    if (type != QtFatalMsg) {
        held.append({type, QByteArray(context.category), text});
        return;
    }
    // Qt's first complaint names the cause ("could not connect to display :5"); its fatal line
    // says only that no platform could be started.
    const QString reason = (held.isEmpty() ? text : held.first().text).simplified();
    std::fprintf(stderr, "%s: cannot open a display to show the window on (%s)\n",
                 window::programName, reason.toLocal8Bit().constData());
    std::fflush(stderr);
    // Returning would let Qt abort; _Exit runs no destructors or exit handlers.
    std::_Exit(window::startUpFailureStatus);
}

} // namespace

NoDisplayExit::NoDisplayExit() {
    previousHandler = qInstallMessageHandler(&holdOrExit);
}

NoDisplayExit::~NoDisplayExit() {
    opened();
}

void NoDisplayExit::opened() {
    // The destructor calls this again after a direct call.
    if (!holding_)
        return;
    holding_ = false;
    // Restored before the replay, or the messages would be queued again.
    qInstallMessageHandler(previousHandler);
    QList<HeldMessage> messages;
    {
        std::lock_guard<std::mutex> lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         message.category.isEmpty() ? nullptr
                                                                    : message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace zembra::qt
