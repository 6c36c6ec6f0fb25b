// The spin edit with real keys and clicks: which typed keys it refuses, stepping by keys and
// arrows with its repeat, and how leaving it, by Tab or by clicking a button, brings a number into
// range before a command reads it. Text that typing refuses is entered by pasting.

#include "qt/maintest.h"
#include "tests/qt/call_printing.h"
#include "tests/support/main_window_test.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QStyleOptionSpinBox>
#include <QtTest>

#include <algorithm>
#include <limits>

using zembra::qt::FormButton;
using zembra::qt::FormSpinEdit;
using zembra::testing::Call;

class SpinEditTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

    // Every window opens in the C locale; a test that sets another one has it undone.
    void opened() override {
        // Keys are sent to the spin edit, but the text is checked in the line edit inside it,
        // which is found by type as its child.
        spin_ = form()->SpinEdit1;
        field_ = spin_->findChild<QLineEdit*>();
    }
    // The default locale belongs to the whole process, so a German row would otherwise carry over
    // into the next window.
    void closing() override { QLocale::setDefault(QLocale::c()); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void typedKeys_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("text"); // starting from "12", the cursor at the end
        QTest::addColumn<int>("refused");
        const QLocale c = QLocale::c();
        const QLocale german(QLocale::German, QLocale::Germany);
        const auto typed = [](const char* characters) {
            QTestEventList keys;
            keys.addKeyClicks(QString::fromLatin1(characters));
            return keys;
        };
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTestEventList keys;
            keys.addKeyClick(k, modifiers);
            return keys;
        };
        QTest::newRow("digits") << c << typed("34") << "1234" << 0;
        QTest::newRow("signs") << c << typed("+-") << "12+-" << 0;
        QTest::newRow("decimal point") << c << typed(".") << "12." << 0;
        QTest::newRow("decimal comma") << german << typed(",") << "12," << 0;
        QTest::newRow("point where the separator is a comma") << german << typed(".") << "12" << 1;
        QTest::newRow("comma where the separator is a point") << c << typed(",") << "12" << 1;
        // Refusals are counted per character, so two letters give 2 and the text stays "12".
        QTest::newRow("letters") << c << typed("aZ") << "12" << 2;
        QTest::newRow("hexadecimal prefix") << c << typed("$x") << "12" << 2;
        QTest::newRow("blank") << c << typed(" ") << "12" << 1;
        QTest::newRow("other signs") << c << typed("*/=") << "12" << 3;
        // Return and Enter count as refused keys too, although they would add no visible
        // character.
        QTest::newRow("Return") << c << key(Qt::Key_Return) << "12" << 1;
        QTest::newRow("keypad Enter") << c << key(Qt::Key_Enter) << "12" << 1;
        QTest::newRow("Backspace") << c << key(Qt::Key_Backspace) << "1" << 0;
        // Home puts the cursor before "12", so the sign lands in front. Signs are accepted at
        // either end, because typing checks single characters and not the whole number.
        QTestEventList homeSign;
        homeSign.addKeyClick(Qt::Key_Home);
        homeSign.addKeyClick('-');
        QTest::newRow("Home, then a sign") << c << homeSign << "-12" << 0;
        QTestEventList replaceAll;
        replaceAll.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        replaceAll.addKeyClick('7');
        QTest::newRow("select all, then a digit") << c << replaceAll << "7" << 0;
    }

    void typedKeys() {
        QFETCH(QLocale, locale);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, text);
        QFETCH(int, refused);
        // The locale changes while the window is already open, so the accepted separator has to
        // follow the default locale of the moment.
        QLocale::setDefault(locale);
        QVERIFY(setText("12"));
        // The spy is created after the paste, so it counts only the keys of the row.
        QSignalSpy refusals(spin_, &FormSpinEdit::keyRefused);

        keys.simulate(spin_);
        QCOMPARE(field_->text(), text);
        QCOMPARE(refusals.count(), refused);
        // Typing alone must not start a command.
        QVERIFY(programmer()->calls.empty());
    }

    // Only "0" to "9" are digits here; a digit of another script, as an input method or another
    // keyboard layout sends it, is refused like any other character.
    void digitOfAnotherScriptRefused() {
        QVERIFY(setText("12"));
        QSignalSpy refusals(spin_, &FormSpinEdit::keyRefused);
        // U+0663 is the Arabic-Indic digit three. QChar::isDigit() is true for it, so a key filter
        // built on that function would let it through. The event is built by hand to carry this
        // text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0663)));
        QCoreApplication::sendEvent(spin_, &press);
        QCOMPARE(field_->text(), QStringLiteral("12"));
        QCOMPARE(refusals.count(), 1);
    }

    void steppingByKeys_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        // Key and modifiers are stored as plain ints to match the columns; steppingByKeys() casts
        // them back.
        const auto row = [](const char* name, const char* start, Qt::Key key, const char* text,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::newRow(name) << QString::fromLatin1(start) << int(key) << int(modifiers)
                                << QString::fromLatin1(text);
        };
        row("up", "7", Qt::Key_Up, "8");
        row("down", "7", Qt::Key_Down, "6");
        row("down at the minimum", "0", Qt::Key_Down, "0");
        row("up at the maximum", "255", Qt::Key_Up, "255");
        // The step comes before the clamp. Up from 300 gives 301 and then 255, and down gives 299
        // and then 255; clamping first would give 254 for down. In the same way -5 goes up to -4
        // and then to 0, not to 1.
        row("up from above the range", "300", Qt::Key_Up, "255");
        row("down from above the range", "300", Qt::Key_Down, "255");
        row("up from below the range", "-5", Qt::Key_Up, "0");
        // Adding 1 to the largest int, or taking 1 from the smallest, must not wrap round to the
        // other end: the results are 255 and 0.
        row("up from the largest number", "2147483647", Qt::Key_Up, "255");
        row("down from the smallest number", "-2147483648", Qt::Key_Down, "0");
        // $FF is read as 255, and the stepped value is written back in decimal.
        row("down from hexadecimal", "$FF", Qt::Key_Down, "254");
        row("up from leading blanks", "  +12", Qt::Key_Up, "13");
        // Text that is no number counts as 0, so up gives 1, while down gives -1 and is clamped to
        // 0.
        row("up from no number steps from 0", "abc", Qt::Key_Up, "1");
        row("down from no number", "abc", Qt::Key_Down, "0");
        // A stock QSpinBox steps by ten on Page Up, Page Down and Ctrl with an arrow key; these
        // rows pin the different behaviour here.
        row("Ctrl+Up still steps by one", "7", Qt::Key_Up, "8", Qt::ControlModifier);
        row("Page Up does not step", "7", Qt::Key_PageUp, "7");
        row("Page Down does not step", "7", Qt::Key_PageDown, "7");
    }

    void steppingByKeys() {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QVERIFY(setText(start.toLatin1()));
        QSignalSpy refusals(spin_, &FormSpinEdit::keyRefused);
        QTest::keyClick(spin_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field_->text(), text);
        // Page Up and Page Down do nothing, yet they are not reported as refused either.
        QCOMPARE(refusals.count(), 0);
    }

    void steppingByArrows_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        QTest::newRow("up from the start") << QString() << true << "1";
        QTest::newRow("down from the start") << QString() << false << "0";
        QTest::newRow("up at the maximum") << "255" << true << "255";
        QTest::newRow("down from above the range") << "999" << false << "255";
        QTest::newRow("up from no number") << "abc" << true << "1";
    }

    void steppingByArrows() {
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, text);
        // Rows without a start text skip the paste and step from what the window opens with.
        if (!start.isEmpty())
            QVERIFY(setText(start.toLatin1()));
        QTest::mouseClick(spin_, Qt::LeftButton, Qt::NoModifier, arrow(up).center());
        QCOMPARE(field_->text(), text);
    }

    // Holding an arrow steps at once, again after 400 ms and then every 100 ms. The repeat runs
    // on the spin edit's own timer: each tick is delivered here by hand, so the test follows the
    // timer's intervals rather than the machine's speed.
    void holdingAnArrowRepeats() {
        int steps = 0;
        connect(field_, &QLineEdit::textChanged, this, [&] { ++steps; });
        QTest::mousePress(spin_, Qt::LeftButton, Qt::NoModifier, arrow(true).center());
        QCOMPARE(steps, 1);
        QCOMPARE(repeatInterval(), 400);
        tick();
        QCOMPARE(steps, 2);
        for (int held = 3; held <= 5; ++held) {
            QCOMPARE(repeatInterval(), 100);
            tick();
            QCOMPARE(steps, held);
        }
        QTest::mouseRelease(spin_, Qt::LeftButton, Qt::NoModifier, arrow(true).center());
        QCOMPARE(repeatInterval(), 0); // no step after the release
        QCOMPARE(field_->text(), QString::number(steps));
    }

    void leavingBringsANumberIntoRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::newRow("above") << "300"
                               << "255";
        QTest::newRow("below") << "-5"
                               << "0";
        QTest::newRow("hexadecimal above") << "$1FF"
                                           << "255";
        // The eight hexadecimal digits are read as a signed 32-bit value, -1, so the text goes to
        // 0 and not to 255.
        QTest::newRow("minus one in hexadecimal") << "$FFFFFFFF"
                                                  << "0";
        // Only a number out of range is rewritten; 12 is in range, so its blanks and plus sign
        // survive.
        QTest::newRow("in range stays as written") << "  +12"
                                                   << "  +12";
        QTest::newRow("no number") << "abc"
                                   << "abc";
        // One more than the largest int no longer counts as a number, so it is left alone like
        // "abc" and not clamped to 255.
        QTest::newRow("too large to be a number") << "2147483648"
                                                  << "2147483648";
        QTest::newRow("decimal fraction") << "1.5"
                                          << "1.5";
    }

    void leavingBringsANumberIntoRange() {
        QFETCH(QString, text);
        QFETCH(QString, left);
        QVERIFY(setText(text.toLatin1()));
        QTest::keyClick(spin_, Qt::Key_Tab);
        // Shows that the focus really moved. Without this check, the rows whose text stays the
        // same would pass even if Tab did nothing.
        QCOMPARE(QApplication::focusWidget(), form()->Button9);
        QCOMPARE(field_->text(), left);
    }

    // A click on a button takes the focus first, so the command reads the number in range.
    void clickingAButtonClampsFirst_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed"); // typed by keys, else pasted
        QTest::addColumn<QString>("button");
        QTest::addColumn<Call>("call");
        QTest::newRow("-5 typed, QShiftByte")
            << "-5" << true << "Button9" << Call{"QShiftByte", {0, 1}};
        // Typing refuses "$", so hexadecimal text has to be pasted. $1FF is 511, which becomes 255
        // before the call, while $2A is in range and arrives as 42.
        QTest::newRow("$1FF pasted, QShiftByte_OutIn")
            << "$1FF" << false << "Button10" << Call{"QShiftByte_OutIn", {255, 1, 0}};
        QTest::newRow("$2A pasted, QShiftByte")
            << "$2A" << false << "Button9" << Call{"QShiftByte", {42, 1}};
    }

    void clickingAButtonClampsFirst() {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(QString, button);
        QFETCH(Call, call);
        if (typed) {
            QTest::mouseClick(field_, Qt::LeftButton);
            QTest::keyClick(spin_, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin_, text);
            // The number must still be out of range here, so that the clamp can only come from the
            // click below.
            QCOMPARE(field_->text(), text);
        } else {
            QVERIFY(setText(text.toLatin1()));
        }
        QTest::mouseClick(form()->findChild<FormButton*>(button), Qt::LeftButton);
        // Comparing the whole list also proves that the click made exactly one call.
        QCOMPARE(programmer()->calls, std::vector<Call>{call});
    }

    // A value set as assistive technology sets it, a floating-point number through the spin
    // edit's accessible value: the nearest whole number brought into range, however far out
    // of range it is; NaN leaves the field as it is.
    void valueSetFromOutside_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text"); // starting from "12"
        constexpr double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("in range") << 7.0 << "7";
        QTest::newRow("a half, rounded away from zero") << 254.5 << "255";
        QTest::newRow("below a half") << 3.49 << "3";
        QTest::newRow("above the maximum") << 300.0 << "255";
        QTest::newRow("2^31") << 2147483648.0 << "255";
        QTest::newRow("1e300") << 1e300 << "255";
        QTest::newRow("infinity") << infinity << "255";
        QTest::newRow("below the minimum") << -4.0 << "0";
        QTest::newRow("below -2^31") << -2147483649.0 << "0";
        QTest::newRow("minus infinity") << -infinity << "0";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "12";
    }

    void valueSetFromOutside() {
        QFETCH(double, number);
        QFETCH(QString, text);
        QVERIFY(setText("12"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(spin_);
        QVERIFY(accessible && accessible->valueInterface());
        accessible->valueInterface()->setCurrentValue(number);
        QCOMPARE(field_->text(), text);
        QTest::mouseClick(form()->Button9, Qt::LeftButton);
        QCOMPARE(programmer()->calls, (std::vector<Call>{{"QShiftByte", {text.toInt(), 1}}}));
    }

private:
    // The interval of the spin edit's one running timer, 0 when none runs.
    int repeatInterval() const {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(spin_);
        return timers.size() == 1 ? timers.first().interval : timers.isEmpty() ? 0 : -1;
    }

    // One tick of that timer, as the event loop would deliver it.
    void tick() {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(spin_);
        QCOMPARE(timers.size(), 1);
        QTimerEvent event(timers.first().timerId);
        QCoreApplication::sendEvent(spin_, &event);
    }

    // Gives the spin edit the focus by a click and replaces its text by pasting, as a user can
    // enter text that typing refuses.
    bool setText(const QByteArray& text) {
        QTest::mouseClick(field_, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        QTest::keyClick(spin_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(spin_, Qt::Key_V, Qt::ControlModifier);
        return spin_->hasFocus() && field_->text() == QString::fromLatin1(text);
    }

    // Asks the widget's own style for the arrow's rectangle, in the spin edit's coordinates, so
    // the clicks hit the arrow whatever style is in use.
    QRect arrow(bool up) const {
        QStyleOptionSpinBox option;
        option.initFrom(spin_);
        option.subControls = QStyle::SC_All;
        option.buttonSymbols = spin_->buttonSymbols();
        // Both directions are marked as enabled whatever the current value; the option serves only
        // to compute the rectangle.
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.frame = spin_->hasFrame();
        return spin_->style()->subControlRect(
            QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin_);
    }

    // Both point into the current form and are set again by opened().
    FormSpinEdit* spin_ = nullptr;
    QLineEdit* field_ = nullptr;
};

QTEST_MAIN(SpinEditTest)
#include "spin_edit_test.moc"
