#pragma once

// The window at a display resolution other than the design's: the font follows the resolution,
// every control's place scales with the height of "0" in that font (a panel's children relative
// to the panel), and the window keeps its own place and size. Each resolution runs as its own
// test program, since the resolution is fixed for a process.

#include "window/control_table.h"
#include "window/layout_scaling.h"
#include "tests/support/main_window_test.h"
#include "qt/maintest.h"
#include "tests/qt/text_fit.h"
#include "window/window_facts.h"
#include "qt/window_font.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

struct ScaledWindow {
    int dpi;
    int fontPixels;
    int zeroHeight;
    QRect button1; // Button1's place, worked out by hand
    bool fits;     // whether the scaled controls fit the window's width
};

class WindowScalingTest : public zembra::testing::MainWindowTest {
    Q_OBJECT
public:
    explicit WindowScalingTest(const ScaledWindow& expected) : expected_(expected) {}

private slots:
    void fontFollowsTheResolution() {
        QCOMPARE(form()->logicalDpiY(), expected_.dpi);
        QCOMPARE(form()->font().pixelSize(), expected_.fontPixels);
        QCOMPARE(zembra::qt::lineHeight(form()->font()), expected_.zeroHeight);
        QCOMPARE(form()->Button1->font(), form()->font());
    }

    void everyTextFitsItsControl() { verifyEveryTextFits(*form()); }

    void windowKeepsItsPlaceAndSize() {
        const zembra::window::Rect& outer = zembra::window::mainWindow().outer;
        QCOMPARE(form()->frameGeometry(), QRect(outer.left, outer.top, outer.width, outer.height));
    }

    void everyControlScales() {
        QCOMPARE(form()->Button1->geometry(), expected_.button1);
        for (const zembra::window::Control& entry : zembra::window::controls()) {
            const QString name = QString::fromStdString(entry.name);
            auto* widget = form()->clientArea()->findChild<QWidget*>(name);
            QVERIFY2(widget, qPrintable(name));
            const zembra::window::Rect place = scaled(entry.place);
            QCOMPARE(widget->geometry(), QRect(place.left, place.top, place.width, place.height));
        }
        // A panel's child sits at its own scaled place inside the scaled panel.
        const zembra::window::Rect panel = placeOf("Panel2");
        const zembra::window::Rect spin = placeOf("SpinEdit1");
        QCOMPARE(form()->SpinEdit1->mapTo(form()->clientArea(), QPoint()),
                 QPoint(panel.left + spin.left, panel.top + spin.top));
    }

    // The client area holds every scaled control; the window scrolls where it is smaller.
    void scrollBarsShowWhereTheControlsDoNotFit() {
        auto* area = form()->findChild<QScrollArea*>();
        QVERIFY(area);
        const zembra::window::Rect right = placeOf("Button12");
        const zembra::window::Rect bottom = placeOf("Label1");
        QCOMPARE(form()->clientArea()->size(),
                 QSize(right.left + right.width, bottom.top + bottom.height));
        QCOMPARE(area->horizontalScrollBar()->isVisible(), !expected_.fits);
        QCOMPARE(area->horizontalScrollBar()->isVisible(),
                 form()->clientArea()->width() > area->viewport()->width());
        QCOMPARE(area->verticalScrollBar()->isVisible(),
                 form()->clientArea()->height() > area->viewport()->height());
    }

private:
    // A place of the table at this resolution.
    zembra::window::Rect scaled(const zembra::window::Rect& place) const {
        return zembra::window::scaledPlace(place, expected_.zeroHeight,
                                           zembra::window::mainWindow());
    }
    zembra::window::Rect placeOf(const char* name) const {
        return scaled(zembra::window::control(name).place);
    }

    ScaledWindow expected_;
};

// The test program for one resolution.
inline int runScalingTest(int argc, char** argv, const ScaledWindow& expected) {
    QApplication application(argc, argv);
    WindowScalingTest test(expected);
    return QTest::qExec(&test, argc, argv);
}
