// An error raised inside a click handler, from the library call itself: a modal stop box with an
// OK button titled with the program's title shows the message with its period rule; while it is
// shown the window takes no input; afterwards every state is as before and clicks work again.

#include "tests/qt/call_printing.h"
#include "tests/support/main_window_test.h"
#include "qt/maintest.h"
#include "tests/support/stop_box.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using zembra::qt::FormButton;
using zembra::qt::FormComboBox;
using zembra::testing::Call;
using zembra::testing::RecordingProgrammer;
using zembra::testing::shownBox;

namespace {

// A library whose QOpenZembra and AGet fail while failing is set, after recording the call.
class FailingProgrammer : public RecordingProgrammer {
public:
    bool failing = false;
    bool standardError = true; // else something that is no std::exception is thrown
    std::string message;

    std::int32_t QOpenZembra(std::int32_t number) override {
        RecordingProgrammer::QOpenZembra(number);
        fail();
        return 0;
    }
    std::int32_t AGet(std::int32_t* target) override {
        const std::int32_t result = RecordingProgrammer::AGet(target);
        fail();
        return result;
    }

private:
    void fail() const {
        if (!failing)
            return;
        if (standardError)
            throw std::runtime_error(message);
        throw 42;
    }
};

// What the box looked like while it was shown, and what became of input to the window meanwhile.
struct BoxSeen {
    int boxes = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    int buttons = 0;
    bool modal = false;
    std::size_t callsWhileShown = 0;
};

} // namespace

class ErrorBoxTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

    std::unique_ptr<RecordingProgrammer> makeProgrammer() override {
        return std::make_unique<FailingProgrammer>();
    }
    // The failing library the window is opened on.
    FailingProgrammer* library() const { return static_cast<FailingProgrammer*>(programmer()); }

private slots:
    void initTestCase() { zembra::testing::nameTheApplicationAsTheProgram(); }

    void errorShowsAStopBox_data() {
        QTest::addColumn<bool>("standardError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, bool standard, const char* message,
                            const char* text) {
            QTest::newRow(name) << standard << QString::fromLatin1(message)
                                << QString::fromLatin1(text);
        };
        row("ends in a letter", true, "No programmer found", "No programmer found.");
        row("ends in a digit", true, "Error 5", "Error 5.");
        row("ends in a sign", true, "Not connected!", "Not connected!");
        row("empty", true, "", "");
        row("no std::exception", false, "", "");
    }

    void errorShowsAStopBox() {
        QFETCH(bool, standardError);
        QFETCH(QString, message);
        QFETCH(QString, text);
        library()->standardError = standardError;
        library()->message = message.toStdString();
        library()->failing = true;

        const BoxSeen seen = clickWhileFailing(form()->Button1);
        QCOMPARE(seen.boxes, 1);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.title, QCoreApplication::applicationName());
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.buttons, int(QMessageBox::Ok));
        QVERIFY(seen.modal);
        QCOMPARE(seen.callsWhileShown, std::size_t(1)); // only the failed QOpenZembra
        QVERIFY(!shownBox());
    }

    void windowIsAsBeforeAndGoesOn() {
        // States a person has set: a pin selection, an emptied mode field, a typed number and
        // both readouts filled.
        QTest::mouseClick(form()->ComboBox1->lineEdit(), Qt::LeftButton);
        QTest::keyClick(form()->ComboBox1, Qt::Key_Down);
        QTest::mouseClick(form()->ComboBox5->lineEdit(), Qt::LeftButton);
        QTest::keyClick(form()->ComboBox5, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form()->ComboBox5, Qt::Key_Backspace);
        auto* spinField = form()->SpinEdit1->findChild<QLineEdit*>();
        QTest::mouseClick(spinField, Qt::LeftButton);
        QTest::keyClick(form()->SpinEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form()->SpinEdit1, QStringLiteral("42"));
        programmer()->getResult = 1;
        programmer()->storeValue = true;
        programmer()->value = 7;
        QTest::mouseClick(form()->Button5, Qt::LeftButton);
        QTest::mouseClick(form()->Button13, Qt::LeftButton);
        const QStringList before = states();
        QCOMPARE(before.at(0), QStringLiteral("1 D - Low"));
        programmer()->calls.clear();

        // AGet fails after the library stored a new value: Label1 keeps its text.
        programmer()->value = 9;
        library()->message = "Read failed";
        library()->failing = true;
        QCOMPARE(clickWhileFailing(form()->Button5).boxes, 1);
        QCOMPARE(states(), before);
        QVERIFY(!QApplication::activeModalWidget());

        // Clicks through the window system reach the window again, and so do keys once it is
        // active. (The offscreen platform hands the activation to no window when the box closes;
        // a desktop gives it back to the window.)
        library()->failing = false;
        QWindow* window = form()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          form()->Button9->mapTo(form(), QPoint(10, 10)));
        form()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form()));
        QCOMPARE(QApplication::focusWidget(), form()->Button9);
        QTest::keyClick(window, Qt::Key_Return);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          form()->Button5->mapTo(form(), QPoint(10, 10)));
        QCOMPARE(
            programmer()->calls,
            (std::vector<Call>{
                {"AGet", {}}, {"QShiftByte", {42, 3}}, {"QShiftByte", {42, 3}}, {"AGet", {}}}));
        QVERIFY(form()->Label1->text() != before.at(7));
        QVERIFY(form()->Label1->text().endsWith(QLatin1Char('9')));
    }

private:
    // Clicks the button with the mouse. While the box that should follow is shown, tries a click
    // and keys on the window, notes what is seen and closes the box with a click on OK; any
    // further box is closed as well, so that the click always returns.
    BoxSeen clickWhileFailing(FormButton* button) {
        BoxSeen seen;
        const zembra::testing::BoxCloser closer([&](QMessageBox& box) {
            ++seen.boxes;
            if (seen.boxes == 1) {
                seen.icon = box.icon();
                seen.title = box.windowTitle();
                seen.text = box.text();
                seen.buttons = int(box.standardButtons());
                seen.modal = box.isModal() && QApplication::activeModalWidget() == &box;

                QWindow* window = form()->windowHandle();
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                                  form()->Button2->mapTo(form(), QPoint(10, 10)));
                QTest::keyClick(window, Qt::Key_Return);
                QTest::keyClick(window, Qt::Key_Space);
                seen.callsWhileShown = programmer()->calls.size();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return seen;
    }

    QStringList states() const {
        QStringList list;
        for (FormComboBox* combo : {form()->ComboBox1, form()->ComboBox2, form()->ComboBox3,
                                    form()->ComboBox4, form()->ComboBox5, form()->ComboBox6})
            list << QStringLiteral("%1 %2").arg(combo->currentIndex()).arg(combo->currentText());
        list << form()->SpinEdit1->text() << form()->Label1->text() << form()->Label3->text();
        return list;
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
