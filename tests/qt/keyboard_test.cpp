// The window by keyboard alone, with keys sent to the window as the platform would: the whole Tab
// and Shift+Tab cycle, Enter clicking only a focused button, Space clicking a button.

#include "qt/maintest.h"
#include "tests/qt/call_printing.h"
#include "tests/support/fresh_window_calls.h"
#include "tests/support/main_window_test.h"
#include "window/control_table.h"
#include "window/focus_chain.h"

#include <QLineEdit>
#include <QtTest>

#include <cstdlib>

using zembra::testing::Call;

// Lets the expected calls be stored as a QTest data column and fetched again with QFETCH.
Q_DECLARE_METATYPE(std::vector<Call>)

namespace {

// The expected order is computed from the control table, so a change to the table changes what the
// Tab tests expect as well.
QStringList focusChain() {
    QStringList chain;
    for (const std::string& name : zembra::window::focusChain(zembra::window::controls()))
        chain << QString::fromStdString(name);
    return chain;
}

// Built before main creates the QApplication, so it can hold names only, no widgets.
const QStringList tabOrder = focusChain();

// How many Tabs from the start reach the control.
int tabsTo(const char* name) {
    // An unknown name gives -1, which keyOnTheFocusedControl takes as one Shift+Tab.
    return int(tabOrder.indexOf(QLatin1String(name)));
}

// The call a key that clicks the button makes on a window just opened.
std::vector<Call> clickOf(const char* button) {
    return {zembra::testing::freshWindowCall(button)};
}

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    // Nothing focused gives a readable placeholder instead of a null dereference, so a comparison
    // fails with a clear text.
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

} // namespace

// Keys go to the window and not to a chosen widget, so the focus decides who receives them. The
// tests count their Tabs from the first control in the order and expect no earlier calls.
class KeyboardTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

    void opened() override { window_ = form()->windowHandle(); }

private slots:
    void tabRunsTheWholeOrderAndWraps() {
        QCOMPARE(focusName(), tabOrder.first());
        QStringList visited;
        for (int i = 0; i < tabOrder.size(); ++i) {
            QTest::keyClick(window_, Qt::Key_Tab);
            visited << focusName();
        }
        // As many Tabs as controls: an order of A, B, C is visited as B, C, A, ending where it
        // began.
        QCOMPARE(visited, tabOrder.mid(1) << tabOrder.first());
        QVERIFY(programmer()->calls.empty());
    }

    void shiftTabRunsItBackwardsAndWraps() {
        QStringList visited;
        for (int i = 0; i < tabOrder.size(); ++i) {
            QTest::keyClick(window_, Qt::Key_Backtab, Qt::ShiftModifier);
            visited << focusName();
        }
        // Going back from A in an order of A, B, C visits C, B, A, which is the whole order
        // reversed.
        QStringList expected;
        for (int i = tabOrder.size() - 1; i >= 0; --i)
            expected << tabOrder[i];
        QCOMPARE(visited, expected);
    }

    // The cycle stays the same after a control was given the focus by a click.
    void tabContinuesFromAClickedControl() {
        QTest::mouseClick(form()->ComboBox5->lineEdit(), Qt::LeftButton);
        QCOMPARE(focusName(), QStringLiteral("ComboBox5"));
        QTest::keyClick(window_, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("ComboBox6"));
        // Two steps back from ComboBox6 pass ComboBox5 and reach Button9.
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
        // The focus given is expected both before and after the key, as no key under test may move
        // it.
        const auto row = [](const char* name, int tabs, Qt::Key key, const char* focus,
                            const std::vector<Call>& calls) {
            QTest::newRow(name) << tabs << int(key) << QString::fromLatin1(focus) << calls;
        };
        const auto on = [](const char* control) { return tabsTo(control); };
        row("Return at start", 0, Qt::Key_Return, "Button1", clickOf("Button1"));
        row("keypad Enter at start", 0, Qt::Key_Enter, "Button1", clickOf("Button1"));
        row("Return on Button8", on("Button8"), Qt::Key_Return, "Button8", clickOf("Button8"));
        row("Return on Button9 in a panel", on("Button9"), Qt::Key_Return, "Button9",
            clickOf("Button9"));
        // One step back from the first control wraps to the last, Button13.
        row("Return on Button13, back from the start", -1, Qt::Key_Return, "Button13",
            clickOf("Button13"));
        row("Return on a combo box", on("ComboBox1"), Qt::Key_Return, "ComboBox1", none);
        row("keypad Enter on a combo box", on("ComboBox6"), Qt::Key_Enter, "ComboBox6", none);
        row("Return on the spin edit", on("SpinEdit1"), Qt::Key_Return, "SpinEdit1", none);
        row("Space at start", 0, Qt::Key_Space, "Button1", clickOf("Button1"));
        row("Space on Button12", on("Button12"), Qt::Key_Space, "Button12", clickOf("Button12"));
    }

    void keyOnTheFocusedControl() {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(std::vector<Call>, calls);
        for (int i = 0; i < std::abs(tabs); ++i)
            QTest::keyClick(window_, Qt::Key_Tab, tabs < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        // Checked before the key is sent, so that a wrong Tab order is not mistaken for a wrong
        // reaction to the key.
        QCOMPARE(focusName(), focus);

        // Sends press and release, which covers both Enter, acting on the press, and Space, acting
        // on the release.
        QTest::keyClick(window_, Qt::Key(key));
        // The whole record is compared, so a second call, or one made by the Tabs on the way,
        // fails too.
        QCOMPARE(programmer()->calls, calls);
        QCOMPARE(focusName(), focus);
    }

    // Combo boxes and the spin edit keep their state through Enter.
    void enterElsewhereChangesNothing() {
        // Seven Tabs lead from the start to ComboBox1; the index check after Down fails if the
        // order changes.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(window_, Qt::Key_Tab);
        QTest::keyClick(window_, Qt::Key_Down); // ComboBox1 to its second item
        QCOMPARE(form()->ComboBox1->currentIndex(), 1);
        QTest::keyClick(window_, Qt::Key_Return);
        QCOMPARE(form()->ComboBox1->currentIndex(), 1);
        QCOMPARE(form()->ComboBox1->currentText(), QStringLiteral("D - Low"));
        // An editable Qt combo box can add its text as a new item on Return, so the count is
        // checked as well.
        QCOMPARE(form()->ComboBox1->count(), 3);

        // Five more Tabs lead from ComboBox1 to SpinEdit1.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(window_, Qt::Key_Tab);
        QTest::keyClick(window_, Qt::Key_Up);
        QTest::keyClick(window_, Qt::Key_Return);
        QCOMPARE(form()->SpinEdit1->text(), QStringLiteral("1"));
        QVERIFY(programmer()->calls.empty());
    }

private:
    // Belongs to the form. It is set in opened() because a widget has no window handle until its
    // native window exists.
    QWindow* window_ = nullptr;
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
