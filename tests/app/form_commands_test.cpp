// The pin and shift requests take their arguments from the controls as a person leaves them:
// selections made with the keyboard or the mouse, an emptied field, a number typed out of range,
// text pasted into the spin edit.

#include "call_printing.h"
#include "maintest.h"
#include "open_main_window.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using zembra::testing::Call;
using zembra::testing::RecordingProgrammer;

// The tests compare the whole recorded list, so an extra or missing call fails as well as a wrong
// argument.
class FormCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        programmer_ = std::make_unique<RecordingProgrammer>();
        form_ = zembra::testing::openMainWindow(*programmer_);
        QVERIFY(form_);
    }
    void cleanup() { form_.reset(); }

    // A pin field is the selected row plus one, two bits wide, with D in the lowest bits and C
    // above it. Low D is 2, high C is 3 and the other two stay at 1: 01 01 11 10 in binary is
    // 0x5E. All low gives 0xAA, all high 0xFF.
    void pinWordFollowsTheSelections() {
        // D "Low" by keyboard, C "High" by picking from the list with the mouse.
        form_->ComboBox1->setFocus();
        QTest::keyClick(form_->ComboBox1, Qt::Key_Down);
        pickWithMouse(form_->ComboBox2, 2);
        QCOMPARE(form_->ComboBox2->currentText(), QStringLiteral("C - High"));
        QVERIFY(programmer_->calls.empty()); // changing a selection calls nothing

        click(form_->Button7);
        // All four "Low", then all four "High".
        for (FormComboBox* combo :
             {form_->ComboBox1, form_->ComboBox2, form_->ComboBox3, form_->ComboBox4})
            pickWithMouse(combo, 1);
        click(form_->Button7);
        for (FormComboBox* combo :
             {form_->ComboBox1, form_->ComboBox2, form_->ComboBox3, form_->ComboBox4})
            pickWithMouse(combo, 2);
        click(form_->Button7);
        QCOMPARE(
            programmer_->calls,
            (std::vector<Call>{{"QSetPins", {0x5E}}, {"QSetPins", {0xAA}}, {"QSetPins", {0xFF}}}));
    }

    // Without a selection the index is -1, so the D field becomes 0 while the other three keep 1:
    // 01 01 01 00 in binary is 0x54, or 84.
    void emptiedPinFieldGivesFieldZero() {
        QLineEdit* field = form_->ComboBox1->lineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form_->ComboBox1, Qt::Key_Backspace);
        QCOMPARE(form_->ComboBox1->currentText(), QString());
        QCOMPARE(form_->ComboBox1->currentIndex(), -1);
        click(form_->Button7);
        QCOMPARE(programmer_->calls, (std::vector<Call>{{"QSetPins", {84}}}));
    }

    // Row 1 of ComboBox5 is sent as mode 3, and row 3 of ComboBox6 is passed on as it is.
    // QShiftByte gets the data and the mode; QShiftByte_OutIn gets the input as a third argument.
    void shiftArgumentsFollowModeAndInput() {
        pickWithMouse(form_->ComboBox5, 1);
        pickWithMouse(form_->ComboBox6, 3);
        typeIntoSpinEdit("255");
        click(form_->Button9);
        click(form_->Button10);
        QCOMPARE(programmer_->calls,
                 (std::vector<Call>{{"QShiftByte", {255, 3}}, {"QShiftByte_OutIn", {255, 3, 3}}}));
    }

    void outOfRangeNumberIsClampedBeforeTheClick() {
        typeIntoSpinEdit("300");
        // The field still reads 300 until this click. Sending 255 shows a clamp to the limit;
        // keeping only the low byte would give 300 - 256 = 44.
        click(form_->Button9);
        QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("255"));
        QCOMPARE(programmer_->calls, (std::vector<Call>{{"QShiftByte", {255, 1}}}));
    }

    void pastedTextThatIsNoNumberReadsZero() {
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        QLineEdit* field = form_->SpinEdit1->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("abc"));
        // The text must survive the click even though the request reads it as 0. The other two
        // arguments are the start values, mode 1 and input 0.
        click(form_->Button10);
        QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("abc"));
        QCOMPARE(programmer_->calls, (std::vector<Call>{{"QShiftByte_OutIn", {0, 1, 0}}}));
    }

    void readoutsShowWhatTheLibraryAnswers() {
        programmer_->getResult = 1;
        programmer_->storeValue = true;
        // -1 is shown as its 32-bit pattern, FFFFFFFF. With getResult at 0 the label drops the
        // number, although the value is still set.
        programmer_->value = -1;
        click(form_->Button5);
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value: FFFFFFFF"));
        programmer_->getResult = 0;
        click(form_->Button5);
        QCOMPARE(form_->Label1->text(), QStringLiteral("Returned value: "));

        // A library that reports more programmers than the list holds, then one that stores
        // nothing at all.
        programmer_->storeCount = true;
        // The label shows the reported count, 7, but lists six entries, the size the window asks
        // for.
        programmer_->count = 7;
        programmer_->entries = {1, 2, 3, 4, 5, 6, 7};
        click(form_->Button13);
        QCOMPARE(form_->Label3->text(),
                 QStringLiteral("7, 000001, 000002, 000003, 000004, 000005, 000006"));
        // With no count stored the label must show 0, not the 7 from the click before.
        programmer_->storeCount = false;
        programmer_->entries.clear();
        click(form_->Button13);
        QCOMPARE(form_->Label3->text(), QStringLiteral("0"));
    }

private:
    void click(FormButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The list may open and close with a delay, so both changes are waited for. visualRect() is in
    // viewport coordinates, which is why the viewport gets the click and not the view itself.
    void pickWithMouse(FormComboBox* combo, int row) {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QRect item = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo->currentIndex(), row);
    }

    // Ctrl+A selects the old text so that the typing replaces it. The last check needs the field
    // to take the text unchanged, even 300, before any clamp.
    void typeIntoSpinEdit(const QString& text) {
        QLineEdit* field = form_->SpinEdit1->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form_->SpinEdit1, text);
        QCOMPARE(form_->SpinEdit1->text(), text);
    }

    std::unique_ptr<RecordingProgrammer> programmer_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormCommandsTest)
#include "form_commands_test.moc"
