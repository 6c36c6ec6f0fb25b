// The window on a library that runs the event loop inside its own call, as a vendor's library
// does while it waits for its hardware, through the real binding: clicks, Space and Enter on a
// button and a close request that arrive meanwhile make no call; the close is acted on once the
// call returns, and otherwise the window goes on.

#include "device/library_binding.h"
#include "qt/maintest.h"
#include "tests/support/call_watch.h"
#include "tests/support/open_main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using zembra::qt::TForm1;
using zembra::testing::CallWatch;

using Calls = std::vector<std::string>;

class ReentryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A closed window must not end the test's own event loops.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        bound_ = zembra::device::LibraryBinding::bind(ZEMBRA_MISBEHAVING_PATH);
        QVERIFY2(bound_.binding, bound_.error.c_str());
    }
    void cleanup() { qunsetenv("ZEMBRA_MISBEHAVE"); }

    void inputDuringACallMakesNoCall_data() {
        QTest::addColumn<QByteArray>("misbehaviour");
        QTest::addColumn<bool>("closeRequested");
        QTest::newRow("pumping") << QByteArray("QOpenZembra=pump-messages:400") << false;
        QTest::newRow("pumping, closed meanwhile")
            << QByteArray("QOpenZembra=pump-messages:400") << true;
        QTest::newRow("own message box, closed meanwhile")
            << QByteArray("QOpenZembra=message-box") << true;
    }

    void inputDuringACallMakesNoCall() {
        QFETCH(QByteArray, misbehaviour);
        QFETCH(bool, closeRequested);
        CallWatch watch(*bound_.binding);
        const std::unique_ptr<TForm1> form = zembra::testing::openMainWindow(watch);
        QVERIFY(form);
        qputenv("ZEMBRA_MISBEHAVE", misbehaviour);

        // Delivered by the library's own pass of the event loop, from inside QOpenZembra.
        Calls begunWhenDelivered;
        QTimer::singleShot(20, form.get(), [&] {
            begunWhenDelivered = watch.begun;
            QTest::mouseClick(form->Button8, Qt::LeftButton);
            form->Button13->setFocus();
            QTest::keyClick(form->Button13, Qt::Key_Space);
            QTest::keyClick(form->Button13, Qt::Key_Return);
            if (closeRequested) {
                // As the window manager's close request reaches the window.
                QCloseEvent close;
                QCoreApplication::sendEvent(form->windowHandle(), &close);
                QVERIFY(form->isVisible());
            }
        });
        QTest::mouseClick(form->Button1, Qt::LeftButton);

        QCOMPARE(begunWhenDelivered, Calls{"QOpenZembra"});
        QCOMPARE(watch.begun, Calls{"QOpenZembra"});
        QCOMPARE(watch.deepest, 1);
        QCOMPARE(form->isVisible(), !closeRequested);
        if (closeRequested)
            return;
        // The window goes on: the next click calls.
        QTest::mouseClick(form->Button8, Qt::LeftButton);
        QCOMPARE(watch.begun, (Calls{"QOpenZembra", "QGetPins"}));
    }

private:
    zembra::device::LibraryBinding::Result bound_;
};

QTEST_MAIN(ReentryTest)
#include "reentry_test.moc"
