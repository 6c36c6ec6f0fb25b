// The window's plain rules, each driven by a table: how the spin edit's text reads as a number,
// the error box's period, the program's title and the layout's scaling arithmetic.

#include "error_text.h"
#include "form_layout.h"
#include "layout_scaling.h"
#include "program_title.h"
#include "spin_value.h"

#include <QtTest>

#include <climits>

namespace layout = zembra::layout;

class PlainFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void spinNumber_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<int>("value");
        const auto number = [](const char* text, int value) {
            QTest::newRow(text) << QByteArray(text) << true << value;
        };
        // The 0 only fills the column; it is not compared when no number is expected.
        const auto none = [](const char* text) {
            QTest::newRow(text) << QByteArray(text) << false << 0;
        };
        number("0", 0);
        number("255", 255);
        number("300", 300);
        number("-5", -5);
        // Leading blanks and one sign are accepted; a trailing blank or a blank after the sign is
        // not, as the rows below show.
        number("  +12", 12);
        number("007", 7); // a leading zero is no octal prefix
        number("2147483647", INT_MAX);
        number("-2147483648", INT_MIN);
        // One past either end of the 32-bit range is refused, not clamped or wrapped.
        none("2147483648");
        none("-2147483649");
        none("99999999999999999999"); // past 64 bits as well
        none("");
        none("   ");
        none("+");
        none("-");
        none("--5");
        none("- 5");
        none("1 2");
        none("12 ");
        none("12a");
        none("1.5");
        none("abc");
        // A $, x or 0x, with the x in either case, starts a hexadecimal number. A sign goes before
        // the prefix, so -$10 is -16 but $-1 is refused.
        number("$10", 16);
        number("x1f", 31);
        number("X1F", 31);
        number("0x1F", 31);
        number("0XfF", 255);
        number("  $ff", 255);
        number("-$10", -16);
        number("+0x10", 16);
        number("$1FF", 511);
        number("$7FFFFFFF", INT_MAX);
        // Eight hexadecimal digits are read as a 32-bit pattern, so a set top bit makes the value
        // negative: $FFFFFFFF is -1, while the decimal 2147483648 is refused.
        number("$80000000", INT_MIN);
        number("$FFFFFFFF", -1);
        number("$00000001", 1);
        none("$");
        none("x");
        none("0x");
        none("$123456789"); // nine digits
        none("$000000001"); // nine digits, though the value is small
        none("$1G");
        none("$ 1");
        none("$-1");
        none("0x0x1");
        none("$1 ");
    }

    void spinNumber() {
        QFETCH(QByteArray, text);
        QFETCH(bool, isNumber);
        QFETCH(int, value);
        const std::optional<std::int32_t> read = zembra::spinNumber(text.toStdString());
        QCOMPARE(read.has_value(), isNumber);
        // An empty optional must not be dereferenced; the comparison above has already ended the
        // slot if the two disagree.
        if (isNumber)
            QCOMPARE(*read, value);
    }

    // The last byte decides: a period is added when its code is above that of the period itself,
    // 0x2E. A comma (0x2C) leaves the text alone, while a slash (0x2F) and even a question mark
    // (0x3F) get one.
    void errorBoxText_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        const auto row = [](const char* name, const char* message, const char* shown) {
            QTest::newRow(name) << QByteArray(message) << QByteArray(shown);
        };
        row("empty", "", "");
        row("letter", "Device not found", "Device not found.");
        row("digit", "Error 5", "Error 5.");
        row("period", "Done.", "Done.");
        row("exclamation, the first sign", "Stop!", "Stop!");
        row("comma", "a,", "a,");
        row("hyphen", "a-", "a-");
        row("blank", "trailing ", "trailing ");
        row("control character", "line\n", "line\n");
        row("slash, just past the period", "a/", "a/.");
        row("question mark", "What?", "What?.");
        row("colon", "a:", "a:.");
        row("closing bracket", "a]", "a].");
        // The last byte is 0xA9, which is 169 unsigned but -87 as a signed char; compared signed,
        // it would fall below the period and nothing would be added.
        row("non-ASCII last byte", "caf\xc3\xa9", "caf\xc3\xa9.");
    }

    void errorBoxText() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(zembra::errorBoxText(message.toStdString())), shown);
    }

    // The title is the part after the last slash or backslash, cut at its first dot, with
    // everything after the first character in lower case. ZEMBRA_DLL.example.exe gives Zembra_dll,
    // and zEMBRA keeps its small z. A dot in a directory name does not count.
    void programTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        const auto row = [](const char* path, const char* title) {
            QTest::newRow(path) << QString::fromLatin1(path) << QString::fromLatin1(title);
        };
        row("/usr/bin/zembra_dll_example", "zembra_dll_example");
        row("C:\\Tools\\ZEMBRA_DLL.example.exe", "Zembra_dll");
        row("Prog", "Prog");
        row("", "");
        row("zEMBRA", "zembra");
        row("C:/Mixed\\Path/ABC.EXE", "Abc");
        row("/opt/tool.d/Runner", "Runner");
        row("/opt/.hidden", "");
        row("/opt/trailing/", "");
    }

    void programTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(QString::fromStdString(zembra::programTitle(path.toStdString())), title);
    }

    // The result is a * b / c rounded to the nearest integer, halves away from zero: 5 * 3 / -2 is
    // -7.5 and gives -8.
    void mulDiv_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("result");
        QTest::newRow("exact") << 44 << 20 << 16 << 55;
        QTest::newRow("rounds down") << 14 << 96 << 120 << 11;    // 11.2
        QTest::newRow("rounds up") << 14 << 144 << 120 << 17;     // 16.8
        QTest::newRow("half away from zero") << 1 << 1 << 2 << 1; // 0.5
        QTest::newRow("half, three halves") << 3 << 1 << 2 << 2;
        QTest::newRow("negative half") << -1 << 1 << 2 << -1;
        QTest::newRow("negative divisor half") << 5 << 3 << -2 << -8;
        QTest::newRow("both negative half") << -5 << 3 << -2 << 8;
        // The product is 6000000000, so it needs more than 32 bits before the division brings it
        // back into range.
        QTest::newRow("product past 32 bits") << 2000000000 << 3 << 4 << 1500000000;
    }

    void mulDiv() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, result);
        QCOMPARE(layout::mulDiv(a, b, c), result);
    }

    // The expected sizes are 14 * dpi / 120, rounded to the nearest pixel.
    void scaledFontPixels_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("96") << 96 << 11;   // 11.2
        QTest::newRow("120") << 120 << 14; // the design resolution
        QTest::newRow("144") << 144 << 17; // 16.8
        QTest::newRow("192") << 192 << 22; // 22.4
    }

    void scaledFontPixels() {
        QFETCH(int, dpi);
        QFETCH(int, pixels);
        QCOMPARE(layout::scaledFontPixels(layout::mainWindow(), dpi), pixels);
    }

    // The edges are scaled and rounded, and the size is their difference. In the smaller row the
    // left edge rounds to 6 and the right to 81, a width of 75; scaling the width itself, 93 * 13
    // / 16 = 75.56, would give 76.
    void scaledRect_data() {
        QTest::addColumn<int>("zeroHeight");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QRect>("scaled");
        QTest::newRow("design height") << 16 << QRect(20, 44, 109, 30) << QRect(20, 44, 109, 30);
        // Edges 20, 44, 129, 74 become 25, 55, 161.25, 92.5.
        QTest::newRow("larger") << 20 << QRect(20, 44, 109, 30) << QRect(25, 55, 136, 38);
        // Edges 7, 138, 100, 169 become 5.69, 112.13, 81.25, 137.31.
        QTest::newRow("smaller") << 13 << QRect(7, 138, 93, 31) << QRect(6, 112, 75, 25);
    }

    void scaledRect() {
        QFETCH(int, zeroHeight);
        QFETCH(QRect, place);
        QFETCH(QRect, scaled);
        const layout::Rect result = layout::scaledRect(
            {place.left(), place.top(), place.width(), place.height()}, zeroHeight, 16);
        QCOMPARE(QRect(result.left, result.top, result.width, result.height), scaled);
    }

    // Controls that touch at design size still touch once scaled, whatever the ratio.
    void scaledNeighboursStillTouch() {
        // The right edge of the first, 10 + 93 = 103, and its bottom, 10 + 31 = 41, are the left
        // and top of the second. Scaled from the same number, they round alike.
        const layout::Rect left{10, 10, 93, 31};
        const layout::Rect right{103, 41, 37, 29};
        for (int height = 10; height <= 32; ++height) {
            const layout::Rect a = layout::scaledRect(left, height, 16);
            const layout::Rect b = layout::scaledRect(right, height, 16);
            QCOMPARE(a.left + a.width, b.left);
            QCOMPARE(a.top + a.height, b.top);
        }
    }
};

// No application object is created, so tests added here can't use widgets.
QTEST_APPLESS_MAIN(PlainFunctionsTest)
#include "plain_functions_test.moc"
