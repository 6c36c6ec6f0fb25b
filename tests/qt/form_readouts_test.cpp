// The readouts of the window bound to the real simulator library, loaded afresh for each of the
// cases every window shares: the simulator takes its settings from the environment when it is
// loaded.

#include "device/library_binding.h"
#include "qt/maintest.h"
#include "tests/support/open_main_window.h"
#include "tests/support/readout_cases.h"

#include <QtTest>

using zembra::qt::FormButton;
using zembra::testing::ReadoutCase;

Q_DECLARE_METATYPE(const ReadoutCase*)

class FormReadoutsTest : public QObject {
    Q_OBJECT

private slots:
    void labelsShowWhatTheSimulatorAnswers_data() {
        QTest::addColumn<const ReadoutCase*>("readout");
        for (const ReadoutCase& readout : zembra::testing::readoutCases)
            QTest::newRow(readout.name) << &readout;
    }

    void labelsShowWhatTheSimulatorAnswers() {
        QFETCH(const ReadoutCase*, readout);
        for (const char* variable : zembra::testing::simulatorSettingVariables)
            qunsetenv(variable);
        for (const auto& [variable, value] : readout->settings)
            qputenv(variable.c_str(), QByteArray::fromStdString(value));
        bound_ = zembra::device::LibraryBinding::bind(ZEMBRA_SIMULATOR_PATH);
        QVERIFY2(bound_.binding, bound_.error.c_str());
        form_ = zembra::testing::openMainWindow(*bound_.binding);
        QVERIFY(form_);

        for (const char* button : readout->clicks) {
            auto* target = form_->findChild<FormButton*>(QLatin1String(button));
            QVERIFY2(target, button);
            QTest::mouseClick(target, Qt::LeftButton);
        }
        QCOMPARE(form_->Label1->text(), QString::fromLatin1(readout->label1));
        QCOMPARE(form_->Label3->text(), QString::fromLatin1(readout->label3));
    }

    // The library is let go of after each case, so that the next loads it afresh.
    void cleanup() {
        form_.reset();
        bound_ = {};
    }

private:
    zembra::device::LibraryBinding::Result bound_;
    std::unique_ptr<zembra::qt::TForm1> form_;
};

QTEST_MAIN(FormReadoutsTest)
#include "form_readouts_test.moc"
