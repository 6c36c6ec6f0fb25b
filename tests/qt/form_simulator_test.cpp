// The window bound to the real simulator library, as the program binds it: the readouts show
// what the simulated programmer answers, and its trace shows every call the clicks made.
// The environment (seven attached programmers, a trace file) is set by the test's registration.

#include "device/library_binding.h"
#include "qt/maintest.h"
#include "tests/support/open_main_window.h"

#include <QFile>
#include <QtTest>

using zembra::qt::FormButton;
using zembra::qt::TForm1;

class FormSimulatorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QFile::remove(tracePath());
        bound_ = zembra::device::LibraryBinding::bind(ZEMBRA_SIMULATOR_PATH);
        QVERIFY2(bound_.binding, bound_.error.c_str());
        form_ = zembra::testing::openMainWindow(*bound_.binding);
        QVERIFY(form_);
    }
    void cleanupTestCase() { form_.reset(); }

    void readoutsShowTheSimulatorsAnswers() {
        click(form_->Button5); // nothing pending yet
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value: "));

        click(form_->Button1);  // open
        click(form_->Button12); // supply, 5000 mV
        click(form_->Button5);
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value: 1388"));

        click(form_->Button8); // pins at start: 85
        click(form_->Button5);
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value: 0055"));
        click(form_->Button5); // the reply was taken: a zero result clears the value shown
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value: "));

        click(form_->Button13);
        QCOMPARE(form_->Label3->text(),
                 QStringLiteral("7, 000001, ABCDEF, 0000FF, FFFFFFFF, 123456, 1000000"));
        // The label grows to the right to show the whole list on one line.
        QCOMPARE(form_->Label3->x(), 160);
        QVERIFY(form_->Label3->width() >=
                form_->Label3->fontMetrics().horizontalAdvance(form_->Label3->text()));

        click(form_->Button13); // a second press replaces the text
        QCOMPARE(form_->Label3->text(),
                 QStringLiteral("7, 000001, ABCDEF, 0000FF, FFFFFFFF, 123456, 1000000"));

        form_->close();
        QCOMPARE(trace(),
                 QStringList({"AGet", "QOpenZembra -1", "QCheckSupplyVoltage", "AGet", "QGetPins",
                              "AGet", "AGet", "AGetProgList 6", "AGetProgList 6"}));
    }

private:
    static QString tracePath() { return qEnvironmentVariable("ZEMBRA_SIM_TRACE"); }

    static QStringList trace() {
        QFile file(tracePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void click(FormButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    zembra::device::LibraryBinding::Result bound_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormSimulatorTest)
#include "form_simulator_test.moc"
