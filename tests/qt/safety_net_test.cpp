// The application object's last net: an exception that escapes an event handler outside the click
// handlers' own guard is shown in the same stop box, and the loop goes on.

#include "tests/support/stop_box.h"
#include "qt/zembra_application.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using zembra::qt::ZembraApplication;

namespace {

// Custom types begin at QEvent::User, so neither number collides with an event that Qt itself
// sends.
const QEvent::Type failingEvent = QEvent::Type(QEvent::User + 1);
const QEvent::Type plainEvent = QEvent::Type(QEvent::User + 2);

class FailingReceiver : public QObject {
public:
    int plainEvents = 0;

    // The exception leaves event() directly, with no click handler below it to catch it.
    bool event(QEvent* event) override {
        if (event->type() == failingEvent)
            throw std::runtime_error("Lost the programmer");
        if (event->type() == plainEvent) {
            ++plainEvents;
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

class SafetyNetTest : public QObject {
    Q_OBJECT

private slots:
    void escapedErrorIsShownAndTheLoopGoesOn() {
        zembra::testing::nameTheApplicationAsTheProgram();
        FailingReceiver receiver;
        int boxes = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        {
            // The callback copies what it needs, since the comparisons run after this block has
            // ended.
            const zembra::testing::BoxCloser closer([&](QMessageBox& box) {
                ++boxes;
                icon = box.icon();
                title = box.windowTitle();
                text = box.text();
            });
            // Both events are queued before the loop runs and are delivered in posting order, so
            // the plain one can be counted only after the failing one has thrown. Qt owns and
            // deletes posted events, hence the bare new.
            QCoreApplication::postEvent(&receiver, new QEvent(failingEvent));
            QCoreApplication::postEvent(&receiver, new QEvent(plainEvent));
            QTRY_COMPARE(receiver.plainEvents, 1);
        }

        QCOMPARE(boxes, 1);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, QCoreApplication::applicationName());
        // The thrown text has no full stop; the box must add one.
        QCOMPARE(text, QStringLiteral("Lost the programmer."));
    }
};

// QTEST_MAIN would create a plain QApplication, so main builds ZembraApplication itself.
int main(int argc, char** argv) {
    ZembraApplication application(argc, argv);
    SafetyNetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "safety_net_test.moc"
