// The window by keyboard alone, with keys sent to the window as the platform would: the whole Tab
// and Shift+Tab cycle, Enter clicking only a focused button, Space clicking a button.

#include "call_printing.h"
#include "maintest.h"
#include "open_main_window.h"

#include <QLineEdit>
#include <QtTest>

#include <cstdlib>

using zembra::testing::Call;
using zembra::testing::RecordingProgrammer;

// Lets a list of calls be a column of a test table.
Q_DECLARE_METATYPE(std::vector<Call>)

namespace {

// An entry's index is the number of Tabs that reach it from Button1, which has the focus at start;
// the counts in keyOnTheFocusedControl_data() rely on this. Button9 is at 13, for example, and -1
// steps back to Button13, the last of the twenty.
const QStringList tabOrder{"Button1",   "Button2",  "Button3",   "Button4",   "Button5",
                           "Button6",   "Button7",  "ComboBox1", "ComboBox2", "ComboBox3",
                           "ComboBox4", "Button8",  "SpinEdit1", "Button9",   "ComboBox5",
                           "ComboBox6", "Button10", "Button11",  "Button12",  "Button13"};

// Gives a name even with no focus, so a lost focus shows up as a failed comparison and not as a
// null pointer.
QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        programmer_ = std::make_unique<RecordingProgrammer>();
        form_ = zembra::testing::openMainWindow(*programmer_);
        QVERIFY(form_);
        // Keys go to the native window, and Qt passes them to the widget with the focus, so the
        // Tab handling is exercised too. The handle belongs to the form and is fetched again for
        // each test.
        window_ = form_->windowHandle();
    }
    void cleanup() { form_.reset(); }

    void tabRunsTheWholeOrderAndWraps() {
        QCOMPARE(focusName(), tabOrder.first());
        QStringList visited;
        // Twenty Tabs visit Button2 to Button13 and then return to Button1, so the expected list
        // is the order moved round by one.
        for (int i = 0; i < tabOrder.size(); ++i) {
            QTest::keyClick(window_, Qt::Key_Tab);
            visited << focusName();
        }
        QCOMPARE(visited, tabOrder.mid(1) << tabOrder.first());
        QVERIFY(programmer_->calls.empty());
    }

    void shiftTabRunsItBackwardsAndWraps() {
        QStringList visited;
        for (int i = 0; i < tabOrder.size(); ++i) {
            // Shift+Tab is sent here as Key_Backtab, and elsewhere in this class as Key_Tab with
            // Shift; both must step back.
            QTest::keyClick(window_, Qt::Key_Backtab, Qt::ShiftModifier);
            visited << focusName();
        }
        QStringList expected;
        for (int i = tabOrder.size() - 1; i >= 0; --i)
            expected << tabOrder[i];
        QCOMPARE(visited, expected);
    }

    // The cycle stays the same after a control was given the focus by a click.
    void tabContinuesFromAClickedControl() {
        // The click lands on the editing line inside the combo box, yet the focus must be reported
        // for the combo box itself, or the name would not match tabOrder.
        QTest::mouseClick(form_->ComboBox5->lineEdit(), Qt::LeftButton);
        QCOMPARE(focusName(), QStringLiteral("ComboBox5"));
        QTest::keyClick(window_, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("ComboBox6"));
        // The first step goes back to ComboBox5, the second to Button9.
        QTest::keyClick(window_, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(window_, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("Button9"));
    }

    void keyOnTheFocusedControl_data() {
        QTest::addColumn<int>("tabs"); // from the start; negative for Shift+Tab
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<std::vector<Call>>("calls");
        const std::vector<Call> none;
        QTest::newRow("Return at start")
            << 0 << int(Qt::Key_Return) << "Button1" << std::vector<Call>{{"QOpenZembra", {-1}}};
        QTest::newRow("keypad Enter at start")
            << 0 << int(Qt::Key_Enter) << "Button1" << std::vector<Call>{{"QOpenZembra", {-1}}};
        QTest::newRow("Return on Button8")
            << 11 << int(Qt::Key_Return) << "Button8" << std::vector<Call>{{"QGetPins", {}}};
        // 0 and 1 are the start values: the spin edit at 0 and ComboBox5 on its first row, which
        // is mode 1.
        QTest::newRow("Return on Button9 in a panel")
            << 13 << int(Qt::Key_Return) << "Button9" << std::vector<Call>{{"QShiftByte", {0, 1}}};
        QTest::newRow("Return on Button13, back from the start")
            << -1 << int(Qt::Key_Return) << "Button13" << std::vector<Call>{{"AGetProgList", {6}}};
        QTest::newRow("Return on a combo box") << 7 << int(Qt::Key_Return) << "ComboBox1" << none;
        QTest::newRow("keypad Enter on a combo box")
            << 15 << int(Qt::Key_Enter) << "ComboBox6" << none;
        QTest::newRow("Return on the spin edit")
            << 12 << int(Qt::Key_Return) << "SpinEdit1" << none;
        QTest::newRow("Space at start")
            << 0 << int(Qt::Key_Space) << "Button1" << std::vector<Call>{{"QOpenZembra", {-1}}};
        QTest::newRow("Space on Button12") << 18 << int(Qt::Key_Space) << "Button12"
                                           << std::vector<Call>{{"QCheckSupplyVoltage", {}}};
    }

    void keyOnTheFocusedControl() {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(std::vector<Call>, calls);
        // A negative count takes the same number of steps with Shift held: -1 is one step back.
        for (int i = 0; i < std::abs(tabs); ++i)
            QTest::keyClick(window_, Qt::Key_Tab, tabs < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(focusName(), focus);

        QTest::keyClick(window_, Qt::Key(key));
        QCOMPARE(programmer_->calls, calls);
        QCOMPARE(focusName(), focus);
    }

    // Combo boxes and the spin edit keep their state through Enter.
    void enterElsewhereChangesNothing() {
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(window_, Qt::Key_Tab);
        QTest::keyClick(window_, Qt::Key_Down); // ComboBox1 to its second item
        QCOMPARE(form_->ComboBox1->currentIndex(), 1);
        QTest::keyClick(window_, Qt::Key_Return);
        QCOMPARE(form_->ComboBox1->currentIndex(), 1);
        QCOMPARE(form_->ComboBox1->currentText(), QStringLiteral("D - Low"));
        // Return in an editable Qt combo box can add the typed text as a new item; three items
        // show that it did not.
        QCOMPARE(form_->ComboBox1->count(), 3);

        // From ComboBox1 at index 7, five Tabs reach SpinEdit1 at 12; Up then steps it from 0 to
        // 1.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(window_, Qt::Key_Tab);
        QTest::keyClick(window_, Qt::Key_Up);
        QTest::keyClick(window_, Qt::Key_Return);
        QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("1"));
        QVERIFY(programmer_->calls.empty());
    }

private:
    std::unique_ptr<RecordingProgrammer> programmer_;
    std::unique_ptr<TForm1> form_;
    QWindow* window_ = nullptr;
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
