// The pin and shift requests take their arguments from the controls as a person leaves them:
// selections made with the keyboard or the mouse, an emptied field, a number typed out of range,
// text pasted into the spin edit.

#include "tests/qt/call_printing.h"
#include "tests/support/main_window_test.h"
#include "qt/maintest.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using zembra::qt::FormButton;
using zembra::qt::FormComboBox;
using zembra::testing::Call;

// Drives the window's buttons and compares the programmer calls they make, arguments included,
// with exact lists. A test first sets the controls through key and mouse events, then clicks a
// button, then reads the calls recorded in programmer(). Since the whole record is compared, it
// has to be empty when a test starts, and an extra or reordered call fails. The readout test runs
// the other way: it sets the library's answers and reads the labels.
class FormCommandsTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

private slots:
    // Each box fills a two-bit field with its index plus one, ComboBox1 in the lowest bits and
    // ComboBox4 in the highest. Indexes 1, 2, 0, 0 give 2 + 3*4 + 1*16 + 1*64 = 94, or 0x5E. Four
    // fields of 2 give 0xAA, four of 3 give 0xFF.
    void pinWordFollowsTheSelections() {
        // D "Low" by keyboard, C "High" by picking from the list with the mouse.
        form()->ComboBox1->setFocus();
        QTest::keyClick(form()->ComboBox1, Qt::Key_Down);
        pickWithMouse(form()->ComboBox2, 2);
        QCOMPARE(form()->ComboBox2->currentText(), QStringLiteral("C - High"));
        QVERIFY(programmer()->calls.empty()); // changing a selection calls nothing

        click(form()->Button7);
        // All four "Low", then all four "High".
        for (FormComboBox* combo :
             {form()->ComboBox1, form()->ComboBox2, form()->ComboBox3, form()->ComboBox4})
            pickWithMouse(combo, 1);
        click(form()->Button7);
        for (FormComboBox* combo :
             {form()->ComboBox1, form()->ComboBox2, form()->ComboBox3, form()->ComboBox4})
            pickWithMouse(combo, 2);
        click(form()->Button7);
        QCOMPARE(
            programmer()->calls,
            (std::vector<Call>{{"QSetPins", {0x5E}}, {"QSetPins", {0xAA}}, {"QSetPins", {0xFF}}}));
    }

    // With no item selected the index is -1, so this field becomes 0 while the three untouched
    // boxes add 4 + 16 + 64 = 84.
    void emptiedPinFieldGivesFieldZero() {
        QLineEdit* field = form()->ComboBox1->lineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form()->ComboBox1, Qt::Key_Backspace);
        QCOMPARE(form()->ComboBox1->currentText(), QString());
        QCOMPARE(form()->ComboBox1->currentIndex(), -1);
        click(form()->Button7);
        QCOMPARE(programmer()->calls, (std::vector<Call>{{"QSetPins", {84}}}));
    }

    // The second mode item sends 3, not its index 1. ComboBox6 does send its index, so row 3 is
    // the final argument of the second call.
    void shiftArgumentsFollowModeAndInput() {
        pickWithMouse(form()->ComboBox5, 1);
        pickWithMouse(form()->ComboBox6, 3);
        typeIntoSpinEdit("255");
        click(form()->Button9);
        click(form()->Button10);
        QCOMPARE(programmer()->calls,
                 (std::vector<Call>{{"QShiftByte", {255, 3}}, {"QShiftByte_OutIn", {255, 3, 3}}}));
    }

    // The typed 300 stays in the field until the button is clicked and is 255 by the time the call
    // is made. The mode is untouched, so its first item sends 1.
    void outOfRangeNumberIsClampedBeforeTheClick() {
        typeIntoSpinEdit("300");
        click(form()->Button9);
        QCOMPARE(form()->SpinEdit1->text(), QStringLiteral("255"));
        QCOMPARE(programmer()->calls, (std::vector<Call>{{"QShiftByte", {255, 1}}}));
    }

    void pastedTextThatIsNoNumberReadsZero() {
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        QLineEdit* field = form()->SpinEdit1->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form()->SpinEdit1->text(), QStringLiteral("abc"));
        click(form()->Button10);
        // The click reads the text as 0 but must not rewrite it, unlike a number out of range.
        QCOMPARE(form()->SpinEdit1->text(), QStringLiteral("abc"));
        QCOMPARE(programmer()->calls, (std::vector<Call>{{"QShiftByte_OutIn", {0, 1, 0}}}));
    }

    void readoutsShowWhatTheLibraryAnswers() {
        programmer()->getResult = 1;
        programmer()->storeValue = true;
        programmer()->value = -1;
        click(form()->Button5);
        QCOMPARE(form()->Label1->text(), QStringLiteral("Returned value: FFFFFFFF"));
        // The stored value is still -1 here, so it is the zero result alone that has to clear the
        // readout.
        programmer()->getResult = 0;
        click(form()->Button5);
        QCOMPARE(form()->Label1->text(), QStringLiteral("Returned value: "));

        // A library that reports more programmers than the list holds, then one that stores
        // nothing at all.
        programmer()->storeCount = true;
        programmer()->count = 7;
        programmer()->entries = {1, 2, 3, 4, 5, 6, 7};
        click(form()->Button13);
        // The count appears as reported, but just six of the seven entries follow it.
        QCOMPARE(form()->Label3->text(),
                 QStringLiteral("7, 000001, 000002, 000003, 000004, 000005, 000006"));
        programmer()->storeCount = false;
        programmer()->entries.clear();
        click(form()->Button13);
        QCOMPARE(form()->Label3->text(), QStringLiteral("0"));
    }

private:
    void click(FormButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Goes through the open list, not setCurrentIndex, so the pick takes the path a user's click
    // takes. The waits matter: the row's rectangle is needed from a list that is on screen, and a
    // popup still open would get in the way of the next click.
    void pickWithMouse(FormComboBox* combo, int row) {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QRect item = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo->currentIndex(), row);
    }

    void typeIntoSpinEdit(const QString& text) {
        QLineEdit* field = form()->SpinEdit1->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form()->SpinEdit1, text);
        // Typing alone does not clamp, so even 300 must read back unchanged here.
        QCOMPARE(form()->SpinEdit1->text(), text);
    }
};

QTEST_MAIN(FormCommandsTest)
#include "form_commands_test.moc"
