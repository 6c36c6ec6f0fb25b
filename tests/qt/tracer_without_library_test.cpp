// The window on the traced copy's tracer when there is no library to pass the calls on to, as
// when traced/ is moved away from the program: every click's call fails in the stop box, which
// says why, instead of answering 0 as a programmer that is not attached would.

#include "device/library_binding.h"
#include "qt/maintest.h"
#include "tests/support/open_main_window.h"
#include "tests/support/stop_box.h"
#include "tests/support/trace_lines.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using zembra::qt::TForm1;

class TracerWithoutLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        zembra::testing::nameTheApplicationAsTheProgram();
        QVERIFY(folder_.isValid());
        QVERIFY(QDir(folder_.path()).mkdir("traced"));
        const QString tracer = folder_.filePath("traced/libzembra.so");
        QVERIFY(QFile::copy(ZEMBRA_TRACER_PATH, tracer));
        // Read by the tracer as it is loaded: nothing set, as in a traced start in one step.
        for (const char* variable : {"ZEMBRA_TRACE_TARGET", "ZEMBRA_TRACE_FILE", "LD_LIBRARY_PATH"})
            qunsetenv(variable);
        bound_ = zembra::device::LibraryBinding::bind(tracer.toStdString());
        QVERIFY2(bound_.binding, bound_.error.c_str());
        form_ = zembra::testing::openMainWindow(*bound_.binding);
        QVERIFY(form_);
    }
    void cleanupTestCase() { form_.reset(); }

    void everyCallFailsSayingWhy_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("entryPoint");
        QTest::newRow("the first call") << "Button1"
                                        << "QOpenZembra";
        QTest::newRow("a readout") << "Button5"
                                   << "AGet";
        QTest::newRow("the list") << "Button13"
                                  << "AGetProgList";
    }

    void everyCallFailsSayingWhy() {
        QFETCH(QString, button);
        QFETCH(QString, entryPoint);
        const auto [boxes, text] =
            zembra::testing::clickClosingBoxes(form_->findChild<QWidget*>(button));
        QCOMPARE(boxes, 1);
        const QString reason =
            entryPoint +
            ": the library threw an exception: zembra tracer: ZEMBRA_TRACE_TARGET is not set, and "
            "there is no libzembra.so to pass the calls on to in " +
            QDir(folder_.path()).canonicalPath() + "; calls are not forwarded.";
        QCOMPARE(text, reason);
        // Not the readouts of a programmer that answers nothing.
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value:"));
        QCOMPARE(form_->Label3->text(), QStringLiteral(""));
    }

    void theTraceIsBesideTheTracer() {
        QFile trace(folder_.filePath("traced/zembra.trace"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        QCOMPARE(callsText(trace.readAll().toStdString()),
                 std::string("QOpenZembra -1 -> not forwarded\n"
                             "AGet -> not forwarded\n"
                             "AGetProgList 6 -> not forwarded\n"));
    }

private:
    QTemporaryDir folder_;
    zembra::device::LibraryBinding::Result bound_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(TracerWithoutLibraryTest)
#include "tracer_without_library_test.moc"
