// Resizing and maximising the window: no control moves or changes size, and the window scrolls
// its controls where it is smaller than they need.

#include "tests/support/main_window_test.h"
#include "qt/maintest.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <map>

// Checks that changing the window's size leaves its controls where they were. opened() finds the
// scroll area and records the geometry of the described controls in places_; the tests then
// resize, maximise or scroll the window and have verifyPlaces() compare the live geometry with
// that record. They depend on opened() having run before the window is resized, since a later
// record would hide a control that had moved.
class WindowResizeTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

    void opened() override {
        area_ = form()->findChild<QScrollArea*>();
        QVERIFY(area_);
        for (QWidget* control : form()->clientArea()->findChildren<QWidget*>())
            if (!control->accessibleDescription().isEmpty())
                places_[control] = control->geometry();
        // An empty or short record would let verifyPlaces() pass without looking at every control,
        // so the count is fixed here.
        QCOMPARE(places_.size(), std::size_t(25));
    }
    void closing() override { places_.clear(); }

private slots:
    void resizingKeepsEveryPlace_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("as at start") << QSize(605, 458) << false << false;
        QTest::newRow("larger") << QSize(780, 580) << false << false;
        QTest::newRow("too narrow") << QSize(400, 458) << true << false;
        QTest::newRow("too low") << QSize(605, 300) << false << true;
        QTest::newRow("too small both ways") << QSize(300, 200) << true << true;
    }

    void resizingKeepsEveryPlace() {
        QFETCH(QSize, outer);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        // resize() takes the size without the frame: with a frame of 10 by 30, an outer size of
        // 605 by 458 asks for 595 by 428.
        const QSize frame = form()->frameGeometry().size() - form()->size();
        form()->resize(outer - frame);
        QTRY_COMPARE(form()->frameGeometry().size(), outer);
        QTRY_COMPARE(area_->size(), form()->size());
        QCoreApplication::processEvents(); // the scroll bars follow the area's new size

        QCOMPARE(area_->horizontalScrollBar()->isVisible(), horizontal);
        QCOMPARE(area_->verticalScrollBar()->isVisible(), vertical);
        verifyPlaces();
    }

    void maximisingKeepsEveryPlace() {
        form()->showMaximized();
        QTRY_VERIFY(form()->isMaximized());
        // The maximised state can be reported before the new size arrives, so the width is awaited
        // too; 605 is the starting outer width.
        QTRY_VERIFY(form()->width() > 605);
        verifyPlaces();
        QVERIFY(!area_->horizontalScrollBar()->isVisible());
        form()->showNormal();
        QTRY_VERIFY(!form()->isMaximized());
        verifyPlaces();
    }

    // Moving the focus to a control out of view scrolls it into view; it keeps its place.
    void focusScrollsAHiddenControlIntoView() {
        const QSize frame = form()->frameGeometry().size() - form()->size();
        form()->resize(QSize(300, 200) - frame);
        QTRY_VERIFY(area_->horizontalScrollBar()->isVisible());
        QCOMPARE(area_->horizontalScrollBar()->value(), 0);

        // The count is the number of tab presses from the starting focus to Button12, so a change
        // of tab order changes it.
        for (int i = 0; i < 18; ++i)
            QTest::keyClick(form()->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form()->Button12);
        QVERIFY(area_->horizontalScrollBar()->value() > 0);
        // geometry() is relative to the parent and stays the same while scrolling, so the button
        // is mapped to the viewport to see where it shows.
        const QRect shown(form()->Button12->mapTo(area_->viewport(), QPoint()),
                          form()->Button12->size());
        QVERIFY(area_->viewport()->rect().contains(shown));
        verifyPlaces();
    }

private:
    void verifyPlaces() const {
        for (const auto& [control, place] : places_)
            QCOMPARE(control->geometry(), place);
    }

    QScrollArea* area_ = nullptr;
    std::map<QWidget*, QRect> places_;
};

QTEST_MAIN(WindowResizeTest)
#include "window_resize_test.moc"
