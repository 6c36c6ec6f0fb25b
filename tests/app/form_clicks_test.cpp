// Every button clicked with a real mouse event makes exactly its one call, with the arguments the
// window gives at start, and leaves the labels as they were (the readouts aside).

#include "call_printing.h"
#include "control_table.h"
#include "first_calls.h"
#include "maintest.h"
#include "open_main_window.h"

#include <QtTest>

using zembra::testing::Call;
using zembra::testing::RecordingProgrammer;

// Each test gets a new recording programmer and a new window from init(), so the call list starts
// empty and the controls start at their defaults.
class FormClicksTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        programmer_ = std::make_unique<RecordingProgrammer>();
        form_ = zembra::testing::openMainWindow(*programmer_);
        QVERIFY(form_);
    }
    // The window makes its calls on the programmer it was given, so it goes first; init() then
    // replaces programmer_ with no window left that uses it.
    void cleanup() { form_.reset(); }

    void buttonMakesItsOneCall_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Call>("expected");
        // The rows come from the window's own control table: an entry with an action gets a row,
        // and firstCall() supplies the call expected for its name.
        for (const zembra::window::Control& entry : zembra::window::controls())
            if (entry.action)
                QTest::newRow(entry.name.c_str())
                    << QString::fromStdString(entry.name) << zembra::testing::firstCall(entry.name);
    }

    void buttonMakesItsOneCall() {
        QFETCH(QString, button);
        QFETCH(Call, expected);
        auto* target = form_->findChild<FormButton*>(button);
        QVERIFY(target);

        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(programmer_->calls, std::vector<Call>{expected});
        // The second click shows that the first changed nothing the arguments depend on: the same
        // call is added again.
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(programmer_->calls, (std::vector<Call>{expected, expected}));
    }

    void fixedRequestsLeaveTheLabelsAlone() {
        // Button5 and Button13 are left out because they write the readouts in Label1 and Label3;
        // the others give eleven calls.
        for (FormButton* button : {form_->Button1, form_->Button2, form_->Button3, form_->Button4,
                                   form_->Button6, form_->Button7, form_->Button8, form_->Button9,
                                   form_->Button10, form_->Button11, form_->Button12})
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(programmer_->calls.size(), std::size_t(11));
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value:"));
        QCOMPARE(form_->Label3->text(), QString());
    }

    void closeBeforeOpenStillCallsClose() {
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(programmer_->calls, (std::vector<Call>{{"QCloseZembra", {}}}));
        // Closing the window adds no close call of its own, so the count stays at 1.
        form_->close();
        QCOMPARE(programmer_->calls.size(), std::size_t(1));
    }

private:
    std::unique_ptr<RecordingProgrammer> programmer_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormClicksTest)
#include "form_clicks_test.moc"
