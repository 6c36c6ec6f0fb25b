// The window on a library that faults, through the real binding: each fault inside a click's call
// is shown in the stop box, naming the entry point and the fault, and the window goes on; so is
// an attempt to end the process. A list written past its capacity is shown the same way and
// leaves Label3 as it was. A library that leaves the processor's floating-point settings or
// direction flag changed changes nothing for the window.

#include "device/library_binding.h"
#include "qt/maintest.h"
#include "tests/support/open_main_window.h"
#include "tests/support/stop_box.h"

#include <QMessageBox>
#include <QtTest>

#include <fenv.h>

#include <cstdlib>
#include <memory>

using zembra::qt::TForm1;

class LibraryFaultTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        zembra::testing::nameTheApplicationAsTheProgram();
        bound_ = zembra::device::LibraryBinding::bind(ZEMBRA_MISBEHAVING_PATH);
        QVERIFY2(bound_.binding, bound_.error.c_str());
        form_ = zembra::testing::openMainWindow(*bound_.binding);
        QVERIFY(form_);
    }
    // The window uses the binding by reference, so it is destroyed while the binding still exists.
    void cleanupTestCase() { form_.reset(); }

    void faultIsShownAndTheWindowGoesOn_data() {
        QTest::addColumn<QByteArray>("misbehaviour");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("textStart");
        QTest::addColumn<QString>("textEnd");
        QTest::newRow("bad read") << QByteArray("QGetPins=bad-read") << "Button8"
                                  << "QGetPins: invalid memory access at address 0x10."
                                  << "";
        QTest::newRow("division by zero") << QByteArray("QShiftByte=divide-by-zero") << "Button9"
                                          << "QShiftByte: integer division by zero."
                                          << "";
        QTest::newRow("illegal instruction")
            << QByteArray("QSetPins=illegal-instruction") << "Button7"
            << "QSetPins: illegal instruction at address 0x"
            << ".";
        QTest::newRow("abort") << QByteArray("QShiftByte=abort") << "Button9"
                               << "QShiftByte: the library called abort."
                               << "";
        QTest::newRow("C++ exception")
            << QByteArray("QShiftByte_OutIn=throw") << "Button10"
            << "QShiftByte_OutIn: the library threw an exception: the programmer is offline."
            << "";
        // Stopped, each end of the process: the text ends with the bracket, without a period.
        QTest::newRow("exit") << QByteArray("QCheckGoButton=exit:7") << "Button11"
                              << "QCheckGoButton: the library tried to end the process (exit 7)"
                              << ")";
        QTest::newRow("_exit") << QByteArray("QGetPins=_exit:7") << "Button8"
                               << "QGetPins: the library tried to end the process (_exit 7)"
                               << ")";
        QTest::newRow("quick_exit")
            << QByteArray("QCheckSupplyVoltage=quick_exit:7") << "Button12"
            << "QCheckSupplyVoltage: the library tried to end the process (quick_exit 7)"
            << ")";
        QTest::newRow("list overrun") << QByteArray("AGetProgList=overrun:7") << "Button13"
                                      << "AGetProgList: wrote 7 entries past the capacity of 6."
                                      << "";
    }

    void faultIsShownAndTheWindowGoesOn() {
        QFETCH(QByteArray, misbehaviour);
        QFETCH(QString, button);
        QFETCH(QString, textStart);
        QFETCH(QString, textEnd);

        qunsetenv("ZEMBRA_MISBEHAVE");
        QTest::mouseClick(form_->Button13, Qt::LeftButton);
        const QString list = QStringLiteral("6, F00000, F00001, F00002, F00003, F00004, F00005");
        QCOMPARE(form_->Label3->text(), list);
        qputenv("ZEMBRA_MISBEHAVE", misbehaviour);

        const auto [boxes, text] =
            zembra::testing::clickClosingBoxes(form_->findChild<QWidget*>(button));

        QCOMPARE(boxes, 1);
        QVERIFY2(text.startsWith(textStart) && text.endsWith(textEnd), qPrintable(text));
        QCOMPARE(form_->Label3->text(), list);
        // The window and the library both go on.
        QTest::mouseClick(form_->Button5, Qt::LeftButton);
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value: 002A"));
    }

    void processorStateChangedByTheLibraryChangesNothing_data() {
        QTest::addColumn<QByteArray>("misbehaviour");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("direction flag") << QByteArray("QGetPins=direction-flag") << "";
        QTest::newRow("direction flag, then a fault")
            << QByteArray("QGetPins=direction-flag:fault")
            << "QGetPins: invalid memory access at address 0x10.";
        QTest::newRow("x87 exceptions unmasked") << QByteArray("QGetPins=x87-unmasked") << "";
        QTest::newRow("SSE exceptions unmasked") << QByteArray("QGetPins=mxcsr-unmasked") << "";
        QTest::newRow("every exception trapping") << QByteArray("QGetPins=trap-all") << "";
    }

    // Had the library's state stayed, the next drawing would die of SIGFPE, or copy backwards.
    void processorStateChangedByTheLibraryChangesNothing() {
        QFETCH(QByteArray, misbehaviour);
        QFETCH(QString, boxText);

        qputenv("ZEMBRA_MISBEHAVE", misbehaviour);
        const auto [boxes, text] = zembra::testing::clickClosingBoxes(form_->Button8);
        qunsetenv("ZEMBRA_MISBEHAVE");
        QCOMPARE(boxes, boxText.isEmpty() ? 0 : 1);
        QCOMPARE(text, boxText);
        QCOMPARE(fegetexcept(), 0);

        QVERIFY(!form_->grab().isNull());
        QTest::mouseClick(form_->Button13, Qt::LeftButton);
        QCOMPARE(form_->Label3->text(),
                 QStringLiteral("6, F00000, F00001, F00002, F00003, F00004, F00005"));
        QTest::mouseClick(form_->Button5, Qt::LeftButton);
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value: 002A"));
    }

private:
    zembra::device::LibraryBinding::Result bound_;
    // Declared after bound_, so it is also destroyed before it if the cleanup does not run.
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(LibraryFaultTest)
#include "library_fault_test.moc"
