// The combo boxes with real keys and clicks: typed text completes at every keystroke, deleting
// leaves no item selected, nothing typed is ever added, and picking from the list selects.

#include "tests/support/main_window_test.h"
#include "qt/maintest.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using zembra::qt::FormComboBox;

// Simulated key and mouse events drive the form's combo boxes, and each step is judged by the
// current index, the field's text and the highlighted part. Most tests begin with emptyField,
// which leaves the box focused, its text empty and its index at -1, so an index seen later comes
// from the keys or clicks under test and not from the item selected at start. The slots that fetch
// columns run once for each row of the _data slot with the same name. Item counts are compared as
// well, since an editable combo box may otherwise take typed text as a new item.
class ComboBoxTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

private slots:
    void typingCompletesAtEveryKeystroke_data() {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("indexes"); // after each keystroke
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("highlighted");
        const auto row = [](const char* name, const char* combo, const char* typed,
                            QList<int> indexes, const char* text, const char* highlighted) {
            QTest::newRow(name) << QString::fromLatin1(combo) << QString::fromLatin1(typed)
                                << indexes << QString::fromLatin1(text)
                                << QString::fromLatin1(highlighted);
        };
        // Typed characters are kept as typed; only the rest comes from the item.
        row("d - l", "ComboBox1", "d - l", {0, 0, 0, 0, 1}, "d - low", "ow");
        // The row above shows that case is ignored when matching: "d - " fits the first item, so
        // the index stays 0 for four keys, and the "l" moves it to 1.
        row("upper case", "ComboBox1", "D - H", {0, 0, 0, 0, 0}, "D - HiZ", "iZ");
        // Up to "d - hi" the first item, "D - HiZ", still fits and wins by its position; the "g"
        // rules it out, so only the seventh key gives index 2.
        row("later item by more letters", "ComboBox1", "d - hig", {0, 0, 0, 0, 0, 0, 2}, "d - high",
            "h");
        row("no item", "ComboBox1", "q", {-1}, "q", "");
        // The "x" fits no item, so the index falls from 0 to -1 and the part completed by the
        // earlier keys disappears.
        row("matches, then not", "ComboBox1", "d - x", {0, 0, 0, 0, -1}, "d - x", "");
        row("past a whole item", "ComboBox6", "pp", {2, -1}, "pp", "");
        // With the whole item typed there is nothing left to highlight, and the field keeps the
        // lower-case "m" as it was typed.
        row("whole item typed", "ComboBox5", "mode 3", {0, 0, 0, 0, 0, 1}, "mode 3", "");
        row("one-letter item", "ComboBox6", "i", {3}, "i", "");
        row("first of two", "ComboBox5", "m", {0}, "mode 1", "ode 1");
    }

    void typingCompletesAtEveryKeystroke() {
        QFETCH(QString, combo);
        QFETCH(QString, typed);
        QFETCH(QList<int>, indexes);
        QFETCH(QString, text);
        QFETCH(QString, highlighted);
        FormComboBox* box = comboBox(combo);
        const int items = box->count();
        QVERIFY(emptyField(box));

        QList<int> seen;
        // The keys go in one at a time because the index has to be noted between them; sending the
        // whole text at once would show only the last one.
        for (QChar c : typed) {
            QTest::keyClick(box, c.toLatin1());
            seen << box->currentIndex();
        }
        QCOMPARE(seen, indexes);
        QCOMPARE(box->lineEdit()->text(), text);
        QCOMPARE(box->lineEdit()->selectedText(), highlighted);
        // Without a selection selectionStart() gives -1, so the cursor is checked instead. Either
        // way the next key must go in right after the typed characters.
        if (highlighted.isEmpty())
            QCOMPARE(box->lineEdit()->cursorPosition(), typed.size());
        else
            QCOMPARE(box->lineEdit()->selectionStart(), typed.size());
        QCOMPARE(box->count(), items);
    }

    void deletingLeavesNoItemSelected_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("text");
        QTestEventList backspace;
        backspace.addKeyClick(Qt::Key_Backspace);
        // This is a copy, so the key added next leaves the single Backspace of the first row
        // alone.
        QTestEventList twice = backspace;
        twice.addKeyClick(Qt::Key_Backspace);
        QTestEventList del;
        del.addKeyClick(Qt::Key_Delete);
        QTestEventList cut;
        cut.addKeyClick(Qt::Key_X, Qt::ControlModifier);
        // End drops the highlight first, so Backspace takes one character of "d - low" and not the
        // whole completed "ow".
        QTestEventList endBackspace;
        endBackspace.addKeyClick(Qt::Key_End);
        endBackspace.addKeyClick(Qt::Key_Backspace);
        QTestEventList homeDelete;
        homeDelete.addKeyClick(Qt::Key_Home);
        homeDelete.addKeyClick(Qt::Key_Delete);

        QTest::newRow("Backspace removes the highlighted part") << "d - l" << backspace << "d - l";
        // The first Backspace removes "ow", the second the typed "l".
        QTest::newRow("Backspace again, one character") << "d - l" << twice << "d - ";
        QTest::newRow("Backspace, nothing highlighted") << "d - l" << endBackspace << "d - lo";
        QTest::newRow("Delete at the start") << "d - l" << homeDelete << " - low";
        QTest::newRow("Delete") << "d - l" << del << "d - l";
        QTest::newRow("cut") << "d - l" << cut << "d - l";
    }

    void deletingLeavesNoItemSelected() {
        QFETCH(QString, typed);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, text);
        FormComboBox* box = form()->ComboBox1;
        QVERIFY(emptyField(box));
        QTest::keyClicks(box, typed);
        // Makes sure that an item was selected before the keys, so the -1 below is their doing.
        QCOMPARE(box->currentIndex(), 1);

        keys.simulate(box);
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->lineEdit()->text(), text);
        QVERIFY(!box->lineEdit()->hasSelectedText());
    }

    // At start nothing is highlighted after a click at the end; Backspace still deselects.
    void backspaceOnTheStartingItem() {
        FormComboBox* box = form()->ComboBox2;
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(box->currentIndex(), 0);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->currentIndex(), -1);
        // The item is given up although the text left is still the beginning of it: deleting must
        // not complete again.
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("C - Hi"));
    }

    void typingAfterDeletingCompletesAgain() {
        FormComboBox* box = form()->ComboBox1;
        QVERIFY(emptyField(box));
        QTest::keyClicks(box, QStringLiteral("d - l"));
        QTest::keyClick(box, Qt::Key_Backspace);
        // Backspace has left "d - l" with no item; the "o" makes it "d - lo", which selects item 1
        // again with only "w" highlighted.
        QTest::keyClick(box, 'o');
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("d - low"));
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("w"));
    }

    // Pasted text is no typing: it is kept as it is and selects nothing.
    void pasteIsNotCompleted() {
        FormComboBox* box = form()->ComboBox3;
        QVERIFY(emptyField(box));
        QGuiApplication::clipboard()->setText(QStringLiteral("p - h"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("p - h"));
        QCOMPARE(box->currentIndex(), -1);
    }

    void typedTextIsNeverAdded_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        QTest::newRow("no item, Return") << "zzz" << int(Qt::Key_Return) << -1;
        QTest::newRow("no item, keypad Enter") << "zzz" << int(Qt::Key_Enter) << -1;
        QTest::newRow("no item, Tab away") << "zzz" << int(Qt::Key_Tab) << -1;
        // The text must still be "d - low" afterwards, so Return neither loses the selection nor
        // rewrites the field in the item's own case.
        QTest::newRow("an item, Return") << "d - low" << int(Qt::Key_Return) << 1;
    }

    void typedTextIsNeverAdded() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, index);
        FormComboBox* box = form()->ComboBox1;
        QVERIFY(emptyField(box));
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentIndex(), index);
        QCOMPARE(box->lineEdit()->text(), typed);
        // Return and Tab must not set off a button of the window either.
        QVERIFY(programmer()->calls.empty());
    }

    void pickingFromTheListSelects_data() {
        QTest::addColumn<bool>("emptyFirst");
        QTest::addColumn<int>("item");
        QTest::newRow("from the starting item") << false << 2;
        QTest::newRow("from an emptied field") << true << 1;
        // The index goes from -1 back to 0 here, so picking the item that was selected at start
        // has to count as a change.
        QTest::newRow("the first item again") << true << 0;
    }

    void pickingFromTheListSelects() {
        QFETCH(bool, emptyFirst);
        QFETCH(int, item);
        FormComboBox* box = form()->ComboBox4;
        if (emptyFirst)
            QVERIFY(emptyField(box));
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = box->view();
        // The list opens and closes through the event loop, hence the waiting; the item's
        // rectangle is taken only once the list is on screen.
        QTRY_VERIFY(list->isVisible());
        const QRect itemRect = list->visualRect(list->model()->index(item, 0));
        // An item view gets its mouse events through its viewport, and visualRect() is in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, itemRect.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(box->currentIndex(), item);
        QCOMPARE(box->lineEdit()->text(), box->itemText(item));
        QCOMPARE(box->count(), 3);
    }

private:
    // The name must be the object name of a combo box on the form, since the caller uses the
    // result without a check for null.
    FormComboBox* comboBox(const QString& name) const {
        return form()->findChild<FormComboBox*>(name);
    }

    // Gives the combo box the focus by a click and empties its field with real keys.
    static bool emptyField(FormComboBox* box) {
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        // The outcome is returned for the caller to QVERIFY, because a failed QVERIFY leaves only
        // the function it stands in and the test would go on.
        return box->hasFocus() && box->lineEdit()->text().isEmpty() && box->currentIndex() == -1;
    }
};

QTEST_MAIN(ComboBoxTest)
#include "combo_box_test.moc"
