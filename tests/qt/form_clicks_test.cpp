// Every button clicked with a real mouse event makes exactly its one call, with the arguments the
// window gives at start, and leaves the labels as they were (the readouts aside).

#include "qt/maintest.h"
#include "tests/qt/call_printing.h"
#include "tests/support/fresh_window_calls.h"
#include "tests/support/main_window_test.h"

#include <QtTest>

using zembra::qt::FormButton;
using zembra::testing::Call;

class FormClicksTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

private slots:
    void buttonMakesItsOneCall_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Call>("expected");
        for (const auto& [button, call] : zembra::testing::freshWindowCalls)
            QTest::newRow(button) << QString::fromLatin1(button) << call;
    }

    void buttonMakesItsOneCall() {
        QFETCH(QString, button);
        QFETCH(Call, expected);
        auto* target = form()->findChild<FormButton*>(button);
        QVERIFY(target);

        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(programmer()->calls, std::vector<Call>{expected});
        // A second click must give the same call again, so the first one may not change the
        // arguments.
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(programmer()->calls, (std::vector<Call>{expected, expected}));
    }

    void fixedRequestsLeaveTheLabelsAlone() {
        // Button5 and Button13 are left out because they fill the readouts; the other eleven make
        // one call each.
        for (FormButton* button :
             {form()->Button1, form()->Button2, form()->Button3, form()->Button4, form()->Button6,
              form()->Button7, form()->Button8, form()->Button9, form()->Button10, form()->Button11,
              form()->Button12})
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(programmer()->calls.size(), std::size_t(11));
        QCOMPARE(form()->Label1->text(), QStringLiteral("Returned value:"));
        QCOMPARE(form()->Label3->text(), QString());
    }

    void closeBeforeOpenStillCallsClose() {
        QTest::mouseClick(form()->Button2, Qt::LeftButton);
        QCOMPARE(programmer()->calls, (std::vector<Call>{{"QCloseZembra", {}}}));
        form()->close();
        // Closing the window must add no call of its own, so the count stays at 1.
        QCOMPARE(programmer()->calls.size(), std::size_t(1));
    }
};

QTEST_MAIN(FormClicksTest)
#include "form_clicks_test.moc"
