// Thousands of random mouse and key events on every control of the window, combo popups
// included, delivered the way the platform delivers them (to the widget under the pointer, the
// mouse grabber, the open popup or the focus widget). After each event:
// - every call the library received came while a button handled a left release, Enter or Space,
//   one call at most for each, and no other event made one;
// - Enter or Space on the focused button, and a click well inside a button, made its call;
// - every call carries arguments in range that agree with what the controls show.
// Each run uses a fixed seed, so a failure names the event that caused it and repeats.

// Mouse events go through the window, as a real pointer's would, so that popups get them.
#define QTEST_QPA_MOUSE_HANDLING

#include "tests/qt/call_printing.h"
#include "window/control_table.h"
#include "tests/support/control_table_json.h"
#include "tests/support/main_window_test.h"
#include "qt/maintest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using zembra::qt::FormButton;
using zembra::qt::FormComboBox;
using zembra::testing::Call;

namespace {

constexpr int eventCount = 12000;

// An event that may click a button: a left release, or a key that activates it; and how many
// calls there were when it arrived, so a call is traced to the event it came during.
struct Activation {
    FormButton* button;
    bool byMouse;
    std::size_t callsBefore;
    bool used;
};

// A left press followed by a left release on the same button, both at least this far inside.
constexpr int wellInside = 3;

// Watches the buttons' own input, independently of what they do with it.
class ButtonInput : public QObject {
public:
    std::vector<Activation> activations;
    std::set<FormButton*> clickedWellInside;

    explicit ButtonInput(const std::vector<Call>& calls) : calls_(calls) {}

    void watch(FormButton* button) { button->installEventFilter(this); }

    void clear() {
        activations.clear();
        clickedWellInside.clear();
        pressedWellInside_ = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events still arrive while a button is being destroyed, when it is no FormButton any more.
        auto* button = qobject_cast<FormButton*>(watched);
        if (!button)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                pressedWellInside_ = isWellInside(button, mouse->pos()) ? button : nullptr;
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            activations.push_back({button, true, calls_.size(), false});
            if (pressedWellInside_ == button && isWellInside(button, mouse->pos()))
                clickedWellInside.insert(button);
            pressedWellInside_ = nullptr;
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if ((event->type() == QEvent::KeyPress && enter) ||
                (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Space))
                activations.push_back({button, false, calls_.size(), false});
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    static bool isWellInside(QWidget* widget, QPoint pos) {
        return widget->rect()
            .adjusted(wellInside, wellInside, -wellInside, -wellInside)
            .contains(pos);
    }

    const std::vector<Call>& calls_;
    FormButton* pressedWellInside_ = nullptr;
};

// Texts put on the clipboard before a paste, a few pieces at a time: numbers in the forms the
// spin edit reads, item texts and their beginnings, and junk.
QStringList clipboardPieces() {
    return QString::fromUtf8("0|7|255|256|-1|+12|2147483647|99999999999|$FF|0x1f|x7|$|1.5|abc| |  |"
                             "D - Lo|D - |l - h|Mode|Mode 3|P - HiZ|I|d|\t|-|+|\n|\xc3\xa4\xc3\xb6|"
                             "C - High|0000000000000001")
        .split(QLatin1Char('|'));
}

// The offscreen platform warns each time a popup is raised or grabs the keyboard; the rest of
// the messages go to the test log as usual.
QtMessageHandler testLogHandler = nullptr;

void dropPopupWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    testLogHandler(type, context, message);
}

QByteArray callsText(const std::vector<Call>& calls) {
    QByteArray text = "[";
    for (const Call& call : calls)
        text += QByteArray::fromStdString(zembra::testing::toString(call)) + ";";
    return text + "]";
}

const char printableCharacters[] = "0123456789abcdefxXABCDEF$+-., dDlLpPiIhHmMoO!#";

} // namespace

class RandomEventsTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

    void opened() override {
        buttons_.clear();
        for (const zembra::window::Control& entry : zembra::window::controls())
            if (entry.action)
                buttons_[form()->findChild<FormButton*>(QString::fromStdString(entry.name))] =
                    zembra::testing::firstClick(*entry.action).entryPoint;
        input_ = std::make_unique<ButtonInput>(programmer()->calls);
        for (const auto& entry : buttons_)
            input_->watch(entry.first);
        combos_ = {form()->ComboBox1, form()->ComboBox2, form()->ComboBox3,
                   form()->ComboBox4, form()->ComboBox5, form()->ComboBox6};
        controls_ = {form()->Button1,   form()->Button2,     form()->Button3,   form()->Button4,
                     form()->Button5,   form()->Button6,     form()->Button7,   form()->Button8,
                     form()->Button9,   form()->Button10,    form()->Button11,  form()->Button12,
                     form()->Button13,  form()->ComboBox1,   form()->ComboBox2, form()->ComboBox3,
                     form()->ComboBox4, form()->ComboBox5,   form()->ComboBox6, form()->SpinEdit1,
                     form()->Label1,    form()->Label2,      form()->Label3,    form()->Panel1,
                     form()->Panel2,    form()->clientArea()};

        // A modal box would stop the run: none is expected, so one is noted and closed.
        modalSeen_ = false;
        modalGuard_ = new QTimer(this);
        connect(modalGuard_, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modalSeen_ = true;
                modal->close();
            }
        });
        modalGuard_->start(20);
    }

    void closing() override {
        delete modalGuard_;
        modalGuard_ = nullptr;
        for (FormComboBox* combo : combos_)
            combo->hidePopup();
        input_.reset();
    }

private slots:
    void initTestCase() { testLogHandler = qInstallMessageHandler(dropPopupWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(testLogHandler); }

    void randomEventsMakeCallsOnlyThroughButtons_data() {
        QTest::addColumn<std::uint32_t>("seed");
        for (std::uint32_t seed : {20240611u, 7u, 99991u})
            QTest::newRow(QByteArray::number(seed).constData()) << seed;
    }

    void randomEventsMakeCallsOnlyThroughButtons() {
        QFETCH(std::uint32_t, seed);
        std::mt19937 random(seed);
        const auto below = [&random](int bound) { return int(random() % std::uint32_t(bound)); };

        std::map<std::string, int> callsByName;
        int mouseCalls = 0;
        int keyCalls = 0;
        int popupsOpened = 0;
        int popupPicks = 0;

        for (int step = 0; step < eventCount; ++step) {
            QWidget* popupBefore = QApplication::activePopupWidget();
            auto* focusedButton = qobject_cast<FormButton*>(QApplication::focusWidget());
            const std::size_t callsBefore = programmer()->calls.size();
            input_->clear();

            QString what;
            bool activatingKey = false;
            if (below(100) < 45)
                what = randomMouseEvent(below, popupBefore, popupPicks);
            else
                what = randomKeyEvent(below, activatingKey);
            QCoreApplication::processEvents();

            const QByteArray context =
                QByteArray("step ") + QByteArray::number(step) + ": " + what.toUtf8();
            QVERIFY2(!modalSeen_, context.constData());

            const std::vector<Call> added(programmer()->calls.begin() + std::ptrdiff_t(callsBefore),
                                          programmer()->calls.end());
            // Each call came while its button handled an activating event, one call at most
            // for each such event.
            for (std::size_t k = callsBefore; k < programmer()->calls.size(); ++k) {
                const Call& call = programmer()->calls[k];
                Activation* during = nullptr;
                for (Activation& activation : input_->activations)
                    if (activation.callsBefore <= k)
                        during = &activation;
                QVERIFY2(during && !during->used && buttons_.at(during->button) == call.name,
                         (context + " made the unexpected call " +
                          QByteArray::fromStdString(zembra::testing::toString(call)))
                             .constData());
                during->used = true;
                (during->byMouse ? mouseCalls : keyCalls) += 1;
                ++callsByName[call.name];
                checkArguments(call, context);
                if (QTest::currentTestFailed())
                    return;
            }

            if (activatingKey && focusedButton && !popupBefore)
                QVERIFY2(added.size() == 1 && added[0].name == buttons_.at(focusedButton),
                         (context + " on the focused " + focusedButton->objectName().toUtf8() +
                          " made " + callsText(added))
                             .constData());
            for (FormButton* button : input_->clickedWellInside) {
                bool made = false;
                for (const Call& call : added)
                    made = made || call.name == buttons_.at(button);
                QVERIFY2(made, (context + " clicked " + button->objectName().toUtf8() +
                                " but it made " + callsText(added))
                                   .constData());
            }

            if (!popupBefore && QApplication::activePopupWidget())
                ++popupsOpened;
            // A window manager hands the activation back to the window once a popup has closed;
            // the offscreen platform leaves it with the hidden popup.
            if (!QApplication::activePopupWidget() &&
                QGuiApplication::focusWindow() != form()->windowHandle()) {
                form()->activateWindow();
                QCoreApplication::processEvents();
            }
        }

        // The run reached everything it is meant to exercise.
        for (const auto& entry : buttons_)
            QVERIFY2(callsByName[entry.second] > 0, entry.second.c_str());
        QVERIFY(mouseCalls > 0);
        QVERIFY(keyCalls > 0);
        QVERIFY(popupsOpened > 0);
        QVERIFY(popupPicks > 0);
        qInfo("%d events: %d calls by mouse, %d by key; %d popups opened, %d clicks in them",
              eventCount, mouseCalls, keyCalls, popupsOpened, popupPicks);
    }

private:
    template <typename Below>
    QString randomMouseEvent(Below& below, QWidget* popup, int& popupPicks) {
        QWidget* target = nullptr;
        if (auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
            view && below(2) == 0) {
            target = view->viewport();
            ++popupPicks;
        } else {
            target = controls_[std::size_t(below(int(controls_.size())))];
        }
        const auto pointIn = [&below](QWidget* widget) {
            return QPoint(below(std::max(widget->width(), 1)),
                          below(std::max(widget->height(), 1)));
        };
        const QPoint at = pointIn(target);
        const QString where =
            QStringLiteral("%1 (%2, %3)").arg(describe(target)).arg(at.x()).arg(at.y());

        const int kind = below(10);
        if (kind < 7) {
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
            return QStringLiteral("click on ") + where;
        }
        if (kind < 8) {
            QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
            return QStringLiteral("double click on ") + where;
        }
        // A press, a move and a release elsewhere; the release may land on another control.
        QWidget* other = controls_[std::size_t(below(int(controls_.size())))];
        const QPoint to = pointIn(other);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(other, to);
        QTest::mouseRelease(other, Qt::LeftButton, Qt::NoModifier, to);
        return QStringLiteral("drag from %1 to %2 (%3, %4)")
            .arg(where, describe(other))
            .arg(to.x())
            .arg(to.y());
    }

    template <typename Below> QString randomKeyEvent(Below& below, bool& activating) {
        const QString to = QStringLiteral(" to ") + describe(QApplication::focusWidget());

        const int kind = below(100);
        if (kind < 35) {
            const char c = printableCharacters[below(int(sizeof printableCharacters) - 1)];
            QTest::keyClick(static_cast<QWidget*>(nullptr), c);
            return QStringLiteral("'%1'").arg(QLatin1Char(c)) + to;
        }
        if (kind < 42) {
            static const QStringList pieces = clipboardPieces();
            QString text;
            for (int count = below(4); count > 0; --count)
                text += pieces[below(int(pieces.size()))];
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_V, Qt::ControlModifier);
            return QStringLiteral("Ctrl+V of \"%1\"").arg(text) + to;
        }
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
            int weight;
        };
        static const Key keys[] = {
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace", 8},
            {Qt::Key_Delete, Qt::NoModifier, "Delete", 5},
            {Qt::Key_Up, Qt::NoModifier, "Up", 6},
            {Qt::Key_Down, Qt::NoModifier, "Down", 6},
            {Qt::Key_Tab, Qt::NoModifier, "Tab", 10},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Backtab", 6},
            {Qt::Key_Return, Qt::NoModifier, "Return", 7},
            {Qt::Key_Enter, Qt::NoModifier, "Enter", 3},
            {Qt::Key_Space, Qt::NoModifier, "Space", 7},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A", 4},
            {Qt::Key_Home, Qt::NoModifier, "Home", 2},
            {Qt::Key_End, Qt::NoModifier, "End", 2},
            {Qt::Key_Left, Qt::NoModifier, "Left", 2},
            {Qt::Key_Right, Qt::NoModifier, "Right", 2},
            {Qt::Key_F4, Qt::NoModifier, "F4", 2},
            {Qt::Key_Down, Qt::AltModifier, "Alt+Down", 2},
            {Qt::Key_Escape, Qt::NoModifier, "Escape", 3},
        };
        int totalWeight = 0;
        for (const Key& key : keys)
            totalWeight += key.weight;
        int pick = below(totalWeight);
        const Key* chosen = keys;
        for (; pick >= chosen->weight; ++chosen)
            pick -= chosen->weight;
        const Key& key = *chosen;
        activating =
            key.modifiers == Qt::NoModifier &&
            (key.key == Qt::Key_Return || key.key == Qt::Key_Enter || key.key == Qt::Key_Space);
        QTest::keyClick(static_cast<QWidget*>(nullptr), key.key, key.modifiers);
        return QString::fromLatin1(key.name) + to;
    }

    // The arguments are in range and are those the controls show.
    void checkArguments(const Call& call, const QByteArray& context) {
        const QByteArray where =
            context + " made " + QByteArray::fromStdString(zembra::testing::toString(call));
        const std::vector<std::int64_t>& a = call.arguments;
        bool fine = true;
        const auto shownMode = [this] { return form()->ComboBox5->currentIndex() == 0 ? 1 : 3; };
        const auto shownByte = [this] { return std::int64_t(form()->SpinEdit1->value() & 0xFF); };
        static const std::map<std::string, std::vector<std::int64_t>> fixed = {
            {"QOpenZembra", {-1}},    {"QCloseZembra", {}},        {"QSetActiveLED", {-1}},
            {"QPoweronVdd", {10000}}, {"QPoweroffVdd", {}},        {"QGetPins", {}},
            {"QCheckGoButton", {}},   {"QCheckSupplyVoltage", {}}, {"AGet", {}},
            {"AGetProgList", {6}},
        };
        if (const auto found = fixed.find(call.name); found != fixed.end()) {
            fine = a == found->second;
        } else if (call.name == "QSetPins") {
            fine = a.size() == 1 && a[0] >= 0 && a[0] <= 255;
            const FormComboBox* pins[] = {form()->ComboBox1, form()->ComboBox2, form()->ComboBox3,
                                          form()->ComboBox4};
            for (int field = 0; fine && field < 4; ++field)
                fine = ((a[0] >> (2 * field)) & 3) == pins[field]->currentIndex() + 1;
        } else if (call.name == "QShiftByte") {
            fine = a.size() == 2 && a[0] >= 0 && a[0] <= 255 && (a[1] == 1 || a[1] == 3) &&
                   a[0] == shownByte() && a[1] == shownMode();
        } else if (call.name == "QShiftByte_OutIn") {
            fine = a.size() == 3 && a[0] >= 0 && a[0] <= 255 && (a[1] == 1 || a[1] == 3) &&
                   a[2] >= -1 && a[2] <= 3 && a[0] == shownByte() && a[1] == shownMode() &&
                   a[2] == form()->ComboBox6->currentIndex();
        } else {
            fine = false;
        }
        QVERIFY2(fine, (where + "; the controls show " + shownState()).constData());
    }

    QByteArray shownState() const {
        QByteArray state;
        for (const FormComboBox* combo : combos_)
            state += combo->objectName().toUtf8() + "=" +
                     QByteArray::number(combo->currentIndex()) + " ";
        return state + "SpinEdit1=\"" + form()->SpinEdit1->text().toUtf8() + "\"";
    }

    static QString describe(QWidget* widget) {
        if (!widget)
            return QStringLiteral("nothing");
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (!w->accessibleDescription().isEmpty())
                return w == widget
                           ? w->accessibleDescription()
                           : QStringLiteral("%1 of %2")
                                 .arg(QString::fromLatin1(widget->metaObject()->className()),
                                      w->accessibleDescription());
        return QString::fromLatin1(widget->metaObject()->className());
    }

    std::unique_ptr<ButtonInput> input_;
    std::map<FormButton*, std::string> buttons_;
    std::vector<FormComboBox*> combos_;
    std::vector<QWidget*> controls_;
    QTimer* modalGuard_ = nullptr;
    bool modalSeen_ = false;
};

QTEST_MAIN(RandomEventsTest)
#include "random_events_test.moc"
