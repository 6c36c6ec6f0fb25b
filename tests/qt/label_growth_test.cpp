// Label3 grown by a full programmer list: the client area follows it, so that scrolled all the
// way its end is in view, and goes back to the controls' extent when the label shrinks again.
// Run at 96, 120 and 144 pixels per inch, where the font and the controls scale differently.

#include "tests/support/main_window_test.h"
#include "qt/maintest.h"

#include <QFontInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <vector>

using zembra::qt::FormLabel;

class LabelGrowthTest : public zembra::testing::MainWindowTest {
    Q_OBJECT

    void opened() override {
        area_ = form()->findChild<QScrollArea*>();
        QVERIFY(area_);
        start_ = form()->clientArea()->size();
    }

    // Lists the given entries in Label3 with a click on AGetProgList.
    void list(const std::vector<std::uint32_t>& entries) {
        programmer()->storeCount = true;
        programmer()->count = std::int32_t(entries.size());
        programmer()->entries = entries;
        QTest::mouseClick(form()->Button13, Qt::LeftButton);
    }

    // The client area's right edge, scrolled all the way to the right, and Label3's.
    int labelEndInView() const {
        area_->horizontalScrollBar()->setValue(area_->horizontalScrollBar()->maximum());
        return form()->Label3->mapTo(area_->viewport(), QPoint(form()->Label3->width(), 0)).x();
    }

private slots:
    void grownLabelCanBeScrolledTo_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QString>("face"); // the window's face, where not its own
        QTest::newRow("as at start") << QSize(605, 458) << QString();
        QTest::newRow("narrow") << QSize(300, 458) << QString();
        // As on a system whose stand-in for the window's face is wider.
        QTest::newRow("a wider face") << QSize(605, 458) << QStringLiteral("DejaVu Sans");
    }

    void grownLabelCanBeScrolledTo() {
        QFETCH(QSize, outer);
        QFETCH(QString, face);
        if (!face.isEmpty()) {
            QFont font = form()->font();
            font.setFamily(face);
            if (QFontInfo(font).family() != face)
                QSKIP("the wider face is not installed");
            form()->setFont(font);
        }
        form()->resize(outer);
        list(std::vector<std::uint32_t>(6, 0xFFFFFFFFu));
        FormLabel* label = form()->Label3;
        QCOMPARE(label->text(),
                 QStringLiteral("6, FFFFFFFF, FFFFFFFF, FFFFFFFF, FFFFFFFF, FFFFFFFF, FFFFFFFF"));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        const QRect place(label->mapTo(form()->clientArea(), QPoint()), label->size());
        QVERIFY2(form()->clientArea()->rect().contains(place),
                 qPrintable(QStringLiteral("Label3 ends at %1, the client area at %2")
                                .arg(place.right() + 1)
                                .arg(form()->clientArea()->width())));
        QVERIFY(labelEndInView() <= area_->viewport()->width());

        // Shrunk again, the label needs no more than the other controls do.
        list({0x1});
        QCOMPARE(form()->clientArea()->size(), start_);
    }

private:
    QScrollArea* area_ = nullptr;
    QSize start_;
};

QTEST_MAIN(LabelGrowthTest)
#include "label_growth_test.moc"
