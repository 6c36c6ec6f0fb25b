// The window as built: every control's kind, parent, place, text and items; the starting state;
// the captions fit their controls. Run at the design resolution (120 dpi).

#include "window/control_table.h"
#include "tests/support/main_window_test.h"
#include "qt/maintest.h"
#include "tests/qt/text_fit.h"
#include "window/window_facts.h"
#include "qt/window_font.h"

#include <QLineEdit>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtTest>

namespace window = zembra::window;

using zembra::qt::FormButton;
using zembra::qt::FormComboBox;
using zembra::qt::FormLabel;
using zembra::qt::FormPanel;
using zembra::qt::FormSpinEdit;
using zembra::qt::lineHeight;

// Checks the freshly built window against the tables in zembra::window, which hold the expected
// place, parent, text and items of the controls. The main test walks that table and looks each
// widget up by object name, so a control that is missing, misplaced or of the wrong kind is caught
// by its entry. The other tests cover what the walk leaves out: the window's own properties, the
// form's member pointers, the fit of the texts, and that opening and closing make no library call.
class FormLayoutTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

private slots:
    void windowProperties() {
        // The pixel figures in this file hold at this resolution only, so it is checked before
        // them.
        QCOMPARE(form()->logicalDpiY(), 120);
        QCOMPARE(form()->windowTitle(), QStringLiteral("ZEMBRA dll example"));
        const window::Rect& outer = window::mainWindow().outer;
        // The table gives the outer rectangle, so it is compared with the frame geometry, which
        // includes the title bar and borders, and not with geometry().
        QCOMPARE(form()->frameGeometry(), QRect(outer.left, outer.top, outer.width, outer.height));
        QVERIFY(!form()->windowIcon().isNull());
        QCOMPARE(form()->font().pixelSize(), 14);
        QCOMPARE(lineHeight(form()->font()), window::mainWindow().designZeroHeight);
        QVERIFY(!form()->font().bold() && !form()->font().italic());
        // The window's background has to be the colour of the button faces.
        QCOMPARE(form()->palette().color(QPalette::Window),
                 form()->palette().color(QPalette::Button));
        const Qt::WindowFlags flags = form()->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        // Whatever minimum the layout sets, the window must still be able to get narrower than 605
        // pixels.
        QVERIFY(form()->minimumSize() == QSize(0, 0) || form()->minimumSize().width() < 605);
    }

    void everyControlAsLaidOut() {
        const std::vector<window::Control>& controls = window::controls();
        // 13 buttons, 6 combo boxes, 3 labels, 2 panels and the spin edit make 25. Without this
        // check an entry dropped from the table would just go untested.
        QCOMPARE(controls.size(), std::size_t(25));
        for (const window::Control& entry : controls) {
            const QString name = QString::fromStdString(entry.name);
            auto* widget = form()->clientArea()->findChild<QWidget*>(name);
            // Stops the test before the null pointer is used below, and prints the name that was
            // not found.
            QVERIFY2(widget, qPrintable(name));
            QCOMPARE(widget->accessibleDescription(), name);

            // An empty parent in the table stands for the client area itself, whose object name is
            // ClientArea.
            const QString parent = entry.parent.empty() ? QStringLiteral("ClientArea")
                                                        : QString::fromStdString(entry.parent);
            QCOMPARE(widget->parentWidget()->objectName(), parent);

            const QRect expected(entry.place.left, entry.place.top, entry.place.width,
                                 entry.place.height);
            // For a label other than Label3 only the top left corner is held to the table; its
            // size is left open.
            if (entry.kind != window::ControlKind::Label || entry.name == "Label3")
                QCOMPARE(widget->geometry(), expected);
            else
                QCOMPARE(widget->pos(), expected.topLeft());

            const QString text = QString::fromStdString(entry.text);
            switch (entry.kind) {
            case window::ControlKind::Label:
                QVERIFY(qobject_cast<FormLabel*>(widget));
                QCOMPARE(qobject_cast<QLabel*>(widget)->text(), text);
                QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
                break;
            case window::ControlKind::Button:
                QVERIFY(qobject_cast<FormButton*>(widget));
                QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), text);
                QVERIFY(widget->isEnabled());
                break;
            case window::ControlKind::Panel:
                QVERIFY(qobject_cast<FormPanel*>(widget));
                QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
                break;
            case window::ControlKind::ComboBox: {
                auto* combo = qobject_cast<FormComboBox*>(widget);
                QVERIFY(combo);
                QVERIFY(combo->isEditable());
                QStringList items;
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
                // Comparing whole lists checks the number and order of the items as well as their
                // texts.
                QStringList expectedItems;
                for (const std::string& item : entry.items)
                    expectedItems << QString::fromStdString(item);
                QCOMPARE(items, expectedItems);
                QCOMPARE(combo->currentIndex(), 0);
                // The box is editable, so its text can differ from the selected item and is
                // checked separately from the index.
                QCOMPARE(combo->currentText(), expectedItems.first());
                break;
            }
            case window::ControlKind::SpinEdit: {
                auto* spin = qobject_cast<FormSpinEdit*>(widget);
                QVERIFY(spin);
                QCOMPARE(spin->text(), QStringLiteral("0"));
                // Text and value are both checked because text that is no number also reads as 0.
                QCOMPARE(spin->value(), 0);
                break;
            }
            }
        }
    }

    // The walk over the table finds widgets by name and never uses the form's members. These
    // samples show that a member points to the control it is named after, and that the first
    // button has the focus at the start.
    void membersAreTheNamedControls() {
        QCOMPARE(form()->Button1->objectName(), QStringLiteral("Button1"));
        QCOMPARE(form()->Button13->text(), QStringLiteral("AGetProgList"));
        QCOMPARE(form()->Button3->text(), QStringLiteral("QSetActiveLed"));
        QCOMPARE(form()->ComboBox4->itemText(2), QStringLiteral("L - High"));
        QCOMPARE(form()->SpinEdit1->parentWidget(), form()->Panel2);
        QCOMPARE(form()->Label2->text(), QStringLiteral("Input:"));
        QCOMPARE(form()->Label1->text(), QStringLiteral("Returned value:"));
        QCOMPARE(form()->Label3->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form()->Button1);
    }

    void everyTextFitsItsControl() { verifyEveryTextFits(*form()); }

    void noCallAtStartOrOnClose() {
        form()->close();
        // Lets events queued by the close run first, so that a call made by one of them would be
        // seen too.
        QCoreApplication::processEvents();
        QVERIFY(programmer()->calls.empty());
    }
};

QTEST_MAIN(FormLayoutTest)
#include "form_layout_test.moc"
