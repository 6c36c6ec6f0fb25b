// Resizing and maximising the window: no control moves or changes size, and the window scrolls
// its controls where it is smaller than they need.

#include "maintest.h"
#include "open_main_window.h"
#include "recording_programmer.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <map>

using zembra::testing::RecordingProgrammer;

class WindowResizeTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        programmer_ = std::make_unique<RecordingProgrammer>();
        form_ = zembra::testing::openMainWindow(*programmer_);
        QVERIFY(form_);
        area_ = form_->findChild<QScrollArea*>();
        QVERIFY(area_);
        // Widgets with an accessible description are recorded at their start places; the count of
        // 25 keeps verifyPlaces() from passing on an empty or partial map.
        for (QWidget* control : form_->clientArea()->findChildren<QWidget*>())
            if (!control->accessibleDescription().isEmpty())
                places_[control] = control->geometry();
        QCOMPARE(places_.size(), std::size_t(25));
    }
    // places_ is keyed by pointers to widgets that go with the window, so it is emptied before the
    // next window is opened.
    void cleanup() {
        form_.reset();
        places_.clear();
    }

    // The sizes include the window frame. Each bar answers to its own direction: 400 wide needs
    // just the horizontal one, 300 high just the vertical one.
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
        // resize() sets the size without the frame, so the frame's share is taken off the outer
        // size first.
        const QSize frame = form_->frameGeometry().size() - form_->size();
        form_->resize(outer - frame);
        // The window system may apply the size late, so the window and then the area in it are
        // waited for; checking the bars earlier could read their old state.
        QTRY_COMPARE(form_->frameGeometry().size(), outer);
        QTRY_COMPARE(area_->size(), form_->size());
        QCoreApplication::processEvents(); // the scroll bars follow the area's new size

        QCOMPARE(area_->horizontalScrollBar()->isVisible(), horizontal);
        QCOMPARE(area_->verticalScrollBar()->isVisible(), vertical);
        verifyPlaces();
    }

    void maximisingKeepsEveryPlace() {
        form_->showMaximized();
        QTRY_VERIFY(form_->isMaximized());
        // 605 is the outer width at start, so this waits until the window has really grown.
        QTRY_VERIFY(form_->width() > 605);
        verifyPlaces();
        QVERIFY(!area_->horizontalScrollBar()->isVisible());
        form_->showNormal();
        QTRY_VERIFY(!form_->isMaximized());
        verifyPlaces();
    }

    // Moving the focus to a control out of view scrolls it into view; it keeps its place.
    void focusScrollsAHiddenControlIntoView() {
        const QSize frame = form_->frameGeometry().size() - form_->size();
        form_->resize(QSize(300, 200) - frame);
        QTRY_VERIFY(area_->horizontalScrollBar()->isVisible());
        QCOMPARE(area_->horizontalScrollBar()->value(), 0);

        // Button12 is the eighteenth Tab stop after Button1, which has the focus at start.
        for (int i = 0; i < 18; ++i)
            QTest::keyClick(form_->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form_->Button12);
        QVERIFY(area_->horizontalScrollBar()->value() > 0);
        // Mapping to the viewport takes the scroll offset into account, which geometry() does not,
        // so it tells whether the button is in view.
        const QRect shown(form_->Button12->mapTo(area_->viewport(), QPoint()),
                          form_->Button12->size());
        QVERIFY(area_->viewport()->rect().contains(shown));
        verifyPlaces();
    }

private:
    // geometry() is relative to the parent widget, so scrolling the area does not count as a move.
    void verifyPlaces() const {
        for (const auto& [control, place] : places_)
            QCOMPARE(control->geometry(), place);
    }

    std::unique_ptr<RecordingProgrammer> programmer_;
    std::unique_ptr<TForm1> form_;
    QScrollArea* area_ = nullptr;
    std::map<QWidget*, QRect> places_;
};

QTEST_MAIN(WindowResizeTest)
#include "window_resize_test.moc"
